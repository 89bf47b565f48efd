// Hostile targets and runs of every writer of kruhomer-cli: names that are no files, a file-size
// limit, runs killed half-way, the memory a worst-case input costs, the toolkit's own options.
#include "support/testenv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}
QString Job()
{
    return testenv::SourceDir() + S("/tests/golden/linuxcnc_drill_only/job.krd");
}
// The tool list that names the job's tools.
QString ClassicTools()
{
    return testenv::SourceDir() + S("/tests/programs/classic/data/tools.txt");
}

using testenv::kSanitized;

// Runs kruhomer-cli with settings of its own in `tmp` and the variables given.
testenv::ProcessResult Cli(const QStringList &args, const QTemporaryDir &tmp,
                           QList<std::pair<QString, QString>> env = {},
                           testenv::ProcessLimits limits = {})
{
    const QString config = tmp.filePath(S("config"));
    QDir().mkpath(config + S("/kruhomer"));
    env.prepend({S("LC_ALL"), S("C")});
    env.prepend({S("XDG_CONFIG_HOME"), config});
    return testenv::RunProgram(S(KRUHOMER_CLI), args, env, limits);
}

// Each writer, given the path it writes.
struct Writer {
    const char *name;
    QStringList (*args)(const QString &target);
};

QStringList Export(const char *kind, const QString &target)
{
    return {S("export"), Job(), S("--kind"), S(kind), S("--out"), target};
}

const Writer kWriters[] = {
    {"job document",
     [](const QString &t) {
         return QStringList{S("compute"), Job(), S("--save"), t};
     }},
    {"CNC program",
     [](const QString &t) {
         return QStringList{
             S("cnc"), Job(), S("-o"), t, S("--program-folder"), testenv::BinaryDir()};
     }},
    {"csv", [](const QString &t) { return Export("csv", t); }},
    {"txt", [](const QString &t) { return Export("txt", t); }},
    {"xlsx", [](const QString &t) { return Export("xlsx", t); }},
    {"docx", [](const QString &t) { return Export("docx", t); }},
    {"jpg", [](const QString &t) { return Export("jpg", t); }},
    {"bmp", [](const QString &t) { return Export("bmp", t); }},
    {"emf", [](const QString &t) { return Export("emf", t); }},
    {"wmf", [](const QString &t) { return Export("wmf", t); }},
    {"dxf", [](const QString &t) { return Export("dxf", t); }},
    {"svg", [](const QString &t) { return Export("svg", t); }},
    {"report",
     [](const QString &t) {
         return QStringList{S("print"), Job(), S("--pdf"), t};
     }},
    {"picture",
     [](const QString &t) {
         return QStringList{S("print"), Job(), S("--pdf"), t, S("--picture")};
     }},
};

