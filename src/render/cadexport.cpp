#include "cadexport.h"
#include "exportrun.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>

namespace {

double Finite(double v)
{
    return std::isfinite(v) ? v : 0;
}

// Text is laid out without a font at hand, so the file's bytes never depend on what fonts a
// machine has: a digit is taken as 0.8 of the capital height wide, a little more than the common
// CAD and sans fonts give it.
constexpr double DigitWidth = 0.8;
// SVG's font size is the em; the capital of a sans font is about 0.72 of it.
constexpr double CapPerEm = 0.72;

// Half the diagonal of a number's box: the number clears anything that far from its centre.
double HalfDiagonal(const CadLayout &layout, qsizetype digits)
{
    const double w = double(digits) * DigitWidth * layout.TextHeight;
    return std::hypot(w, layout.TextHeight) / 2;
}

qsizetype Digits(int number)
{
    qsizetype n = number < 0 ? 2 : 1;
    for (int v = number; v >= 10 || v <= -10; v /= 10) ++n;
    return n;
}

// One DXF group: the code right-aligned in three columns, then its value, each on a CR LF line.
void Code(QByteArray &out, int code)
{
    char buf[16] = {' ', ' ', ' '};
    const int width = code < 10 ? 1 : code < 100 ? 2 : 3;
    const auto r = std::to_chars(buf + 3 - width, buf + sizeof buf - 2, code);
    char *end = r.ptr;
    *end++ = '\r';
    *end++ = '\n';
    out.append(buf, end - buf);
}
void Group(QByteArray &out, int code, const char *value)
{
    Code(out, code);
    out.append(value);
    out.append("\r\n");
}
void Group(QByteArray &out, int code, const QByteArray &value)
{
    Code(out, code);
    out.append(value);
    out.append("\r\n");
}
void Real(QByteArray &out, int code, double value)
{
    Code(out, code);
    AppendCadNumber(out, value, true);
    out.append("\r\n");
}
void Int(QByteArray &out, int code, int value)
{
    Group(out, code, QByteArray::number(value));
}

const char *const DxfLayerNames[CadCanvas::LayerCount] = {"HOLES", "PITCH", "CENTER", "NUMBERS"};
const char *const SvgGroupIds[CadCanvas::LayerCount] = {"holes", "pitch", "center", "numbers"};
// The frame first, the numbers last (on top).
constexpr CadCanvas::Layer WriteOrder[] = {CadCanvas::Pitch, CadCanvas::Center, CadCanvas::Holes,
                                           CadCanvas::Numbers};

// The centre line's dash, gap, dot, gap, rounded as written so they add up to the pattern.
std::array<double, 4> CenterPattern(const CadLayout &layout)
{
    const double length = std::max(layout.AxisEnd / 2, 0.001);
    auto round = [](double v) { return std::round(v * 1e6) / 1e6; };
    return {round(length * 0.6), round(length * 0.1), round(length * 0.2), round(length * 0.1)};
}

} // namespace

void AppendCadNumber(QByteArray &out, double value, bool keepPoint)
{
    value = Finite(value);
    // Below a kilometre the millionths are an exact integer after rounding, and the product's
    // error (under 2e-4 of a millionth) cannot move it across a half unless the value lies
    // within a thousandth of one: those few take the exact conversion below.
    const double scaled = value * 1e6;
    if (std::abs(scaled) < 1e12) {
        const double rounded = std::nearbyint(scaled);
        if (std::abs(std::abs(scaled - rounded) - 0.5) > 1e-3) {
            char buf[32];
            char *p = buf;
            long long m = (long long)rounded;
            if (m < 0) {
                *p++ = '-';
                m = -m;
            }
            p = std::to_chars(p, buf + sizeof buf, m / 1000000).ptr;
            int frac = int(m % 1000000);
            if (frac != 0) {
                *p++ = '.';
                int digits = 6;
                while (frac % 10 == 0) {
                    frac /= 10;
                    --digits;
                }
                char *end = p + digits;
                for (char *q = end; q > p; frac /= 10) *--q = char('0' + frac % 10);
                p = end;
            } else if (keepPoint) {
                *p++ = '.';
                *p++ = '0';
            }
            out.append(buf, p - buf);
            return;
        }
    }
    char buf[400];
    char *end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6).ptr;
    while (end[-1] == '0') --end;
    if (end[-1] == '.') end = keepPoint ? end + 1 : end - 1;
    const char *begin = buf;
    if (*begin == '-' && std::all_of(begin + 1, static_cast<const char *>(end),
                                     [](char c) { return c == '0' || c == '.'; }))
        ++begin;
    out.append(begin, end - begin);
}

