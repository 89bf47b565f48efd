/*
 * Runs the command-line program's compute subcommand as a child process and checks its standard
 * output, its standard error and its exit code. Cli puts "compute" before every argument list.
 * When a folder is given, Cli also points XDG_CONFIG_HOME at it, so that a settings file placed
 * there is read. The tests cover the numbered listing and the --pairs form, saving a job document
 * and reading it back, and usage errors (exit 2) against computation and file errors (exit 1).
 * They also cover the settings file, angles in degrees, minutes and seconds, and choosing holes by
 * quadrant.
 */
#include "support/testenv.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The decoded outcome of one run: the exit code and both output streams as UTF-8 text.
struct Result {
    int exit = -1;
    QString out, err;
};

Result Cli(const QStringList &args, const QString &configHome = {})
{
    QList<std::pair<QString, QString>> env;
    // Without a folder the variable is left as the test runner has it, so a test that passes none
    // reads whatever settings that environment gives.
    if (!configHome.isEmpty()) env.append({QStringLiteral("XDG_CONFIG_HOME"), configHome});
    // The program path comes from the build's KRUHOMER_CLI definition.
    const testenv::ProcessResult r = testenv::RunProgram(
        QStringLiteral(KRUHOMER_CLI), QStringList{QStringLiteral("compute")} + args, env);
    return {r.exit, QString::fromUtf8(r.out), QString::fromUtf8(r.err)};
}

// Most cases ask for a decimal comma, so the expected texts print 46,194 rather than 46.194.
const QString kComma = QStringLiteral("--decimal-separator=,");

} // namespace

TEST(CliCompute, ListingPairsAndSelection)
{
    Result r = Cli({QStringLiteral("--holes"), QStringLiteral("8"), QStringLiteral("--diameter"),
                    QStringLiteral("100"), kComma});
    EXPECT_EQ(r.exit, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Eight holes on diameter 100 have radius 50, and hole 1 lies at 22.5°. So X = 50·cos 22.5° =
    // 46.194 and Y = 50·sin 22.5° = 19.134, and hole 8 at 337.5° mirrors it in Y.
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[0], QStringLiteral("1.    X  46,194   Y  19,134"));
    EXPECT_EQ(lines[7], QStringLiteral("8.    X  46,194   Y -19,134"));

    r = Cli({QStringLiteral("--holes=8"), QStringLiteral("--diameter=100"),
             QStringLiteral("--decimal-separator=."), QStringLiteral("--pairs"),
             QStringLiteral("--keep"), QStringLiteral("1,3-4,6-8"),
             QStringLiteral("--coord-system"), QStringLiteral("2"), QStringLiteral("--precision"),
             QStringLiteral("1")});
    EXPECT_EQ(r.exit, 0) << r.err.toStdString();
    // The --pairs form prints only the kept holes, unnumbered, as AXISvalue;AXISvalue, and six of
    // the eight survive 1,3-4,6-8. Coordinate system 2 names the axes X and Z and flips the first
    // one, so hole 1 at (46.194, 19.134) becomes X-46.2;Z19.1 at one decimal.
    EXPECT_EQ(r.out, QStringLiteral("X-46.2;Z19.1\nX19.1;Z46.2\nX46.2;Z19.1\nX19.1;Z-46.2\nX-19.1;"
                                    "Z-46.2\nX-46.2;Z-19.1\n"));

    r = Cli({QStringLiteral("--holes"), QStringLiteral("4"), QStringLiteral("--diameter"),
             QStringLiteral("10"), QStringLiteral("--hole-pos"), QStringLiteral("1"),
             QStringLiteral("--first-angle"), QStringLiteral("90"), QStringLiteral("--precision"),
             QStringLiteral("0"), kComma});
    // First angle 90 puts hole 1 at (0, 5) on the radius-5 circle, and the next holes follow at
    // 180°, 270° and 0°. Precision 0 prints whole numbers with no decimal separator.
    EXPECT_EQ(r.out,
              QStringLiteral("1.    X0   Y5\n2.    X-5   Y0\n3.    X0   Y-5\n4.    X5   Y0\n"));
}

