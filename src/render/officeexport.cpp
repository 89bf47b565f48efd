/*
 * Turns an export's lines into an Office spreadsheet or word-processing document, and loads the
 * office module that both rely on. XlsxWriter writes cells through the module's workbook functions
 * into a file in a run folder, then reads that file back in Finish. DocxWriter builds the document
 * XML in memory one paragraph at a time and packs it with Zip, which also calls the module. Both
 * follow the ExportWriter order: construct, call Add for each index below Count, then call Finish
 * once. officelib::Load opens the module on first use and keeps either its function table or the
 * reason it failed for every later call.
 */
#include "officeexport.h"
#include "common/error.h"
#include "common/numbers.h"
#include "pictureexport.h"
#include "export/textexport.h"
#include "settings/lang.h"
#include "settings/textids.h"

#include "common/programdir.h"
#include "common/savefile.h"
#include "officelib.h"

#include <QFile>
#include <dlfcn.h>
#include <cmath>

namespace officeexport {

// --- spreadsheet ---

namespace {

class XlsxWriter : public ExportWriter {
public:
    // Compact means all three blocks are off. With a header or inputs the listing starts on row 6,
    // leaving rows 1 to 4 for those blocks and row 5 blank; otherwise it starts on row 1.
    XlsxWriter(const ExportData &data, const ExportOptions &options)
        : m_pairs(data.PairList), m_sep(data.DecimalSep), m_ordinals(options.Ordinals),
          m_compact(!options.Header && !options.Inputs && !options.Ordinals),
          m_firstRow(options.Header || options.Inputs ? 6 : 1)
    {
        m_path = QFile::encodeName(m_dir.filePath(QStringLiteral("export.xlsx")));
        m_tmp = QFile::encodeName(m_dir.path());
        // Without the module there is no workbook: the run says the spreadsheet cannot be made.
        try {
            // Load throws when the module is missing or does not match; the writer then stays not
            // ready and MakeXlsxWriter returns null.
            m_lib = &officelib::Load();
        } catch (const Error &) {
            return;
        }
        m_book = m_lib->BookNew(m_path.constData(), m_tmp.constData());
        if (!m_book) return;
        m_sheet = m_lib->AddSheet(m_book, SheetName(data.SheetName).constData());
        m_bold = m_lib->AddFormat(m_book, true, false);
        m_boldRight = m_lib->AddFormat(m_book, true, true);
        m_right = m_lib->AddFormat(m_book, false, true);
        // Any null handle leaves m_ready false; a workbook already made is freed by the
        // destructor.
        if (!m_sheet || !m_bold || !m_boldRight || !m_right) return;

        // The inputs block fills columns 1 to 7, so when it is shown the header labels move to
        // column 9 and their values to 10; otherwise labels go in column 1 and values in column 4.
        const int L = options.Inputs ? 9 : 1, V = options.Inputs ? 10 : 4;
        if (options.Header) {
            Cell(1, L, LangText(textid::LblOrder), true);
            Cell(2, L, LangText(textid::LblAuthor), true);
            Cell(3, L, LangText(textid::LblDrawing), true);
            Cell(1, V, data.Inputs.Order, false);
            Cell(2, V, data.Inputs.Author, false);
            Cell(3, V, data.Inputs.Drawing, false);
        }
        if (options.Inputs) {
            const QString radius = textexport::RadiusText(data);
            const QString step = textexport::AngleStepText(data);
            Cell(1, 1, LangText(textid::LblHoleCount), true);
            Cell(2, 1, LangText(textid::LblHoleKind), true);
            Cell(3, 1, LangText(textid::LblPitchDiameter), true);
            Cell(3, 6, LangText(textid::Radius), true);
            Cell(4, 1, LangText(textid::LblFirstAngle), true);
            Cell(4, 6, LangText(textid::AngleStep), true);
            NumberCell(1, 4, data.Inputs.HoleCount, false);
            // Kind and diameter are joined into one text cell, right-aligned like the numbers in
            // the same column.
            Cell(2, 4, data.Inputs.HoleKind + data.Inputs.HoleDiameter, false, m_right);
            NumberCell(3, 4, data.Inputs.PitchDiameter, false);
            NumberCell(3, 7, radius, false);
            NumberCell(4, 4, data.Inputs.FirstAngle, false);
            NumberCell(4, 7, step, false);
        }
        m_ready = true;
    }

