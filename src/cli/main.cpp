#include "cli.h"
#include "common/programdir.h"

#include <QCoreApplication>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {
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
        cli::PrintProgramHelp(stderr, false);
        return cli::Usage;
    }
    const QString command = args.takeFirst();
    if (command == QLatin1String("compute")) return cli::RunCommand(command, cli::Compute, args);
    if (command == QLatin1String("cnc")) return cli::RunCommand(command, cli::Cnc, args);
    if (command == QLatin1String("list")) return cli::RunCommand(command, cli::List, args);
    if (command == QLatin1String("--help") || command == QLatin1String("-h") ||
        (command == QLatin1String("help") && args.isEmpty())) {
        cli::PrintProgramHelp(stdout, true);
        return cli::Done;
    }
    if (command == QLatin1String("help") && cli::IsCommand(args[0])) {
        cli::PrintCommandHelp(args[0], stdout, true);
        return cli::Done;
    }
    if (command == QLatin1String("--version")) {
        cli::PrintVersion();
        return cli::Done;
    }
    const QString what = command == QLatin1String("help") ? args[0] : command;
    cli::PrintError(what.startsWith(QLatin1Char('-')) ? QStringLiteral("unknown option %1").arg(what)
                                                      : QStringLiteral("unknown command '%1'").arg(what));
    cli::PrintProgramHelp(stderr, false);
    return cli::Usage;
}
