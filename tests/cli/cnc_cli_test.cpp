// The cnc command's own rules (its golden cases run in cases_test.cpp).
#include "support/testenv.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs a subcommand, cnc unless another is named, with its own settings folder and the C locale. A
// runtime folder is set only when one is given.
testenv::ProcessResult Cli(const QStringList &args, const QString &configHome,
                           const QString &command = QStringLiteral("cnc"),
                           const QString &runtimeDir = QString())
{
    QList<std::pair<QString, QString>> env = {{QStringLiteral("XDG_CONFIG_HOME"), configHome},
                                              {QStringLiteral("LC_ALL"), QStringLiteral("C")}};
    // the GUI libraries of the drawn exports want a runtime folder of the user's, as a session has
    if (!runtimeDir.isEmpty()) env.append({QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir});
    return testenv::RunProgram(QStringLiteral(KRUHOMER_CLI), QStringList{command} + args, env);
}

// The golden jobs are read from the source tree, not the build folder.
QString GoldenDir()
{
    return testenv::SourceDir() + QStringLiteral("/tests/golden");
}

} // namespace

TEST(CliCnc, WrongUsageAndUnreadableJob)
{
    QTemporaryDir tmp;
    const QString config = tmp.filePath(QStringLiteral("config"));
    const QString job = GoldenDir() + QStringLiteral("/fanuc_drill_tap/job.krd");
    const QString out = tmp.filePath(QStringLiteral("out.nc"));
    // A null message means only the first words of the error are fixed, because the folder's path
    // follows them.
    struct Case {
        QStringList args;
        const char *message;
    } cases[] = {
        {{job}, "cnc needs -o OUT or --save OUT.krd\n"},
        {{job, job, QStringLiteral("-o"), out}, "cnc takes at most one job document\n"},
        {{job, QStringLiteral("-o")}, "-o needs a value\n"},
        {{job, QStringLiteral("-o"), out, QStringLiteral("--precision"), QStringLiteral("16")},
         "--precision takes a whole number from 0 to 15\n"},
        {{job, QStringLiteral("-o"), out, QStringLiteral("--safe-distance"), QStringLiteral("far")},
         "--safe-distance: 'far' is not a number\n"},
        {{job, QStringLiteral("-o"), out, QStringLiteral("--program-folder"),
          tmp.filePath(QStringLiteral("none"))},
         nullptr},
        {{job, QStringLiteral("-o"), out, QStringLiteral("--decimal-separator"),
          QStringLiteral(",,")},
         "--decimal-separator takes ',' or '.'\n"},
        {{job, QStringLiteral("-o"), out, QStringLiteral("--decimal-separator"),
          QStringLiteral("1")},
         "--decimal-separator takes ',' or '.'\n"},
        {{job, QStringLiteral("-o"), out, QStringLiteral("--unknown")},
         "unknown option --unknown\n"},
    };
    for (const Case &c : cases) {
        const testenv::ProcessResult r = Cli(c.args, config);
        // Every case is a usage error with exit 2, and none may leave an output file behind.
        EXPECT_EQ(r.exit, 2) << c.args.join(QLatin1Char(' ')).toStdString();
        // the message on its first line; after an unknown option the usage follows
        if (c.message)
            EXPECT_TRUE(r.err.startsWith(c.message)) << r.err.toStdString();
        else
            EXPECT_TRUE(r.err.startsWith("--program-folder: ")) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }

    const testenv::ProcessResult r =
        Cli({tmp.filePath(QStringLiteral("missing.krd")), QStringLiteral("-o"), out}, config);
    // An unreadable job gives exit 1 and still writes nothing.
    EXPECT_EQ(r.exit, 1);
    EXPECT_TRUE(r.err.startsWith("Při otevírání souboru nastala chyba:\n")) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
}

