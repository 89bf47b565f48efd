// kruhomer-cli as a Linux command: help, version, wrong usage, the manual pages and the shell
// completion.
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
namespace {

using clitest::Cli;
using clitest::kCli;

// The long options a usage text names, in order.
QStringList OptionsIn(const QByteArray &text)
{
    // A long option is two dashes, a lowercase letter, more letters or dashes, and a closing
    // letter. So "--hole-kind=X" gives "--hole-kind", a one-letter "--x" is not taken, and the
    // lookbehind skips a match inside "a--b" or "---x".
    static const QRegularExpression option(QStringLiteral("(?<![\\w-])--[a-z][a-z-]*[a-z]"));
    QStringList names;
    for (auto it = option.globalMatch(QString::fromUtf8(text)); it.hasNext();) {
        const QString name = it.next().captured();
        // Duplicates are dropped but first-seen order is kept. An option named in both the
        // synopsis and the description is listed once.
        if (!names.contains(name)) names << name;
    }
    return names;
}

// The section names of a list file.
QStringList Sections(const QString &path)
{
    QStringList names;
    // MultilineOption lets ^ and $ match at each line, and \r? admits CRLF files. So the line
    // "[Mill One]\r" gives "Mill One".
    static const QRegularExpression section(QStringLiteral("^\\[(.*)\\]\\r?$"),
                                            QRegularExpression::MultilineOption);
    // Section names are returned in file order, and repeats are kept.
    for (auto it = section.globalMatch(QString::fromUtf8(testenv::ReadAll(path))); it.hasNext();)
        names << it.next().captured(1);
    return names;
}

} // namespace

// ---- help, version, wrong usage -----------------------------------------------------------

TEST_F(Cli, EachCommandsHelpListsItsOptionsOnStandardOutput)
{
    // These are the options each command's help must at least name. The help may list more.
    const struct {
        const char *command;
        QStringList options;
    } cases[] = {
        {"compute",
         {"--holes", "--diameter", "--hole-kind", "--hole-diameter", "--first-angle",
          "--first-angle-dms", "--order", "--author", "--drawing", "--coord-system", "--hole-pos",
          "--precision", "--keep", "--quadrants", "--decimal-separator", "--save", "--pairs",
          "--json"}},
        {"cnc",
         {"--output",
          "--filter",
          "--program-folder",
          "--safe-distance",
          "--machine",
          "--program",
          "--drill",
          "--tap",
          "--no-drill",
          "--no-tap",
          "--drill-tool",
          "--drill-kind",
          "--drill-feed",
          "--drill-depth",
          "--drill-step",
          "--drill-dwell-start",
          "--drill-first-depth",
          "--tap-tool",
          "--tap-kind",
          "--tap-pitch",
          "--tap-depth",
          "--tap-reverse-direction",
          "--tap-after-direction",
          "--holes",
          "--keep",
          "--save"}},
        {"export",
         {"--kind", "--out", "--separator", "--values-only", "--no-header", "--no-inputs",
          "--no-ordinals", "--no-picture", "--quality", "--precision", "--decimal-separator"}},
        {"print", {"--pdf", "--picture", "--precision", "--decimal-separator"}},
        {"list", {"--program-folder", "--json"}},
    };
    for (const auto &c : cases) {
        const QString command = QString::fromLatin1(c.command);
        SCOPED_TRACE(c.command);
        const testenv::ProcessResult help = run({command, QStringLiteral("--help")});
        EXPECT_EQ(help.exit, 0);
        // The trailing space makes the command a whole word, so "cnc" could not be matched by a
        // usage line for a longer name.
        EXPECT_TRUE(help.out.startsWith("usage: kruhomer-cli " + command.toUtf8() + ' '))
            << help.out.toStdString();
        EXPECT_EQ(help.err, QByteArray());
        // The limit counts bytes, not characters, so a UTF-8 letter in the help takes two or more
        // of the 79.
        for (const QByteArray &line : help.out.split('\n'))
            EXPECT_LE(line.size(), 79) << line.toStdString();
        // Every option the help text names, not only the expected ones, is checked below.
        const QStringList listed = OptionsIn(help.out);
        for (const QString &o : c.options)
            EXPECT_TRUE(listed.contains(QString(o))) << o.toStdString();
        // -h is the same; help COMMAND as well
        EXPECT_EQ(run({command, QStringLiteral("-h")}).out, help.out);
        EXPECT_EQ(run({QStringLiteral("help"), command}).out, help.out);
        // Every option listed is one the command takes: it may want a value, it is not unknown.
        for (const QString &o : listed) {
            // --help is skipped because it was already run above.
            if (o == QLatin1String("--help")) continue;
            const testenv::ProcessResult r = run({command, o});
            EXPECT_FALSE(r.err.contains("unknown option"))
                << o.toStdString() << ": " << r.err.toStdString();
        }
    }
}

