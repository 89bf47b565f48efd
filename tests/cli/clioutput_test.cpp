// kruhomer-cli as a Linux command: standard output, JSON and the LinuxCNC filter.
#include "clicase.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
using clitest::Cli;
using clitest::kCli;

// ---- standard output ------------------------------------------------------------------------

namespace {

// The program with each date and time as "{date}" and "{time}": they change with the clock.
QByteArray WithoutDates(QByteArray program)
{
    // A date is either a day, a three-letter month and a year, or three numbers split by dots,
    // slashes or dashes. A time is hours and minutes with optional seconds.
    static const QRegularExpression date(
        QStringLiteral("\\d{1,2} [A-Z][a-z]{2} \\d{4}|\\d{1,4}[./-]\\d{1,2}[./-]\\d{1,4}")),
        time(QStringLiteral("\\d{1,2}:\\d{2}(:\\d{2})?"));
    // Latin-1 maps each byte to one character and back, so bytes outside ASCII come through
    // unchanged apart from the masked text.
    return QString::fromLatin1(program)
        .replace(date, QStringLiteral("{date}"))
        .replace(time, QStringLiteral("{time}"))
        .toLatin1();
}

// Seven holes on diameter 140, with 1-3,5,7 kept, so five holes are drilled and tapped. The tools
// are named as in the shipped list, and out is the -o target, either a path or -.
QStringList LinuxCncJob(const QString &out)
{
    return {QStringLiteral("cnc"),
            QStringLiteral("--holes"),
            QStringLiteral("7"),
            QStringLiteral("--diameter"),
            QStringLiteral("140"),
            QStringLiteral("--hole-kind"),
            QStringLiteral("M"),
            QStringLiteral("--hole-diameter"),
            QStringLiteral("10"),
            QStringLiteral("--keep"),
            QStringLiteral("1-3,5,7"),
            QStringLiteral("--first-angle"),
            QStringLiteral("10"),
            QStringLiteral("--decimal-separator"),
            QStringLiteral("."),
            QStringLiteral("--machine"),
            QStringLiteral("LinuxCNC"),
            QStringLiteral("--program"),
            QStringLiteral("42"),
            QStringLiteral("--drill"),
            QStringLiteral("Drill 8.5 HSS-Co"),
            QStringLiteral("--drill-approach"),
            QStringLiteral("2"),
            QStringLiteral("--drill-depth"),
            QStringLiteral("-20"),
            QStringLiteral("--tap"),
            QStringLiteral("Tap M10x1.5 HSS-E"),
            QStringLiteral("--tap-approach"),
            QStringLiteral("5"),
            QStringLiteral("--tap-depth"),
            QStringLiteral("-16"),
            QStringLiteral("-o"),
            out};
}

// Runs the program with its standard output going to `file` (a file or a device).
testenv::ProcessResult RunTo(const QString &file, const QStringList &args, const QString &config)
{
    // Unlike run, this builds its own process. On top of the inherited environment it sets only
    // the settings folder and the C locale.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    p.setProcessEnvironment(env);
    // Standard output goes straight to the file, so the result's out stays empty and only standard
    // error is read back.
    p.setStandardOutputFile(file);
    p.start(kCli, args);
    EXPECT_TRUE(p.waitForFinished(60000));
    // A crash or kill is reported as -1 instead of an exit code.
    return {
        p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, {}, p.readAllStandardError()};
}

} // namespace

