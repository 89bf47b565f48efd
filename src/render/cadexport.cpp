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

namespace {

// What makes one file format: how each item is written (millimetres, Y up), what goes before the
// layers, around each and after them, and the bytes to reserve so the buffers grow once.
struct CadFormat {
    void (*circle)(QByteArray &out, CadCanvas::Layer layer, double x, double y, double r);
    void (*point)(QByteArray &out, CadCanvas::Layer layer, double x, double y);
    void (*line)(QByteArray &out, CadCanvas::Layer layer, double x1, double y1, double x2,
                 double y2);
    void (*text)(QByteArray &out, CadCanvas::Layer layer, double x, double y, double height,
                 const QString &text);
    void (*head)(QByteArray &out, const CadLayout &layout);
    void (*open)(QByteArray &out, const CadLayout &layout, CadCanvas::Layer layer);
    void (*close)(QByteArray &out);
    void (*tail)(QByteArray &out);
    qsizetype headBytes, holeBytes, numberBytes;
};

// A drawing in one format: the items kept per layer and written at Finish, layer by layer, the
// frame first and the numbers last (on top).
class CadFile : public CadCanvas {
public:
    CadFile(const CadFormat &format, const CadLayout &layout) : m_format(format), m_layout(layout)
    {}

    void Circle(Layer layer, double x, double y, double r) override
    {
        m_format.circle(m_layers[layer], layer, x, y, r);
    }
    void Point(Layer layer, double x, double y) override
    {
        m_format.point(m_layers[layer], layer, x, y);
    }
    void Line(Layer layer, double x1, double y1, double x2, double y2) override
    {
        m_format.line(m_layers[layer], layer, x1, y1, x2, y2);
    }
    void Text(Layer layer, double x, double y, double height, const QString &text) override
    {
        m_format.text(m_layers[layer], layer, x, y, height, text);
    }

    void Reserve(qsizetype holes) // room for that many holes
    {
        m_layers[Holes].reserve(holes * m_format.holeBytes);
        m_layers[Numbers].reserve(holes * m_format.numberBytes);
    }

    QByteArray Finish() const
    {
        QByteArray out;
        out.reserve(m_format.headBytes +
                    std::accumulate(m_layers.begin(), m_layers.end(), qsizetype(0),
                                    [](qsizetype n, const QByteArray &e) { return n + e.size(); }));
        m_format.head(out, m_layout);
        for (Layer layer : WriteOrder) {
            m_format.open(out, m_layout, layer);
            out.append(m_layers[layer]);
            m_format.close(out);
        }
        m_format.tail(out);
        return out;
    }

private:
    const CadFormat &m_format;
    CadLayout m_layout;
    std::array<QByteArray, LayerCount> m_layers;
};

// One DXF entity: its type and layer, then its reals as (group code, value).
void Entity(QByteArray &out, const char *type, CadCanvas::Layer layer,
            std::initializer_list<std::pair<int, double>> reals)
{
    Group(out, 0, type);
    Group(out, 8, DxfLayerNames[layer]);
    for (const auto &[code, value] : reals) Real(out, code, value);
}

// A group's value as the table rows give it: a text, a whole number, or a real.
struct DxfValue {
    DxfValue(const char *text) : text(text) {}
    DxfValue(int whole) : whole(whole), kind(Whole) {}
    DxfValue(double real) : real(real), kind(Real) {}

