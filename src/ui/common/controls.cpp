#include "controls.h"
#include "translate.h"
#include "settings/textids.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

QLabel *MakeLabel(QWidget *parent, const char *name, int tag)
{
    auto *l = new QLabel(BuiltinText(tag), parent);
    l->setObjectName(QLatin1String(name));
    l->setProperty("tag", tag);
    return l;
}

QLineEdit *SetupEdit(QLineEdit *edit, const char *name, int hintTag)
{
    edit->setObjectName(QLatin1String(name));
    edit->setProperty("tag", hintTag);
    SetHint(edit, BuiltinText(hintTag));
    return edit;
}

QToolButton *MakeToolButton(QWidget *parent, const char *name, int hintTag)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setProperty("tag", hintTag);
    b->setFocusPolicy(Qt::StrongFocus);
    SetHint(b, BuiltinText(hintTag));
    return b;
}

QAction *MakeAction(QWidget *window, const char *name, int tag, const QIcon &icon,
                    const QKeySequence &key)
{
    auto *a = new QAction(window);
    a->setObjectName(QLatin1String(name));
    a->setProperty("tag", tag);
    a->setText(BuiltinText(tag));
    a->setToolTip(BuiltinText(tag));
    a->setStatusTip(BuiltinText(tag + 1));
    a->setIcon(icon);
    a->setShortcut(key);
    window->addAction(a);
    return a;
}

QDialogButtonBox *MakeOkCancel(QWidget *parent, QPushButton *&ok, QPushButton *&storno)
{
    auto *buttons = new QDialogButtonBox(parent);
    ok = Named(buttons->addButton(BuiltinText(textid::Ok), QDialogButtonBox::AcceptRole), "btnOK",
               textid::Ok);
    ok->setDefault(true);
    storno = Named(buttons->addButton(BuiltinText(textid::Cancel), QDialogButtonBox::RejectRole),
                   "btnStorno", textid::Cancel);
    return buttons;
}