TEST_F(Cli, DashWritesToStandardOutputWhatTheFileWouldHold)
{
    // cnc: the same program and messages as to a file
    const QString nc = path("program.ngc");
    // The same job is written once to a file and once to standard output. The messages on standard
    // error must match. The bytes must match once dates and times are masked, because the clock
    // moves between the runs.
    const testenv::ProcessResult toFile = run(LinuxCncJob(nc));
    ASSERT_EQ(toFile.exit, 0) << toFile.err.toStdString();
    const testenv::ProcessResult toStdout = run(LinuxCncJob(QStringLiteral("-")));
    EXPECT_EQ(toStdout.exit, 0);
    EXPECT_EQ(toStdout.err, toFile.err);
    // "-" means standard output, and it must not turn into a file named - in the working folder.
    EXPECT_FALSE(QFile::exists(QStringLiteral("-")));
    EXPECT_FALSE(toStdout.out.isEmpty());
    EXPECT_EQ(WithoutDates(toStdout.out), WithoutDates(testenv::ReadAll(nc)));

    // the text exports
    const QString job = path("job.krd");
    // Saves the job document so that the export subcommand has a document to read.
    ASSERT_EQ(run(LinuxCncJob(nc) << QStringLiteral("--save") << job).exit, 0);
    for (const QStringList &kind : {QStringList{QStringLiteral("--kind"), QStringLiteral("txt")},
                                    QStringList{QStringLiteral("--kind"), QStringLiteral("csv"),
                                                QStringLiteral("--separator"), QStringLiteral(";"),
                                                QStringLiteral("--values-only")}}) {
        SCOPED_TRACE(kind.join(QLatin1Char(' ')).toStdString());
        const QString file = path("export.out");
        // Each text export is written once to a file and once to standard output, and the two are
        // compared byte for byte with no masking.
        const testenv::ProcessResult f =
            run(QStringList{QStringLiteral("export"), job, QStringLiteral("--out"), file} + kind);
        ASSERT_EQ(f.exit, 0) << f.err.toStdString();
        const testenv::ProcessResult s =
            run(QStringList{QStringLiteral("export"), job, QStringLiteral("--out"),
                            QStringLiteral("-")} +
                kind);
        EXPECT_EQ(s.exit, 0) << s.err.toStdString();
        EXPECT_FALSE(s.out.isEmpty());
        EXPECT_EQ(s.out, testenv::ReadAll(file));
    }

    // what cannot go there, or fails, leaves standard output empty and says so
    const struct {
        QStringList args;
        int exit;
        QByteArray err;
    } refused[] = {
        {{QStringLiteral("export"), job, QStringLiteral("--kind"), QStringLiteral("xlsx"),
          QStringLiteral("--out"), QStringLiteral("-")},
         2,
         "--out - (standard output) takes the text kinds csv and txt\n"},
        {LinuxCncJob(QStringLiteral("-"))
             << QStringLiteral("--machine") << QStringLiteral("No such machine"),
         1, ""},
    };
    // In either case standard output stays empty. An empty err in the table only requires that
    // some message appears.
    for (const auto &c : refused) {
        const testenv::ProcessResult r = run(c.args);
        EXPECT_EQ(r.exit, c.exit);
        EXPECT_EQ(r.out, QByteArray());
        if (!c.err.isEmpty())
            EXPECT_EQ(r.err, c.err);
        else
            EXPECT_FALSE(r.err.isEmpty());
    }
}

// On Linux, every write to /dev/full fails for lack of space. So each subcommand that prints must
// notice the failed write and exit 1 with its own message, instead of reporting success.
TEST_F(Cli, AStandardOutputThatTakesNothingIsAFailure)
{
    const QString job = path("job.krd");
    // The document saved here feeds the compute, cnc and export cases below.
    ASSERT_EQ(run(LinuxCncJob(path("p.ngc")) << QStringLiteral("--save") << job).exit, 0);
    const QStringList cases[] = {
        {QStringLiteral("compute"), job},
        {QStringLiteral("compute"), job, QStringLiteral("--json")},
        {QStringLiteral("cnc"), job, QStringLiteral("-o"), QStringLiteral("-")},
        {QStringLiteral("cnc"), QStringLiteral("--filter"), job},
        {QStringLiteral("export"), job, QStringLiteral("--kind"), QStringLiteral("txt"),
         QStringLiteral("--out"), QStringLiteral("-")},
        {QStringLiteral("list"), QStringLiteral("machines")},
    };
    for (const QStringList &args : cases) {
        // A settings folder under the fixture's temporary folder keeps the user's own settings out
        // of the run.
        const testenv::ProcessResult r = RunTo(QStringLiteral("/dev/full"), args, path("config"));
        EXPECT_EQ(r.exit, 1) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(r.err.contains("cannot write to standard output: ")) << r.err.toStdString();
    }
}

// ---- JSON -----------------------------------------------------------------------------------