TEST(CliCnc, SettingsFileGivesSafeDistanceAndPrecision)
{
    QTemporaryDir tmp;
    const QString config = tmp.filePath(QStringLiteral("config"));
    ASSERT_TRUE(QDir().mkpath(config + QStringLiteral("/kruhomer")));
    // The settings give precision 1 and a safe distance, SaveDist, stored as raw bytes.
    testenv::WriteAll(config + QStringLiteral("/kruhomer/registry.reg"),
                      "Windows Registry Editor Version 5.00\r\n\r\n"
                      "[HKEY_CURRENT_USER\\Software\\Velmora\\Kruhom\\5]\r\n"
                      "\"Precision\"=dword:00000001\r\n"
                      "\"SaveDist\"=hex:00,00,00,00,00,00,29,40\r\n");
    const QString out = tmp.filePath(QStringLiteral("out.nc"));
    const QString job = GoldenDir() + QStringLiteral("/linuxcnc_drill_only/job.krd");
    // The build folder serves as the program folder, holding the shipped lists and templates.
    testenv::ProcessResult r = Cli(
        {job, QStringLiteral("-o"), out, QStringLiteral("--program-folder"), testenv::BinaryDir()},
        config);
    ASSERT_EQ(r.exit, 0) << r.err.toStdString();
    QByteArray program = testenv::ReadAll(out);
    // The safe distance read from SaveDist appears in the retract move G0 Z12.5.
    EXPECT_TRUE(program.contains("\r\nG0 Z12.5\r\n")) << program.toStdString();
    // The listing's precision does not round the program: the machine writes 3 decimals.
    EXPECT_TRUE(program.contains("\r\nG98 G73 X-30.196 Y9.811 Z-12 R1.5 Q3 F145 (HOLE 2)\r\n"))
        << program.toStdString();
    // (The job drills with chip breaking: G73.) Options win over the settings.
    r = Cli({job, QStringLiteral("-o"), out, QStringLiteral("--program-folder"),
             testenv::BinaryDir(), QStringLiteral("--safe-distance"), QStringLiteral("30"),
             QStringLiteral("--precision"), QStringLiteral("0")},
            config);
    ASSERT_EQ(r.exit, 0) << r.err.toStdString();
    program = testenv::ReadAll(out);
    // --safe-distance 30 replaces the value from the settings.
    EXPECT_TRUE(program.contains("\r\nG0 Z30\r\n"));
    // (Precision 0 also rounds the job's own pitch-circle diameter when it is normalised.)
    EXPECT_TRUE(
        QRegularExpression(
            QStringLiteral(
                "\r\nG98 G73 X-\\d+\\.\\d{3} Y\\d+\\.\\d{3} Z-12 R1.5 Q3 F145 \\(HOLE 2\\)\r\n"))
            .match(QString::fromLatin1(program))
            .hasMatch())
        << program.toStdString();
}

TEST(CliCnc, LibrariesComeOnlyFromTheProgramsOwnFolder)
{
    // A folder handed over for its data holds a "Czech" library that is really the English one:
    // its code must not run, so the texts stay those of the program's own Czech library.
    const QString english = testenv::BinaryDir() + QStringLiteral("/lang/english.so");
    // Without the English library there is nothing to plant, so the test is skipped.
    if (!QFile::exists(english)) GTEST_SKIP() << "no " << english.toStdString();
    QTemporaryDir tmp;
    ASSERT_TRUE(QDir(tmp.path()).mkpath(QStringLiteral("lang")));
    // The English library is placed under the Czech name in the folder that is handed over.
    ASSERT_TRUE(QFile::copy(english, tmp.filePath(QStringLiteral("lang/czech.so"))));
    const testenv::ProcessResult r = Cli(
        {GoldenDir() + QStringLiteral("/existing_output_kept/job.krd"), QStringLiteral("-o"),
         tmp.filePath(QStringLiteral("out.nc")), QStringLiteral("--program-folder"), tmp.path()},
        tmp.filePath(QStringLiteral("config")));
    // Exit 1 with the Czech machine message shows the texts still come from the program's own
    // library.
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.err,
              QByteArray("Nelze identifikovat CNC stroj.\n")); // and no word of a finished run
}