    ~XlsxWriter() override
    {
        // A workbook is freed only if Finish has not taken it.
        if (m_book) m_lib->BookFree(m_book);
    }

    bool Ready() const { return m_ready; }
    int Count() const override { return int(m_pairs.size()); }

    void Add(int index) override
    {
        // Sheet rows are counted from 1 here, so with a header, index 0 lands on row 6.
        const int row = index + m_firstRow;
        if (m_ordinals) {
            NumberCell(row, 1, QString::number(index + 1), true);
            Cell(row, 2, QStringLiteral("."), true);
        }
        // The first character is the axis letter and the rest is the value: a part "X12.5" puts
        // "X" in column 3 and 12.5 in column 4.
        const textexport::PairParts p = textexport::SplitPair(m_pairs[index]);
        Cell(row, 3, p.First.left(1), true);
        NumberCell(row, 4, p.First.mid(1), false);
        Cell(row, 6, p.Second.left(1), true);
        NumberCell(row, 7, p.Second.mid(1), false);
    }

    QByteArray Finish() override
    {
        // Columns 3 and 6 hold the axis letters, right-aligned as a whole.
        static const double widths[] = {6, 1, 9, 10, 4, 9, 10, 2, 10, 17};
        for (int col = 1; col <= 10; ++col) {
            const int at = Column(col);
            // Columns that the compact layout drops get no width.
            if (at < 0) continue;
            m_lib->SetColumn(m_sheet, unsigned(at), widths[col - 1],
                             col == 3 || col == 6 ? m_right : nullptr);
        }
        void *book = m_book;
        // m_book is cleared before closing, so the destructor never frees a closed workbook, even
        // when BookClose reports an error and this throws.
        m_book = nullptr;
        const QString error = m_lib->BookClose(book);
        if (!error.isEmpty()) throw Error(error);
        // The workbook was written to the path given to BookNew.
        QFile f(QFile::decodeName(m_path));
        if (!f.open(QIODevice::ReadOnly)) throw Error(f.errorString());
        return f.readAll();
    }

private:
    // A sheet name holds at most 31 characters and none of []:*?/\ .
    static QByteArray SheetName(const QString &title)
    {
        QString name = title;
        // Each listed character is removed wherever it occurs, so "A/B:1" becomes "AB1".
        for (QChar c : QStringLiteral("[]:*?/\\")) name.remove(c);
        name = name.left(31);
        // A title with nothing left after cleaning becomes "Sheet1".
        return (name.isEmpty() ? QStringLiteral("Sheet1") : name).toUtf8();
    }

    // The 0-based sheet column of layout column `col`; with every block off the sheet keeps
    // only the five columns from the first axis letter to the second value.
    int Column(int col) const
    {
        if (!m_compact) return col - 1;
        // Compact maps columns 3 to 7 onto 0 to 4; in that layout only Add writes cells, and only
        // to columns 3, 4, 6 and 7.
        return col >= 3 && col <= 7 ? col - 3 : -1;
    }

    void Cell(int row, int col, const QString &text, bool bold, void *format = nullptr)
    {
        // An explicit format wins; otherwise bold text in the axis-letter columns is also
        // right-aligned.
        if (!format && bold) format = col == 3 || col == 6 ? m_boldRight : m_bold;
        m_lib->WriteString(m_sheet, unsigned(row - 1), unsigned(Column(col)),
                           text.toUtf8().constData(), format);
    }