namespace {

// A call of the program and what it must print and end with.
struct UsageCase {
    // These are the arguments after the program name.
    QStringList args;
    int exit;
    // When empty, standard output must be empty too.
    QByteArray out; // the start of standard output
    // When empty, standard error must be empty and errEnd is not checked.
    QByteArray err; // the start of standard error
    // The text standard error must end with. It is checked only when err is not empty.
    QByteArray errEnd;
};

// Help, version and wrong usage.
QList<UsageCase> UsageCases()
{
    // A saved job from the source tree, so the commands that open a document have one to open.
    const QString job =
        testenv::SourceDir() + QStringLiteral("/tests/golden/fanuc_drill_tap/job.krd");
    // The closing line of program-wide wrong usage. A command's own wrong usage ends with that
    // command's "--help" hint instead.
    const QByteArray shortUsage = "Try 'kruhomer-cli --help' for more information.\n";
    // The bare call, an unknown option and an unknown command all exit 2. The cnc case has the
    // same start and end, so no usage text may follow its message. In the last case "--help" is
    // taken as the value of --order, so compute runs and its listing starts with "1.".
    return {
        {{QStringLiteral("--help")}, 0, "usage: kruhomer-cli compute ", "", ""},
        {{QStringLiteral("-h")}, 0, "usage: kruhomer-cli compute ", "", ""},
        {{QStringLiteral("help")}, 0, "usage: kruhomer-cli compute ", "", ""},
        {{QStringLiteral("--version")}, 0, "kruhomer-cli " KRUHOMER_VERSION "\n", "", ""},
        // a bare call: the usage on standard error, the way to the help, wrong usage
        {{}, 2, "", "usage: kruhomer-cli compute ", shortUsage},
        {{QStringLiteral("--bogus")},
         2,
         "",
         "unknown option --bogus\nusage: kruhomer-cli compute ",
         shortUsage},
        {{QStringLiteral("frobnicate")},
         2,
         "",
         "unknown command 'frobnicate'\nusage: kruhomer-cli ",
         shortUsage},
        {{QStringLiteral("help"), QStringLiteral("frobnicate")},
         2,
         "",
         "unknown command 'frobnicate'\n",
         shortUsage},
        // an unknown option of a command: the message on its own line, that command's usage
        {{QStringLiteral("cnc"), job, QStringLiteral("--bogus")},
         2,
         "",
         "unknown option --bogus\nusage: kruhomer-cli cnc ",
         "Try 'kruhomer-cli cnc --help' for more information.\n"},
        {{QStringLiteral("compute"), QStringLiteral("--holes"), QStringLiteral("3"),
          QStringLiteral("--bogus=1")},
         2,
         "",
         "unknown option --bogus\nusage: kruhomer-cli compute ",
         "Try 'kruhomer-cli compute --help' for more information.\n"},
        {{QStringLiteral("export"), job, QStringLiteral("--kind"), QStringLiteral("txt"),
          QStringLiteral("--bogus")},
         2,
         "",
         "unknown option --bogus\nusage: kruhomer-cli export ",
         "Try 'kruhomer-cli export --help' for more information.\n"},
        {{QStringLiteral("list"), QStringLiteral("--bogus")},
         2,
         "",
         "unknown option --bogus\nusage: kruhomer-cli list ",
         "Try 'kruhomer-cli list --help' for more information.\n"},
        // other wrong usage says what is wrong and no more
        {{QStringLiteral("cnc"), job},
         2,
         "",
         "cnc needs -o OUT or --save OUT.krd\n",
         "cnc needs -o OUT or --save OUT.krd\n"},
        // a value that looks like help is a value
        {{QStringLiteral("compute"), QStringLiteral("--order"), QStringLiteral("--help"),
          QStringLiteral("--holes"), QStringLiteral("2"), QStringLiteral("--diameter"),
          QStringLiteral("10")},
         0,
         "1.",
         "",
         ""},
    };
}

} // namespace

TEST_F(Cli, ProgramHelpVersionAndWrongUsage)
{
    for (const UsageCase &c : UsageCases()) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const testenv::ProcessResult r = run(c.args);
        EXPECT_EQ(r.exit, c.exit);
        // An empty expectation means nothing at all may be printed, not just any text.
        if (c.out.isEmpty())
            EXPECT_EQ(r.out, QByteArray());
        else
            EXPECT_TRUE(r.out.startsWith(c.out)) << r.out.toStdString();
        if (c.err.isEmpty())
            EXPECT_EQ(r.err, QByteArray());
        else
            EXPECT_TRUE(r.err.startsWith(c.err) && r.err.endsWith(c.errEnd)) << r.err.toStdString();
    }
}

