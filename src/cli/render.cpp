// kruhomer-render.so: the commands of kruhomer-cli that draw (print, and export of the kinds that
// draw). kruhomer-cli loads it before it starts Qt and calls its entry with the arguments as
// typed, so the run starts Qt once, as a GUI application without a screen, in one process.
#include "cli.h"
#include "common/error.h"
#include "common/savefile.h"

#include <QFile>
#include <QGuiApplication>
#include <cstring>
#include <optional>

extern "C" __attribute__((visibility("default"))) int kruhomer_render_main(int argc, char **argv)
{
    IgnoreFileSizeSignal();
    // The arguments are the command's: none of them is the toolkit's to take ("-platform",
    // "-reverse", a plugin path), so the toolkit gets a fixed list of its own.
    QStringList args;
    for (int i = 1; i < argc; ++i) args.append(QString::fromLocal8Bit(argv[i]));
    // Always drawn off screen, whatever display the environment names; no platform theme or
    // input plugins are loaded from where the environment points.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    for (const char *name :
         {"QT_QPA_PLATFORM_PLUGIN_PATH", "QT_QPA_PLATFORMTHEME", "QT_QPA_GENERIC_PLUGINS"})
        qunsetenv(name);
    // The toolkit looks for a display server's socket in the runtime folder even off screen, and
    // without one (cron, a service) says so on every run: a private one for this run instead.
    std::optional<RunFolder> runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        try {
            runtime.emplace(QStringLiteral("runtime"));
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
        } catch (const Error &) {
            // no temporary folder either: the toolkit's notice is all that is lost
        }
    }
    static char name[] = "kruhomer-render";
    static char *fixedArgv[] = {name, nullptr};
    int fixedArgc = 1;
    QGuiApplication app(fixedArgc, fixedArgv);
    const QString command = args.isEmpty() ? QString() : args.takeFirst();
    if (command == QLatin1String("export"))
        return cli::RunCommand(
            command, [](const QStringList &a) { return cli::ExportWith(a, cli::ExportDrawn); },
            args);
    if (command == QLatin1String("print")) return cli::RunCommand(command, cli::Print, args);
    cli::PrintError(
        QStringLiteral("kruhomer-render.so runs the export and print commands of kruhomer-cli; "
                       "see kruhomer-cli --help"));
    return cli::Usage;
}