TEST_F(Cli, ComputeJsonOf999HolesHasTheListingsCoordinates)
{
    // the options allow up to 999 holes
    ASSERT_TRUE(QDir().mkpath(path("config/kruhomer")));
    // Raises HolesMax so that the 999-hole job below is accepted rather than cut to the limit.
    testenv::WriteAll(path("config/kruhomer/registry.reg"),
                      "Windows Registry Editor Version "
                      "5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Velmora\\Kruhom\\5]\r\n"
                      "\"HolesMax\"=dword:000003e7\r\n");
    // Three pairs of coordinate system and precision, so that the axis names and the rounding both
    // vary.
    const struct {
        const char *coordSystem, *precision;
    } cases[] = {{"0", "3"}, {"2", "4"}, {"3", "1"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string("coordinate system ") + c.coordSystem + ", precision " +
                     c.precision);
        // Holes 401 and 403 to 599 are left out, so 801 of the 999 holes are kept.
        const QStringList job = {QStringLiteral("compute"),
                                 QStringLiteral("--holes"),
                                 QStringLiteral("999"),
                                 QStringLiteral("--diameter"),
                                 QStringLiteral("1234,5"),
                                 QStringLiteral("--first-angle"),
                                 QStringLiteral("7,5"),
                                 QStringLiteral("--keep"),
                                 QStringLiteral("1-400,402,600-999"),
                                 QStringLiteral("--decimal-separator"),
                                 QStringLiteral(","),
                                 QStringLiteral("--coord-system"),
                                 QString::fromLatin1(c.coordSystem),
                                 QStringLiteral("--precision"),
                                 QString::fromLatin1(c.precision)};
        // The same job as JSON and as pairs, so that the two outputs can be compared hole by hole.
        const testenv::ProcessResult json = run(job + QStringList{QStringLiteral("--json")});
        const testenv::ProcessResult pairs = run(job + QStringList{QStringLiteral("--pairs")});
        ASSERT_EQ(json.exit, 0) << json.err.toStdString();
        ASSERT_EQ(pairs.exit, 0) << pairs.err.toStdString();
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(json.out, &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        const QJsonObject o = doc.object();
        // The JSON numbers are plain doubles: 1234,5 typed with a decimal comma reads back as
        // 1234.5.
        EXPECT_EQ(o[QStringLiteral("hole_count")].toInt(-1), 999);
        EXPECT_EQ(o[QStringLiteral("pitch_diameter")].toDouble(), 1234.5);
        EXPECT_EQ(o[QStringLiteral("first_angle")].toDouble(), 7.5);
        // The two axis names depend on the coordinate system, and each hole carries its values
        // under the lower-case names.
        const QJsonArray axes = o[QStringLiteral("axes")].toArray();
        ASSERT_EQ(axes.size(), 2);
        const QString a1 = axes[0].toString(), a2 = axes[1].toString();

        // each kept hole in order against its pair text, "X46,194;Y19,134"
        const QStringList pairLines =
            QString::fromUtf8(pairs.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const QJsonArray holes = o[QStringLiteral("holes")].toArray();
        // The JSON lists all 999 holes, kept or not. The pair text holds only the 801 kept ones,
        // which kept walks through in order.
        ASSERT_EQ(holes.size(), 999);
        qsizetype kept = 0;
        for (qsizetype i = 0; i < holes.size(); ++i) {
            const QJsonObject h = holes[i].toObject();
            const int number = int(i + 1);
            ASSERT_EQ(h[QStringLiteral("number")].toInt(), number);
            const bool shouldKeep = number <= 400 || number == 402 || number >= 600;
            // The default given to toBool is the wrong answer, so a missing kept field also fails.
            ASSERT_EQ(h[QStringLiteral("kept")].toBool(!shouldKeep), shouldKeep) << number;
            const double angle = h[QStringLiteral("angle")].toDouble(NAN);
            // Angles step by 360/999 from the first angle, so hole 2 lies at 7.5 + 0.36036… =
            // 7.86036…°.
            EXPECT_NEAR(angle, 7.5 + (number - 1) * 360.0 / 999, 1e-8) << number;
            for (const QString &axis : {a1, a2})
                ASSERT_TRUE(h[axis.toLower()].isDouble()) << number << " " << axis.toStdString();
            if (!shouldKeep) continue;
            ASSERT_LT(kept, pairLines.size());
            const QStringList parts = pairLines[kept++].split(QLatin1Char(';'));
            ASSERT_EQ(parts.size(), 2);
            ASSERT_TRUE(parts[0].startsWith(a1) && parts[1].startsWith(a2))
                << pairLines[kept - 1].toStdString();
            const double v1 =
                parts[0].mid(1).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
            const double v2 =
                parts[1].mid(1).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
            // Exact equality: the JSON coordinate is the value rounded to the chosen precision,
            // just as the pair text prints it.
            EXPECT_EQ(h[a1.toLower()].toDouble(), v1) << number;
            EXPECT_EQ(h[a2.toLower()].toDouble(), v2) << number;
        }
        // No pair line may be left over once every kept hole has been matched.
        EXPECT_EQ(kept, pairLines.size());
    }
    // --json and --pairs are two outputs, not one
    EXPECT_EQ(
        run({QStringLiteral("compute"), QStringLiteral("--json"), QStringLiteral("--pairs")}).exit,
        2);
}

TEST_F(Cli, ListPrintsTheNamesAndAsJsonTheValues)
{
    // A program folder with its own data/tools.txt, written with Windows line ends and decimal
    // commas.
    const QString folder = path("own");
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/data")));
    testenv::WriteAll(
        folder + QStringLiteral("/data/tools.txt"),
        "[Drill 4,2]\r\nDiameter=4,2\r\nPosition=7\r\nOffset=8\r\nSpeed=30\r\nFeed=0,08\r\n\r\n"
        "[Odd]\r\nDiameter=wide\r\n");
    testenv::ProcessResult r = run({QStringLiteral("list"), QStringLiteral("tools"),
                                    QStringLiteral("--program-folder"), folder},
                                   {{QStringLiteral("LC_NUMERIC"), QStringLiteral("C")}});
    // The plain listing prints the tool names in file order, one per line.
    EXPECT_EQ(r.exit, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QByteArray("Drill 4,2\nOdd\n"));
    r = run({QStringLiteral("list"), QStringLiteral("tools"), QStringLiteral("--json"),
             QStringLiteral("--program-folder"), folder});
    ASSERT_EQ(r.exit, 0) << r.err.toStdString();
    QJsonParseError error;
    // As JSON, each tool becomes an object holding its values.
    const QJsonArray tools = QJsonDocument::fromJson(r.out, &error).array();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    ASSERT_EQ(tools.size(), 2);
    const QJsonObject drill = tools[0].toObject(), odd = tools[1].toObject();
    EXPECT_EQ(drill[QStringLiteral("name")].toString(), QStringLiteral("Drill 4,2"));
    // a list written on a system with a decimal comma reads the same anywhere
    EXPECT_EQ(drill[QStringLiteral("diameter")].toDouble(), 4.2);
    EXPECT_EQ(drill[QStringLiteral("position")].toInt(), 7);
    EXPECT_EQ(drill[QStringLiteral("offset")].toInt(), 8);
    EXPECT_EQ(drill[QStringLiteral("feed")].toDouble(), 0.08);
    // A value that is not a number comes out as JSON null instead of failing the listing.
    EXPECT_TRUE(odd[QStringLiteral("diameter")].isNull());
    // holes is not a list this subcommand knows, so the run gets exit 2.
    EXPECT_EQ(run({QStringLiteral("list"), QStringLiteral("holes")}).exit, 2);
}

// ---- the LinuxCNC filter ------------------------------------------------------------------

namespace {

// One filter run: the exit code (-1 after a crash), the program written to standard output, and
// standard error split into progress values and the rest.
struct FilterRun {
    int exit = -1;
    QByteArray out;
    QStringList progress; // the FILTER_PROGRESS values
    QByteArray otherErr;  // the rest of standard error
};

// As AXIS runs a filter: `sh -c "COMMAND 'PATH'"` (the path quoted for the shell), standard
// input closed, standard output to a file, AXIS_PROGRESS_BAR=1 in the environment.
FilterRun RunAsAxis(const QString &command, QString job, const QString &dir)
{
    // Inside single quotes a quote cannot be escaped, so each ' becomes '\'' (close the quotes,
    // add an escaped quote, reopen). job is a copy, so the caller's path is untouched.
    QString quoted = job.replace(QStringLiteral("'"), QStringLiteral("'\\''"));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("AXIS_PROGRESS_BAR"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir + QStringLiteral("/config"));
    p.setProcessEnvironment(env);
    const QString out = dir + QStringLiteral("/filtered.ngc");
    p.setStandardOutputFile(out);
    // The shell receives one string and splits the command and the quoted path itself.
    p.start(QStringLiteral("sh"),
            {QStringLiteral("-c"), QStringLiteral("%1 '%2'").arg(command, quoted)});
    // Closing the write channel gives the filter end-of-file on standard input.
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(60000));
    FilterRun r;
    r.exit = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = testenv::ReadAll(out);
    // A line of the form FILTER_PROGRESS=N is a progress value. N may be empty, which toInt later
    // reads as 0.
    static const QRegularExpression progress(QStringLiteral("^FILTER_PROGRESS=(\\d*)$"));
    for (const QByteArray &line : p.readAllStandardError().split('\n')) {
        if (line.isEmpty()) continue;
        const auto m = progress.match(QString::fromUtf8(line));
        if (m.hasMatch())
            r.progress << m.captured(1);
        else
            r.otherErr += line + '\n';
    }
    return r;
}

struct Point {
    double x, y, z;
};

// The points where rs274 drills (a feed move down) and taps (a rigid tap), in the program's units.
bool RunRs274(const QByteArray &program, const QString &dir, std::vector<Point> &drilled,
              std::vector<Point> &tapped, QString &said)
{
    // Writes the program and a tool table with tools 1 to 40, each in the pocket of its own
    // number. Then runs rs274, which writes its canon calls to canon.txt.
    const QString ngc = dir + QStringLiteral("/rs274.ngc"),
                  tools = dir + QStringLiteral("/tools.tbl"),
                  canon = dir + QStringLiteral("/canon.txt");
    testenv::WriteAll(ngc, program);
    QByteArray table;
    for (int t = 1; t <= 40; ++t)
        table += "T" + QByteArray::number(t) + " P" + QByteArray::number(t) + "\n";
    testenv::WriteAll(tools, table);
    QProcess p;
    // Input comes from the null device so that rs274 cannot wait on it. Its two streams are merged
    // so that any message lands in said.
    p.setStandardInputFile(QProcess::nullDevice());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStandardPaths::findExecutable(QStringLiteral("rs274")),
            {QStringLiteral("-t"), tools, QStringLiteral("-g"), ngc, canon});
    // A run still going after a minute is killed, and it then fails on the exit status check
    // below.
    if (!p.waitForFinished(60000)) p.kill();
    // Apart from "executing", any text rs274 prints counts as an error. In that case false is
    // returned, with the text left in said.
    said = QString::fromUtf8(p.readAll()).remove(QStringLiteral("executing")).trimmed();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !said.isEmpty())
        return false;
    // Takes the first three arguments of each straight feed or rigid tap, which are x, y and z.
    // Every feed move is counted as drilled.
    static const QRegularExpression call(
        QStringLiteral("(STRAIGHT_FEED|RIGID_TAP)\\(([-\\d.]+), ([-\\d.]+), ([-\\d.]+)"));
    for (auto it = call.globalMatch(QString::fromUtf8(testenv::ReadAll(canon))); it.hasNext();) {
        const auto m = it.next();
        const Point at{m.captured(2).toDouble(), m.captured(3).toDouble(),
                       m.captured(4).toDouble()};
        (m.captured(1) == QLatin1String("RIGID_TAP") ? tapped : drilled).push_back(at);
    }
    return true;
}

