/*
 * Tests the text and CSV exports of the hole listing through RunExport, which takes a kind, the
 * data, the options and a host that receives progress and answers the stop question. The Export
 * helper runs each export into a fresh temporary folder and reads the file back, so each case
 * compares exact bytes, line endings included. Other cases drive RunExport directly with a
 * ScriptedHost to check refusals before any run, the stop question, failures that leave no file,
 * and the result texts and colours. CsvField and CsvLine are also checked on their own for
 * quoting.
 */
#include "common/codepage.h"
#include "export/textexport.h"
#include "exportfixture.h"

#include <QFile>

using namespace exporttest;

namespace {

// The listing of the sample job, checked by hand: 50·cos 22,5° = 46,194, 50·sin 22,5° = 19,134.
const char *const SampleListing = "1.    X  46,194   Y  19,134\r\n"
                                  "2.    X  19,134   Y  46,194\r\n"
                                  "3.    X -19,134   Y  46,194\r\n"
                                  "4.    X -46,194   Y  19,134\r\n"
                                  "5.    X -46,194   Y -19,134\r\n"
                                  "6.    X -19,134   Y -46,194\r\n"
                                  "7.    X  19,134   Y -46,194\r\n"
                                  "8.    X  46,194   Y -19,134\r\n";

// Converts a UTF-8 literal to Windows-1250 bytes, the default encoding, so that expected Czech
// text matches the file byte for byte.
QByteArray Cp(const char *utf8)
{
    return codepage::ToCp1250(QString::fromUtf8(utf8));
}

struct Written {
    ExportOutcome Outcome;
    QByteArray Bytes;
};

// The folder ends in '/' because RunExport appends the name to it directly. The file is read
// before the temporary folder is deleted on return, and a null host runs with a QuietExportHost.
Written Export(ExportKind kind, const ExportData &data, ExportOptions options,
               ExportHost *host = nullptr)
{
    QTemporaryDir dir;
    options.Folder = dir.path() + QLatin1Char('/');
    QuietExportHost quiet;
    // Bytes is filled after the run, because the file's path is known only from the outcome.
    Written r{RunExport(kind, data, options, host ? *host : quiet), {}};
    r.Bytes = testenv::ReadAll(r.Outcome.Path);
    return r;
}

} // namespace

TEST(TextExport, HeaderAndInputsAsTheExampleShows)
{
    const Written r = Export(ExportKind::Text, SampleData(), ExportOptions{});
    ASSERT_EQ(r.Outcome.Status, ExportStatus::Succeeded) << r.Outcome.Message.toStdString();
    const QByteArray expected = SampleText();
    // A non-empty reference keeps an empty export from passing by matching an empty fixture.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(r.Bytes, expected);
    // With no name given, the file is Export.txt in the folder.
    EXPECT_TRUE(r.Outcome.Path.endsWith(QStringLiteral("/Export.txt")));
    EXPECT_EQ(r.Outcome.ResultText(), QStringLiteral("Export položek skončil úspěšně"));
    EXPECT_EQ(ResultColor(r.Outcome), QColor(0, 128, 0));
}

TEST(TextExport, BlocksFollowTheirSwitches)
{
    // Each enabled block is followed by this rule of 50 dashes and then a blank line.
    const QByteArray rule = "--------------------------------------------------\r\n\r\n";
    const QByteArray header = Cp("Zakázka             : A-12\r\nAutor               : Vorar\r\n"
                                 "Výkres              : V-1\r\n");
    const QByteArray inputs = Cp("Počet otvorů        : 8\r\nDruh otvoru         : D10,000\r\n"
                                 "Průměr kružnice     : 100,000 (R50,000)\r\n"
                                 "První úhel          : 0,000 (45,000)\r\n");
    struct Case {
        bool header, inputs;
        QByteArray begin;
    } cases[] = {
        {false, false, QByteArray()},
        {true, false, header + rule},
        {false, true, inputs + rule},
    };
    // The header and the inputs are switched on one at a time; with both off, the file is the bare
    // listing.
    for (const Case &c : cases) {
        ExportOptions o;
        o.Header = c.header;
        o.Inputs = c.inputs;
        const Written r =
            Export(ExportKind::Text, SampleData(QLatin1Char(','), {}, QStringLiteral("0")), o);
        ASSERT_EQ(r.Outcome.Status, ExportStatus::Succeeded);
        EXPECT_TRUE(r.Bytes.startsWith(c.begin)) << c.header << c.inputs << "\n"
                                                 << r.Bytes.constData();
        // Each listing line is 29 bytes, e.g. "1.    X  46,194   Y  19,134" plus CR LF, so the 8
        // holes add 232 bytes after the blocks.
        EXPECT_EQ(r.Bytes.size(), c.begin.size() + 8 * 29) << c.header << c.inputs;
    }
}

