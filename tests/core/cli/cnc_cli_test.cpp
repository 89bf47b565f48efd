// The cnc command: golden cases from tests/golden and the command's own rules.
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

testenv::ProcessResult Cli(const QStringList &args, const QString &configHome)
{
    return testenv::RunProgram(QStringLiteral(KRUHOMER_CLI), QStringList{QStringLiteral("cnc")} + args,
                               {{QStringLiteral("XDG_CONFIG_HOME"), configHome}, {QStringLiteral("LC_ALL"), QStringLiteral("C")}});
}

QString GoldenDir() { return testenv::SourceDir() + QStringLiteral("/tests/golden"); }

std::vector<std::string> Cases()
{
    std::vector<std::string> names;
    for (const QString &name : QDir(GoldenDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        names.push_back(name.toStdString());
    return names;
}

// `expected` with each "{date}" standing for one date-and-time text (no line break in it).
bool MatchesWithDates(const QByteArray &actual, const QByteArray &expected)
{
    const QString want = QString::fromLatin1(expected);
    QString pattern = QStringLiteral("\\A");
    const QStringList parts = want.split(QStringLiteral("{date}"));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0) pattern += QStringLiteral("[0-9][^\\r\\n]*[0-9]");
        pattern += QRegularExpression::escape(parts[i]);
    }
    pattern += QStringLiteral("\\z");
    return QRegularExpression(pattern).match(QString::fromLatin1(actual)).hasMatch();
}

class Golden : public ::testing::TestWithParam<std::string> {};

} // namespace

