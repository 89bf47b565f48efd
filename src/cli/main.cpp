#include "cli.h"
#include "common/programdir.h"
#include "common/savefile.h"

#include <QCoreApplication>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace {
// Print and the exports that draw measure text and draw with QtGui and its fonts: they run in
// KRUHOMER_RENDER, a module beside this executable loaded only then, so that compute, cnc and
// the text exports never load QtGui and no command starts Qt twice. Returns only when the module
// cannot be loaded.
int HandOver(int argc, char **argv)
{
    const QByteArray module =
        QFile::encodeName(ExecutableFolder() + QStringLiteral(KRUHOMER_RENDER));
    void *handle = dlopen(module.constData(), RTLD_NOW | RTLD_LOCAL);
    using Entry = int (*)(int, char **);
    const auto entry =
        handle ? reinterpret_cast<Entry>(dlsym(handle, "kruhomer_render_main")) : nullptr;
    if (!entry) {
        const char *reason = dlerror();
        std::fprintf(stderr, "kruhomer-cli %s: cannot load %s\n", argv[1],
                     reason ? reason : module.constData());
        return cli::Failed;
    }
    return entry(argc, argv);
}

// print, and export with a --kind that draws
bool Draws(int argc, char **argv)
{
    if (std::strcmp(argv[1], "print") == 0) return true;
    if (std::strcmp(argv[1], "export") != 0) return false;
    const char *kind = nullptr;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--kind") == 0 && i + 1 < argc)
            kind = argv[++i];
        else if (std::strncmp(argv[i], "--kind=", 7) == 0)
            kind = argv[i] + 7;
    }
    return kind && cli::IsDrawnExportKind(kind);
}
} // namespace

int main(int argc, char **argv)
{
    IgnoreFileSizeSignal();
    if (argc > 1 && Draws(argc, argv)) return HandOver(argc, argv);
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
    if (command == QLatin1String("export")) return cli::RunCommand(command, cli::Export, args);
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
    cli::PrintError(what.startsWith(QLatin1Char('-'))
                        ? QStringLiteral("unknown option %1").arg(what)
                        : QStringLiteral("unknown command '%1'").arg(what));
    cli::PrintProgramHelp(stderr, false);
    return cli::Usage;
}