namespace {

// A whole program from options alone, with the shipped lists and templates.
QStringList FromScratch(const QString &out)
{
    // Six holes on diameter 120 with 1-4,6 kept, so five holes. It peck-drills in steps of 4 to
    // -20.5 and taps to -16, on a LinuxCNC machine as program 42.
    return {QStringLiteral("--holes"),
            QStringLiteral("6"),
            QStringLiteral("--diameter"),
            QStringLiteral("120"),
            QStringLiteral("--hole-kind"),
            QStringLiteral("M"),
            QStringLiteral("--hole-diameter"),
            QStringLiteral("10"),
            QStringLiteral("--order"),
            QStringLiteral("Příruba"),
            QStringLiteral("--keep"),
            QStringLiteral("1-4,6"),
            QStringLiteral("--decimal-separator"),
            QStringLiteral("."),
            QStringLiteral("--program-folder"),
            testenv::BinaryDir(),
            QStringLiteral("--machine"),
            QStringLiteral("LinuxCNC"),
            QStringLiteral("--program"),
            QStringLiteral("42"),
            QStringLiteral("--drill"),
            QStringLiteral("Drill 8.5 HSS-Co"),
            QStringLiteral("--drill-approach"),
            QStringLiteral("2"),
            QStringLiteral("--drill-depth"),
            QStringLiteral("-20.5"),
            QStringLiteral("--drill-step"),
            QStringLiteral("4"),
            QStringLiteral("--tap"),
            QStringLiteral("Tap M10x1.5 HSS-E"),
            QStringLiteral("--tap-approach"),
            QStringLiteral("5"),
            QStringLiteral("--tap-depth"),
            QStringLiteral("-16"),
            QStringLiteral("-o"),
            out};
}

// The program with each date and time as "{date}": they change with the clock.
QString WithoutDates(const QByteArray &program)
{
    // numeric dates ("12.12.2026", "12/12/26") and the times of every locale ("23:35:27")
    static const QRegularExpression date(QStringLiteral("\\d{1,4}[./-]\\d{1,2}[./-]\\d{1,4}")),
        time(QStringLiteral("\\d{1,2}:\\d{2}(:\\d{2})?( ?[AP]M)?"));
    // Latin-1 keeps every byte, so only the masked parts differ from the program's bytes. An AM or
    // PM after a time is masked together with it.
    return QString::fromLatin1(program)
        .replace(date, QStringLiteral("{date}"))
        .replace(time, QStringLiteral("{time}"));
}

} // namespace

TEST(CliCnc, AProgramFromOptionsAloneAndAgainFromItsDocument)
{
    QTemporaryDir tmp;
    const QString config = tmp.filePath(QStringLiteral("config"));
    const QString out = tmp.filePath(QStringLiteral("a.nc")),
                  again = tmp.filePath(QStringLiteral("b.nc"));
    const QString krd = tmp.filePath(QStringLiteral("job.krd"));
    // Writes the program and saves the job document in the same run.
    testenv::ProcessResult r = Cli(FromScratch(out) << QStringLiteral("--save") << krd, config);
    ASSERT_EQ(r.exit, 0) << r.err.toStdString();
    // On success, the finished note is the only message.
    EXPECT_EQ(r.err, QByteArray("Generování CNC výstupu skončilo.\n"));
    const QByteArray program = testenv::ReadAll(out);
    EXPECT_TRUE(program.contains("T4 M6"))
        << program.toStdString(); // the drill's magazine position from the list
    // The depths from the options appear as typed: -20.5 for drilling and -16 for tapping.
    EXPECT_TRUE(program.contains("Z-20.5")) << program.toStdString();
    EXPECT_TRUE(program.contains("Z-16")) << program.toStdString();
    // a peck cycle, G73 or G83 by the drilling kind, once for each kept hole
    EXPECT_EQ(program.count("G73 ") + program.count("G83 "), 5) << "five holes kept";

    // The saved document holds the whole definition: the same bytes again from it alone.
    r = Cli({krd, QStringLiteral("-o"), again, QStringLiteral("--program-folder"),
             testenv::BinaryDir(), QStringLiteral("--decimal-separator"), QStringLiteral(".")},
            config);
    ASSERT_EQ(r.exit, 0) << r.err.toStdString();
    EXPECT_EQ(WithoutDates(testenv::ReadAll(again)), WithoutDates(program));

    // Options override the document's values.
    r = Cli({krd, QStringLiteral("-o"), again, QStringLiteral("--program-folder"),
             testenv::BinaryDir(), QStringLiteral("--decimal-separator"), QStringLiteral("."),
             QStringLiteral("--drill-depth"), QStringLiteral("-25"), QStringLiteral("--no-tap")},
            config);
    ASSERT_EQ(r.exit, 0) << r.err.toStdString();
    const QByteArray changed = testenv::ReadAll(again);
    EXPECT_TRUE(changed.contains("Z-25")) << changed.toStdString();
    EXPECT_FALSE(changed.contains("Z-20.5"));
    // G33.1 is LinuxCNC's rigid tapping code, so its absence shows that tapping was dropped.
    EXPECT_FALSE(changed.contains("G33.1")) << "tapping switched off";
}

