// The case folders of tests/golden and tests/hostile, run by one runner in one format (see
// tests/golden/README.md): a command line and what it must leave behind, or a list of exports.
#include "support/testenv.h"
#include "support/unzip.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

using testenv::ChildSeconds;
using testenv::kCpuLimit;
using testenv::kDataLimit;

// A case: its set (the folder under tests/) and its name.
struct Case {
    std::string set, name;
    QString Dir() const
    {
        return testenv::SourceDir() + S("/tests/") + QString::fromStdString(set) +
               QLatin1Char('/') + QString::fromStdString(name);
    }
    // The hostile cases must end within a second of processor time and 100 MB of memory (when
    // sanitized: within the relaxed time, memory unbounded).
    bool Limited() const { return set == "hostile"; }
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.set << '/' << c.name;
}

std::vector<Case> Cases(const char *set)
{
    std::vector<Case> cases;
    const QString root = testenv::SourceDir() + S("/tests/") + S(set);
    for (const QString &name : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        cases.push_back({set, name.toStdString()});
    return cases;
}

QStringList Lines(const QString &path)
{
    QStringList lines;
    for (const QByteArray &line : testenv::ReadAll(path).split('\n'))
        if (!line.isEmpty()) lines << QString::fromUtf8(line);
    return lines;
}

// Runs the program with a settings folder of its own in `tmp`, holding the case's registry.reg
// when it has one, and a runtime folder of the user's as a session has (the GUI libraries of the
// drawn exports want one).
testenv::ProcessResult Cli(const QString &dir, const QStringList &args, const QTemporaryDir &tmp,
                           testenv::ProcessLimits limits = {})
{
    const QString config = tmp.filePath(S("config"));
    EXPECT_TRUE(QDir().mkpath(config + S("/kruhomer")));
    if (QFile::exists(dir + S("/registry.reg")))
        testenv::WriteAll(config + S("/kruhomer/registry.reg"),
                          testenv::ReadAll(dir + S("/registry.reg")));
    const QString runtime = tmp.filePath(S("runtime"));
    EXPECT_TRUE(QDir().mkpath(runtime));
    EXPECT_TRUE(
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    return testenv::RunProgram(
        S(KRUHOMER_CLI), args,
        {{S("XDG_CONFIG_HOME"), config}, {S("LC_ALL"), S("C")}, {S("XDG_RUNTIME_DIR"), runtime}},
        limits);
}

// `expected` with each "{date}" standing for one date-and-time text (no line break in it).
bool MatchesWithDates(const QByteArray &actual, const QByteArray &expected)
{
    const QString want = QString::fromLatin1(expected);
    QString pattern = S("\\A");
    const QStringList parts = want.split(S("{date}"));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0) pattern += S("[0-9][^\\r\\n]*[0-9]");
        pattern += QRegularExpression::escape(parts[i]);
    }
    pattern += S("\\z");
    return QRegularExpression(pattern).match(QString::fromLatin1(actual)).hasMatch();
}

// The placeholders of `args` and the expected texts.
struct Places {
    QString dir, out, program;
    QString Fill(QString text) const
    {
        return text.replace(S("{case}"), dir)
            .replace(S("{out}"), out)
            .replace(S("{program}"), program);
    }
    QByteArray Fill(const QByteArray &bytes) const
    {
        QByteArray text = bytes;
        return text.replace("{case}", QFile::encodeName(dir))
            .replace("{out}", QFile::encodeName(out))
            .replace("{program}", QFile::encodeName(program));
    }
};