TEST_P(Golden, OutputAndMessages)
{
    const QString dir = GoldenDir() + QLatin1Char('/') + QString::fromStdString(GetParam());
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    ASSERT_TRUE(QFile::exists(dir + QStringLiteral("/job.krd")));
    const QString out = tmp.filePath(QStringLiteral("out.nc"));
    if (QFile::exists(dir + QStringLiteral("/existing.nc"))) {
        ASSERT_TRUE(QFile::copy(dir + QStringLiteral("/existing.nc"), out));
    }
    const QString folder = QDir(dir + QStringLiteral("/program")).exists() ? dir + QStringLiteral("/program")
                                                                              : testenv::BinaryDir();
    QStringList args = {dir + QStringLiteral("/job.krd"), QStringLiteral("-o"), out, QStringLiteral("--program-folder"), folder};
    for (const QByteArray &line : testenv::ReadAll(dir + QStringLiteral("/args")).split('\n'))
        if (!line.isEmpty()) args.append(QString::fromUtf8(line));

    const testenv::ProcessResult r = Cli(args, tmp.filePath(QStringLiteral("config")));
    const QByteArray exitText = testenv::ReadAll(dir + QStringLiteral("/exit")).trimmed();
    EXPECT_EQ(r.exit, exitText.isEmpty() ? 0 : exitText.toInt());
    QByteArray err = testenv::ReadAll(dir + QStringLiteral("/expected.err"));
    err.replace("{program}", QFile::encodeName(folder) + "/").replace("{out}", QFile::encodeName(out));
    EXPECT_EQ(r.err, err);
    if (QFile::exists(dir + QStringLiteral("/expected.nc"))) {
        const QByteArray actual = testenv::ReadAll(out), expected = testenv::ReadAll(dir + QStringLiteral("/expected.nc"));
        EXPECT_TRUE(MatchesWithDates(actual, expected)) << "actual:\n" << actual.toStdString() << "\nexpected:\n"
                                                        << expected.toStdString();
    } else {
        EXPECT_FALSE(QFile::exists(out));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Golden, ::testing::ValuesIn(Cases()),
                         [](const auto &info) { return info.param; });

TEST(CliCnc, WrongUsageAndUnreadableJob)
{
    QTemporaryDir tmp;
    const QString config = tmp.filePath(QStringLiteral("config"));
    const QString job = GoldenDir() + QStringLiteral("/fanuc_drill_tap/job.krd");
    const QString out = tmp.filePath(QStringLiteral("out.nc"));
    struct Case {
        QStringList args;
        const char *message;
    } cases[] = {
        {{job}, "cnc needs -o OUT\n"},
        {{QStringLiteral("-o"), out}, "cnc takes one job document\n"},
        {{job, QStringLiteral("-o")}, "-o needs a value\n"},
        {{job, QStringLiteral("-o"), out, QStringLiteral("--precision"), QStringLiteral("16")},
         "--precision takes a whole number from 0 to 15\n"},
        {{job, QStringLiteral("-o"), out, QStringLiteral("--safe-distance"), QStringLiteral("far")},
         "--safe-distance: 'far' is not a number\n"},
        {{job, QStringLiteral("-o"), out, QStringLiteral("--program-folder"), tmp.filePath(QStringLiteral("none"))},
         nullptr},
        {{job, QStringLiteral("-o"), out, QStringLiteral("--decimal-separator"), QStringLiteral(",,")},
         "--decimal-separator takes ',' or '.'\n"},
        {{job, QStringLiteral("-o"), out, QStringLiteral("--decimal-separator"), QStringLiteral("1")},
         "--decimal-separator takes ',' or '.'\n"},
        {{job, QStringLiteral("-o"), out, QStringLiteral("--unknown")}, "unknown option --unknown\n"},
    };
    for (const Case &c : cases) {
        const testenv::ProcessResult r = Cli(c.args, config);
        EXPECT_EQ(r.exit, 2) << c.args.join(QLatin1Char(' ')).toStdString();
        if (c.message) EXPECT_EQ(r.err, QByteArray(c.message));
        else EXPECT_TRUE(r.err.startsWith("--program-folder: ")) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }

    const testenv::ProcessResult r = Cli({tmp.filePath(QStringLiteral("missing.krd")), QStringLiteral("-o"), out}, config);
    EXPECT_EQ(r.exit, 1);
    EXPECT_TRUE(r.err.startsWith("Při otevírání souboru nastala chyba:\n")) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
}

TEST(CliCnc, SettingsFileGivesSafeDistanceAndPrecision)
{
    QTemporaryDir tmp;
    const QString config = tmp.filePath(QStringLiteral("config"));
    ASSERT_TRUE(QDir().mkpath(config + QStringLiteral("/kruhomer")));
    testenv::WriteAll(config + QStringLiteral("/kruhomer/registry.reg"),
                      "Windows Registry Editor Version 5.00\r\n\r\n"
                      "[HKEY_CURRENT_USER\\Software\\Velmora\\Kruhom\\5]\r\n"
                      "\"Precision\"=dword:00000001\r\n"
                      "\"SaveDist\"=hex:00,00,00,00,00,00,29,40\r\n");
    const QString out = tmp.filePath(QStringLiteral("out.nc"));
    const QString job = GoldenDir() + QStringLiteral("/linuxcnc_drill_only/job.krd");
    testenv::ProcessResult r = Cli({job, QStringLiteral("-o"), out, QStringLiteral("--program-folder"), testenv::BinaryDir()}, config);
    ASSERT_EQ(r.exit, 0) << r.err.toStdString();
    QByteArray program = testenv::ReadAll(out);
    EXPECT_TRUE(program.contains("\r\nG0 Z12.5\r\n")) << program.toStdString();
    EXPECT_TRUE(program.contains("\r\nG98 G73 X-30.2 Y9.8 Z-12 R1.5 Q3 F145 (HOLE 2)\r\n")) << program.toStdString();
    // (The job drills with chip breaking: G73.) Options win over the settings.
    r = Cli({job, QStringLiteral("-o"), out, QStringLiteral("--program-folder"), testenv::BinaryDir(),
             QStringLiteral("--safe-distance"), QStringLiteral("30"), QStringLiteral("--precision"), QStringLiteral("0")},
            config);
    ASSERT_EQ(r.exit, 0) << r.err.toStdString();
    program = testenv::ReadAll(out);
    EXPECT_TRUE(program.contains("\r\nG0 Z30\r\n"));
    EXPECT_TRUE(program.contains("\r\nG98 G73 X-30 Y10 Z-12 R1.5 Q3 F145 (HOLE 2)\r\n")) << program.toStdString();
}

TEST(CliCnc, LibrariesComeOnlyFromTheProgramsOwnFolder)
{
    // A folder handed over for its data holds a "Czech" library that is really the English one:
    // its code must not run, so the texts stay those of the program's own Czech library.
    const QString english = testenv::BinaryDir() + QStringLiteral("/lang/english.so");
    if (!QFile::exists(english)) GTEST_SKIP() << "no " << english.toStdString();
    QTemporaryDir tmp;
    ASSERT_TRUE(QDir(tmp.path()).mkpath(QStringLiteral("lang")));
    ASSERT_TRUE(QFile::copy(english, tmp.filePath(QStringLiteral("lang/czech.so"))));
    const testenv::ProcessResult r =
        Cli({GoldenDir() + QStringLiteral("/existing_output_kept/job.krd"), QStringLiteral("-o"),
             tmp.filePath(QStringLiteral("out.nc")), QStringLiteral("--program-folder"), tmp.path()},
            tmp.filePath(QStringLiteral("config")));
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.err, QByteArray("Nelze identifikovat CNC stroj.\nGenerování CNC výstupu skončilo.\n"));
}
