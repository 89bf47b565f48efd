/*
 * Checks the picture export of a drawing of holes on a pitch circle. RecordEmf and RecordWmf are
 * parsed back record by record into short text lines, which are compared with the expected
 * geometry. PicturePath and PictureFilters are checked for file names and filter order, and
 * SavePicture's BMP and JPEG files are decoded and compared with RenderPicture's screen image.
 * Both metafiles are also packed into a minimal Word document, printed to PDF by LibreOffice and
 * rasterised with poppler, so the pixel and text checks judge what an office program shows.
 * FourHoles is the source these tests share.
 */
#include "common/error.h"
#include "metafile.h"
#include "officeexport.h"
#include "pictureexport.h"
#include "exportfixture.h"

#include <QImage>
#include <QRegularExpression>
#include <QtEndian>
#include <cmath>

using namespace exporttest;

namespace {

// Four holes of 10 on a circle of 100 from 0 degrees: a picture of 145 pixels, centre (72, 72),
// radius 50, hole 1 on the right at (122, 72), hole 2 at the top, 3 left, 4 at the bottom.
PictureSource FourHoles()
{
    PictureSource p;
    p.In.HoleCount = 4;
    p.In.PitchDiameter = 100;
    p.In.HoleDiameter = 10;
    p.Size = QSize(145, 145);
    p.Circle = 100;
    p.Hole = 10;
    return p;
}

// Readers of little-endian fields at a byte offset, as both metafile formats store them; the
// caller keeps the offset plus the field's width inside the array.
uint32_t U32(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<uint32_t>(b.constData() + at);
}
int32_t I32(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<int32_t>(b.constData() + at);
}
uint16_t U16(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<uint16_t>(b.constData() + at);
}
int16_t I16(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<int16_t>(b.constData() + at);
}

// EMF records as text: "ELLIPSE 22 22 122 122", "TEXT 77 77 0,0", ...
QStringList EmfRecords(const QByteArray &emf)
{
    QStringList out;
    // Walks the records by their own size fields; each record starts with a 4-byte type and a
    // 4-byte size in bytes, so at least 8 bytes must remain for another record.
    for (qsizetype at = 0; at + 8 <= emf.size();) {
        const uint32_t type = U32(emf, at), size = U32(emf, at + 4);
        // A size under 8, one that is not a multiple of 4, or one that runs past the end gives a
        // single BAD line and ends the walk, so a broken length shows up as a failed comparison
        // rather than as reads beyond the data.
        if (size < 8 || size % 4 || at + size > emf.size()) {
            out << QStringLiteral("BAD %1 at %2").arg(size).arg(at);
            break;
        }
        // i(k) is the k-th signed 32-bit field after the 8-byte record prefix.
        auto i = [&](int k) { return I32(emf, at + 8 + 4 * k); };
        QString r;
        switch (type) {
        case 1:
            r = QStringLiteral("HEADER");
            break;
        case 14:
            r = QStringLiteral("EOF");
            break;
        case 27:
            r = QStringLiteral("MOVETO %1 %2").arg(i(0)).arg(i(1));
            break;
        case 54:
            r = QStringLiteral("LINETO %1 %2").arg(i(0)).arg(i(1));
            break;
        case 42:
            r = QStringLiteral("ELLIPSE %1 %2 %3 %4").arg(i(0)).arg(i(1)).arg(i(2)).arg(i(3));
            break;
        case 43:
            r = QStringLiteral("RECTANGLE %1 %2 %3 %4").arg(i(0)).arg(i(1)).arg(i(2)).arg(i(3));
            break;
        // Pen record: object index, style and width x, then the colour at byte 24, after width y,
        // printed as six hex digits; the colour value keeps red in its lowest byte, so ff0000 is
        // blue.
        case 38:
            r = QStringLiteral("PEN %1 style %2 width %3 color %4")
                    .arg(i(0))
                    .arg(i(1))
                    .arg(i(2))
                    .arg(U32(emf, at + 24), 6, 16, QLatin1Char('0'));
            break;
        // Brush record: object index and style, then the colour at byte 16.
        case 39:
            r = QStringLiteral("BRUSH %1 style %2 color %3")
                    .arg(i(0))
                    .arg(i(1))
                    .arg(U32(emf, at + 16), 6, 16, QLatin1Char('0'));
            break;
        // Font record: object index, then the height, which is the first field of the font
        // description at byte 12; the face name is read as a NUL-terminated UTF-16 string 28 bytes
        // into that description.
        case 82:
            r = QStringLiteral("FONT %1 height %2 %3")
                    .arg(i(0))
                    .arg(i(1))
                    .arg(QString::fromUtf16(
                        reinterpret_cast<const char16_t *>(emf.constData() + at + 8 + 4 + 28)));
            break;
        case 37:
            r = QStringLiteral("SELECT %1").arg(U32(emf, at + 8), 0, 16);
            break;
        case 40:
            r = QStringLiteral("DELETE %1").arg(i(0));
            break;
        // Text record: fields 7 and 8 are the reference point, 9 the character count, 10 the
        // string's offset from the record start and 11 the options word, so each line reads as
        // point, text and options.
        case 84: {
            const int n = i(9), off = i(10);
            const QString text = QString::fromUtf16(
                reinterpret_cast<const char16_t *>(emf.constData() + at + off), n);
            r = QStringLiteral("TEXT %1 %2 %3 opaque %4").arg(i(7)).arg(i(8)).arg(text).arg(i(11));
            break;
        }
        // Unknown types still give a line, so they count toward the record total that is checked
        // against the header.
        default:
            r = QStringLiteral("TYPE %1").arg(type);
        }
        out << r;
        at += size;
    }
    return out;
}

// Keeps, in their order, the records that start with the prefix; the prefix is used inside a
// regular expression, so it must contain no special characters.
QStringList Matching(const QStringList &records, const char *prefix)
{
    return records.filter(QRegularExpression(QStringLiteral("^") + QLatin1String(prefix)));
}

// Renders a metafile the way a user's office program would: LibreOffice places it in a
// document and prints that to PDF; poppler makes a bitmap and reads the texts back.
struct Rendered {
    QImage Image;
    QString Text;
};
// Builds the smallest Word package that shows the picture: content types that register the
// picture's extension and MIME type, the package relationships, a document with one inline
// picture, and its relationship to word/media/image1 with the given extension.
Rendered RenderWithLibreOffice(const QByteArray &picture, const char *extension, const char *mime)
{
    QTemporaryDir dir;
    const QString ext = QString::fromLatin1(extension);
    ExportData data;
    const QByteArray rels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rIdImage1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
        "Target=\"media/image1." +
        QByteArray(extension) + "\"/></Relationships>";
    // The extent of 1381125 EMU is 145 pixels at 96 dpi (145 · 9525), and the page has zero
    // margins, so the picture sits unscaled at the page's top-left corner.
    const QByteArray doc =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document "
        "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
        "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/"
        "wordprocessingDrawing\"><w:body><w:p><w:r><w:drawing>"
        "<wp:inline><wp:extent cx=\"1381125\" cy=\"1381125\"/><wp:docPr id=\"1\" name=\"p\"/>"
        "<a:graphic "
        "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><a:graphicData "
        "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
        "<pic:pic "
        "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/"
        "picture\"><pic:nvPicPr><pic:cNvPr id=\"0\" name=\"p\"/><pic:cNvPicPr/></pic:nvPicPr>"
        "<pic:blipFill><a:blip "
        "r:embed=\"rIdImage1\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
        "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"1381125\" "
        "cy=\"1381125\"/></a:xfrm><a:prstGeom prst=\"rect\"/></pic:spPr></pic:pic>"
        "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>"
        "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"0\" w:right=\"0\" "
        "w:bottom=\"0\" w:left=\"0\"/></w:sectPr></w:body></w:document>";
    const QByteArray types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"" +
        QByteArray(extension) + "\" ContentType=\"" + QByteArray(mime) +
        "\"/>"
        "<Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/"
        "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>";
    const QByteArray root =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "officeDocument\" Target=\"word/document.xml\"/></Relationships>";
    const QString docx = dir.filePath(QStringLiteral("picture.docx"));
    // Zip stores the parts under these names, and the content types and relationships refer to
    // them by these paths.
    testenv::WriteAll(docx,
                      officeexport::Zip({{QStringLiteral("[Content_Types].xml"), types},
                                         {QStringLiteral("_rels/.rels"), root},
                                         {QStringLiteral("word/document.xml"), doc},
                                         {QStringLiteral("word/_rels/document.xml.rels"), rels},
                                         {QStringLiteral("word/media/image1.") + ext, picture}}));
    // value(0) yields an empty path when the conversion returns no file.
    const QString pdf =
        ConvertWithLibreOffice({docx}, QStringLiteral("pdf"), QStringLiteral(".pdf")).value(0);
    Rendered out;
    // 96 dpi: one pixel of the picture is one of the page
    testenv::RunProgram(QStringLiteral("pdftoppm"),
                        {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                         QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
    // The image is converted to RGB888 so that the colour checks read plain 8-bit channels; the
    // image and the text are both read before the temporary folder is removed on return.
    out.Image =
        QImage(dir.filePath(QStringLiteral("page.png"))).convertToFormat(QImage::Format_RGB888);
    // With '-' as the output, pdftotext writes the page's text to standard output, which is kept
    // for the label checks.
    out.Text = QString::fromUtf8(
        testenv::RunProgram(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).out);
    return out;
}

// Whether a pixel near (x, y) has the colour.
bool Near(const QImage &image, int x, int y, QColor color, int reach = 2)
{
    // Looks at every pixel in the square of side 2·reach+1 around the point (25 pixels with the
    // default reach of 2) and accepts one whose channels are each within 59 of the colour, which
    // absorbs antialiasing.
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const QColor c = image.pixelColor(x + dx, y + dy);
            if (std::abs(c.red() - color.red()) < 60 && std::abs(c.green() - color.green()) < 60 &&
                std::abs(c.blue() - color.blue()) < 60)
                return true;
        }
    return false;
}

// The centre of the blue centre mark: the pixels whose whole 3 by 3 neighbourhood is blue (the
// axes are one pixel wide). The page may place the picture a little off its corner.
QPoint BlueCentre(const QImage &image)
{
    auto blue = [&](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return c.blue() > 200 && c.red() < 80 && c.green() < 80;
    };
    long sx = 0, sy = 0, n = 0;
    // Only the top-left 300 by 300 pixels are scanned, one pixel in from each edge so that every
    // neighbourhood stays inside the image; the picture is 145 pixels and sits at the page's top.
    for (int y = 1; y + 1 < std::min(image.height(), 300); ++y)
        for (int x = 1; x + 1 < std::min(image.width(), 300); ++x) {
            bool all = true;
            for (int dy = -1; dy <= 1 && all; ++dy)
                for (int dx = -1; dx <= 1 && all; ++dx) all = blue(x + dx, y + dy);
            if (all) {
                sx += x;
                sy += y;
                ++n;
            }
        }
    // Returns the mean position of all fully blue pixels; when none is found, the far-off point
    // (-1000, -1000) makes the first position check fail.
    return n ? QPoint(int(sx / n), int(sy / n)) : QPoint(-1000, -1000);
}

void ExpectDrawingShows(const Rendered &r)
{
    ASSERT_FALSE(r.Image.isNull());
    const QPoint c = BlueCentre(r.Image);
    // The centre lies at 72 within the picture, so it must land within 15 pixels of row 72 on the
    // page.
    EXPECT_LT(std::abs(c.y() - 72), 15) << "the picture at the page's top: " << c.y();
    // Since 50 · cos 45° ≈ 35, the point (+35, -35) from the centre lies on the circle of radius
    // 50 up and to the right, and (-35, +35) lies on it down and to the left.
    EXPECT_TRUE(Near(r.Image, c.x() + 35, c.y() - 35, QColor(0, 0, 0)))
        << "the circle at 45 degrees";
    EXPECT_TRUE(Near(r.Image, c.x() - 35, c.y() + 35, QColor(0, 0, 0)))
        << "the circle at 225 degrees";
    // Hole 1's centre is 50 to the right of the centre, and its radius of 5 puts the outline at
    // +55; 3 pixels above the centre line is still inside the hole but off the axis.
    EXPECT_TRUE(Near(r.Image, c.x() + 55, c.y(), QColor(255, 0, 0))) << "hole 1's red outline";
    EXPECT_TRUE(Near(r.Image, c.x() + 50, c.y() - 3, QColor(0, 255, 255))) << "hole 1's aqua fill";
    EXPECT_TRUE(Near(r.Image, c.x() - 50, c.y() - 3, QColor(0, 255, 255))) << "hole 3's aqua fill";
    // The point (-20, -20) is about 28 from the centre, so it is inside the circle and off both
    // axes; a reach of 1 keeps the search from touching any line.
    EXPECT_FALSE(Near(r.Image, c.x() - 20, c.y() - 20, QColor(0, 0, 0), 1))
        << "white inside the circle";
    // The four hole numbers, the centre's label and the axis letters must survive as text in the
    // PDF, not only as pixels.
    for (const char *t : {"1", "2", "3", "4", "0,0", "X", "Y"})
        EXPECT_TRUE(r.Text.contains(QString::fromLatin1(t))) << t << " in " << r.Text.toStdString();
}

} // namespace

// PicturePath replaces only the last extension of the file name with the type's own extension,
// adds one when there is none, and leaves dots in folder names alone.
TEST(PictureExport, ExtensionRule)
{
    struct Case {
        const char *chosen;
        PictureType type;
        const char *path;
    } cases[] = {
        {"/home/u/plate", PictureType::Jpeg, "/home/u/plate.jpg"},
        {"/home/u/plate.bmp", PictureType::Jpeg, "/home/u/plate.jpg"},
        {"/home/u/Data.2024/plate", PictureType::Emf, "/home/u/Data.2024/plate.emf"},
        {"/home/u/Data.2024/plate.v2.wmf", PictureType::Bmp, "/home/u/Data.2024/plate.v2.bmp"},
        {"/home/u/plate.wmf", PictureType::Wmf, "/home/u/plate.wmf"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PicturePath(QString::fromLatin1(c.chosen), c.type), QString::fromLatin1(c.path))
            << c.chosen;
    // The filter order is JPEG, bitmap, EMF, WMF; only the endings of the metafile filters are
    // pinned, not their descriptions.
    EXPECT_EQ(PictureFilters().value(0), QStringLiteral("JPEG (*.jpg)"));
    EXPECT_EQ(PictureFilters().value(1), QStringLiteral("Bitmap (*.bmp)"));
    EXPECT_TRUE(PictureFilters().value(2).endsWith(QStringLiteral("(*.emf)")));
    EXPECT_TRUE(PictureFilters().value(3).endsWith(QStringLiteral("(*.wmf)")));
}

// Parses the four-hole EMF back into records and checks the header and the coordinates of each
// drawn shape.
TEST(PictureExport, EmfRecords)
{
    const QByteArray emf = RecordEmf(FourHoles());
    // header: bounds in pixels, the frame of 145 pixels at 96 dpi in hundredths of a millimetre
    ASSERT_GE(emf.size(), 108);
    // The header is record type 1 at offset 0, and offset 40 holds the format's signature.
    EXPECT_EQ(U32(emf, 0), 1u);
    EXPECT_EQ(U32(emf, 40), 0x464D4520u);
    // Bounds are inclusive pixels, so 145 pixels run from 0 to 144; the frame is 145 / 96 · 2540 ≈
    // 3836 hundredths of a millimetre.
    EXPECT_EQ((QList<int>{I32(emf, 8), I32(emf, 12), I32(emf, 16), I32(emf, 20)}),
              (QList<int>{0, 0, 144, 144}));
    EXPECT_EQ((QList<int>{I32(emf, 24), I32(emf, 28), I32(emf, 32), I32(emf, 36)}),
              (QList<int>{0, 0, 3836, 3836}));
    // The header's byte count must equal the file size.
    EXPECT_EQ(U32(emf, 48), uint32_t(emf.size()));
    const QStringList r = EmfRecords(emf);
    // The header's record count must equal the number of records the walk produced; a walk cut
    // short by a BAD line would give fewer.
    EXPECT_EQ(U32(emf, 52), uint32_t(r.size()));
    EXPECT_EQ(r.first(), QStringLiteral("HEADER"));
    EXPECT_EQ(r.last(), QStringLiteral("EOF"));
    // A single rectangle covers the whole picture, from 0 to 145.
    EXPECT_EQ(Matching(r, "RECTANGLE"), QStringList{QStringLiteral("RECTANGLE 0 0 145 145")});
    // The circle has centre (72, 72) and radius 50, giving 22..122, and the centre mark spans
    // 69..75. Each hole of radius 5 spans its centre ± 5, so hole 1 at (122, 72) gives 117 67 127
    // 77, followed by holes 2, 3 and 4 at the top, left and bottom.
    EXPECT_EQ(Matching(r, "ELLIPSE"),
              (QStringList{
                  QStringLiteral("ELLIPSE 22 22 122 122"), QStringLiteral("ELLIPSE 69 69 75 75"),
                  QStringLiteral("ELLIPSE 117 67 127 77"), QStringLiteral("ELLIPSE 67 17 77 27"),
                  QStringLiteral("ELLIPSE 17 67 27 77"), QStringLiteral("ELLIPSE 67 117 77 127")}));
    // There are two axes, each drawn as one move and one line; they reach 55 past the centre, 5
    // beyond the circle, from 72 - 55 = 17 to 72 + 55 = 127.
    EXPECT_EQ(Matching(r, "MOVETO").size(), 2);
    EXPECT_TRUE(r.contains(QStringLiteral("MOVETO 17 72")));
    EXPECT_TRUE(r.contains(QStringLiteral("LINETO 127 72")));
    EXPECT_TRUE(r.contains(QStringLiteral("LINETO 72 127")));
    EXPECT_TRUE(Matching(r, "PEN").filter(QStringLiteral("style 3 width 1 color ff0000")).size() ==
                1)
        << "one dash-dot blue pen for the axes";
    // section(' ', 2) drops the record name and the object index; the height is negative, -19.
    EXPECT_EQ(Matching(r, "FONT").value(0).section(QLatin1Char(' '), 2),
              QStringLiteral("height -19 Arial"));
    const QStringList texts = Matching(r, "TEXT");
    // There are three labels, for the centre and the two axes, plus one number per hole; texts[0]
    // is the centre's 0,0 written at (60, 77) with the options word 2.
    ASSERT_EQ(texts.size(), 3 + 4);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("TEXT 60 77 0,0 opaque 2")));
    // hole 1 on the axis: its number centred vertically beside it at x + 5
    EXPECT_TRUE(texts[3].startsWith(QStringLiteral("TEXT 127 ")) &&
                texts[3].contains(QStringLiteral(" 1 opaque")));
    // each object is deleted once the next of its kind is selected: pen, brush, font, one new
    EXPECT_LE(U16(emf, 56), 5);
}