CadPattern MakeCadPattern(const PictureSource &source)
{
    CadPattern p;
    for (const Hole &h : source.Holes)
        if (h.Kept) p.Holes.append(h);
    p.HoleCount = source.In.HoleCount;
    p.PitchDiameter = source.In.PitchDiameter;
    p.HoleDiameter = source.In.HoleDiameter;
    return p;
}

CadLayout MakeCadLayout(const CadPattern &pattern)
{
    CadLayout l;
    l.PitchRadius = std::abs(Finite(pattern.PitchDiameter)) / 2;
    l.HoleRadius = std::abs(Finite(pattern.HoleDiameter)) / 2;
    const double R = l.PitchRadius, r = l.HoleRadius;
    // A number as tall as the hole's radius, but not taller than the room between two holes.
    double h = r > 0 ? r : R / 20;
    if (pattern.HoleCount > 1 && R > 0)
        h = std::min(h, 1.2 * R * std::sin(M_PI / pattern.HoleCount));
    if (!(h > 0) || !std::isfinite(h)) h = 2.5;
    l.TextHeight = std::round(h * 1e6) / 1e6;
    l.AxisEnd = R + r + l.TextHeight / 2;
    double far = l.AxisEnd;
    for (const Hole &hole : pattern.Holes) {
        const CadPoint p = NumberPosition(l, hole);
        far = std::max({far, std::abs(Finite(hole.Pos1)) + r, std::abs(Finite(hole.Pos2)) + r});
        const double d = HalfDiagonal(l, Digits(hole.Number));
        far = std::max({far, std::abs(p.X) + d, std::abs(p.Y) + d});
    }
    l.Bound = std::ceil(far + l.TextHeight);
    return l;
}

CadPoint NumberPosition(const CadLayout &layout, const Hole &hole)
{
    const double x = Finite(hole.Pos1), y = Finite(hole.Pos2);
    double ux, uy;
    const double len = std::hypot(x, y);
    if (len > 1e-9) {
        ux = x / len;
        uy = y / len;
    } else { // every hole on the centre: out along the hole's own angle
        ux = std::cos(hole.Angle * M_PI / 180);
        uy = std::sin(hole.Angle * M_PI / 180);
    }
    const double d =
        layout.HoleRadius + layout.TextHeight / 4 + HalfDiagonal(layout, Digits(hole.Number));
    return {x + ux * d, y + uy * d};
}

void DrawCadFrame(CadCanvas &canvas, const CadLayout &layout)
{
    if (layout.PitchRadius > 0) canvas.Circle(CadCanvas::Pitch, 0, 0, layout.PitchRadius);
    const double e = layout.AxisEnd;
    canvas.Line(CadCanvas::Center, -e, 0, e, 0);
    canvas.Line(CadCanvas::Center, 0, -e, 0, e);
}

void DrawCadHole(CadCanvas &canvas, const CadLayout &layout, const Hole &hole)
{
    const double x = Finite(hole.Pos1), y = Finite(hole.Pos2);
    if (layout.HoleRadius > 0)
        canvas.Circle(CadCanvas::Holes, x, y, layout.HoleRadius);
    else
        canvas.Point(CadCanvas::Holes, x, y);
    const CadPoint p = NumberPosition(layout, hole);
    canvas.Text(CadCanvas::Numbers, p.X, p.Y, layout.TextHeight, QString::number(hole.Number));
}