// All three coordinates must agree within 5e-4, less than half a unit in the third decimal.
bool Reached(const std::vector<Point> &points, double x, double y, double z)
{
    for (const Point &p : points)
        if (std::abs(p.x - x) < 5e-4 && std::abs(p.y - y) < 5e-4 && std::abs(p.z - z) < 5e-4)
            return true;
    return false;
}

// Only x and y must agree, within 0.01, at any depth: any feed or tap over the hole counts.
bool Near(const std::vector<Point> &points, double x, double y)
{
    for (const Point &p : points)
        if (std::abs(p.x - x) < 0.01 && std::abs(p.y - y) < 0.01) return true;
    return false;
}

} // namespace

TEST_F(Cli, FilterRunAsAxisRunsItGivesAProgramRs274RunsToEveryHole)
{
    // The test needs rs274 on the PATH, and without it fails with this hint.
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("rs274")).isEmpty())
        << "rs274 (Debian package linuxcnc-uspace) is not installed";
    // a path with a blank and a quote, as a user names files
    const QString job = path("it's a flange.krd");
    const testenv::ProcessResult saved =
        run(LinuxCncJob(path("scratch.ngc")) << QStringLiteral("--save") << job);
    ASSERT_EQ(saved.exit, 0) << saved.err.toStdString();

    // kCli is quoted for the shell as well, so a program path with blanks still runs.
    const QString command =
        QStringLiteral("'%1' cnc --filter").arg(kCli); // the INI's "krd = ..." line
    const FilterRun r = RunAsAxis(command, job, m_tmp.path());
    ASSERT_EQ(r.exit, 0) << r.otherErr.toStdString();
    // Anything on standard error besides progress lines fails the test.
    EXPECT_EQ(r.otherErr, QByteArray()) << "nothing but progress on standard error";
    ASSERT_FALSE(r.progress.isEmpty());
    EXPECT_EQ(r.progress.last(), QStringLiteral("100"));
    // The progress values never go back, and they end at 100.
    for (qsizetype i = 1; i < r.progress.size(); ++i)
        EXPECT_LE(r.progress[i - 1].toInt(), r.progress[i].toInt());
    // the same program as -o gives
    EXPECT_EQ(WithoutDates(r.out), WithoutDates(testenv::ReadAll(path("scratch.ngc"))));

    std::vector<Point> drilled, tapped;
    QString said;
    ASSERT_TRUE(RunRs274(r.out, m_tmp.path(), drilled, tapped, said)) << said.toStdString() << "\n"
                                                                      << r.out.toStdString();

    // every kept hole drilled to -20 and tapped to -16, none at a hole left out
    const testenv::ProcessResult json =
        run({QStringLiteral("compute"), job, QStringLiteral("--json"),
             QStringLiteral("--decimal-separator"), QStringLiteral(".")});
    ASSERT_EQ(json.exit, 0) << json.err.toStdString();
    const QJsonArray holes =
        QJsonDocument::fromJson(json.out).object()[QStringLiteral("holes")].toArray();
    ASSERT_EQ(holes.size(), 7);
    int kept = 0;
    for (const QJsonValue &v : holes) {
        const QJsonObject h = v.toObject();
        const double x = h[QStringLiteral("x")].toDouble(NAN),
                     y = h[QStringLiteral("y")].toDouble(NAN);
        const int number = h[QStringLiteral("number")].toInt();
        if (h[QStringLiteral("kept")].toBool()) {
            ++kept;
            // Each kept hole must be reached at the depths the options set: -20 for drilling and
            // -16 for tapping.
            EXPECT_TRUE(Reached(drilled, x, y, -20)) << "hole " << number << " not drilled";
            EXPECT_TRUE(Reached(tapped, x, y, -16)) << "hole " << number << " not tapped";
        } else {
            EXPECT_FALSE(Near(drilled, x, y) || Near(tapped, x, y))
                << "hole " << number << " is left out";
        }
    }
    // Five of the seven holes are kept by 1-3,5,7.
    EXPECT_EQ(kept, 5);
}

