#include "cli.h"
#include "common/programdir.h"

#include <QCoreApplication>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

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
               "       kruhomer-cli cnc [JOB.krd] -o OUT [the job options of compute]\n"
               "                            [--program-folder DIR] [--safe-distance D] [--save OUT.krd]\n"
               "                            [--machine NAME] [--program N] [--drill TOOL] [--tap TOOL]\n"
               "                            [--no-drill] [--no-tap] [--drill-FIELD T] [--tap-FIELD T]\n"
               "         drilling fields: tool diameter position table speed feed kind subprogram\n"
               "                          approach depth retract dwell-start dwell-end first-depth step\n"
               "         tapping fields:  tool diameter position table speed pitch kind subprogram\n"
               "                          approach depth retract dwell-end reverse-direction\n"
               "                          after-direction\n"
               "       kruhomer-cli export JOB.krd --kind csv|txt|xlsx|docx|jpg|bmp|emf|wmf --out PATH\n"
               "                            [--separator C] [--values-only] [--no-header] [--no-inputs]\n"
               "                            [--no-ordinals] [--no-picture] [--quality 1-100]\n"
               "                            [--precision 0-15] [--decimal-separator C]\n"
               "       kruhomer-cli print JOB.krd --pdf OUT.pdf [--picture] [--precision 0-15]\n"
               "                            [--decimal-separator C]\n",
               stderr);
}

// Export and print draw and measure text, which needs QtGui and its fonts: they run in
// KRUHOMER_RENDER beside this executable, so that compute and cnc never load QtGui. The
// arguments go over as they came. Returns only when the program cannot be run.
int HandOver(char **argv)
{
    const QByteArray program = QFile::encodeName(ExecutableFolder() + QStringLiteral(KRUHOMER_RENDER));
    execv(program.constData(), argv);
    const int error = errno;
    std::fprintf(stderr, "kruhomer-cli %s: cannot run %s: %s\n", argv[1], program.constData(), std::strerror(error));
    return cli::Failed;
}
} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && (std::strcmp(argv[1], "export") == 0 || std::strcmp(argv[1], "print") == 0)) return HandOver(argv);
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        Usage();
        return cli::Usage;
    }
    const QString command = args.takeFirst();
    if (command == QLatin1String("compute")) return cli::Compute(args);
    if (command == QLatin1String("cnc")) return cli::Cnc(args);
    if (command == QLatin1String("--help") || command == QLatin1String("help")) {
        Usage();
        return cli::Done;
    }
    cli::PrintError(QStringLiteral("unknown command '%1'").arg(command));
    Usage();
    return cli::Usage;
}