// --- DXF ---

DxfCanvas::DxfCanvas(const CadLayout &layout) : m_layout(layout) {}

void DxfCanvas::Reserve(qsizetype holes)
{
    m_entities[Holes].reserve(holes * 64);
    m_entities[Numbers].reserve(holes * 128);
}

void DxfCanvas::Circle(Layer layer, double x, double y, double r)
{
    QByteArray &out = m_entities[layer];
    Group(out, 0, "CIRCLE");
    Group(out, 8, DxfLayerNames[layer]);
    Real(out, 10, x);
    Real(out, 20, y);
    Real(out, 40, r);
}

void DxfCanvas::Point(Layer layer, double x, double y)
{
    QByteArray &out = m_entities[layer];
    Group(out, 0, "POINT");
    Group(out, 8, DxfLayerNames[layer]);
    Real(out, 10, x);
    Real(out, 20, y);
}

void DxfCanvas::Line(Layer layer, double x1, double y1, double x2, double y2)
{
    QByteArray &out = m_entities[layer];
    Group(out, 0, "LINE");
    Group(out, 8, DxfLayerNames[layer]);
    Real(out, 10, x1);
    Real(out, 20, y1);
    Real(out, 11, x2);
    Real(out, 21, y2);
}

void DxfCanvas::Text(Layer layer, double x, double y, double height, const QString &text)
{
    // Centred both ways: the alignment point (11, 21) places it; the insertion point repeats it.
    QByteArray &out = m_entities[layer];
    Group(out, 0, "TEXT");
    Group(out, 8, DxfLayerNames[layer]);
    Real(out, 10, x);
    Real(out, 20, y);
    Real(out, 40, height);
    Group(out, 1, text.toLatin1());
    Int(out, 72, 1);
    Real(out, 11, x);
    Real(out, 21, y);
    Int(out, 73, 2);
}

