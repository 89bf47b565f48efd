// Hostile inputs of kruhomer-cli that git cannot hold: a pipe, a file of 17 MB, a full disk (the
// cases of tests/hostile run in cases_test.cpp).
#include "settings/registry.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

using testenv::ChildSeconds;
using testenv::kDataLimit;

// Runs the program with a settings folder of its own in `tmp`, holding `registry` when given.
testenv::ProcessResult Cli(const QStringList &args, const QTemporaryDir &tmp,
                           const QByteArray &registry = {},
                           testenv::ProcessLimits limits = {0, kDataLimit})
{
    const QString config = tmp.filePath(S("config"));
    QDir().mkpath(config + S("/kruhomer"));
    if (!registry.isNull())
        testenv::WriteAll(config + S("/kruhomer/registry.reg"), registry);
    else
        QFile::remove(config + S("/kruhomer/registry.reg"));
    return testenv::RunProgram(S(KRUHOMER_CLI), args,
                               {{S("XDG_CONFIG_HOME"), config}, {S("LC_ALL"), S("C")}}, limits);
}

} // namespace

TEST(HostileFiles, PipesAndDevicesAreNoJobDocuments)
{
    QTemporaryDir tmp;
    const QString fifo = tmp.filePath(S("job.krd"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString &job : {fifo, S("/dev/zero")}) {
        for (const QStringList &args :
             {QStringList{S("compute"), job},
              QStringList{S("cnc"), job, S("-o"), tmp.filePath(S("out.nc"))}}) {
            const testenv::ProcessResult r = Cli(args, tmp);
            EXPECT_EQ(r.exit, 1) << job.toStdString();
            EXPECT_EQ(r.err,
                      QByteArray("Při otevírání souboru nastala chyba:\nNot a regular file.\n"))
                << r.err.toStdString();
        }
    }
}

TEST(HostileFiles, SettingsFileFarTooLargeIsRefused)
{
    QTemporaryDir tmp;
    // A file of 17 MB: one hex value continued over many lines.
    QByteArray reg = "Windows Registry Editor Version "
                     "5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Velmora\\Kruhom\\5]\r\n"
                     "\"HolesMax\"=dword:00000003\r\n\"Junk\"=hex:00";
    const QByteArray line =
        ",00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,\\\r\n  00";
    while (reg.size() < (17 << 20)) reg += line;
    reg += "\r\n";
    const double before = ChildSeconds();
    const testenv::ProcessResult r = Cli({S("compute"), S("--holes"), S("5"), S("--diameter"),
                                          S("10"), S("--decimal-separator"), S("."), S("--pairs")},
                                         tmp, reg);
    EXPECT_LT(ChildSeconds() - before, testenv::kCpuLimit);
    EXPECT_EQ(r.exit, 0);
    // The defaults hold: 5 holes, not the 3 of the refused file.
    // The message names the file and says it was not replaced.
    EXPECT_EQ(r.err, "Při čtení z registrů nastala chyba:\n" +
                         QFile::encodeName(tmp.filePath(S("config/kruhomer/registry.reg"))) +
                         " is larger than 1 MB, far beyond any real file of its kind; it was not "
                         "read and is left as it is.\n");
    EXPECT_EQ(r.out.count('\n'), 5) << r.out.toStdString();
}

TEST(HostileFiles, FullDiskKeepsTheOldFiles)
{
    QTemporaryDir tmp;
    const QByteArray old = "old contents\r\n";
    const QString job = testenv::SourceDir() + S("/tests/golden/linuxcnc_drill_only/job.krd");
    const QString saved = tmp.filePath(S("saved.krd")), program = tmp.filePath(S("out.nc"));
    struct Case {
        QStringList args;
        const QString &file;
        QByteArray message;
    } cases[] = {
        {{S("compute"), job, S("--save"), saved},
         saved,
         "Při ukládání souboru nastala chyba:\n" + QFile::encodeName(saved) +
             ": File too large.\n"},
        {{S("cnc"), job, S("-o"), program, S("--program-folder"), testenv::BinaryDir()},
         program,
         "Při zápisu do souboru nastala chyba:\n" + QFile::encodeName(program) +
             ": File too large.\n"},
    };
    for (const Case &c : cases) {
        // Room for one byte (the least a limit can give), and for a little less than the file.
        for (quint64 space : {quint64(1), quint64(300)}) {
            testenv::WriteAll(c.file, old);
            const testenv::ProcessResult r = Cli(c.args, tmp, {}, {space, kDataLimit});
            EXPECT_EQ(r.exit, 1) << c.args.join(' ').toStdString();
            EXPECT_TRUE(r.err.endsWith(c.message)) << r.err.toStdString();
            EXPECT_EQ(testenv::ReadAll(c.file), old);
        }
    }
}