TEST(CliCompute, SaveAndReadBack)
{
    QTemporaryDir dir;
    const QString doc = dir.filePath(QStringLiteral("flange.krd"));
    Result saved =
        Cli({QStringLiteral("--holes"), QStringLiteral("6"), QStringLiteral("--diameter"),
             QStringLiteral("80,5"), QStringLiteral("--author"), QStringLiteral("Dvořák"),
             QStringLiteral("--keep"), QStringLiteral("1-5"), kComma, QStringLiteral("--pairs"),
             QStringLiteral("--save"), doc});
    ASSERT_EQ(saved.exit, 0) << saved.err.toStdString();
    const QByteArray bytes = testenv::ReadAll(doc);
    // The saved file has a fixed size and fixed field offsets, so these checks pin its byte
    // layout.
    ASSERT_EQ(bytes.size(), 5320);
    EXPECT_EQ(bytes.mid(256, 7), QByteArray("\x06\x44\x76\x6F\xF8\xE1\x6B"));
    EXPECT_EQ(bytes[4820], '\x01'); // the definition's initial program number

    // Only the separator and --pairs are given on reading back. The document supplies the count,
    // the diameter and the 1-5 selection, so the listing matches the saving run line for line.
    Result read = Cli({doc, kComma, QStringLiteral("--pairs")});
    EXPECT_EQ(read.exit, 0) << read.err.toStdString();
    EXPECT_EQ(read.out, saved.out);
    EXPECT_EQ(read.out.count(QLatin1Char('\n')), 5);

    // Options override the document: a new count resets the selection and the first angle.
    Result over = Cli({doc, kComma, QStringLiteral("--holes"), QStringLiteral("3")});
    // Three lines: all three holes are printed, not the five that were saved.
    EXPECT_EQ(over.out.count(QLatin1Char('\n')), 3);
}

TEST(CliCompute, ErrorsAndUsage)
{
    Result bad = Cli({QStringLiteral("--diameter"), QStringLiteral("abc"), kComma});
    // A value the field rejects is a computation error, with exit 1 and a Czech heading. The
    // option errors below are usage errors, with exit 2. In both cases nothing reaches standard
    // output.
    EXPECT_EQ(bad.exit, 1);
    EXPECT_EQ(bad.err, QStringLiteral("Při výpočtu nastala chyba:\nPrůměr kružnice: 'abc' is not a "
                                      "valid floating point value.\n"));
    EXPECT_TRUE(bad.out.isEmpty());

    // Usage errors: an unknown option, a precision past the limit, a selection holding a
    // non-number, a hole number beyond the count, and an option without its value.
    EXPECT_EQ(Cli({QStringLiteral("--bogus")}).exit, 2);
    EXPECT_EQ(Cli({QStringLiteral("--precision"), QStringLiteral("16")}).exit, 2);
    EXPECT_EQ(Cli({QStringLiteral("--keep"), QStringLiteral("1,x")}).exit, 2);
    EXPECT_EQ(Cli({QStringLiteral("--keep"), QStringLiteral("9"), QStringLiteral("--holes"),
                   QStringLiteral("8")})
                  .exit,
              2);
    EXPECT_EQ(Cli({QStringLiteral("--holes")}).exit, 2);

    QTemporaryDir dir;
    // A document that cannot be opened gives exit 1, like a computation error.
    Result missing = Cli({dir.filePath(QStringLiteral("none.krd"))});
    EXPECT_EQ(missing.exit, 1);
    EXPECT_TRUE(missing.err.startsWith(QStringLiteral("Při otevírání souboru nastala chyba:\n")));

    // The count is limited to HolesMax; its text sets the number width.
    Result many = Cli({QStringLiteral("--holes"), QStringLiteral("5000"),
                       QStringLiteral("--diameter"), QStringLiteral("100"), kComma});
    // The count 5000 is cut to the default limit, which leaves 99 lines.
    EXPECT_EQ(many.out.count(QLatin1Char('\n')), 99);
    Result lead = Cli({QStringLiteral("--holes"), QStringLiteral("007"),
                       QStringLiteral("--diameter"), QStringLiteral("100"), kComma});
    // The count typed as 007 has three characters, so the hole numbers are right-aligned to width
    // three.
    EXPECT_TRUE(lead.out.startsWith(QStringLiteral("  1.    X")));
}