    const char *text = nullptr;
    int whole = 0;
    double real = 0;
    enum { Text, Whole, Real } kind = Text;
};

// Groups one after the other, each by the kind of its value.
void Groups(QByteArray &out, std::initializer_list<std::pair<int, DxfValue>> groups)
{
    for (const auto &[code, v] : groups) {
        if (v.kind == DxfValue::Real)
            Real(out, code, v.real);
        else if (v.kind == DxfValue::Whole)
            Int(out, code, v.whole);
        else
            Group(out, code, v.text);
    }
}

// The header section: the version, the insertion base and the extents.
void DxfHeader(QByteArray &out, const CadLayout &layout)
{
    const double b = layout.Bound;
    Groups(out, {{999, "Kruhomer hole circle, units mm"},
                 {0, "SECTION"},
                 {2, "HEADER"},
                 {9, "$ACADVER"},
                 {1, "AC1009"}});
    Groups(out, {{9, "$INSBASE"}, {10, 0.0}, {20, 0.0}, {30, 0.0}});
    Groups(out, {{9, "$EXTMIN"}, {10, -b}, {20, -b}, {30, 0.0}});
    Groups(out, {{9, "$EXTMAX"}, {10, b}, {20, b}, {30, 0.0}});
    Groups(out, {{0, "ENDSEC"}});
}

// The line types: solid, and the centre line's dash pattern.
void DxfLineTypes(QByteArray &out, const CadLayout &layout)
{
    const std::array<double, 4> dash = CenterPattern(layout);
    Groups(out, {{0, "TABLE"}, {2, "LTYPE"}, {70, 2}});
    Groups(out, {{0, "LTYPE"},
                 {2, "CONTINUOUS"},
                 {70, 0},
                 {3, "Solid line"},
                 {72, 65},
                 {73, 0},
                 {40, 0.0}});
    Groups(out, {{0, "LTYPE"},
                 {2, "CENTER"},
                 {70, 0},
                 {3, "Center ____ _ ____ _"},
                 {72, 65},
                 {73, 4},
                 {40, dash[0] + dash[1] + dash[2] + dash[3]},
                 {49, dash[0]},
                 {49, -dash[1]},
                 {49, dash[2]},
                 {49, -dash[3]}});
    Groups(out, {{0, "ENDTAB"}});
}

// The layers, with their AutoCAD colour index (1 red, 5 blue, 7 black on white) and line type.
void DxfLayers(QByteArray &out)
{
    const std::tuple<const char *, int, const char *> layers[] = {
        {"0", 7, "CONTINUOUS"},
        {DxfLayerNames[CadCanvas::Holes], 1, "CONTINUOUS"},
        {DxfLayerNames[CadCanvas::Pitch], 7, "CONTINUOUS"},
        {DxfLayerNames[CadCanvas::Center], 5, "CENTER"},
        {DxfLayerNames[CadCanvas::Numbers], 7, "CONTINUOUS"}};
    Groups(out, {{0, "TABLE"}, {2, "LAYER"}, {70, int(std::size(layers))}});
    for (const auto &[name, color, lineType] : layers)
        Groups(out, {{0, "LAYER"}, {2, name}, {70, 0}, {62, color}, {6, lineType}});
    Groups(out, {{0, "ENDTAB"}});
}

// Everything before the entities: header, tables (line types, layers, the text style), blocks,
// and the entities section begun.
void DxfHead(QByteArray &out, const CadLayout &layout)
{
    DxfHeader(out, layout);
    Groups(out, {{0, "SECTION"}, {2, "TABLES"}});
    DxfLineTypes(out, layout);
    DxfLayers(out);
    Groups(out, {{0, "TABLE"}, {2, "STYLE"}, {70, 1}});
    Groups(out, {{0, "STYLE"},
                 {2, "STANDARD"},
                 {70, 0},
                 {40, 0.0},
                 {41, 1.0},
                 {50, 0.0},
                 {71, 0},
                 {42, layout.TextHeight},
                 {3, "txt"}});
    Groups(out, {{0, "ENDTAB"}, {0, "ENDSEC"}});
    Groups(out, {{0, "SECTION"}, {2, "BLOCKS"}, {0, "ENDSEC"}});
    Groups(out, {{0, "SECTION"}, {2, "ENTITIES"}});
}

void DxfTail(QByteArray &out)
{
    Groups(out, {{0, "ENDSEC"}, {0, "EOF"}});
}

// DXF: the entities of one layer together.
const CadFormat Dxf = {
    [](QByteArray &out, CadCanvas::Layer layer, double x, double y, double r) {
        Entity(out, "CIRCLE", layer, {{10, x}, {20, y}, {40, r}});
    },
    [](QByteArray &out, CadCanvas::Layer layer, double x, double y) {
        Entity(out, "POINT", layer, {{10, x}, {20, y}});
    },
    [](QByteArray &out, CadCanvas::Layer layer, double x1, double y1, double x2, double y2) {
        Entity(out, "LINE", layer, {{10, x1}, {20, y1}, {11, x2}, {21, y2}});
    },
    [](QByteArray &out, CadCanvas::Layer layer, double x, double y, double height,
       const QString &text) {
        // centred both ways: the alignment point (11, 21) places it, the insertion point too
        Entity(out, "TEXT", layer, {{10, x}, {20, y}, {40, height}});
        Group(out, 1, text.toLatin1());
        Int(out, 72, 1);
        Real(out, 11, x);
        Real(out, 21, y);
        Int(out, 73, 2);
    },
    DxfHead,
    [](QByteArray &, const CadLayout &, CadCanvas::Layer) {},
    [](QByteArray &) {},
    DxfTail,
    4096,
    64,
    128};

// An SVG element's name and its numeric attributes, left open for what follows.
void SvgOpen(QByteArray &out, const char *element,
             std::initializer_list<std::pair<const char *, double>> attributes)
{
    out.append('<');
    out.append(element);
    for (const auto &[name, value] : attributes) {
        out.append(' ');
        out.append(name);
        out.append("=\"");
        AppendCadNumber(out, value, false);
        out.append('"');
    }
}

void SvgHead(QByteArray &out, const CadLayout &layout)
{
    QByteArray b, w;
    AppendCadNumber(b, -layout.Bound, false);
    AppendCadNumber(w, 2 * layout.Bound, false);
    out.append("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n");
    out.append("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + w +
               "mm\" height=\"" + w + "mm\" viewBox=\"" + b + ' ' + b + ' ' + w + ' ' + w +
               "\">\n");
}

// One group a layer, with the layer's stroke, fill and font.
void SvgGroup(QByteArray &out, const CadLayout &layout, CadCanvas::Layer layer)
{
    out.append("<g id=\"");
    out.append(SvgGroupIds[layer]);
    out.append("\" ");
    switch (layer) {
    case CadCanvas::Holes:
        out.append("fill=\"none\" stroke=\"#ff0000\" stroke-width=\"0.1\"");
        break;
    case CadCanvas::Pitch:
        out.append("fill=\"none\" stroke=\"#000000\" stroke-width=\"0.1\"");
        break;
    case CadCanvas::Center: {
        out.append("fill=\"none\" stroke=\"#0000ff\" stroke-width=\"0.1\" "
                   "stroke-dasharray=\"");
        const char *gap = "";
        for (double d : CenterPattern(layout)) {
            out.append(gap);
            AppendCadNumber(out, d, false);
            gap = " ";
        }
        out.append('"');
        break;
    }
    default:
        out.append("fill=\"#000000\" stroke=\"none\" font-family=\"Liberation "
                   "Sans, Arial, "
                   "sans-serif\" font-size=\"");
        AppendCadNumber(out, layout.TextHeight / CapPerEm, false);
        out.append("\" text-anchor=\"middle\"");
        break;
    }
    out.append(">\n");
}

// SVG: each circle's cx and cy are the listing's coordinates, the second negated.
const CadFormat Svg = {
    [](QByteArray &out, CadCanvas::Layer, double x, double y, double r) {
        SvgOpen(out, "circle", {{"cx", x}, {"cy", -y}, {"r", r}});
        out.append("/>\n");
    },
    [](QByteArray &out, CadCanvas::Layer layer, double x, double y) {
        // a circle of no radius: the centre is there for any reader, and nothing is drawn or cut
        Svg.circle(out, layer, x, y, 0);
    },
    [](QByteArray &out, CadCanvas::Layer, double x1, double y1, double x2, double y2) {
        SvgOpen(out, "line", {{"x1", x1}, {"y1", -y1}, {"x2", x2}, {"y2", -y2}});
        out.append("/>\n");
    },
    [](QByteArray &out, CadCanvas::Layer, double x, double y, double height, const QString &text) {
        // the baseline half a capital below the centre
        SvgOpen(out, "text", {{"x", x}, {"y", -y + height / 2}});
        out.append('>');
        out.append(text.toHtmlEscaped().toUtf8());
        out.append("</text>\n");
    },
    SvgHead,
    SvgGroup,
    [](QByteArray &out) { out.append("</g>\n"); },
    [](QByteArray &out) { out.append("</svg>\n"); },
    1024,
    56,
    48};

// The drawing item by item under the export run: the frame at once, one hole an item.
class CadWriter : public ExportWriter {
public:
    CadWriter(const CadFormat &format, CadPattern pattern)
        : m_pattern(std::move(pattern)), m_layout(MakeCadLayout(m_pattern)),
          m_canvas(format, m_layout)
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
    CadFile m_canvas;
};

QByteArray WriteWhole(const CadFormat &format, const CadPattern &pattern)
{
    CadWriter writer(format, pattern);
    for (int i = 0; i < writer.Count(); ++i) writer.Add(i);
    return writer.Finish();
}

} // namespace

QByteArray WriteDxf(const CadPattern &pattern)
{
    return WriteWhole(Dxf, pattern);
}

QByteArray WriteSvg(const CadPattern &pattern)
{
    return WriteWhole(Svg, pattern);
}

std::unique_ptr<ExportWriter> MakeCadWriter(ExportKind kind, const ExportData &data)
{
    const CadPattern pattern = data.Picture ? MakeCadPattern(*data.Picture) : CadPattern();
    return std::make_unique<CadWriter>(kind == ExportKind::Svg ? Svg : Dxf, pattern);
}
