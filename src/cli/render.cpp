// kruhomer-render.so: the commands of kruhomer-cli that draw (print, and export of the kinds that
// draw). kruhomer-cli loads it before it starts Qt and calls its entry with the arguments as
// typed, so the run starts Qt once, as a GUI application without a screen, in one process.
#include "cli.h"

#include <QGuiApplication>
#include <cstring>

extern "C" __attribute__((visibility("default"))) int kruhomer_render_main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const QString command = args.isEmpty() ? QString() : args.takeFirst();
    if (command == QLatin1String("export"))
        return cli::RunCommand(command, [](const QStringList &a) { return cli::ExportWith(a, cli::ExportDrawn); }, args);
    if (command == QLatin1String("print")) return cli::RunCommand(command, cli::Print, args);
    cli::PrintError(QStringLiteral("kruhomer-render.so runs the export and print commands of kruhomer-cli; "
                                   "see kruhomer-cli --help"));
    return cli::Usage;
}