TEST(CliCompute, ReadsTheSettingsFile)
{
    QTemporaryDir home;
    QDir().mkpath(home.filePath(QStringLiteral("kruhomer")));
    testenv::WriteAll(
        home.filePath(QStringLiteral("kruhomer/registry.reg")),
        "Windows Registry Editor Version "
        "5.00\n\n[HKEY_CURRENT_USER\\Software\\Velmora\\Kruhom\\5]\n"
        "\"CoordSystem\"=dword:00000003\n\"HolePos\"=\"x\"\n\"Precision\"=dword:00000001\n");
    // The settings are read from kruhomer/registry.reg under XDG_CONFIG_HOME; there HolePos holds
    // a string where a dword is expected.
    Result r = Cli({QStringLiteral("--holes"), QStringLiteral("2"), QStringLiteral("--diameter"),
                    QStringLiteral("10"), kComma},
                   home.path());
    // A bad settings value is reported on standard error, but the run still succeeds with exit 0.
    EXPECT_EQ(r.exit, 0);
    EXPECT_EQ(
        r.err,
        QStringLiteral("Při čtení z registrů nastala chyba:\nInvalid data type for 'HolePos'.\n"));
    // CoordSystem 3 was read before the failure; Precision after it keeps its default of 3.
    EXPECT_EQ(r.out, QStringLiteral("1.    Y  0,000   Z  5,000\n2.    Y  0,000   Z -5,000\n"));
}

TEST(CliCompute, FirstAngleInDegreesMinutesSecondsAndQuadrants)
{
    const QStringList base = {QStringLiteral("--holes=8"), QStringLiteral("--diameter=100"),
                              kComma};
    // the angle as the angle entry writes it back: 10°6'0" is 10,100 with three decimals
    const Result decimal = Cli(base + QStringList{QStringLiteral("--first-angle=10,100")});
    const Result dms = Cli(base + QStringList{QStringLiteral("--first-angle-dms=10:6:0")});
    EXPECT_EQ(dms.exit, 0) << dms.err.toStdString();
    // Both forms of the same angle must give identical listings. Hole 1 at 10.1° is 50·cos 10.1° =
    // 49.225 and 50·sin 10.1° = 8.768.
    EXPECT_EQ(dms.out, decimal.out);
    EXPECT_TRUE(dms.out.startsWith(QStringLiteral("1.    X  49,225   Y   8,768\n")))
        << dms.out.toStdString();

    Result r = Cli(base + QStringList{QStringLiteral("--quadrants"), QStringLiteral("1,3"),
                                      QStringLiteral("--pairs")});
    EXPECT_EQ(r.exit, 0) << r.err.toStdString();
    // Quadrants 1 and 3 keep the holes at 22.5° and 67.5° and those at 202.5° and 247.5°, which is
    // four of the eight.
    EXPECT_EQ(
        r.out,
        QStringLiteral("X46,194;Y19,134\nX19,134;Y46,194\nX-46,194;Y-19,134\nX-19,134;Y-46,194\n"));

    // ten holes do not split: the window warns and keeps every hole, which here would be holes
    // the command asked to leave out, so it fails with the window's reason
    r = Cli({QStringLiteral("--holes=10"), QStringLiteral("--diameter=100"), kComma,
             QStringLiteral("--quadrants=2")});
    // The message names the option and the count before the window's reason, and standard output
    // stays empty.
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.err,
              QStringLiteral(
                  "--quadrants 2: 10 holes: Nelze rozdělit otvory mezi jednotlivé kvadranty.\n"));
    EXPECT_TRUE(r.out.isEmpty());

    for (const QStringList &bad :
         {QStringList{QStringLiteral("--first-angle-dms=360:0:0")},
          QStringList{QStringLiteral("--first-angle-dms=1:60:0")},
          QStringList{QStringLiteral("--first-angle-dms=1:0")},
          QStringList{QStringLiteral("--first-angle-dms=1:0:0"), QStringLiteral("--first-angle=1")},
          QStringList{QStringLiteral("--quadrants=5")},
          QStringList{QStringLiteral("--quadrants=1,1")},
          QStringList{QStringLiteral("--quadrants=1"), QStringLiteral("--keep=1")}}) {
        // Each is a usage error: 360° and 60 minutes are out of range, the angle needs three
        // parts, and the two angle forms exclude each other. Quadrant 5 does not exist, a quadrant
        // may not repeat, and --quadrants excludes --keep.
        r = Cli(base + bad);
        EXPECT_EQ(r.exit, 2) << bad.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}