QByteArray DxfCanvas::Finish()
{
    const double b = m_layout.Bound;
    QByteArray out;
    out.reserve(4096 +
                std::accumulate(m_entities.begin(), m_entities.end(), qsizetype(0),
                                [](qsizetype n, const QByteArray &e) { return n + e.size(); }));
    Group(out, 999, "Kruhomer hole circle, units mm");
    Group(out, 0, "SECTION");
    Group(out, 2, "HEADER");
    Group(out, 9, "$ACADVER");
    Group(out, 1, "AC1009");
    Group(out, 9, "$INSBASE");
    Real(out, 10, 0);
    Real(out, 20, 0);
    Real(out, 30, 0);
    Group(out, 9, "$EXTMIN");
    Real(out, 10, -b);
    Real(out, 20, -b);
    Real(out, 30, 0);
    Group(out, 9, "$EXTMAX");
    Real(out, 10, b);
    Real(out, 20, b);
    Real(out, 30, 0);
    Group(out, 0, "ENDSEC");

    Group(out, 0, "SECTION");
    Group(out, 2, "TABLES");
    Group(out, 0, "TABLE");
    Group(out, 2, "LTYPE");
    Int(out, 70, 2);
    Group(out, 0, "LTYPE");
    Group(out, 2, "CONTINUOUS");
    Int(out, 70, 0);
    Group(out, 3, "Solid line");
    Int(out, 72, 65);
    Int(out, 73, 0);
    Real(out, 40, 0);
    const std::array<double, 4> dash = CenterPattern(m_layout);
    Group(out, 0, "LTYPE");
    Group(out, 2, "CENTER");
    Int(out, 70, 0);
    Group(out, 3, "Center ____ _ ____ _");
    Int(out, 72, 65);
    Int(out, 73, 4);
    Real(out, 40, dash[0] + dash[1] + dash[2] + dash[3]);
    Real(out, 49, dash[0]);
    Real(out, 49, -dash[1]);
    Real(out, 49, dash[2]);
    Real(out, 49, -dash[3]);
    Group(out, 0, "ENDTAB");

    struct LayerRow {
        const char *name;
        int color; // AutoCAD colour index: 1 red, 5 blue, 7 black on white
        const char *lineType;
    };
    const LayerRow layers[] = {{"0", 7, "CONTINUOUS"},
                               {DxfLayerNames[Holes], 1, "CONTINUOUS"},
                               {DxfLayerNames[Pitch], 7, "CONTINUOUS"},
                               {DxfLayerNames[Center], 5, "CENTER"},
                               {DxfLayerNames[Numbers], 7, "CONTINUOUS"}};
    Group(out, 0, "TABLE");
    Group(out, 2, "LAYER");
    Int(out, 70, int(std::size(layers)));
    for (const LayerRow &l : layers) {
        Group(out, 0, "LAYER");
        Group(out, 2, l.name);
        Int(out, 70, 0);
        Int(out, 62, l.color);
        Group(out, 6, l.lineType);
    }
    Group(out, 0, "ENDTAB");

    Group(out, 0, "TABLE");
    Group(out, 2, "STYLE");
    Int(out, 70, 1);
    Group(out, 0, "STYLE");
    Group(out, 2, "STANDARD");
    Int(out, 70, 0);
    Real(out, 40, 0);
    Real(out, 41, 1);
    Real(out, 50, 0);
    Int(out, 71, 0);
    Real(out, 42, m_layout.TextHeight);
    Group(out, 3, "txt");
    Group(out, 0, "ENDTAB");
    Group(out, 0, "ENDSEC");

    Group(out, 0, "SECTION");
    Group(out, 2, "BLOCKS");
    Group(out, 0, "ENDSEC");

    Group(out, 0, "SECTION");
    Group(out, 2, "ENTITIES");
    for (Layer layer : WriteOrder) out.append(m_entities[layer]);
    Group(out, 0, "ENDSEC");
    Group(out, 0, "EOF");
    return out;
}

// --- SVG ---

SvgCanvas::SvgCanvas(const CadLayout &layout) : m_layout(layout) {}

void SvgCanvas::Reserve(qsizetype holes)
{
    m_elements[Holes].reserve(holes * 56);
    m_elements[Numbers].reserve(holes * 48);
}

void SvgCanvas::Circle(Layer layer, double x, double y, double r)
{
    QByteArray &out = m_elements[layer];
    out.append("<circle cx=\"");
    AppendCadNumber(out, x, false);
    out.append("\" cy=\"");
    AppendCadNumber(out, -y, false);
    out.append("\" r=\"");
    AppendCadNumber(out, r, false);
    out.append("\"/>\n");
}

void SvgCanvas::Point(Layer layer, double x, double y)
{
    // A circle of no radius: the centre is there for any reader, and nothing is drawn or cut.
    Circle(layer, x, y, 0);
}

void SvgCanvas::Line(Layer layer, double x1, double y1, double x2, double y2)
{
    QByteArray &out = m_elements[layer];
    out.append("<line x1=\"");
    AppendCadNumber(out, x1, false);
    out.append("\" y1=\"");
    AppendCadNumber(out, -y1, false);
    out.append("\" x2=\"");
    AppendCadNumber(out, x2, false);
    out.append("\" y2=\"");
    AppendCadNumber(out, -y2, false);
    out.append("\"/>\n");
}

void SvgCanvas::Text(Layer layer, double x, double y, double height, const QString &text)
{
    // The baseline half a capital below the centre.
    QByteArray &out = m_elements[layer];
    out.append("<text x=\"");
    AppendCadNumber(out, x, false);
    out.append("\" y=\"");
    AppendCadNumber(out, -y + height / 2, false);
    out.append("\">");
    out.append(text.toHtmlEscaped().toUtf8());
    out.append("</text>\n");
}