    // A number the listing shows is a number in the sheet: the value of its text, shown with as
    // many decimals as the text has, so a spreadsheet sums and sorts it. A text that is no
    // number stays text.
    void NumberCell(int row, int col, const QString &text, bool bold)
    {
        double value = 0;
        // Text that does not parse, or parses to infinity or NaN, is written as a text cell.
        if (!numbers::TryReal(text, m_sep, value) || !std::isfinite(value))
            return Cell(row, col, text, bold);
        const qsizetype at = text.indexOf(m_sep);
        // The decimals are the characters after the separator, capped at 15: "12,50" with ','
        // gives 2 and the format "0.00", so the trailing zero is kept.
        const int decimals = at < 0 ? 0 : int(std::min<qsizetype>(text.size() - at - 1, 15));
        // A reference into the cache, so a format made here is kept; the index decimals * 2 + bold
        // reaches at most 31.
        void *&format = m_numberFormats[decimals * 2 + (bold ? 1 : 0)];
        if (!format) {
            const QByteArray code = decimals ? "0." + QByteArray(decimals, '0') : QByteArray("0");
            format = m_lib->AddNumberFormat(m_book, code.constData(), bold);
        }
        m_lib->WriteNumber(m_sheet, unsigned(row - 1), unsigned(Column(col)), value, format);
    }

    QStringList m_pairs;
    QChar m_sep;
    void *m_numberFormats[32] = {}; // by decimals, bold or not
    bool m_ordinals, m_compact;
    int m_firstRow;
    RunFolder m_dir{QStringLiteral("xlsx")}; // a killed run's folder goes with the next run
    QByteArray m_path, m_tmp;
    const officelib::Functions *m_lib = nullptr;
    void *m_book = nullptr; // the library's workbook, worksheet and formats
    void *m_sheet = nullptr;
    void *m_bold = nullptr, *m_boldRight = nullptr, *m_right = nullptr;
    bool m_ready = false;
};

} // namespace

std::unique_ptr<ExportWriter> MakeXlsxWriter(const ExportData &data, const ExportOptions &options)
{
    auto writer = std::make_unique<XlsxWriter>(data, options);
    // A writer that could not set up its workbook is dropped so the caller gets null.
    if (!writer->Ready()) return nullptr;
    return writer;
}

// --- document ---

namespace {

// Escapes the four markup characters and drops control characters other than tab, so "a<b" plus a
// newline becomes "a&lt;b".
QByteArray Xml(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QStringLiteral("&amp;");
            break;
        case '<':
            out += QStringLiteral("&lt;");
            break;
        case '>':
            out += QStringLiteral("&gt;");
            break;
        case '"':
            out += QStringLiteral("&quot;");
            break;
        default:
            // XML 1.0 has no place for the other control characters
            if (c.unicode() >= 0x20 || c == QLatin1Char('\t')) out += c;
        }
    }
    return out.toUtf8();
}

// A4 with margins of 2.5 cm: the text is 9072 twips wide.
constexpr long long TextWidthEmu = 9072LL * 635;
// This bounds the PNG's pixels only; the size shown in the document comes from the picture's own
// size.
constexpr int PictureMaxSide = 4000; // pixels of the PNG at most

class DocxWriter : public ExportWriter {
public:
    // m_data is held by reference, so the ExportData must outlive the writer until Finish. Header
    // and input lines are bold, and a one-space paragraph separates them from the listing.
    DocxWriter(const ExportData &data, const ExportOptions &options)
        : m_data(data), m_picture(options.Picture && data.Picture)
    {
        if (options.Header)
            for (const QString &line : textexport::HeaderLines(data)) Paragraph(line, true);
        if (options.Inputs)
            for (const QString &line : textexport::InputLines(data)) Paragraph(line, true);
        if (options.Header || options.Inputs) Paragraph(QStringLiteral(" "), false);
    }

    int Count() const override { return int(m_data.Lines.size()); }
    void Add(int index) override { Paragraph(m_data.Lines[index], false); }