TEST_F(Cli, TheWindowedProgramAnswersHelpAndVersionWithoutADisplay)
{
    // a platform that cannot start here: the program must not need it for these
    const QList<std::pair<QString, QString>> noDisplay = {
        {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
        {QStringLiteral("DISPLAY"), QString()},
        {QStringLiteral("WAYLAND_DISPLAY"), QString()}};
    const struct {
        const char *arg;
        QByteArray out;
    } cases[] = {
        {"--help", "usage: kruhomer [JOB.krd]\n"},
        {"-h", "usage: kruhomer [JOB.krd]\n"},
        {"--version", "kruhomer " KRUHOMER_VERSION "\n"},
    };
    for (const auto &c : cases) {
        // The windowed program must answer with exit 0 and nothing on standard error, so it must
        // not try to open a window first.
        const testenv::ProcessResult r = testenv::RunProgram(
            QStringLiteral(KRUHOMER_GUI), {QString::fromLatin1(c.arg)}, noDisplay);
        EXPECT_EQ(r.exit, 0) << c.arg << ": " << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith(c.out)) << r.out.toStdString();
        EXPECT_EQ(r.err, QByteArray()) << c.arg;
    }
}

// ---- manual pages and completion ----------------------------------------------------------

TEST_F(Cli, ManualPagesRenderWithoutWarningAndNameEveryOption)
{
    // findExecutable searches PATH. The ASSERT ends the test at once instead of failing every page
    // separately.
    const QString man = QStandardPaths::findExecutable(QStringLiteral("man"));
    ASSERT_FALSE(man.isEmpty()) << "man (Debian package man-db) is not installed";
    std::map<QString, QByteArray> text;
    for (const char *page : {"kruhomer", "kruhomer-cli"}) {
        // KRUHOMER_MAN_DIR is given at build time, and each page is the file "<name>.1" in it.
        const QString file = QStringLiteral(KRUHOMER_MAN_DIR "/%1.1").arg(QLatin1String(page));
        ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
        // man -l renders the local file and --warnings sends formatter warnings to standard error,
        // which must stay empty. MANWIDTH fixes the width at 80, MANPAGER=cat avoids an
        // interactive pager, and the locale is fixed so output does not depend on the runner.
        const testenv::ProcessResult r =
            testenv::RunProgram(man, {QStringLiteral("--warnings"), QStringLiteral("-l"), file},
                                {{QStringLiteral("MANWIDTH"), QStringLiteral("80")},
                                 {QStringLiteral("MANPAGER"), QStringLiteral("cat")},
                                 {QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8")}});
        EXPECT_EQ(r.exit, 0) << page;
        EXPECT_EQ(r.err, QByteArray()) << page;
        EXPECT_TRUE(r.out.contains("NAME") && r.out.contains("SYNOPSIS")) << page;
        // Here characters are counted through fromUtf8, not bytes as in the help check.
        for (const QByteArray &line : r.out.split('\n'))
            EXPECT_LE(QString::fromUtf8(line).size(), 80) << page << ": " << line.toStdString();
        text[QLatin1String(page)] = r.out;
    }
    // what the help texts list, the pages describe
    QStringList options = {QStringLiteral("--help"), QStringLiteral("--version")};
    // This collects every option named by any command's help, first-seen order, on top of the
    // global --help and --version.
    for (const char *command : {"compute", "cnc", "export", "print", "list"}) {
        for (const QString &o : OptionsIn(run({command, QStringLiteral("--help")}).out))
            if (!options.contains(o)) options << o;
    }
    // The kruhomer-cli page must name all of them. Options the page names beyond these are not
    // checked.
    const QStringList described = OptionsIn(text[QStringLiteral("kruhomer-cli")]);
    for (const QString &o : options)
        EXPECT_TRUE(described.contains(o)) << "kruhomer-cli(1) lacks " << o.toStdString();
    // The windowed program's page only has to name --help and --version.
    const QStringList window = OptionsIn(text[QStringLiteral("kruhomer")]);
    for (const char *o : {"--help", "--version"})
        EXPECT_TRUE(window.contains(QLatin1String(o))) << o;
}

namespace {

// What bash offers when <Tab> is pressed after `words` (the last one is the word being typed).
QStringList Complete(const QStringList &words, const QString &dataHome)
{
    // "$0" is the completion file and "$@" the words, with COMP_CWORD pointing at the last one.
    // The reply is printed one entry per line only when it has entries. The closing "exit 0" keeps
    // an empty reply, where (( )) yields 1, from failing the exit check.
    const QString script =
        QStringLiteral("source \"$0\"; COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); _kruhomer_cli; "
                       "((${#COMPREPLY[@]})) && printf '%s\\n' \"${COMPREPLY[@]}\"; exit 0");
    // Both XDG folders point at dataHome, so anything looked up there comes from the test's
    // folder.
    const testenv::ProcessResult r = testenv::RunProgram(
        QStringLiteral("bash"),
        QStringList{QStringLiteral("-c"), script, QStringLiteral(KRUHOMER_COMPLETION)} + words,
        {{QStringLiteral("XDG_DATA_HOME"), dataHome},
         {QStringLiteral("XDG_CONFIG_HOME"), dataHome}});
    EXPECT_EQ(r.exit, 0) << r.err.toStdString();
    return QString::fromUtf8(r.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A name as the completion puts it on the command line: blanks escaped.
QStringList Escaped(QStringList names)
{
    for (QString &n : names) n.replace(QLatin1Char(' '), QStringLiteral("\\ "));
    return names;
}

} // namespace

TEST_F(Cli, BashCompletionOffersCommandsOptionsAndTheListsNames)
{
    // complete -p prints how the name is registered, which must be the function _kruhomer_cli.
    const testenv::ProcessResult shown = testenv::RunProgram(
        QStringLiteral("bash"),
        {QStringLiteral("-c"), QStringLiteral("source \"$0\"; complete -p kruhomer-cli"),
         QStringLiteral(KRUHOMER_COMPLETION)});
    EXPECT_EQ(shown.exit, 0);
    EXPECT_EQ(shown.out, QByteArray("complete -F _kruhomer_cli kruhomer-cli\n"));

    // The section names of the data files in the source tree are the names the completion must
    // offer by default.
    const QStringList machines =
        Sections(testenv::SourceDir() + QStringLiteral("/data/machines.txt"));
    const QStringList tools = Sections(testenv::SourceDir() + QStringLiteral("/data/tools.txt"));
    // At least two names, so the prefix cases below really filter something.
    ASSERT_GE(machines.size(), 2);
    ASSERT_GE(tools.size(), 2);
    QStringList sinumerik = machines.filter(QRegularExpression(QStringLiteral("^Sin")));
    QStringList drills = tools.filter(QRegularExpression(QStringLiteral("^Drill 8")));
    ASSERT_FALSE(sinumerik.isEmpty());
    ASSERT_FALSE(drills.isEmpty());

    // a program folder of its own, named before the option being completed
    const QString folder = path("own");
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/data")));
    // This folder has its own machine list with CRLF lines. When --program-folder names it earlier
    // on the line, its sections replace the default list.
    testenv::WriteAll(folder + QStringLiteral("/data/machines.txt"),
                      "[Mill One]\r\nSystem=X\r\n\r\n[Lathe]\r\n");

    // The last word of each case is the one being typed. An empty QString is a Tab pressed after a
    // space.
    const struct {
        QStringList words;
        QStringList offered;
    } cases[] = {
        {{QStringLiteral("cnc"), QStringLiteral("--machine"), QString()}, Escaped(machines)},
        {{QStringLiteral("cnc"), QStringLiteral("--machine"), QStringLiteral("Sin")},
         Escaped(sinumerik)},
        {{QStringLiteral("cnc"), QStringLiteral("job.krd"), QStringLiteral("--drill"),
          QStringLiteral("Drill\\ 8")},
         Escaped(drills)},
        {{QStringLiteral("cnc"), QStringLiteral("--tap"), QString()}, Escaped(tools)},
        {{QStringLiteral("cnc"), QStringLiteral("--program-folder"), folder,
          QStringLiteral("--machine"), QString()},
         {QStringLiteral("Mill\\ One"), QStringLiteral("Lathe")}},
        {{QStringLiteral("c")}, {QStringLiteral("compute"), QStringLiteral("cnc")}},
        {{QStringLiteral("compute"), QStringLiteral("--js")}, {QStringLiteral("--json")}},
        {{QStringLiteral("cnc"), QStringLiteral("--no-")},
         {QStringLiteral("--no-drill"), QStringLiteral("--no-tap")}},
        {{QStringLiteral("export"), QStringLiteral("job.krd"), QStringLiteral("--kind"),
          QStringLiteral("x")},
         {QStringLiteral("xlsx")}},
        {{QStringLiteral("list"), QStringLiteral("t")}, {QStringLiteral("tools")}},
        {{QStringLiteral("compute"), QStringLiteral("--holes"), QString()}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.words.join(QLatin1Char(' ')).toStdString());
        // kCli becomes COMP_WORDS[0]. EXPECT_EQ compares lists in order, so names must come in
        // file order. --holes takes a number, so nothing is offered for it.
        EXPECT_EQ(Complete(QStringList{kCli} + c.words, path("data")), c.offered);
    }
}