TEST(CsvExport, SeparatorAndValuesOnly)
{
    // Each case sets the decimal separator of the data, the field separator, whether the X and Y
    // letters are dropped, and which holes are kept; an empty kept list keeps all eight.
    struct Case {
        QChar sep;
        QString separator;
        bool valuesOnly;
        QList<bool> kept;
        QByteArray expected;
    } cases[] = {
        {QLatin1Char(','),
         QStringLiteral(";"),
         false,
         {},
         "X46,194;Y19,134\r\nX19,134;Y46,194\r\nX-19,134;Y46,194\r\nX-46,194;Y19,134\r\n"
         "X-46,194;Y-19,134\r\nX-19,134;Y-46,194\r\nX19,134;Y-46,194\r\nX46,194;Y-19,134\r\n"},
        // holes 2 and 5 left out: six lines
        {QLatin1Char('.'),
         QStringLiteral(","),
         true,
         {true, false, true, true, false, true, true, true},
         "46.194,19.134\r\n-19.134,46.194\r\n-46.194,19.134\r\n-19.134,-46.194\r\n"
         "19.134,-46.194\r\n46.194,-19.134\r\n"},
        {QLatin1Char(','),
         QStringLiteral("\t"),
         false,
         {false, false, false, false, false, false, false, true},
         "X46,194\tY-19,134\r\n"},
        // the separator is the decimal separator: each field quoted, so it stays one field
        {QLatin1Char(','),
         QStringLiteral(","),
         true,
         {false, false, false, false, false, false, true, true},
         "\"19,134\",\"-46,194\"\r\n\"46,194\",\"-19,134\"\r\n"},
        {QLatin1Char(','),
         QStringLiteral(","),
         false,
         {true, false, false, false, false, false, false, false},
         "\"X46,194\",\"Y19,134\"\r\n"},
        {QLatin1Char('.'),
         QStringLiteral("."),
         true,
         {true, false, false, false, false, false, false, false},
         "\"46.194\".\"19.134\"\r\n"},
    };
    for (const Case &c : cases) {
        ExportOptions o;
        o.Separator = c.separator;
        o.ValuesOnly = c.valuesOnly;
        const Written r = Export(ExportKind::Csv, SampleData(c.sep, c.kept), o);
        ASSERT_EQ(r.Outcome.Status, ExportStatus::Succeeded);
        EXPECT_EQ(r.Bytes, c.expected);
        EXPECT_TRUE(r.Outcome.Path.endsWith(QStringLiteral("/Export.csv")));
    }
    // CsvLine splits "X10.000;Y0.000" into its fields, drops the letters and joins the fields with
    // ","; no field contains ",", so none is quoted.
    EXPECT_EQ(textexport::CsvLine(QStringLiteral("X10.000;Y0.000"), QStringLiteral(","), true),
              QStringLiteral("10.000,0.000"));
}

// A field is quoted when it holds the separator, a quote or a line break; its quotes doubled.
TEST(CsvExport, FieldsQuotedAsReadersExpect)
{
    const struct {
        const char *text, *separator, *expected;
    } cases[] = {
        {"12,5", ";", "12,5"},
        {"12,5", ",", "\"12,5\""},
        {"X-1.5", ".", "\"X-1.5\""},
        {"a\"b", ";", "\"a\"\"b\""},
        {"a\nb", ";", "\"a\nb\""},
        {"a\rb", ";", "\"a\rb\""},
        {"", ",", ""},
        {"X1", "", "X1"},
    };
    // Empty text stays empty, and an empty separator never matches, so "X1" is left unquoted.
    for (const auto &c : cases)
        EXPECT_EQ(textexport::CsvField(QString::fromUtf8(c.text), QString::fromUtf8(c.separator)),
                  QString::fromUtf8(c.expected))
            << c.text << " with " << c.separator;
}

// Windows-1250 as before, or UTF-8; a character Windows-1250 lacks is '?' there only.
TEST(TextExport, EncodingChoice)
{
    ExportData data = SampleData();
    // The order name contains a character that Windows-1250 lacks; the CSV has no header, so its
    // first line is the same in both encodings.
    data.Inputs.Order = QStringLiteral("Příruba ∅ 100");
    for (ExportKind kind : {ExportKind::Text, ExportKind::Csv}) {
        for (TextEncoding encoding : {TextEncoding::Cp1250, TextEncoding::Utf8}) {
            ExportOptions o;
            o.Encoding = encoding;
            const Written r = Export(kind, data, o);
            ASSERT_EQ(r.Outcome.Status, ExportStatus::Succeeded);
            const QByteArray expected =
                kind == ExportKind::Csv ? QByteArray("X46,194;Y19,134\r\n")
                : encoding == TextEncoding::Utf8
                    ? QStringLiteral("Zakázka             : Příruba ∅ 100\r\n").toUtf8()
                    : Cp("Zakázka             : Příruba ? 100\r\n");
            EXPECT_TRUE(r.Bytes.startsWith(expected))
                << int(kind) << int(encoding) << r.Bytes.left(60).toHex().constData();
        }
    }
}

