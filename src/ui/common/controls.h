#pragma once
// Control factories: a control with its object name (the member name tests find it by), its
// text number as the "tag" property and its built-in Czech text, ready for TranslateForm.
#include <QIcon>
#include <QKeySequence>
#include <QVariant>

class QAction;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

// Gives any control its object name and, when not 0, its text number.
template <typename T> T *Named(T *control, const char *name, int tag = 0)
{
    control->setObjectName(QLatin1String(name));
    if (tag) control->setProperty("tag", tag);
    return control;
}

// A label showing text `tag`.
QLabel *MakeLabel(QWidget *parent, const char *name, int tag);
// Names an edit field (or a class derived from one) and gives it hint `hintTag`.
QLineEdit *SetupEdit(QLineEdit *edit, const char *name, int hintTag);
// A tool button ("speed button") with hint `hintTag` that takes the focus by Tab as well.
QToolButton *MakeToolButton(QWidget *parent, const char *name, int hintTag);
// A command of `window`: caption and tool tip text `tag`, status tip text tag + 1, the icon and
// the shortcut, which works whether or not a menu or tool bar shows the command.
QAction *MakeAction(QWidget *window, const char *name, int tag, const QIcon &icon,
                    const QKeySequence &key = {});
// The OK (default) and "Storno" buttons of a dialog, named btnOK and btnStorno, in a button box.
QDialogButtonBox *MakeOkCancel(QWidget *parent, QPushButton *&ok, QPushButton *&storno);
