/*
 * Builds Windows metafiles in memory from a Canvas's drawing calls, with one canvas for EMF and
 * one for placeable WMF. Both share MetafileCanvas, which measures texts with the screen font at
 * 96 pixels an inch. Each canvas keeps a growing record buffer and a handle table that mirrors the
 * reader's object table. A new pen, brush or font is created and selected, and the object it
 * replaces is then deleted so its slot is reused. Drawing calls only append records; Finish
 * appends the end record and builds the header from the sizes, counts and handle total gathered so
 * far, so it must be the last call.
 */
#include "metafile.h"
#include "common/numbers.h"

#include <QtEndian>
#include <algorithm>

namespace {

// Metafile fields are little-endian, so every integer goes through these helpers.
void Put32(QByteArray &b, uint32_t v)
{
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}
void Put16(QByteArray &b, uint16_t v)
{
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}
// Stores the two's-complement bits, so -12 is written as 0xFFFFFFF4.
void PutI32(QByteArray &b, int v)
{
    Put32(b, uint32_t(int32_t(v)));
}

// Red goes in the low byte, then green, then blue, with a zero top byte: pure red gives 0x000000FF
// and pure blue 0x00FF0000. Alpha is dropped.
uint32_t ColorRef(QColor c)
{
    return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16;
}

// The face recorded for the screen's Liberation Sans: the same metrics under the name every
// Windows reader knows.
const char RecordedFace[] = "Arial";

constexpr uint32_t PS_SOLID = 0, PS_DASHDOT = 3;
constexpr uint32_t BS_SOLID = 0, BS_NULL = 1;
constexpr uint32_t ETO_OPAQUE = 2;
constexpr uint32_t OPAQUE = 2;
constexpr int FW_NORMAL = 400;
constexpr int DEFAULT_CHARSET = 1;

// The lowest free slot of a handle table.
int Allocate(QList<bool> &used)
{
    // Taking the lowest free slot keeps these indices equal to the reader's: with slots {used,
    // free, used} the next object gets 1, and with none free it gets a new slot at the end.
    const qsizetype free = used.indexOf(false);
    if (free >= 0) {
        used[free] = true;
        return int(free);
    }
    used.append(true);
    return int(used.size() - 1);
}

} // namespace

// --- shared ---

MetafileCanvas::MetafileCanvas(QSize size)
    : m_size(size), m_font(QStringLiteral("Liberation Sans")), m_metrics(m_font)
{}

void MetafileCanvas::MeasureFont(int points)
{
    // Points become pixels at 96 dpi, so 9 points give 9 * 96 / 72 = 12 pixels; the floor of 1
    // keeps a zero or negative size usable.
    m_pixels = std::max(1, numbers::MulDiv(points, 96, 72));
    m_font.setPixelSize(m_pixels);
    // The metrics are rebuilt because a QFontMetrics keeps the font it was made from and ignores
    // later changes to m_font.
    m_metrics = QFontMetrics(m_font);
}

QSize MetafileCanvas::TextExtent(const QString &text)
{
    return QSize(m_metrics.horizontalAdvance(text), m_metrics.height());
}

QList<int> MetafileCanvas::Advances(const QString &text) const
{
    QList<int> dx;
    dx.reserve(text.size());
    // One advance per UTF-16 unit, each measured alone, so the list has text.size() entries and
    // ignores kerning between neighbours.
    for (QChar c : text) dx.append(m_metrics.horizontalAdvance(c));
    return dx;
}

// --- EMF ---

namespace emr {
constexpr uint32_t HEADER = 1, EOF_ = 14, SETMAPMODE = 17, SETBKMODE = 18, SETTEXTALIGN = 22,
                   SETTEXTCOLOR = 24, SETBKCOLOR = 25, MOVETOEX = 27, SELECTOBJECT = 37,
                   CREATEPEN = 38, CREATEBRUSHINDIRECT = 39, DELETEOBJECT = 40, ELLIPSE = 42,
                   LINETO = 54, RECTANGLE = 43, EXTCREATEFONTINDIRECTW = 82, EXTTEXTOUTW = 84;
// The high bit marks a stock object, which Select neither deletes nor tracks.
constexpr uint32_t NULL_BRUSH = 0x80000005;
} // namespace emr

