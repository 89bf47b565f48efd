#include "application.h"
#include "common/error.h"
#include "common/messages.h"

#include <exception>

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) {}

void SetApplicationNames(const QString &version, const QString &desktopFileName)
{
    QApplication::setApplicationName(ApplicationTitle());
    QApplication::setApplicationVersion(version);
    // the menu entry's name, by which the desktop ties the windows to it and its icon
    QGuiApplication::setDesktopFileName(desktopFileName);
    // No display name: Qt would add it to every window's title ("Chyba — Kruhomer"), and
    // the windows' captions are their own texts. The application's name stands in for it.
}

QString ApplicationTitle() { return QStringLiteral("Kruhomer"); }

void ShowUncaughtError(const QString &text)
{
    ErrorBox(ApplicationTitle(), text);
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const Error &e) {
        ShowUncaughtError(e.text());
    } catch (const std::exception &e) {
        ShowUncaughtError(QString::fromUtf8(e.what()));
    }
    return false;
}