TEST_F(Cli, FilterRefusesWhatIsNoLinuxCncProgram)
{
    const QString command = QStringLiteral("'%1' cnc --filter").arg(kCli);
    const QString plain = path("plain.krd"), fanuc = path("fanuc.krd");
    // A plain compute document, which carries no CNC definition.
    ASSERT_EQ(
        run({QStringLiteral("compute"), QStringLiteral("--holes"), QStringLiteral("4"),
             QStringLiteral("--diameter"), QStringLiteral("50"), QStringLiteral("--save"), plain})
            .exit,
        0);
    // A CNC document for a machine of a different kind.
    ASSERT_EQ(run(LinuxCncJob(path("f.nc"))
                  << QStringLiteral("--machine") << QStringLiteral("Fanuc 0i-MF")
                  << QStringLiteral("--save") << fanuc)
                  .exit,
              0);
    const struct {
        QString job;
        const char *says;
    } cases[] = {
        {plain, " has no CNC program definition"},
        {fanuc, " is defined for the machine 'Fanuc 0i-MF', which is not a LinuxCNC machine"},
        {path("missing.krd"), "Při otevírání souboru nastala chyba:"},
    };
    // Each refusal gives exit 1, nothing on standard output, and the reason on standard error.
    for (const auto &c : cases) {
        const FilterRun r = RunAsAxis(command, c.job, m_tmp.path());
        EXPECT_EQ(r.exit, 1) << c.says;
        EXPECT_EQ(r.out, QByteArray()) << c.says;
        EXPECT_TRUE(r.otherErr.contains(c.says)) << r.otherErr.toStdString();
    }
    // a filter writes where AXIS reads, nowhere else
    const testenv::ProcessResult r = run({QStringLiteral("cnc"), QStringLiteral("--filter"), plain,
                                          QStringLiteral("-o"), path("x.nc")});
    EXPECT_EQ(r.exit, 2);
    EXPECT_EQ(
        r.err,
        QByteArray(
            "cnc --filter writes the program to standard output: -o and --save are not taken\n"));
}