TEST(ExportRun, ChecksBeforeTheRun)
{
    QTemporaryDir dir;
    const ExportData data = SampleData();
    // One ScriptedHost serves all three runs, so its counters of eight items and one reset come
    // from the successful run alone.
    ScriptedHost host;

    ExportOptions noFolder;
    ExportOutcome out = RunExport(ExportKind::Text, data, noFolder, host);
    // A run without a folder is refused with a message but has no result text.
    EXPECT_EQ(out.Status, ExportStatus::Refused);
    EXPECT_EQ(out.Message, QStringLiteral("Chybí složka pro export"));
    EXPECT_TRUE(out.ResultText().isEmpty());

    ExportOptions noSeparator;
    noSeparator.Folder = dir.path() + QLatin1Char('/');
    // An empty separator refuses a CSV run before anything is written.
    noSeparator.Separator.clear();
    out = RunExport(ExportKind::Csv, data, noSeparator, host);
    EXPECT_EQ(out.Status, ExportStatus::Refused);
    EXPECT_EQ(out.Message, QStringLiteral("Chybí oddělovací znak"));
    EXPECT_EQ(host.Max, -1) << "no run after a refusal";
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    // an empty name takes the default and the field shows it; no separator comes between
    ExportOptions noName;
    // The folder is used as a prefix, so "pre-" joins the name directly, giving pre-Deska.csv.
    noName.Folder = dir.path() + QStringLiteral("/pre-");
    ExportData named = data;
    named.DefaultName = QStringLiteral("Deska");
    out = RunExport(ExportKind::Csv, named, noName, host);
    EXPECT_EQ(out.Status, ExportStatus::Succeeded);
    // RunExport writes the default name back into the options it was given.
    EXPECT_EQ(noName.Name, QStringLiteral("Deska"));
    EXPECT_TRUE(QFileInfo::exists(dir.path() + QStringLiteral("/pre-Deska.csv")));
    EXPECT_EQ(host.Max, 8);
    EXPECT_EQ(host.Advanced, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(host.Resets, 1);
}

TEST(ExportRun, StopQuestionNoGoesOnYesWritesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Export.txt"));
    testenv::WriteAll(path, "old file\r\n");
    ExportOptions o;
    o.Folder = dir.path() + QLatin1Char('/');

    ScriptedHost yes;
    // StopAt 3 asks the stop question after the third item; a yes stops the run without touching
    // the existing file and leaves no other file.
    yes.StopAt = 3;
    yes.AnswerYes = true;
    ExportOutcome out = RunExport(ExportKind::Text, SampleData(), o, yes);
    EXPECT_EQ(out.Status, ExportStatus::Stopped);
    EXPECT_EQ(out.ResultText(), QStringLiteral("Export položek byl přerušen uživatelem"));
    // A stopped run reports its result text in red, while a successful one is green.
    EXPECT_EQ(ResultColor(out), QColor(255, 0, 0));
    EXPECT_EQ(yes.Questions, 1);
    EXPECT_EQ(yes.Advanced, (QList<int>{1, 2, 3})) << "asked before item 4";
    EXPECT_EQ(yes.Resets, 1);
    EXPECT_EQ(testenv::ReadAll(path), QByteArray("old file\r\n")) << "the old file stays";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Export.txt")});

    ScriptedHost no;
    // With a no, the run goes on through all eight items and replaces the old file without asking
    // about overwriting.
    no.StopAt = 3;
    out = RunExport(ExportKind::Text, SampleData(), o, no);
    EXPECT_EQ(out.Status, ExportStatus::Succeeded);
    EXPECT_EQ(no.Questions, 1);
    EXPECT_EQ(no.Advanced.size(), 8);
    EXPECT_TRUE(testenv::ReadAll(path).endsWith(QByteArray("8.    X  46,194   Y -19,134\r\n")))
        << "replaced without a question";
}

TEST(ExportRun, FailuresLeaveNoFile)
{
    QTemporaryDir dir;
    ExportOptions o;
    o.Folder = dir.path() + QStringLiteral("/missing/"); // folders are never made
    ScriptedHost host;
    // A missing folder makes the write fail, and the host is still reset once.
    ExportOutcome out = RunExport(ExportKind::Csv, SampleData(), o, host);
    EXPECT_EQ(out.Status, ExportStatus::Failed);
    EXPECT_FALSE(out.Message.isEmpty());
    EXPECT_EQ(out.ResultText(), QStringLiteral("Export položek skončil s chybou"));
    EXPECT_EQ(host.Resets, 1);

    // a pitch-circle text that is no number fails the inputs block
    ExportData bad = SampleData();
    // A text that is not a number fails with the field's label in front of the parser's message,
    // and nothing is left in the folder.
    bad.Inputs.PitchDiameter = QStringLiteral("1x");
    o.Folder = dir.path() + QLatin1Char('/');
    out = RunExport(ExportKind::Text, bad, o, host);
    EXPECT_EQ(out.Status, ExportStatus::Failed);
    EXPECT_EQ(out.Message,
              QStringLiteral("Průměr kružnice: '1x' is not a valid floating point value"));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}