    QByteArray Finish() override
    {
        QByteArray png;
        if (m_picture) {
            Paragraph(QStringLiteral(" "), false);
            const PictureSource &p = *m_data.Picture;
            png = EncodePng(RenderPicture(p, PictureMaxSide));
            // At 96 dpi a pixel is 9525 EMU. A 1000-pixel width gives 9,525,000 EMU, more than
            // 9072 twips × 635 = 5,760,720, so the height is scaled by the same ratio and the
            // aspect is kept.
            long long cx = p.Size.width() * 9525LL, cy = p.Size.height() * 9525LL;
            if (cx > TextWidthEmu) { // wider than the text: shrunk to its width
                // Multiplying before dividing keeps precision; long long holds the product.
                cy = cy * TextWidthEmu / cx;
                cx = TextWidthEmu;
            }
            m_body += PictureParagraph(cx, cy);
        }
        // Part names must match the references inside them: the document relationships point at
        // styles.xml and media/image1.png, and the content types override document.xml and
        // styles.xml.
        QList<std::pair<QString, QByteArray>> parts = {
            {QStringLiteral("[Content_Types].xml"), ContentTypes()},
            {QStringLiteral("_rels/.rels"), PackageRels()},
            {QStringLiteral("word/document.xml"), Document()},
            {QStringLiteral("word/styles.xml"), Styles()},
            {QStringLiteral("word/_rels/document.xml.rels"), DocumentRels()},
        };
        if (m_picture) parts.append({QStringLiteral("word/media/image1.png"), png});
        // The PNG is named in Zip's second list, the parts to store.
        return Zip(parts, {QStringLiteral("word/media/image1.png")});
    }

private:
    void Paragraph(const QString &text, bool bold)
    {
        m_body += "<w:p>";
        // Empty text gives an empty paragraph with no run, so blank lines stay as blank
        // paragraphs.
        if (!text.isEmpty()) {
            m_body += bold ? "<w:r><w:rPr><w:b/></w:rPr>" : "<w:r>";
            // preserve keeps leading and trailing spaces, so the one-space spacer paragraphs are
            // not collapsed.
            m_body += "<w:t xml:space=\"preserve\">" + Xml(text) + "</w:t></w:r>";
        }
        m_body += "</w:p>";
    }

    QByteArray PictureParagraph(long long cx, long long cy) const
    {
        // The same extent is used for the inline size and for the picture's transform.
        const QByteArray ext =
            "cx=\"" + QByteArray::number(cx) + "\" cy=\"" + QByteArray::number(cy) + "\"";
        // rIdImage1 must equal the id that DocumentRels writes.
        return "<w:p><w:r><w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\">"
               "<wp:extent " +
               ext + "/><wp:docPr id=\"1\" name=\"" + Xml(LangText(textid::ExpPicture)) +
               "\"/>"
               "<a:graphic xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
               "<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
               "<pic:pic xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
               "<pic:nvPicPr><pic:cNvPr id=\"0\" name=\"image1.png\"/><pic:cNvPicPr/></pic:nvPicPr>"
               "<pic:blipFill><a:blip "
               "r:embed=\"rIdImage1\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
               "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext " +
               ext +
               "/></a:xfrm>"
               "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr>"
               "</pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>";
    }

    QByteArray Document() const
    {
        // The page is A4 with 1417-twip margins, so the text width is 11906 - 2 × 1417 = 9072
        // twips; TextWidthEmu depends on these values.
        return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
               "<w:document "
               "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
               " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
               " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/"
               "wordprocessingDrawing\">"
               "<w:body>" +
               m_body +
               "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
               "<w:pgMar w:top=\"1417\" w:right=\"1417\" w:bottom=\"1417\" w:left=\"1417\""
               " w:header=\"708\" w:footer=\"708\" w:gutter=\"0\"/></w:sectPr>"
               "</w:body></w:document>";
    }