// A command case: `args` run once; its exit status, standard error and output, and what {out}
// holds afterwards.
void RunCommandCase(const Case &c, QTemporaryDir &tmp)
{
    const QString dir = c.Dir();
    const Places places{dir, tmp.filePath(S("out.nc")),
                        QDir(dir + S("/program")).exists() ? dir + S("/program")
                                                           : testenv::BinaryDir()};
    const QString existing = dir + S("/existing");
    if (QFile::exists(existing)) {
        ASSERT_TRUE(QFile::copy(existing, places.out));
    }
    QStringList args;
    for (const QString &line : Lines(dir + S("/args"))) args << places.Fill(line);
    ASSERT_FALSE(args.isEmpty()) << "no args";

    const double before = ChildSeconds();
    const testenv::ProcessResult r =
        Cli(dir, args, tmp, {0, c.Limited() ? kDataLimit : quint64(0)});
    if (c.Limited()) {
        EXPECT_LT(ChildSeconds() - before, kCpuLimit);
    }

    const QByteArray exitText = testenv::ReadAll(dir + S("/exit")).trimmed();
    EXPECT_EQ(r.exit, exitText.isEmpty() ? 0 : exitText.toInt());
    EXPECT_EQ(r.err, places.Fill(testenv::ReadAll(dir + S("/expected.err"))));
    EXPECT_EQ(r.out, places.Fill(testenv::ReadAll(dir + S("/expected.out"))));
    if (QFile::exists(dir + S("/expected.file"))) {
        const QByteArray actual = testenv::ReadAll(places.out),
                         expected = testenv::ReadAll(dir + S("/expected.file"));
        EXPECT_TRUE(MatchesWithDates(actual, expected)) << "actual:\n"
                                                        << actual.toStdString() << "\nexpected:\n"
                                                        << expected.toStdString();
    } else if (QFile::exists(existing)) {
        EXPECT_EQ(testenv::ReadAll(places.out), testenv::ReadAll(existing));
    } else {
        EXPECT_FALSE(QFile::exists(places.out));
    }
}

// The parts of a zip archive against a folder holding the expected ones: each matched byte for
// byte, and no other parts than those and the `unstable` ones (parts that hold the time).
void ExpectParts(const QByteArray &archive, const QString &expected, const QStringList &unstable)
{
    const QMap<QString, QByteArray> parts = testenv::Unzip(archive);
    QStringList checked;
    QDirIterator it(expected, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString part = QDir(expected).relativeFilePath(it.next());
        checked << part;
        EXPECT_TRUE(parts.contains(part)) << part.toStdString();
        EXPECT_TRUE(parts.value(part) == testenv::ReadAll(it.filePath()))
            << part.toStdString() << " differs";
    }
    for (const QString &part : parts.keys())
        EXPECT_TRUE(checked.contains(part) || unstable.contains(part))
            << "unexpected part " << part.toStdString();
    EXPECT_GE(checked.size(), 3);
}

// An export case: each line of `exports` names an output and the export options that make it;
// it must end with 0 and nothing on standard error, and match its file or folder of expected/.
void RunExportCase(const Case &c, QTemporaryDir &tmp)
{
    const QString dir = c.Dir();
    const QStringList unstable = Lines(dir + S("/unstable"));
    int outputs = 0;
    for (const QString &line : Lines(dir + S("/exports"))) {
        QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty()) continue;
        ++outputs;
        const QString name = words.takeFirst();
        SCOPED_TRACE(name.toStdString());
        const QString out = tmp.filePath(name);
        const testenv::ProcessResult r =
            Cli(dir, QStringList{S("export"), dir + S("/job.krd"), S("--out"), out} + words, tmp);
        EXPECT_EQ(r.exit, 0);
        EXPECT_EQ(r.err, QByteArray());
        const QString expected = dir + S("/expected/") + name;
        if (QFileInfo(expected).isDir())
            ExpectParts(testenv::ReadAll(out), expected, unstable);
        else
            EXPECT_TRUE(testenv::ReadAll(out) == testenv::ReadAll(expected))
                << "differs from " << expected.toStdString();
    }
    EXPECT_GT(outputs, 0);
}

class CaseFolder : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(CaseFolder, EndsAsExpected)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    if (QFile::exists(GetParam().Dir() + S("/exports")))
        RunExportCase(GetParam(), tmp);
    else
        RunCommandCase(GetParam(), tmp);
}

INSTANTIATE_TEST_SUITE_P(Golden, CaseFolder, ::testing::ValuesIn(Cases("golden")),
                         [](const auto &info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Hostile, CaseFolder, ::testing::ValuesIn(Cases("hostile")),
                         [](const auto &info) { return info.param.name; });
