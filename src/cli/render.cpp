// kruhomer-render: the export and print commands of kruhomer-cli, which hands them over with
// their arguments as typed (its own name first). They draw and measure text with the fonts of a
// GUI application, without a screen.
#include "cli.h"

#include <QGuiApplication>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const QString command = args.isEmpty() ? QString() : args.takeFirst();
    if (command == QLatin1String("export")) return cli::RunCommand(command, cli::Export, args);
    if (command == QLatin1String("print")) return cli::RunCommand(command, cli::Print, args);
    cli::PrintError(QStringLiteral("kruhomer-render runs the export and print commands of kruhomer-cli; "
                                   "see kruhomer-cli --help"));
    return cli::Usage;
}