TEST(CliCnc, DefinitionOptionsTakeWhatTheFieldsTake)
{
    QTemporaryDir tmp;
    const QString config = tmp.filePath(QStringLiteral("config"));
    const QString out = tmp.filePath(QStringLiteral("out.nc"));
    const struct {
        // Each value is refused before any job is read, with exit 2 and the exact message.
        const char *option, *value, *message;
    } cases[] = {
        {"--program", "0", "--program takes a whole number from 1 to 9999\n"},
        {"--drill-depth", "abc", "--drill-depth: 'abc' is not a number as the field takes it\n"},
        {"--drill-diameter", "-8",
         "--drill-diameter: '-8' is not a number as the field takes it\n"},
        {"--tap-approach", "1.2.3",
         "--tap-approach: '1.2.3' is not a number as the field takes it\n"},
        {"--drill-kind", "2", "--drill-kind takes 0 to 1\n"},
        {"--tap-kind", "3", "--tap-kind takes 0 to 2\n"},
        {"--drill-position", "40000",
         "--drill-position: '40000' is not a whole number from -32768 to 32767\n"},
        {"--drill-subprogram", "40000",
         "--drill-subprogram: '40000' is not a subprogram number from 0 to 32767\n"},
        {"--tap-reverse-direction", "-1", "--tap-reverse-direction: '-1' takes digits only\n"},
    };
    // No job document is given, so the definition comes from options alone and the bad value fails
    // the parse.
    for (const auto &c : cases) {
        const testenv::ProcessResult r =
            Cli({QStringLiteral("-o"), out, QStringLiteral("--decimal-separator"),
                 QStringLiteral("."), QString::fromLatin1(c.option), QString::fromLatin1(c.value)},
                config);
        EXPECT_EQ(r.exit, 2) << c.option;
        EXPECT_EQ(r.err, QByteArray(c.message));
        EXPECT_FALSE(QFile::exists(out));
    }
    // A tool the list lacks reads as zeros, as the pick list would fill it: a program of T0, S0
    // and F0 that no control runs is refused, and nothing is written.
    const testenv::ProcessResult r =
        Cli({QStringLiteral("-o"), out, QStringLiteral("--program-folder"), testenv::BinaryDir(),
             QStringLiteral("--machine"), QStringLiteral("LinuxCNC"), QStringLiteral("--drill"),
             QStringLiteral("No such drill"), QStringLiteral("--tap-position"),
             QStringLiteral("70000")},
            config);
    // Exit 1 with the unknown tool named. The finished note never appears, and no program is left
    // behind.
    EXPECT_EQ(r.exit, 1);
    EXPECT_TRUE(r.err.startsWith("Vrtání: nástroj 'No such drill' není v seznamu nástrojů\n"))
        << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("skončilo")) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
}