// Slot 0 is taken from the start because EMF reserves index 0 for the metafile itself, so the
// first created object gets handle 1.
EmfCanvas::EmfCanvas(QSize size) : MetafileCanvas(size), m_used{true}
{
    QByteArray p;
    Put32(p, 1); // MM_TEXT: one unit a pixel
    Record(emr::SETMAPMODE, p);
    p.clear();
    Put32(p, OPAQUE);
    Record(emr::SETBKMODE, p);
    p.clear();
    Put32(p, ColorRef(picture::White));
    Record(emr::SETBKCOLOR, p);
    p.clear();
    Put32(p, ColorRef(picture::Black));
    Record(emr::SETTEXTCOLOR, p);
    p.clear();
    Put32(p, 0); // TA_LEFT | TA_TOP: a text hangs from its top-left corner
    Record(emr::SETTEXTALIGN, p);
    // This only sets the measuring font; no font record is written until SetFontSize is called.
    MeasureFont(8);
}

void EmfCanvas::Record(uint32_t type, const QByteArray &params)
{
    Put32(m_records, type);
    // The size counts the 8 bytes of type and size plus the parameters.
    Put32(m_records, uint32_t(8 + params.size()));
    m_records += params;
    ++m_count;
}

uint32_t EmfCanvas::Create(uint32_t type, const QByteArray &object)
{
    // The handle is taken before the record is written because the creating record carries its own
    // index as its first field.
    const uint32_t handle = uint32_t(Allocate(m_used));
    QByteArray p;
    Put32(p, handle);
    p += object;
    Record(type, p);
    return handle;
}

// The new object is selected before the old one is deleted, so nothing is deleted while it is
// still selected. A current of 0 means nothing is tracked yet, and a stock handle is stored as 0
// so it is never deleted.
void EmfCanvas::Select(uint32_t handle, uint32_t &current)
{
    QByteArray p;
    Put32(p, handle);
    Record(emr::SELECTOBJECT, p);
    if (current != 0) {
        p.clear();
        Put32(p, current);
        Record(emr::DELETEOBJECT, p);
        m_used[current] = false;
    }
    current = handle & 0x80000000u ? 0 : handle;
}

void EmfCanvas::SetPen(QColor color, PenStyle style, int width)
{
    QByteArray o;
    Put32(o, style == PenStyle::DashDot ? PS_DASHDOT : PS_SOLID);
    // The width is the x of a point whose y is written as 0.
    PutI32(o, width);
    PutI32(o, 0);
    Put32(o, ColorRef(color));
    Select(Create(emr::CREATEPEN, o), m_pen);
}

void EmfCanvas::SetBrush(QColor color)
{
    // An invalid QColor means no fill: the stock null brush is selected instead of a new object.
    if (!color.isValid()) {
        Select(emr::NULL_BRUSH, m_brush);
        return;
    }
    QByteArray o;
    Put32(o, BS_SOLID);
    Put32(o, ColorRef(color));
    // The third brush field, the hatch, is left 0.
    Put32(o, 0);
    Select(Create(emr::CREATEBRUSHINDIRECT, o), m_brush);
}

void EmfCanvas::SetFontSize(int points)
{
    MeasureFont(points);
    QByteArray o;
    PutI32(o, -FontPixels()); // the character height, as the screen's pixel size
    PutI32(o, 0);
    PutI32(o, 0);
    PutI32(o, 0);
    PutI32(o, FW_NORMAL);
    // Italic, underline and strikeout are off, followed by the character set.
    o.append(char(0)).append(char(0)).append(char(0)).append(char(DEFAULT_CHARSET));
    // Output precision, clip precision, quality and pitch are left 0.
    o.append(4, char(0));
    // The face field is 32 UTF-16 units, zero-filled, so the name stays terminated as long as it
    // is shorter than 32 characters.
    QByteArray face(64, char(0));
    const QString name = QString::fromLatin1(RecordedFace);
    for (qsizetype i = 0; i < name.size(); ++i)
        qToLittleEndian(name[i].unicode(), face.data() + 2 * i);
    o += face;
    Select(Create(emr::EXTCREATEFONTINDIRECTW, o), m_font);
}

namespace {
void PutRect(QByteArray &b, int l, int t, int r, int bottom)
{
    PutI32(b, l);
    PutI32(b, t);
    PutI32(b, r);
    PutI32(b, bottom);
}
} // namespace

void EmfCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    QByteArray p;
    PutRect(p, x1, y1, x2, y2);
    Record(emr::ELLIPSE, p);
}

// The move sets the current position; the line is then drawn with the selected pen and leaves the
// position at its end.
void EmfCanvas::Line(int x1, int y1, int x2, int y2)
{
    QByteArray p;
    PutI32(p, x1);
    PutI32(p, y1);
    Record(emr::MOVETOEX, p);
    p.clear();
    PutI32(p, x2);
    PutI32(p, y2);
    Record(emr::LINETO, p);
}

void EmfCanvas::Text(int x, int y, const QString &text)
{
    const QSize extent = TextExtent(text);
    const int n = int(text.size());
    // The UTF-16 string is padded to a multiple of 4 bytes: 3 characters take 6 bytes, and (6 + 3)
    // & ~3 = 8.
    const int stringBytes = (2 * n + 3) & ~3;
    // 76 = 8 for type and size + 16 bounds + 4 mode + 8 scales + 40 for the text block (reference
    // point 8, count 4, string offset 4, options 4, rectangle 16, advance offset 4).
    constexpr int offString = 76; // record header, bounds, mode, scales and the text block
    QByteArray p;
    PutRect(p, x, y, x + extent.width() - 1, y + extent.height() - 1); // inclusive bounds
    Put32(p, 1);                                                       // GM_COMPATIBLE
    Put32(p, 0);                                                       // exScale, eyScale
    Put32(p, 0);
    PutI32(p, x);
    PutI32(p, y);
    Put32(p, uint32_t(n));
    Put32(p, offString);
    Put32(p, ETO_OPAQUE); // the white box behind the text
    // The opaque rectangle ends one pixel past the inclusive bounds written above.
    PutRect(p, x, y, x + extent.width(), y + extent.height());
    // The advances follow the padded string, so 3 characters put them at 76 + 8 = 84.
    Put32(p, uint32_t(offString + stringBytes));
    QByteArray chars(stringBytes, char(0));
    for (int i = 0; i < n; ++i) qToLittleEndian(text[i].unicode(), chars.data() + 2 * i);
    p += chars;
    // The reader places each glyph by these advances, so spacing follows the screen measurement
    // and not the reader's own font.
    for (int dx : Advances(text)) PutI32(p, dx);
    Record(emr::EXTTEXTOUTW, p);
}

// The white pen and brush stay selected afterwards, so later drawing must set its own.
void EmfCanvas::FillWhite()
{
    SetPen(picture::White, PenStyle::Solid, 1);
    SetBrush(picture::White);
    QByteArray p;
    PutRect(p, 0, 0, m_size.width(), m_size.height());
    Record(emr::RECTANGLE, p);
}

QByteArray EmfCanvas::Finish()
{
    QByteArray eof;
    Put32(eof, 0);  // no palette
    Put32(eof, 16); // where it would be
    Put32(eof, 20); // this record's size
    Record(emr::EOF_, eof);

    const int w = m_size.width(), h = m_size.height();
    constexpr int headerSize = 108;
    QByteArray head;
    Put32(head, emr::HEADER);
    Put32(head, headerSize);
    PutRect(head, 0, 0, w - 1, h - 1); // bounds, inclusive, in pixels
    // The frame in hundredths of a millimetre: the picture's size at 96 dpi.
    PutRect(head, 0, 0, numbers::MulDiv(w, 2540, 96), numbers::MulDiv(h, 2540, 96));
    Put32(head, 0x464D4520); // " EMF"
    Put32(head, 0x10000);
    // The total file size: the header plus every record.
    Put32(head, uint32_t(headerSize + m_records.size()));
    // The count includes the header record itself.
    Put32(head, m_count + 1);
    // The table only grows when every slot is busy, so its length is the most handles held at
    // once, counting slot 0.
    Put16(head, uint16_t(m_used.size()));
    Put16(head, 0);
    Put32(head, 0); // no description
    Put32(head, 0);
    Put32(head, 0); // no palette
    // A reference screen of 96 dpi: 1920 by 1440 pixels are 508 by 381 mm.
    PutI32(head, 1920);
    PutI32(head, 1440);
    PutI32(head, 508);
    PutI32(head, 381);
    Put32(head, 0); // no pixel format
    Put32(head, 0);
    Put32(head, 0); // not OpenGL
    // The same reference size in micrometres: 508 mm is 508000.
    PutI32(head, 508000);
    PutI32(head, 381000);
    return head + m_records;
}