TEST(PictureExport, WmfRecords)
{
    // The placeable header takes the first 22 bytes: its key, the bounds 0..145 as 16-bit values,
    // 96 units per inch at offset 14, and at offset 20 the XOR of its first ten 16-bit words.
    const QByteArray wmf = RecordWmf(FourHoles());
    ASSERT_GE(wmf.size(), 22 + 18);
    EXPECT_EQ(U32(wmf, 0), 0x9AC6CDD7u);
    EXPECT_EQ((QList<int>{I16(wmf, 6), I16(wmf, 8), I16(wmf, 10), I16(wmf, 12)}),
              (QList<int>{0, 0, 145, 145}));
    EXPECT_EQ(U16(wmf, 14), 96);
    uint16_t sum = 0;
    for (int i = 0; i < 10; ++i) sum ^= U16(wmf, 2 * i);
    EXPECT_EQ(U16(wmf, 20), sum);
    // After the placeable header comes the 18-byte standard header: type 1, a header size of 9
    // words, version 0x0300, the total size in 16-bit words at offset 6, and the largest record at
    // offset 12.
    const QByteArray m = wmf.mid(22);
    EXPECT_EQ(U16(m, 0), 1);
    EXPECT_EQ(U16(m, 2), 9);
    EXPECT_EQ(U16(m, 4), 0x0300);
    EXPECT_EQ(U32(m, 6) * 2, uint32_t(m.size()));
    QStringList r;
    uint32_t largest = 0;
    // Each record starts with a 32-bit size in 16-bit words and a function number; a size under 3
    // words could not hold that prefix, so the test stops there.
    for (qsizetype at = 18; at + 6 <= m.size();) {
        const uint32_t words = U32(m, at);
        const uint16_t f = U16(m, at + 4);
        ASSERT_GE(words, 3u);
        largest = std::max(largest, words);
        // Parameters are stored last first, so p(0) is y and p(1) is x for moves, lines and window
        // extents, while an ellipse reads bottom, right, top, left.
        auto p = [&](int k) { return int(I16(m, at + 6 + 2 * k)); };
        // A text record holds y, x and the character count first; its Latin-1 string begins 16
        // bytes into the parameters.
        if (f == 0x0418)
            r << QStringLiteral("ELLIPSE %1 %2 %3 %4").arg(p(3)).arg(p(2)).arg(p(1)).arg(p(0));
        else if (f == 0x0214)
            r << QStringLiteral("MOVETO %1 %2").arg(p(1)).arg(p(0));
        else if (f == 0x0213)
            r << QStringLiteral("LINETO %1 %2").arg(p(1)).arg(p(0));
        else if (f == 0x020C)
            r << QStringLiteral("WINDOWEXT %1 %2").arg(p(1)).arg(p(0));
        else if (f == 0x0A32)
            r << QStringLiteral("TEXT %1 %2 %3")
                     .arg(p(1))
                     .arg(p(0))
                     .arg(QString::fromLatin1(m.constData() + at + 6 + 16, p(2)));
        else if (f == 0x0000)
            r << QStringLiteral("EOF");
        // Sizes count 16-bit words, so they are doubled to get bytes.
        at += qsizetype(words) * 2;
    }
    // The header's largest-record field must match the longest record found.
    EXPECT_EQ(U32(m, 12), largest);
    // The window extent of 145 by 145 comes first, so one unit is one pixel of the picture.
    EXPECT_EQ(r.first(), QStringLiteral("WINDOWEXT 145 145"));
    EXPECT_EQ(r.last(), QStringLiteral("EOF"));
    // The coordinates match the EMF: the circle comes first, then the centre mark at index 1, then
    // hole 1 at index 2.
    EXPECT_EQ(Matching(r, "ELLIPSE").value(0), QStringLiteral("ELLIPSE 22 22 122 122"));
    EXPECT_EQ(Matching(r, "ELLIPSE").value(2), QStringLiteral("ELLIPSE 117 67 127 77"));
    EXPECT_EQ(Matching(r, "TEXT").size(), 7);
    EXPECT_EQ(Matching(r, "TEXT").value(0), QStringLiteral("TEXT 60 77 0,0"));
}