    // The listing's face and size for every run, lines without space between them.
    QByteArray Styles() const
    {
        const QByteArray face = Xml(m_data.FontFace);
        // w:sz is in half-points, so a font size of 10 is written as 20, with a floor of 1 point.
        return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
               "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
               "<w:docDefaults><w:rPrDefault><w:rPr>"
               "<w:rFonts w:ascii=\"" +
               face + "\" w:hAnsi=\"" + face + "\" w:cs=\"" + face + "\" w:eastAsia=\"" + face +
               "\"/>"
               "<w:sz w:val=\"" +
               QByteArray::number(std::max(1, m_data.FontSize) * 2) +
               "\"/>"
               "<w:szCs w:val=\"" +
               QByteArray::number(std::max(1, m_data.FontSize) * 2) +
               "\"/>"
               "</w:rPr></w:rPrDefault>"
               "<w:pPrDefault><w:pPr><w:spacing w:before=\"0\" w:after=\"0\" w:line=\"240\""
               " w:lineRule=\"auto\"/></w:pPr></w:pPrDefault></w:docDefaults>"
               "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\">"
               "<w:name w:val=\"Normal\"/></w:style></w:styles>";
    }

    QByteArray ContentTypes() const
    {
        // The png default is declared whether or not the package holds a picture.
        return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
               "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
               "<Default Extension=\"rels\" "
               "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
               "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
               "<Default Extension=\"png\" ContentType=\"image/png\"/>"
               "<Override PartName=\"/word/document.xml\" "
               "ContentType=\"application/"
               "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
               "<Override PartName=\"/word/styles.xml\" "
               "ContentType=\"application/"
               "vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
               "</Types>";
    }

    static QByteArray PackageRels()
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
               "<Relationships "
               "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
               "<Relationship Id=\"rId1\" "
               "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
               "officeDocument\" Target=\"word/document.xml\"/>"
               "</Relationships>";
    }

    QByteArray DocumentRels() const
    {
        QByteArray rels =
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rIdStyles\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
            "Target=\"styles.xml\"/>";
        // The image relationship exists only when the picture part is added.
        if (m_picture)
            rels += "<Relationship Id=\"rIdImage1\" "
                    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                    "image\" Target=\"media/image1.png\"/>";
        return rels + "</Relationships>";
    }

    const ExportData &m_data;
    bool m_picture;
    QByteArray m_body;
};

} // namespace

std::unique_ptr<ExportWriter> MakeDocxWriter(const ExportData &data, const ExportOptions &options)
{
    // Construction cannot fail; errors appear in Finish.
    return std::make_unique<DocxWriter>(data, options);
}

// --- zip ---

QByteArray Zip(const QList<std::pair<QString, QByteArray>> &parts, const QStringList &stored)
{
    QString error;
    // Load throws when the module cannot be loaded, so Zip fails the same way as the spreadsheet.
    const QByteArray out = officelib::Load().Zip(parts, stored, &error);
    if (!error.isEmpty()) throw Error(QStringLiteral("zip: ") + error);
    // An empty archive is treated as a failure even without an error text.
    if (out.isEmpty()) throw Error(QStringLiteral("zip: the archive cannot be read back"));
    return out;
}

} // namespace officeexport

namespace officelib {

const Functions &Load()
{
    // Loaded once and kept: the writers hold its functions.
    static const Functions *functions = nullptr;
    static QString failure;
    if (functions) return *functions;
    // After one failure there is no retry: later calls throw the same stored message.
    if (failure.isEmpty()) {
        const QString path = ModuleFolder() + QLatin1String(kModuleFile);
        // RTLD_NOW resolves every symbol at open, so missing ones fail here; RTLD_LOCAL keeps the
        // module's symbols out of the global namespace.
        if (void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL)) {
            using Entry = const Functions *(*)();
            const auto entry = reinterpret_cast<Entry>(dlsym(handle, "kruhomer_office_functions"));
            const Functions *f = entry ? entry() : nullptr;
            // The table is accepted only when its version equals kVersion, so its layout matches
            // what this program reads.
            if (f && f->version == kVersion)
                functions = f;
            else
                failure = path + QStringLiteral(": not the office module of this program");
        } else {
            const char *reason = dlerror();
            // dlerror can return null, and then the path serves as the message.
            failure = reason ? QString::fromLocal8Bit(reason) : path;
        }
    }
    if (functions) return *functions;
    throw Error(failure);
}

} // namespace officelib
