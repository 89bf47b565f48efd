#pragma once
#include <QColor>
#include <QFont>
#include <QMessageBox>
#include <QString>
#include <QStringList>

class QWidget;

// The modal exchanges with the user that a window cannot run without a person at the screen:
// message boxes, questions, file and folder pickers, the colour and font dialogs. Windows receive
// one of these; the program's shows the real dialogs, a test answers them itself.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Message boxes owned by no window; a carriage return in the text starts a new line.
    virtual void Error(const QString &caption, const QString &text) = 0;
    virtual void Warning(const QString &caption, const QString &text) = 0;
    virtual void Information(const QString &caption, const QString &text) = 0;
    virtual QMessageBox::StandardButton
    Question(const QString &caption, const QString &text,
             QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No) = 0;

    // File pickers: `filter` in Qt's form ("Kruhomer (*.krd)"); the default suffix is added to
    // a name typed without one. An empty result means the user cancelled.
    virtual QString OpenFileName(QWidget *parent, const QString &caption, const QString &folder,
                                 const QString &filter, const QString &defaultSuffix) = 0;
    // Asks before an existing file is overwritten.
    virtual QString SaveFileName(QWidget *parent, const QString &caption, const QString &path,
                                 const QString &filter, const QString &defaultSuffix) = 0;
    virtual QString Folder(QWidget *parent, const QString &caption, const QString &folder) = 0;
    // A save picker offering several file types (`types`, one Qt filter each): `type` is the
    // entry shown first and, on return, the entry chosen (from 0). Asks before overwriting.
    virtual QString SaveFileNameOfType(QWidget *parent, const QString &caption, const QString &path,
                                       const QStringList &types, int &type)
    {
        return SaveFileName(parent, caption, path, types.value(type), QString());
    }

    // Return false when the user cancelled; the value is changed only on confirmation.
    virtual bool ChooseColor(QWidget *parent, QColor &color) = 0;
    virtual bool ChooseFont(QWidget *parent, QFont &font) = 0;
};

// The program's own: real dialogs.
class SystemDialogs : public Dialogs {
public:
    void Error(const QString &caption, const QString &text) override;
    void Warning(const QString &caption, const QString &text) override;
    void Information(const QString &caption, const QString &text) override;
    QMessageBox::StandardButton Question(const QString &caption, const QString &text,
                                         QMessageBox::StandardButtons buttons) override;
    QString OpenFileName(QWidget *parent, const QString &caption, const QString &folder,
                         const QString &filter, const QString &defaultSuffix) override;
    QString SaveFileName(QWidget *parent, const QString &caption, const QString &path,
                         const QString &filter, const QString &defaultSuffix) override;
    QString Folder(QWidget *parent, const QString &caption, const QString &folder) override;
    QString SaveFileNameOfType(QWidget *parent, const QString &caption, const QString &path,
                               const QStringList &types, int &type) override;
    bool ChooseColor(QWidget *parent, QColor &color) override;
    bool ChooseFont(QWidget *parent, QFont &font) override;
};

// One instance of the real dialogs for the whole run.
Dialogs &ProgramDialogs();