TEST(PictureExport, MetafilesRenderTheDrawing)
{
    // Both metafile formats must render in an office program as the same drawing, in the same
    // place on the page.
    ExpectDrawingShows(RenderWithLibreOffice(RecordEmf(FourHoles()), "emf", "image/x-emf"));
    ExpectDrawingShows(RenderWithLibreOffice(RecordWmf(FourHoles()), "wmf", "image/x-wmf"));
}

TEST(PictureExport, BitmapsHoldThePicture)
{
    const PictureSource source = FourHoles();
    // RenderPicture gives what the screen shows; the BMP must decode to it exactly, and the JPEG
    // within the loss of its quality.
    const QImage screen = RenderPicture(source).convertToFormat(QImage::Format_RGB888);
    QTemporaryDir dir;

    const QString bmpPath = dir.filePath(QStringLiteral("p.bmp"));
    SavePicture(PictureType::Bmp, bmpPath, source, 75);
    const QByteArray bmp = testenv::ReadAll(bmpPath);
    EXPECT_TRUE(bmp.startsWith("BM"));
    // Offset 28 holds the bits per pixel, here 24: three bytes per pixel and no palette.
    EXPECT_EQ(U16(bmp, 28), 24);
    // Each row is 145 · 3 = 435 bytes, padded to 436, after a 54-byte header.
    EXPECT_EQ(bmp.size(), 54 + 436 * 145); // rows padded to four bytes
    // BMP keeps every pixel, so the decoded image equals the screen image pixel for pixel.
    EXPECT_EQ(QImage::fromData(bmp, "BMP").convertToFormat(QImage::Format_RGB888), screen);

    // the JPEG decodes to the screen's picture within what its quality loses
    auto meanError = [&](int quality, qsizetype &size) {
        // Writes the JPEG at the given quality, reports its byte size through size, and returns
        // the mean absolute difference per colour channel against the screen image.
        const QString path = dir.filePath(QStringLiteral("q%1.jpg").arg(quality));
        SavePicture(PictureType::Jpeg, path, source, quality);
        const QByteArray bytes = testenv::ReadAll(path);
        size = bytes.size();
        const QImage back = QImage::fromData(bytes, "JPEG").convertToFormat(QImage::Format_RGB888);
        EXPECT_EQ(back.size(), screen.size());
        double sum = 0;
        // Only width · 3 bytes of each line are compared, which skips any padding at the end of
        // the line.
        for (int y = 0; y < back.height(); ++y)
            for (int x = 0; x < back.width() * 3; ++x)
                sum += std::abs(int(back.constScanLine(y)[x]) - int(screen.constScanLine(y)[x]));
        return sum / (back.width() * back.height() * 3);
    };
    qsizetype best = 0, usual = 0, worst = 0;
    // Quality 100 must lose least and give the largest file, quality 1 must lose most and give the
    // smallest, and 75 must fall between them on both counts.
    const double e100 = meanError(100, best), e75 = meanError(75, usual), e1 = meanError(1, worst);
    EXPECT_LT(e100, 2.0); // the colours are subsampled even at the best quality
    EXPECT_LT(e100, e75);
    EXPECT_LT(e75, 4.0);
    EXPECT_GT(e1, e75);
    EXPECT_GT(best, usual);
    EXPECT_GT(usual, worst);

    // a failed write leaves the folder as it was
    EXPECT_THROW(
        SavePicture(PictureType::Emf, dir.filePath(QStringLiteral("no/p.emf")), source, 75), Error);
}