bool IsFifo(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

QStringList Entries(const QString &dir)
{
    return QDir(dir).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

TEST(HostileTargets, PipesAreRefusedAndLeftAlone)
{
    QTemporaryDir tmp;
    const QString pipe = tmp.filePath(S("pipe"));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const Writer &w : kWriters) {
        const testenv::ProcessResult r = Cli(w.args(pipe), tmp);
        EXPECT_EQ(r.exit, 1) << w.name;
        EXPECT_TRUE(r.err.contains(QFile::encodeName(pipe) + ": not a regular file"))
            << w.name << ": " << r.err.constData();
        EXPECT_TRUE(IsFifo(pipe)) << w.name;
    }
    // The standard output named as a file: here a pipe to the test, which is not replaced either.
    const testenv::ProcessResult r = Cli(kWriters[1].args(S("/dev/stdout")), tmp);
    EXPECT_EQ(r.exit, 1);
    EXPECT_TRUE(r.err.contains("/dev/stdout: not a regular file")) << r.err.constData();
    EXPECT_EQ(Entries(tmp.path()), QStringList({S("config"), S("pipe")}));
}

TEST(HostileTargets, FileSizeLimitEndsWithTheReason)
{
    // The limit's signal left as the system sets it: without the program ignoring it, it would
    // end the run without a word.
    QTemporaryDir tmp;
    for (const Writer &w : kWriters) {
        const QString target = tmp.filePath(S("target"));
        testenv::WriteAll(target, "old");
        testenv::ProcessLimits limits;
        limits.fileSize = 1;
        limits.ignoreFileSizeSignal = false;
        const testenv::ProcessResult r = Cli(w.args(target), tmp, {}, limits);
        EXPECT_EQ(r.exit, 1) << w.name << ": " << r.err.constData();
        EXPECT_TRUE(r.err.contains("File too large")) << w.name << ": " << r.err.constData();
        EXPECT_EQ(testenv::ReadAll(target), QByteArray("old")) << w.name;
    }
}

TEST(HostileTargets, TemporaryFilesOfDeadRunsGoWithTheNextWrite)
{
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(S("out"));
    ASSERT_TRUE(QDir().mkpath(dir));
    auto put = [&](const char *name) {
        testenv::WriteAll(dir + QLatin1Char('/') + S(name), "left");
    };
    put(".program.nc.kruhomer-Ab12Cd");  // a killed run's: goes
    put(".program.nc.kruhomer-Xy34Zw");  // held by a live writer (below): stays
    put(".program.nc.kruhomer-Ab12Cde"); // not of our pattern: stays
    put(".other.nc.kruhomer-Ab12Cd");    // another target's: stays until that one is written
    put("program.nc.Ab12Cd");
    const int held =
        ::open(QFile::encodeName(dir + S("/.program.nc.kruhomer-Xy34Zw")).constData(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const testenv::ProcessResult r = Cli(kWriters[1].args(dir + S("/program.nc")), tmp);
    ::close(held);
    EXPECT_EQ(r.exit, 0) << r.err.constData();
    EXPECT_EQ(
        Entries(dir),
        QStringList({S(".other.nc.kruhomer-Ab12Cd"), S(".program.nc.kruhomer-Ab12Cde"),
                     S(".program.nc.kruhomer-Xy34Zw"), S("program.nc"), S("program.nc.Ab12Cd")}));
}

TEST(HostileTargets, FoldersOfKilledExportsGoWithTheNextRun)
{
    QTemporaryDir tmp;
    const QString temp = tmp.filePath(S("temp"));
    ASSERT_TRUE(QDir().mkpath(temp + S("/kruhomer-xlsx-Ab12Cd/sub")));
    testenv::WriteAll(temp + S("/kruhomer-xlsx-Ab12Cd/sub/export.xlsx"), "partial");
    ASSERT_TRUE(QDir().mkpath(temp + S("/kruhomer-xlsx-Xy34Zw")));  // a running export's
    ASSERT_TRUE(QDir().mkpath(temp + S("/kruhomer-xlsx-mine123"))); // not of our pattern
    const int held = ::open(QFile::encodeName(temp + S("/kruhomer-xlsx-Xy34Zw")).constData(),
                            O_RDONLY | O_DIRECTORY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const testenv::ProcessResult r =
        Cli(Export("xlsx", tmp.filePath(S("a.xlsx"))), tmp, {{S("TMPDIR"), temp}});
    ::close(held);
    EXPECT_EQ(r.exit, 0) << r.err.constData();
    EXPECT_TRUE(QFileInfo(tmp.filePath(S("a.xlsx"))).size() > 0);
    EXPECT_EQ(Entries(temp), QStringList({S("kruhomer-xlsx-Xy34Zw"), S("kruhomer-xlsx-mine123")}));
}

TEST(HostileTargets, KilledRunsLeaveTheOldOrTheNewFileAndNothingElse)
{
    // Killed at random moments of their run: each target holds its old bytes or the complete new
    // ones, and after one more write nothing but the target is left beside it.
    const char *const chosen[] = {"job document", "CNC program", "csv", "bmp"};
    int kills = 0;
    for (const Writer &w : kWriters) {
        if (std::find_if(std::begin(chosen), std::end(chosen), [&](const char *n) {
                return qstrcmp(n, w.name) == 0;
            }) == std::end(chosen))
            continue;
        QTemporaryDir tmp;
        const QString dir = tmp.filePath(S("out")), target = dir + S("/target");
        ASSERT_TRUE(QDir().mkpath(dir));
        // The complete file, and how long a run takes.
        QElapsedTimer clock;
        clock.start();
        ASSERT_EQ(Cli(w.args(target), tmp).exit, 0) << w.name;
        const qint64 runMs = std::max<qint64>(clock.elapsed(), 5);
        const QByteArray complete = testenv::ReadAll(target);
        // The CNC program carries the time it was made on one line; every other line must match.
        auto isComplete = [&](const QByteArray &bytes) {
            const QList<QByteArray> a = bytes.split('\n'), b = complete.split('\n');
            if (a.size() != b.size()) return false;
            qsizetype differing = 0;
            for (qsizetype i = 0; i < a.size(); ++i) differing += a[i] != b[i];
            return differing == 0 || (qstrcmp(w.name, "CNC program") == 0 && differing == 1);
        };
        const QByteArray old = "old contents\r\n";
        for (int i = 0; i < 25; ++i) {
            testenv::WriteAll(target, old);
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(S("XDG_CONFIG_HOME"), tmp.filePath(S("config")));
            env.insert(S("LC_ALL"), S("C"));
            p.setProcessEnvironment(env);
            p.start(S(KRUHOMER_CLI), w.args(target));
            ASSERT_TRUE(p.waitForStarted());
            QThread::msleep(QRandomGenerator::global()->bounded(quint32(runMs)));
            ::kill(pid_t(p.processId()), SIGKILL);
            p.waitForFinished();
            ++kills;
            const QByteArray now = testenv::ReadAll(target);
            EXPECT_TRUE(now == old || isComplete(now))
                << w.name << ": " << now.size() << " bytes after a kill";
        }
        ASSERT_EQ(Cli(w.args(target), tmp).exit, 0) << w.name;
        EXPECT_TRUE(isComplete(testenv::ReadAll(target))) << w.name;
        EXPECT_EQ(Entries(dir), QStringList{S("target")}) << w.name;
    }
    EXPECT_EQ(kills, 100);
}

TEST(HostileTargets, ToolkitTakesNoOrdersFromArgumentsOrEnvironment)
{
    QTemporaryDir tmp;
    const QString out = tmp.filePath(S("a.csv"));
    // A display the environment names but that is not there, and no runtime folder: the drawing
    // commands run off screen all the same, and say nothing about either.
    const QList<std::pair<QString, QString>> env = {{S("QT_QPA_PLATFORM"), S("xcb")},
                                                    {S("DISPLAY"), S(":99")},
                                                    {S("XDG_RUNTIME_DIR"), QString()}};
    for (const Writer &w : kWriters) {
        if (qstrcmp(w.name, "csv") != 0 && qstrcmp(w.name, "report") != 0) continue;
        const testenv::ProcessResult r = Cli(w.args(out), tmp, env);
        EXPECT_EQ(r.exit, 0) << w.name << ": " << r.err.constData();
        EXPECT_EQ(r.err, QByteArray()) << w.name;
        EXPECT_GT(QFileInfo(out).size(), 0) << w.name;
    }
    // The toolkit's own options are the command's arguments: here one too many.
    const testenv::ProcessResult r = Cli(
        {S("export"), Job(), S("-platform"), S("nothing"), S("--kind"), S("csv"), S("--out"), out},
        tmp);
    EXPECT_EQ(r.exit, 2) << r.err.constData();
    EXPECT_FALSE(r.err.isEmpty());
}

TEST(HostileAngles, AFirstAngleOfAnySizeSpacesTheHolesEvenly)
{
    // 1e17 is 280 degrees past whole turns, 123456789012345 105 (exact integers as doubles, so
    // the reduction is exact too): the holes must be where those angles put them.
    QTemporaryDir tmp;
    struct Case {
        const char *huge, *reduced;
    } cases[] = {{"1e17", "280"}, {"123456789012345", "105"}, {"-1e17", "-280"}, {"720.5", "0.5"}};
    for (const Case &c : cases) {
        auto pairs = [&](const char *angle) {
            return Cli({S("compute"), S("--holes"), S("7"), S("--diameter"), S("100"),
                        S("--first-angle"), S(angle), S("--decimal-separator"), S("."),
                        S("--precision"), S("6"), S("--pairs")},
                       tmp);
        };
        const testenv::ProcessResult huge = pairs(c.huge), reduced = pairs(c.reduced);
        EXPECT_EQ(huge.exit, 0) << huge.err.constData();
        EXPECT_EQ(reduced.exit, 0);
        EXPECT_EQ(huge.out.count('\n'), 7) << c.huge;
        EXPECT_EQ(huge.out, reduced.out) << c.huge;
    }
}

namespace {

// Address space of a run of kruhomer-cli without any large input (libraries, locale, heap)
// with room to spare, and what each byte of a file at a reader's cap may add to it: measured
// 60 MB for the first and about 90 bytes a byte (1 MB of empty sections) for the second.
constexpr quint64 kBaseSpace = quint64(64) << 20;
constexpr quint64 kSpacePerByte = 128;
constexpr qint64 kCap = 1 << 20; // of settings files, lists and templates

// Fills `head` up to `size` bytes with `piece`, counted on by `n`.
QByteArray Filled(QByteArray head, qint64 size, const char *pattern)
{
    for (int n = 0;; ++n) {
        const QByteArray piece = QByteArray(pattern).replace("%", QByteArray::number(n, 16));
        if (head.size() + piece.size() > size) break;
        head += piece;
    }
    return head.leftJustified(size, '\n');
}

testenv::ProcessLimits Space(quint64 bytes)
{
    testenv::ProcessLimits limits;
    limits.addressSpace = kSanitized ? 0 : bytes; // the sanitizer reserves terabytes up front
    return limits;
}

} // namespace

TEST(HostileMemory, TemplatesAtTheCapCostMemoryInProportion)
{
    // The worst case per byte: a valid template followed by empty sections, three bytes each.
    QTemporaryDir tmp;
    const QString program = tmp.filePath(S("program"));
    ASSERT_TRUE(QDir().mkpath(program + S("/data")) && QDir().mkpath(program + S("/outputs")));
    ASSERT_TRUE(QFile::copy(testenv::BinaryDir() + S("/data/machines.txt"),
                            program + S("/data/machines.txt")));
    ASSERT_TRUE(QFile::copy(ClassicTools(), program + S("/data/tools.txt")));
    const QString tmpl = program + S("/outputs/LinuxCNC.txt"), out = tmp.filePath(S("out.nc"));
    const QByteArray head = "[Machine]\nIniS=1\nIniF=1\nL1=G0 X0\n";
    const QStringList args{S("cnc"), Job(), S("--machine"),        S("LinuxCNC"),
                           S("-o"),  out,   S("--program-folder"), program};

    // The program of the template alone; the sections after it change nothing.
    testenv::WriteAll(tmpl, head);
    testenv::ProcessResult r = Cli(args, tmp);
    ASSERT_EQ(r.exit, 0) << r.err.constData();
    const QByteArray expected = testenv::ReadAll(out);
    ASSERT_TRUE(expected.startsWith("G0 X0\r\n"));
    QFile::remove(out);

    testenv::WriteAll(tmpl, Filled(head, kCap, "[]\n"));
    r = Cli(args, tmp, {}, Space(kBaseSpace + kSpacePerByte * kCap));
    EXPECT_EQ(r.exit, 0) << r.err.constData();
    EXPECT_EQ(testenv::ReadAll(out), expected);

    // A byte more is refused with the file's name, and nothing is replaced.
    testenv::WriteAll(tmpl, Filled(head, kCap + 1, "[]\n"));
    testenv::WriteAll(out, "old");
    r = Cli(args, tmp);
    EXPECT_EQ(r.exit, 1);
    EXPECT_TRUE(r.err.contains(QFile::encodeName(tmpl) + " is larger than 1 MB"))
        << r.err.constData();
    EXPECT_EQ(testenv::ReadAll(out), "old");
}

TEST(HostileMemory, SettingsAtTheCapCostMemoryInProportion)
{
    // The worst case per byte: keys without values, a few bytes each.
    QTemporaryDir tmp;
    const QString reg = tmp.filePath(S("config/kruhomer/registry.reg"));
    ASSERT_TRUE(QDir().mkpath(tmp.filePath(S("config/kruhomer"))));
    testenv::WriteAll(
        reg,
        Filled(
            "Windows Registry Editor Version 5.00\r\n\r\n"
            "[HKEY_CURRENT_USER\\Software\\Velmora\\Kruhom\\5]\r\n\"HolesMax\"=dword:00000003\r\n",
            kCap, "[%]\r\n"));
    const testenv::ProcessResult r =
        Cli({S("compute"), S("--holes"), S("3"), S("--diameter"), S("10"), S("--pairs")}, tmp, {},
            Space(kBaseSpace + kSpacePerByte * kCap));
    EXPECT_EQ(r.exit, 0) << r.err.constData();
    EXPECT_EQ(r.err, QByteArray());
    EXPECT_EQ(r.out.count('\n'), 3);
}

TEST(HostileMemory, BitmapsAreBoundedBeforeTheyAreMade)
{
    // Holes of 20 m and of 1000 km: drawings of 20135 and 100000 pixels a side, 1.2 and 30 GB as
    // bitmaps. They are made at 4096 pixels a side at most, and the run says so.
    QTemporaryDir tmp;
    for (const char *hole : {"20000", "1e9"}) {
        const QString job = tmp.filePath(S("job.krd")), bmp = tmp.filePath(S("a.bmp"));
        ASSERT_EQ(
            Cli({S("compute"), S("--holes"), S("4"), S("--diameter"), S("100"),
                 S("--hole-diameter"), S(hole), S("--decimal-separator"), S("."), S("--save"), job},
                tmp)
                .exit,
            0);
        const testenv::ProcessResult r =
            Cli(Export("bmp", bmp).replaceInStrings(Job(), job), tmp, {}, Space(quint64(1) << 30));
        EXPECT_EQ(r.exit, 0) << hole << ": " << r.err.constData();
        EXPECT_TRUE(r.err.startsWith("warning: The drawing of ") &&
                    r.err.contains("scaled down to 4096 x 4096 pixels"))
            << r.err.constData();
        const QByteArray bytes = testenv::ReadAll(bmp);
        ASSERT_GE(bytes.size(), 54);
        EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 18), 4096) << hole;
        EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 22), 4096) << hole;
        EXPECT_EQ(bytes.size(), 54 + 4096 * 4096 * 3) << hole;
    }
}

