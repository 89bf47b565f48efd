#pragma once
#include <QApplication>

// The program's application object: an error that no command catches ends up here and is shown
// in an error box with its own text and the application's title, and the program goes on.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// The general error display: an error box with `text` and the application's title.
void ShowUncaughtError(const QString &text);

// The application's title, the caption of the general error display.
QString ApplicationTitle();
// Names the application (title, version, desktop entry) without a display name, so the toolkit
// adds nothing to the windows' titles.
void SetApplicationNames(const QString &version, const QString &desktopFileName);

// Loads the toolkit's own translations (file dialogs, standard buttons, its questions) for a
// language index of the language libraries, replacing those loaded before; Czech is 0. Returns
// whether a translation was found.
bool LoadToolkitTranslations(int language);