QByteArray SvgCanvas::Finish()
{
    QByteArray b, w;
    AppendCadNumber(b, -m_layout.Bound, false);
    AppendCadNumber(w, 2 * m_layout.Bound, false);
    QByteArray font, dashes;
    AppendCadNumber(font, m_layout.TextHeight / CapPerEm, false);
    for (double d : CenterPattern(m_layout)) {
        if (!dashes.isEmpty()) dashes.append(' ');
        AppendCadNumber(dashes, d, false);
    }
    const QByteArray groups[LayerCount] = {
        "fill=\"none\" stroke=\"#ff0000\" stroke-width=\"0.1\"",
        "fill=\"none\" stroke=\"#000000\" stroke-width=\"0.1\"",
        "fill=\"none\" stroke=\"#0000ff\" stroke-width=\"0.1\" stroke-dasharray=\"" + dashes + '"',
        "fill=\"#000000\" stroke=\"none\" font-family=\"Liberation Sans, Arial, sans-serif\" "
        "font-size=\"" +
            font + "\" text-anchor=\"middle\""};

    QByteArray out;
    out.reserve(1024 +
                std::accumulate(m_elements.begin(), m_elements.end(), qsizetype(0),
                                [](qsizetype n, const QByteArray &e) { return n + e.size(); }));
    out.append("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n");
    out.append("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + w +
               "mm\" height=\"" + w + "mm\" viewBox=\"" + b + ' ' + b + ' ' + w + ' ' + w +
               "\">\n");
    for (Layer layer : WriteOrder) {
        out.append("<g id=\"");
        out.append(SvgGroupIds[layer]);
        out.append("\" ");
        out.append(groups[layer]);
        out.append(">\n");
        out.append(m_elements[layer]);
        out.append("</g>\n");
    }
    out.append("</svg>\n");
    return out;
}

namespace {

template <class C> QByteArray WriteWhole(const CadPattern &pattern)
{
    const CadLayout layout = MakeCadLayout(pattern);
    C canvas(layout);
    canvas.Reserve(pattern.Holes.size());
    DrawCadFrame(canvas, layout);
    for (const Hole &h : pattern.Holes) DrawCadHole(canvas, layout, h);
    return canvas.Finish();
}

} // namespace

QByteArray WriteDxf(const CadPattern &pattern)
{
    return WriteWhole<DxfCanvas>(pattern);
}

QByteArray WriteSvg(const CadPattern &pattern)
{
    return WriteWhole<SvgCanvas>(pattern);
}

namespace {

// The drawing item by item under the export run: the frame at once, one hole an item.
template <class C> class CadWriter : public ExportWriter {
public:
    explicit CadWriter(CadPattern pattern)
        : m_pattern(std::move(pattern)), m_layout(MakeCadLayout(m_pattern)), m_canvas(m_layout)
    {
        m_canvas.Reserve(m_pattern.Holes.size());
        DrawCadFrame(m_canvas, m_layout);
    }
    int Count() const override { return int(m_pattern.Holes.size()); }
    void Add(int index) override { DrawCadHole(m_canvas, m_layout, m_pattern.Holes.at(index)); }
    QByteArray Finish() override { return m_canvas.Finish(); }

private:
    CadPattern m_pattern;
    CadLayout m_layout;
    C m_canvas;
};

} // namespace

std::unique_ptr<ExportWriter> MakeCadWriter(ExportKind kind, const ExportData &data)
{
    const CadPattern pattern = data.Picture ? MakeCadPattern(*data.Picture) : CadPattern();
    if (kind == ExportKind::Svg) return std::make_unique<CadWriter<SvgCanvas>>(pattern);
    return std::make_unique<CadWriter<DxfCanvas>>(pattern);
}