// --- WMF ---

namespace meta {
constexpr uint16_t EOF_ = 0x0000, SETBKMODE = 0x0102, SETMAPMODE = 0x0103, SETBKCOLOR = 0x0201,
                   SETTEXTCOLOR = 0x0209, SETWINDOWORG = 0x020B, SETWINDOWEXT = 0x020C,
                   SETTEXTALIGN = 0x012E, SELECTOBJECT = 0x012D, DELETEOBJECT = 0x01F0,
                   CREATEPENINDIRECT = 0x02FA, CREATEBRUSHINDIRECT = 0x02FC,
                   CREATEFONTINDIRECT = 0x02FB, ELLIPSE = 0x0418, MOVETO = 0x0214, LINETO = 0x0213,
                   RECTANGLE = 0x041B, EXTTEXTOUT = 0x0A32;
}

namespace {
// Splits the packed colour into two 16-bit parameters: red and green in the first, blue in the
// second.
QList<int16_t> Color16(QColor c)
{
    const uint32_t v = ColorRef(c);
    return {int16_t(v & 0xFFFF), int16_t(v >> 16)};
}
} // namespace

WmfCanvas::WmfCanvas(QSize size) : MetafileCanvas(size)
{
    const int side = std::max(size.width(), size.height());
    // This is the ceiling of side / 32767: a side of 32767 gives 1 and a side of 40000 gives
    // (40000 + 32766) / 32767 = 2, so every scaled coordinate fits in 16 bits.
    m_divisor = std::max(1, (side + 32766) / 32767);
    Record(meta::SETMAPMODE, {8}); // MM_ANISOTROPIC, as the placeable header scales it
    Record(meta::SETWINDOWORG, {0, 0});
    // WMF stores parameters in reverse order, so height comes before width; every record below
    // writes y before x for the same reason.
    Record(meta::SETWINDOWEXT, {S(size.height()), S(size.width())});
    Record(meta::SETBKMODE, {int16_t(OPAQUE)});
    Record(meta::SETBKCOLOR, Color16(picture::White));
    Record(meta::SETTEXTCOLOR, Color16(picture::Black));
    Record(meta::SETTEXTALIGN, {0});
    MeasureFont(8);
}

int16_t WmfCanvas::S(int v) const
{
    // A coordinate is divided by m_divisor, rounded by numbers::RoundEven and pinned to the 16-bit
    // range, so a divisor of 2 turns 40000 into 20000.
    const long long scaled = numbers::RoundEven(double(v) / m_divisor);
    return int16_t(std::clamp<long long>(scaled, -32768, 32767));
}

void WmfCanvas::Record(uint16_t function, const QList<int16_t> &params, const QByteArray &tail)
{
    QByteArray t = tail;
    // The tail is padded to an even length so the record is a whole number of words.
    if (t.size() % 2) t.append(char(0));
    // The 3 words are the 4-byte size and the 2-byte function, so a SELECTOBJECT with one
    // parameter is 4 words.
    const uint32_t words = uint32_t(3 + params.size() + t.size() / 2);
    Put32(m_records, words);
    Put16(m_records, function);
    for (int16_t v : params) Put16(m_records, uint16_t(v));
    m_records += t;
    // The largest record is kept for the header.
    m_maxRecord = std::max(m_maxRecord, words);
}

// A WMF create record carries no index; the reader puts the object in its lowest free slot, so
// allocating after writing mirrors it. m_used starts empty because WMF reserves no slot.
uint16_t WmfCanvas::Create(uint16_t function, const QList<int16_t> &params, const QByteArray &tail)
{
    Record(function, params, tail);
    return uint16_t(Allocate(m_used));
}

void WmfCanvas::Select(uint16_t handle, int &current)
{
    Record(meta::SELECTOBJECT, {int16_t(handle)});
    // A current of -1 means nothing is selected yet, so the first selection deletes nothing.
    if (current >= 0) {
        Record(meta::DELETEOBJECT, {int16_t(current)});
        m_used[current] = false;
    }
    current = handle;
}

