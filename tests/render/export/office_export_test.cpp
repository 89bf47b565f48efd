/*
 * Checks the .xlsx and .docx exports of the sample job by unzipping them and reading their XML
 * back. ReadSheet rebuilds the first worksheet's cells, with their bold, alignment and number
 * format, from the shared strings, styles, workbook and sheet parts, and ReadParagraphs gathers
 * the paragraphs of a Word body. ExportBytes runs one export into a temporary folder and returns
 * the file's bytes, which the Expect helpers then compare cell by cell. The last test hands both
 * files to LibreOffice and the poppler tools, so the values, decimals and picture are also checked
 * as a real reader shows them.
 */
#include "officeexport.h"
#include "exportfixture.h"

#include <QImage>
#include <cmath>

using namespace exporttest;

namespace {

// One worksheet cell as read back: Bold and Right come from the cell's style, and Number is set
// when the cell type is absent or "n".
struct Cell {
    QString Text; // a number's value as stored
    bool Bold = false;
    bool Right = false;
    bool Number = false;
    QString Format; // a number's format code
};

// The first worksheet of an .xlsx read back from its XML: cells by reference, column widths
// and the right-aligned columns.
struct Sheet {
    QMap<QString, Cell> Cells;
    QMap<int, double> Widths; // column from 1
    // Column number to whether the style given to that column aligns right; a style index not in
    // the styles list counts as not right.
    QMap<int, bool> RightColumns;
    QString Name;
    // Highest column number named by any col element; ExpectWidths uses it to catch columns beyond
    // the expected ones.
    int MaxColumn = 0;
};

// One xf entry of cellXfs; a cell's s attribute indexes the list of these in document order.
struct Style {
    bool Bold = false, Right = false;
    QString Format;
};

// The parts are read in this order because the sheet's cells look up shared strings and styles by
// index, and the styles in turn look up fonts and number formats.
Sheet ReadSheet(const QByteArray &xlsx)
{
    const QMap<QString, QByteArray> parts = Unzip(xlsx);
    Sheet sheet;
    QStringList strings;
    // Each si starts a new string and every t inside it is appended, so a string split into
    // several runs comes back whole.
    for (QXmlStreamReader r(parts.value(QStringLiteral("xl/sharedStrings.xml"))); !r.atEnd();) {
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == u"si")
            strings << QString();
        else if (r.isStartElement() && r.name() == u"t")
            strings.last() += r.readElementText();
    }
    QList<bool> fontBold;
    QList<Style> styles;
    // Ids 0 and 1 are built-in formats that a file need not list as numFmt, so they are filled in
    // here; numFmt entries may override them.
    QMap<int, QString> formats = {{0, QStringLiteral("General")}, {1, QStringLiteral("0")}};
    // xf elements also appear in cellStyleXfs; only those inside cellXfs are the styles that cells
    // refer to.
    bool inXfs = false;
    for (QXmlStreamReader r(parts.value(QStringLiteral("xl/styles.xml"))); !r.atEnd();) {
        r.readNext();
        // A font appends a non-bold entry, a b inside it marks that last entry bold, and an xf's
        // fontId indexes this list.
        if (r.isStartElement() && r.name() == u"numFmt")
            formats[r.attributes().value(QLatin1String("numFmtId")).toInt()] =
                r.attributes().value(QLatin1String("formatCode")).toString();
        else if (r.isStartElement() && r.name() == u"font")
            fontBold << false;
        else if (r.isStartElement() && r.name() == u"b" && !fontBold.isEmpty())
            fontBold.last() = true;
        else if (r.isStartElement() && r.name() == u"cellXfs")
            inXfs = true;
        else if (r.isEndElement() && r.name() == u"cellXfs")
            inXfs = false;
        else if (inXfs && r.isStartElement() && r.name() == u"xf")
            styles << Style{fontBold.value(r.attributes().value(QLatin1String("fontId")).toInt()),
                            false,
                            formats.value(r.attributes().value(QLatin1String("numFmtId")).toInt())};
        else if (inXfs && r.isStartElement() && r.name() == u"alignment")
            styles.last().Right = r.attributes().value(QLatin1String("horizontal")) == u"right";
    }
    // Name keeps the last sheet element seen, which is the only one when the workbook has a single
    // sheet.
    for (QXmlStreamReader r(parts.value(QStringLiteral("xl/workbook.xml"))); !r.atEnd();)
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == u"sheet")
            sheet.Name = r.attributes().value(QLatin1String("name")).toString();
    // These hold the latest c element's reference, style and type until its v child supplies the
    // value.
    QString ref;
    Style style;
    bool shared = false, number = false;
    for (QXmlStreamReader r(parts.value(QStringLiteral("xl/worksheets/sheet1.xml"))); !r.atEnd();) {
        r.readNext();
        if (!r.isStartElement()) continue;
        const auto a = r.attributes();
        if (r.name() == u"col") {
            for (int c = a.value(QLatin1String("min")).toInt();
                 c <= a.value(QLatin1String("max")).toInt(); ++c) {
                sheet.Widths[c] = a.value(QLatin1String("width")).toDouble();
                sheet.RightColumns[c] = styles.value(a.value(QLatin1String("style")).toInt()).Right;
                sheet.MaxColumn = std::max(sheet.MaxColumn, c);
            }
        } else if (r.name() == u"c") {
            ref = a.value(QLatin1String("r")).toString();
            style = styles.value(a.value(QLatin1String("s")).toInt());
            shared = a.value(QLatin1String("t")) == u"s";
            // An absent type or "n" counts as a number; "s" and any other type count as text.
            number = a.value(QLatin1String("t")).isEmpty() || a.value(QLatin1String("t")) == u"n";
        } else if (r.name() == u"v") {
            const QString v = r.readElementText();
            // A shared cell's v is an index into strings, so "3" gives the fourth string. A c with
            // no v is never stored, so Cells.contains shows whether the exporter wrote a value at
            // all.
            sheet.Cells[ref] = Cell{shared ? strings.value(v.toInt()) : v, style.Bold, style.Right,
                                    number, number ? style.Format : QString()};
        }
    }
    return sheet;
}