TEST(HostileOptions, AProgramFolderGivenIsReadWhereItIs)
{
    // Two folders the user may not write, with a template each for the same machine: each run
    // uses the one it names, and none is copied to the user's data folder. As root every
    // folder may be written, so the run is made as nobody.
    if (const QString why = testenv::BuildClosedToNobody(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    QTemporaryDir tmp;
    ASSERT_TRUE(QFile::setPermissions(tmp.path(), QFileDevice::Permissions(0x7777)));
    const QString job = tmp.filePath(S("job.krd")), out = tmp.filePath(S("out"));
    ASSERT_TRUE(QFile::copy(Job(), job));
    ASSERT_TRUE(QDir().mkpath(out) && QFile::setPermissions(out, QFileDevice::Permissions(0x7777)));
    for (const char *name : {"ro1", "ro2"}) {
        const QString folder = tmp.filePath(S(name));
        ASSERT_TRUE(QDir().mkpath(folder + S("/data")) && QDir().mkpath(folder + S("/outputs")));
        ASSERT_TRUE(QFile::copy(testenv::BinaryDir() + S("/data/machines.txt"),
                                folder + S("/data/machines.txt")));
        ASSERT_TRUE(QFile::copy(ClassicTools(), folder + S("/data/tools.txt")));
        testenv::WriteAll(folder + S("/outputs/LinuxCNC.txt"),
                          "[Machine]\nIniS=1\nIniF=1\nL1=(" + QByteArray(name) + ")\n");
        for (const QString &dir : {folder + S("/data"), folder + S("/outputs"), folder})
            ASSERT_EQ(::chmod(QFile::encodeName(dir).constData(), 0555), 0);
    }
    const QString home = tmp.filePath(S("home"));
    ASSERT_TRUE(QDir().mkpath(home) &&
                QFile::setPermissions(home, QFileDevice::Permissions(0x7777)));
    for (const char *name : {"ro1", "ro2", "ro1"}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(S("XDG_CONFIG_HOME"), home + S("/config"));
        env.insert(S("XDG_DATA_HOME"), home + S("/data"));
        env.insert(S("HOME"), home);
        env.insert(S("LC_ALL"), S("C"));
        p.setProcessEnvironment(env);
        if (::geteuid() == 0)
            p.setChildProcessModifier([] {
                if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(99);
            });
        p.start(S(KRUHOMER_CLI), {S("cnc"), job, S("--machine"), S("LinuxCNC"), S("-o"),
                                  out + S("/a.nc"), S("--program-folder"), tmp.filePath(S(name))});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << name << ": " << p.readAllStandardError().constData();
        EXPECT_TRUE(testenv::ReadAll(out + S("/a.nc")).startsWith("(" + QByteArray(name) + ")\r\n"))
            << name;
    }
    // The user's copy, if any, is of the program's own folder, not of a folder named once.
    const QString copied = home + S("/data/kruhomer/outputs/LinuxCNC.txt");
    if (QFileInfo::exists(copied)) {
        EXPECT_FALSE(testenv::ReadAll(copied).contains("(ro"));
    }
    for (const char *name : {"ro1", "ro2"})
        for (const char *dir : {"", "/data", "/outputs"})
            ::chmod(QFile::encodeName(tmp.filePath(S(name)) + S(dir)).constData(),
                    0755); // for the clean-up
}

TEST(HostileMemory, PrintedPicturesOfAbsurdHoles)
{
    // A hole of 1e308 mm makes the drawing's size infinite on the way: the page shows the
    // largest drawing instead, with no undefined conversion (the sanitized build would print
    // the conversion it found on standard error).
    QTemporaryDir tmp;
    const QString job = tmp.filePath(S("job.krd")), pdf = tmp.filePath(S("a.pdf"));
    ASSERT_EQ(
        Cli({S("compute"), S("--holes"), S("4"), S("--diameter"), S("100"), S("--hole-diameter"),
             S("1e308"), S("--decimal-separator"), S("."), S("--save"), job},
            tmp)
            .exit,
        0);
    const testenv::ProcessResult r = Cli({S("print"), job, S("--pdf"), pdf, S("--picture")}, tmp);
    EXPECT_EQ(r.exit, 0) << r.err.constData();
    EXPECT_EQ(r.err, QByteArray());
    EXPECT_TRUE(testenv::ReadAll(pdf).startsWith("%PDF-"));
}