void WmfCanvas::SetPen(QColor color, PenStyle style, int width)
{
    const QList<int16_t> c = Color16(color);
    Select(Create(meta::CREATEPENINDIRECT,
                  {int16_t(style == PenStyle::DashDot ? PS_DASHDOT : PS_SOLID), int16_t(width), 0,
                   c[0], c[1]}),
           m_pen);
}

void WmfCanvas::SetBrush(QColor color)
{
    // A null brush is still created as an object, with white as a filler colour, so m_brush always
    // tracks a real slot.
    const QList<int16_t> c = Color16(color.isValid() ? color : picture::White);
    Select(Create(meta::CREATEBRUSHINDIRECT,
                  {int16_t(color.isValid() ? BS_SOLID : BS_NULL), c[0], c[1], 0}),
           m_brush);
}

void WmfCanvas::SetFontSize(int points)
{
    MeasureFont(points);
    QByteArray tail;
    tail.append(char(0)).append(char(0)).append(char(0)).append(char(DEFAULT_CHARSET));
    tail.append(4, char(0));
    QByteArray face(RecordedFace);
    // The face is 32 Latin-1 bytes, padded with zeros.
    face.resize(32, char(0));
    tail += face;
    Select(Create(meta::CREATEFONTINDIRECT,
                  {int16_t(-std::max<int>(1, S(FontPixels()))), 0, 0, 0, int16_t(FW_NORMAL)}, tail),
           m_font);
}

void WmfCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    Record(meta::ELLIPSE, {S(y2), S(x2), S(y1), S(x1)});
}

void WmfCanvas::Line(int x1, int y1, int x2, int y2)
{
    Record(meta::MOVETO, {S(y1), S(x1)});
    Record(meta::LINETO, {S(y2), S(x2)});
}

void WmfCanvas::Text(int x, int y, const QString &text)
{
    const QSize extent = TextExtent(text);
    QByteArray tail = text.toLatin1(); // digits and axis letters
    // The padding starts the advances on a word boundary.
    if (tail.size() % 2) tail.append(char(0));
    // One 16-bit advance per character, at the recorded scale.
    for (int dx : Advances(text)) Put16(tail, uint16_t(S(dx)));
    Record(meta::EXTTEXTOUT,
           {S(y), S(x), int16_t(text.size()), int16_t(ETO_OPAQUE), S(x), S(y),
            S(x + extent.width()), S(y + extent.height())},
           tail);
}

void WmfCanvas::FillWhite()
{
    SetPen(picture::White, PenStyle::Solid, 1);
    SetBrush(picture::White);
    // In reverse order: bottom, right, then top and left at 0.
    Record(meta::RECTANGLE, {S(m_size.height()), S(m_size.width()), 0, 0});
}

QByteArray WmfCanvas::Finish()
{
    Record(meta::EOF_, {});
    const int16_t right = S(m_size.width()), bottom = S(m_size.height());
    // These are units per inch: 96 / m_divisor, so a divisor of 2 gives 48 and the picture keeps
    // its 96 dpi size in inches.
    const uint16_t inch = uint16_t(std::max<long long>(1, numbers::RoundEven(96.0 / m_divisor)));

    QByteArray placeable;
    Put32(placeable, 0x9AC6CDD7);
    Put16(placeable, 0); // no handle
    Put16(placeable, 0);
    Put16(placeable, 0);
    Put16(placeable, uint16_t(right));
    Put16(placeable, uint16_t(bottom));
    Put16(placeable, inch);
    Put32(placeable, 0);
    uint16_t sum = 0;
    // The checksum is the XOR of the first ten 16-bit words, which is every field written before
    // it.
    for (int i = 0; i < 10; ++i) sum ^= qFromLittleEndian<uint16_t>(placeable.constData() + 2 * i);
    Put16(placeable, sum);

    QByteArray head;
    Put16(head, 1);      // in memory
    Put16(head, 9);      // header words
    Put16(head, 0x0300); // version
    // The size is in words; m_records always has an even length because every write is 2 or 4
    // bytes or a padded tail.
    Put32(head, uint32_t(9 + m_records.size() / 2));
    Put16(head, uint16_t(m_used.size()));
    Put32(head, m_maxRecord);
    Put16(head, 0);
    // The placeable header comes first, then the standard header, then the records.
    return placeable + head + m_records;
}