// The options are taken by value so Folder can be set without touching the caller's copy; a failed
// run is reported, but the bytes are still read from out.Path.
QByteArray ExportBytes(ExportKind kind, const ExportData &data, ExportOptions o, QTemporaryDir &dir)
{
    // The trailing slash matters because the file name is appended to Folder directly.
    o.Folder = dir.path() + QLatin1Char('/');
    QuietExportHost host;
    const ExportOutcome out = RunExport(kind, data, o, host);
    EXPECT_EQ(out.Status, ExportStatus::Succeeded) << out.Message.toStdString();
    return testenv::ReadAll(out.Path);
}

void ExpectCell(const Sheet &s, const char *ref, const QString &text, bool bold)
{
    // A missing reference yields an empty default Cell, so the text comparison fails and names the
    // reference.
    const Cell c = s.Cells.value(QString::fromLatin1(ref));
    EXPECT_EQ(c.Text, text) << ref;
    EXPECT_EQ(c.Bold, bold) << ref;
    EXPECT_FALSE(c.Number) << ref;
}

// A number cell: its value and the format that shows it with the listing's decimals.
void ExpectNumber(const Sheet &s, const char *ref, double value, const char *format, bool bold)
{
    const Cell c = s.Cells.value(QString::fromLatin1(ref));
    EXPECT_TRUE(c.Number) << ref << " holds " << c.Text.toStdString();
    bool ok = false;
    // Exact equality: the stored value must already be rounded to the listing's decimals, for
    // example 46.194 rather than 46.1939766.
    EXPECT_EQ(c.Text.toDouble(&ok), value) << ref;
    EXPECT_TRUE(ok) << ref;
    EXPECT_EQ(c.Format, QLatin1String(format)) << ref;
    EXPECT_EQ(c.Bold, bold) << ref;
}

// Excel keeps a width of n characters as n plus its padding of 5 pixels in 7.
void ExpectWidths(const Sheet &s, const QList<double> &widths)
{
    // For example, an expected width of 6 is checked as about 6.714.
    ASSERT_EQ(s.MaxColumn, widths.size());
    for (int c = 1; c <= widths.size(); ++c)
        EXPECT_NEAR(s.Widths.value(c), widths[c - 1] + 5.0 / 7, 0.01) << "column " << c;
}

} // namespace

