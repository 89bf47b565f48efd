#include "cli.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <memory>

namespace {
void Usage()
{
    std::fputs("usage: kruhomer-cli compute [JOB.krd] [--holes N] [--diameter T] [--hole-kind T]\n"
               "                            [--hole-diameter T] [--first-angle T | --first-angle-dms D:M:S]\n"
               "                            [--order T] [--author T]\n"
               "                            [--drawing T] [--coord-system 0-4] [--hole-pos 0|1]\n"
               "                            [--precision 0-15] [--keep LIST | --quadrants 1,3]\n"
               "                            [--decimal-separator C]\n"
               "                            [--pairs] [--save OUT.krd]\n"
               "       kruhomer-cli cnc JOB.krd -o OUT [--program-folder DIR] [--precision 0-15]\n"
               "                            [--safe-distance D] [--decimal-separator C]\n"
               "       kruhomer-cli export JOB.krd --kind csv|txt|xlsx|docx|jpg|bmp|emf|wmf --out PATH\n"
               "                            [--separator C] [--values-only] [--no-header] [--no-inputs]\n"
               "                            [--no-ordinals] [--no-picture] [--quality 1-100]\n"
               "                            [--precision 0-15] [--decimal-separator C]\n"
               "       kruhomer-cli print JOB.krd --pdf OUT.pdf [--picture] [--precision 0-15]\n"
               "                            [--decimal-separator C]\n",
               stderr);
}
} // namespace

int main(int argc, char **argv)
{
    // Export and print draw and measure text: they need the fonts of a GUI application, without
    // a screen.
    const bool gui = argc > 1 && (qstrcmp(argv[1], "export") == 0 || qstrcmp(argv[1], "print") == 0);
    if (gui && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app(gui ? new QGuiApplication(argc, argv) : new QCoreApplication(argc, argv));
    QStringList args = app->arguments().mid(1);
    if (args.isEmpty()) {
        Usage();
        return cli::Usage;
    }
    const QString command = args.takeFirst();
    if (command == QLatin1String("compute")) return cli::Compute(args);
    if (command == QLatin1String("cnc")) return cli::Cnc(args);
    if (command == QLatin1String("export")) return cli::Export(args);
    if (command == QLatin1String("print")) return cli::Print(args);
    if (command == QLatin1String("--help") || command == QLatin1String("help")) {
        Usage();
        return cli::Done;
    }
    cli::PrintError(QStringLiteral("unknown command '%1'").arg(command));
    Usage();
    return cli::Usage;
}
