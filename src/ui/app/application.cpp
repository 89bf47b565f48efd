#include "application.h"
#include "common/error.h"
#include "common/messages.h"
#include "settings/lang.h"
#include "settings/textids.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <exception>
#include <memory>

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

QString ApplicationTitle()
{
    return QStringLiteral("Kruhomer");
}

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

namespace {
// The few toolkit texts its translations lack (the file dialog's kinds of entries), from the
// program's own numbered texts.
class ToolkitGaps : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return {};
        static const std::pair<const char *, int> texts[] = {{"Folder", textid::FileKindFolder},
                                                             {"File", textid::FileKindFile},
                                                             {"%1 File", textid::FileKindTyped},
                                                             {"Drive", textid::FileKindDrive}};
        for (auto [text, number] : texts)
            if (qstrcmp(source, text) == 0) return LangText(number);
        return {};
    }
};
} // namespace

bool LoadToolkitTranslations(int language)
{
    static ToolkitGaps gaps;
    static const bool gapsInstalled = QCoreApplication::installTranslator(&gaps);
    Q_UNUSED(gapsInstalled);
    // the order of the language libraries
    static const char *const codes[] = {"cs", "en", "sk", "de", "fr", "es"};
    static std::unique_ptr<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    if (language < 0 || language >= int(std::size(codes))) language = 0;
    auto translator = std::make_unique<QTranslator>();
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QStringLiteral("qtbase_") + QLatin1String(codes[language]), folder) &&
        !translator->load(QStringLiteral("qt_") + QLatin1String(codes[language]), folder))
        return false;
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
    return true;
}