TEST(XlsxExport, HeaderAndInputs)
{
    QTemporaryDir dir;
    const Sheet s = ReadSheet(ExportBytes(ExportKind::Xls, SampleData(), ExportOptions{}, dir));
    EXPECT_EQ(s.Name, QStringLiteral("Kruhomer"));
    ExpectCell(s, "I1", QStringLiteral("Zakázka"), true);
    ExpectCell(s, "I2", QStringLiteral("Autor"), true);
    ExpectCell(s, "I3", QStringLiteral("Výkres"), true);
    ExpectCell(s, "J1", QStringLiteral("A-12"), false);
    ExpectCell(s, "J3", QStringLiteral("V-1"), false);
    ExpectCell(s, "A1", QStringLiteral("Počet otvorů"), true);
    ExpectCell(s, "A2", QStringLiteral("Druh otvoru"), true);
    ExpectCell(s, "A3", QStringLiteral("Průměr kružnice"), true);
    ExpectCell(s, "F3", QStringLiteral("Poloměr"), true);
    ExpectCell(s, "A4", QStringLiteral("První úhel"), true);
    ExpectCell(s, "F4", QStringLiteral("Meziúhel"), true);
    // The count is shown with format "0"; the measures use "0.000" for the three decimals.
    ExpectNumber(s, "D1", 8, "0", false);
    // The hole kind stays text, with its decimal comma, aligned right like a number.
    ExpectCell(s, "D2", QStringLiteral("D10,000"), false);
    EXPECT_TRUE(s.Cells.value(QStringLiteral("D2")).Right);
    ExpectNumber(s, "D3", 100, "0.000", false);
    ExpectNumber(s, "G3", 50, "0.000", false);
    ExpectNumber(s, "D4", 22.5, "0.000", false);
    ExpectNumber(s, "G4", 45, "0.000", false);
    // holes from row 6
    ExpectNumber(s, "A6", 1, "0", true);
    ExpectCell(s, "B6", QStringLiteral("."), true);
    ExpectCell(s, "C6", QStringLiteral("X"), true);
    ExpectNumber(s, "D6", 46.194, "0.000", false);
    ExpectCell(s, "F6", QStringLiteral("Y"), true);
    ExpectNumber(s, "G6", 19.134, "0.000", false);
    // Hole 8 sits in row 13, which is row 6 plus seven.
    ExpectNumber(s, "A13", 8, "0", true);
    ExpectNumber(s, "G13", -19.134, "0.000", false);
    EXPECT_FALSE(s.Cells.contains(QStringLiteral("A5")));
    EXPECT_FALSE(s.Cells.contains(QStringLiteral("A14")));
    EXPECT_TRUE(s.Cells.value(QStringLiteral("C6")).Right);
    EXPECT_TRUE(s.Cells.value(QStringLiteral("F3")).Right);
    ExpectWidths(s, {6, 1, 9, 10, 4, 9, 10, 2, 10, 17});
    // Only columns C and F, which hold the axis letters, are aligned right.
    for (int c = 1; c <= 10; ++c) EXPECT_EQ(s.RightColumns.value(c), c == 3 || c == 6) << c;
}

TEST(XlsxExport, BlocksAndOrdinals)
{
    QTemporaryDir dir;
    ExportOptions headerOnly;
    // With the inputs off, the header moves to columns A to D, while the hole rows still start at
    // row 6.
    headerOnly.Inputs = false;
    Sheet s = ReadSheet(ExportBytes(ExportKind::Xls, SampleData(), headerOnly, dir));
    ExpectCell(s, "A1", QStringLiteral("Zakázka"), true);
    ExpectCell(s, "A3", QStringLiteral("Výkres"), true);
    ExpectCell(s, "D1", QStringLiteral("A-12"), false);
    ExpectCell(s, "D2", QStringLiteral("Vorar"), false);
    ExpectCell(s, "C6", QStringLiteral("X"), true);
    EXPECT_FALSE(s.Cells.contains(QStringLiteral("I1")));

    // holes 2 and 5 of 8 left out: the ordinal column counts 1 to 6
    ExportOptions none;
    none.Header = none.Inputs = false;
    const QList<bool> kept = {true, false, true, true, false, true, true, true};
    s = ReadSheet(ExportBytes(ExportKind::Xls, SampleData(QLatin1Char(','), kept), none, dir));
    for (int i = 1; i <= 6; ++i)
        ExpectNumber(s, QStringLiteral("A%1").arg(i).toLatin1(), i, "0", true);
    // Row 2 is the sample's third hole at 112.5 degrees, so X is 50 times cos 112.5, which is
    // -19.134.
    ExpectNumber(s, "D2", -19.134, "0.000", false);
    EXPECT_FALSE(s.Cells.contains(QStringLiteral("A7")));

    // everything off: five columns, axis, value, gap, axis, value, holes from row 1
    none.Ordinals = false;
    s = ReadSheet(ExportBytes(ExportKind::Xls, SampleData(), none, dir));
    ExpectCell(s, "A1", QStringLiteral("X"), true);
    ExpectNumber(s, "B1", 46.194, "0.000", false);
    ExpectCell(s, "D1", QStringLiteral("Y"), true);
    // E8 is the eighth hole's Y, at 337.5 degrees: 50 times sin 337.5, which is -19.134.
    ExpectNumber(s, "E8", -19.134, "0.000", false);
    EXPECT_FALSE(s.Cells.contains(QStringLiteral("C1")));
    ExpectWidths(s, {9, 10, 4, 9, 10});
    EXPECT_TRUE(s.RightColumns.value(1));
    EXPECT_TRUE(s.RightColumns.value(4));
}

namespace {

// One w:p paragraph: Bold when any b element occurs inside it, Picture when any blip does.
struct Paragraph {
    QString Text;
    bool Bold = false;
    bool Picture = false;
};

// name() compares local names only, so the prefixed w:p, w:b and w:t elements and the drawing's
// blip all match.
QList<Paragraph> ReadParagraphs(const QByteArray &documentXml)
{
    QList<Paragraph> out;
    for (QXmlStreamReader r(documentXml); !r.atEnd();) {
        r.readNext();
        if (!r.isStartElement()) continue;
        if (r.name() == u"p")
            out << Paragraph{};
        else if (r.name() == u"b")
            out.last().Bold = true;
        else if (r.name() == u"t")
            out.last().Text += r.readElementText();
        else if (r.name() == u"blip")
            out.last().Picture = true;
    }
    return out;
}

} // namespace

TEST(DocxExport, LinesFontBoldAndPicture)
{
    QTemporaryDir dir;
    ExportData data = SampleData();
    data.FontFace = QStringLiteral("Liberation Mono");
    data.FontSize = 11;
    const QMap<QString, QByteArray> parts =
        Unzip(ExportBytes(ExportKind::Doc, data, ExportOptions{}, dir));
    const QList<Paragraph> p = ReadParagraphs(parts.value(QStringLiteral("word/document.xml")));
    // Three header lines, four input lines, a blank line, eight holes, another blank line and the
    // picture, giving 18 in total.
    ASSERT_EQ(p.size(), 3 + 4 + 1 + 8 + 2);
    EXPECT_EQ(p[0].Text, QStringLiteral("Zakázka             : A-12"));
    // Index 5 is the third input line, because the header takes indexes 0 to 2.
    EXPECT_EQ(p[5].Text, QStringLiteral("Průměr kružnice     : 100,000 (R50,000)"));
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(p[i].Bold) << i;
    // The blank paragraphs hold one space rather than nothing.
    EXPECT_EQ(p[7].Text, QStringLiteral(" "));
    EXPECT_EQ(p[8].Text, QStringLiteral("1.    X  46,194   Y  19,134"));
    for (int i = 7; i < p.size(); ++i) EXPECT_FALSE(p[i].Bold) << i;
    EXPECT_EQ(p[16].Text, QStringLiteral(" "));
    EXPECT_TRUE(p[17].Picture);

    const QByteArray styles = parts.value(QStringLiteral("word/styles.xml"));
    EXPECT_TRUE(styles.contains("w:ascii=\"Liberation Mono\"")) << styles.constData();
    // w:sz counts half-points, so the 11-point font is written as 22.
    EXPECT_TRUE(styles.contains("<w:sz w:val=\"22\"/>"));
    const QImage png =
        QImage::fromData(parts.value(QStringLiteral("word/media/image1.png")), "PNG");
    // 145 by 145 is the fixed picture size set by SampleData.
    EXPECT_EQ(png.size(), QSize(145, 145));
    // The image must be linked from the document's relationships and its extension must be
    // registered in the content types, or a reader will not show it.
    EXPECT_TRUE(
        parts.value(QStringLiteral("word/_rels/document.xml.rels")).contains("media/image1.png"));
    EXPECT_TRUE(parts.value(QStringLiteral("[Content_Types].xml")).contains("Extension=\"png\""));

    // header, inputs and picture off: only the listing lines
    ExportOptions bare;
    bare.Header = bare.Inputs = bare.Picture = false;
    const QMap<QString, QByteArray> plain = Unzip(ExportBytes(ExportKind::Doc, data, bare, dir));
    const QList<Paragraph> lines = ReadParagraphs(plain.value(QStringLiteral("word/document.xml")));
    // Only the eight listing lines remain, each matching data.Lines exactly.
    ASSERT_EQ(lines.size(), 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(lines[i].Text, data.Lines[i]);
    EXPECT_FALSE(plain.contains(QStringLiteral("word/media/image1.png")));
}

// The real reader: LibreOffice converts both files headless and shows what they hold.
TEST(OfficeExport, LibreOfficeReadsThem)
{
    QTemporaryDir dir;
    ExportOptions o;
    o.Folder = dir.path() + QLatin1Char('/');
    QuietExportHost host;
    // Name sets the base of the file name, so this run writes sheet.xlsx into the folder.
    o.Name = QStringLiteral("sheet");
    ASSERT_EQ(RunExport(ExportKind::Xls, SampleData(), o, host).Status, ExportStatus::Succeeded);
    o.Name = QStringLiteral("letter");
    ASSERT_EQ(RunExport(ExportKind::Doc, SampleData(), o, host).Status, ExportStatus::Succeeded);

    // The filter options must give semicolon-separated fields with text in double quotes, which is
    // how the rows below are split and read.
    const QStringList csv = ConvertWithLibreOffice(
        {dir.filePath(QStringLiteral("sheet.xlsx"))},
        QStringLiteral("csv:Text - txt - csv (StarCalc):59,34,76,1"), QStringLiteral(".csv"));
    // LibreOffice quotes every text cell and no number: the numbers it shows with their format's
    // decimals, the decimal separator its own (compared here as a point)
    QStringList rows = QString::fromUtf8(testenv::ReadAll(csv.value(0))).split(QLatin1Char('\n'));
    // Only unquoted fields have their commas turned into points, so quoted text such as "D10,000"
    // keeps its comma.
    for (QString &row : rows) {
        QStringList fields = row.split(QLatin1Char(';'));
        for (QString &f : fields)
            if (!f.startsWith(QLatin1Char('"'))) f.replace(QLatin1Char(','), QLatin1Char('.'));
        row = fields.join(QLatin1Char(';'));
    }
    // Thirteen rows: four input rows, the empty row 5 and eight holes.
    ASSERT_GE(rows.size(), 13);
    EXPECT_EQ(rows[0], QStringLiteral("\"Počet otvorů\";;;8;;;;;\"Zakázka\";\"A-12\""));
    EXPECT_EQ(rows[1], QStringLiteral("\"Druh otvoru\";;;\"D10,000\";;;;;\"Autor\";\"Vorar\""));
    EXPECT_EQ(
        rows[2],
        QStringLiteral("\"Průměr kružnice\";;;100.000;;\"Poloměr\";50.000;;\"Výkres\";\"V-1\""));
    EXPECT_EQ(rows[3], QStringLiteral("\"První úhel\";;;22.500;;\"Meziúhel\";45.000;;;"));
    EXPECT_EQ(rows[5], QStringLiteral("1;\".\";\"X\";46.194;;\"Y\";19.134;;;"));
    EXPECT_EQ(rows[12], QStringLiteral("8;\".\";\"X\";46.194;;\"Y\";-19.134;;;"));

    // The .docx becomes a PDF, and pdftotext writes its laid-out text to standard output because
    // of the "-" argument.
    const QStringList pdf = ConvertWithLibreOffice({dir.filePath(QStringLiteral("letter.docx"))},
                                                   QStringLiteral("pdf"), QStringLiteral(".pdf"));
    const testenv::ProcessResult text =
        testenv::RunProgram(QStringLiteral("pdftotext"),
                            {QStringLiteral("-layout"), pdf.value(0), QStringLiteral("-")});
    // the text's spaces as poppler lays them out again: compared with runs of blanks as one
    const QString shown = QString::fromUtf8(text.out).simplified();
    EXPECT_TRUE(shown.contains(QStringLiteral("Zakázka : A-12 Autor : Vorar")))
        << shown.toStdString();
    // The blank paragraph after the inputs collapses away, so the last input line runs straight
    // into hole 1.
    EXPECT_TRUE(
        shown.contains(QStringLiteral("První úhel : 22,500 (45,000) 1. X 46,194 Y 19,134")));
    EXPECT_TRUE(shown.contains(QStringLiteral("8. X 46,194 Y -19,134")));
    const testenv::ProcessResult images =
        testenv::RunProgram(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf.value(0)});
    // pdfimages lists the width and height columns side by side, so the picture must still measure
    // 145 by 145.
    EXPECT_TRUE(images.out.contains("145   145")) << images.out.constData();
}
