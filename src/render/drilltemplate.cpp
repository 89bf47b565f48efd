/*
 * Lays a drilling template out over printed pages at true size. PlanTemplate sizes the drawing
 * area from the sheet and the printer's unprintable edges, works out how many rows and columns of
 * overlapping sheets cover the drawing's reach, and places alignment marks in the shared strips;
 * Window and ToSheet then map world millimetres onto each sheet. BuildTemplate reads the engine's
 * page metrics, builds the plan, refuses a plan over the sheet limit, and builds one
 * TemplateSheets of texts, fonts and hole marks that every sheet uses. Each sheet is painted
 * strips first, then the pattern clipped to its area, then the information band, through a
 * SheetPainter that turns millimetres into device pixels.
 */
#include "drilltemplate.h"
#include "common/error.h"
#include "doc/document.h"
#include "printpreview.h"
#include "settings/textids.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

// The text fields come from the document's inputs, while the diameters and axis letters come from
// its job; every hole of the result is copied, unkept ones included, and TemplateSheets skips
// those itself.
TemplateInput MakeTemplateInput(const JobDocument &doc, const ComputeResult &computed)
{
    TemplateInput in;
    in.Order = doc.Inputs.Order;
    in.Drawing = doc.Inputs.Drawing;
    in.PitchText = doc.Inputs.PitchDiameter;
    in.PitchDiameter = doc.job.PitchDiameter;
    in.HoleDiameter = doc.job.HoleDiameter;
    in.Holes = computed.Holes;
    in.CoordSystem = doc.CoordSystem;
    in.Axis1 = doc.job.Axis1;
    in.Axis2 = doc.job.Axis2;
    return in;
}

// Neighbouring sheets step by the area less one overlap, so they share a strip Overlap wide. World
// y grows upwards, so row r's upper edge is at Origin.y - r * stepY, and the rectangle's top (its
// smallest y) is that less the height. Example: a 190 by 251 area with Origin (-182.5, 243.5)
// gives sheet (1, 1) x from -7.5 to 182.5 and y from -243.5 to 7.5.
QRectF TemplatePlan::Window(int row, int col) const
{
    const double stepX = Area.width() - templ::Overlap, stepY = Area.height() - templ::Overlap;
    return QRectF(Origin.x() + col * stepX, Origin.y() - row * stepY - Area.height(), Area.width(),
                  Area.height());
}

// The offset from the sheet's upper-left world corner is taken with y flipped, since sheet y grows
// downwards, and then moved to the area's corner. With the plan above, world (0, 0) lands on sheet
// (0, 0) at Area.topLeft() + (182.5, 243.5).
QPointF TemplatePlan::ToSheet(QPointF world, int row, int col) const
{
    const double stepX = Area.width() - templ::Overlap, stepY = Area.height() - templ::Overlap;
    return Area.topLeft() +
           QPointF(world.x() - (Origin.x() + col * stepX), (Origin.y() - row * stepY) - world.y());
}

TemplatePlan PlanTemplate(QSizeF sheet, QMarginsF unprintable, double radius)
{
    using namespace templ;
    // Each margin is the printer's unprintable edge plus 3 mm, but never less than MinMargin.
    auto margin = [](double edge) { return std::max(MinMargin, edge + 3); };
    const double l = margin(unprintable.left()), t = margin(unprintable.top());
    const double r = margin(unprintable.right()), b = margin(unprintable.bottom());
    // a sheet too small for two overlaps still gets an area that tiles, however many sheets
    const double w = std::max(sheet.width() - l - r, 3 * Overlap);
    // The information band and the 2 mm gap above it come off the height first.
    const double h = std::max(sheet.height() - t - b - InfoBand - 2, 3 * Overlap);
    TemplatePlan plan;
    plan.Area = QRectF(l, t, w, h);
    plan.Info = QRectF(l, t + h + 2, w, InfoBand);

    // A negative radius counts as zero, so an empty drawing still gets one sheet.
    const double extent = 2 * std::max(radius, 0.0);
    auto count = [extent](double size) {
        // A drawing that fits the side needs one sheet, and the negated comparison also gives one
        // for a NaN extent. Otherwise n sheets cover n * (size - Overlap) + Overlap, so n is the
        // smallest count that reaches the extent: an extent of 300 on a 190 mm side gives ceil(285
        // / 175) = 2.
        if (!(extent > size)) return 1;
        // held well above any sheet count that is printed, so the product cannot overflow
        return int(std::min(std::ceil((extent - Overlap) / (size - Overlap)), 1e5));
    };
    plan.Cols = count(w);
    plan.Rows = count(h);
    const double stepX = w - Overlap, stepY = h - Overlap;
    // The tiled width, centred on the world origin by Origin below; two 190 mm columns give 2 *
    // 175 + 15 = 365.
    const double totalW = plan.Cols == 1 ? w : plan.Cols * stepX + Overlap;
    const double totalH = plan.Rows == 1 ? h : plan.Rows * stepY + Overlap;
    plan.Origin = QPointF(-totalW / 2, totalH / 2);
    // The product is taken in double so that 1e5 by 1e5 cannot overflow. An oversized plan gets no
    // marks, and BuildTemplate refuses it.
    if (double(plan.Rows) * plan.Cols > MaxSheets) return plan;

    // two marks on every strip two sheets share, away from its ends and from the other strips
    for (int row = 0; row < plan.Rows; ++row)
        for (int col = 1; col < plan.Cols; ++col) {
            // Each sheet past the first column shares its left strip with the sheet before it.
            // QRectF's bottom() is the window's largest y, which is the sheet's upper edge, so the
            // marks stand 30% and 70% of the height down from it, on the strip's middle line.
            const QRectF win = plan.Window(row, col);
            for (double f : {0.3, 0.7})
                plan.Marks.append(QPointF(win.left() + Overlap / 2, win.bottom() - f * h));
        }
    for (int row = 1; row < plan.Rows; ++row)
        for (int col = 0; col < plan.Cols; ++col) {
            // Each sheet past the first row shares its upper strip with the row above; its marks
            // stand on that strip's middle line at 30% and 70% of the width.
            const QRectF win = plan.Window(row, col);
            for (double f : {0.3, 0.7})
                plan.Marks.append(QPointF(win.left() + f * w, win.bottom() - Overlap / 2));
        }
    return plan;
}

QFont LayoutFont(double points, int dpi, bool bold)
{
    QFont f(QStringLiteral("Liberation Sans"));
    // Points become device pixels, at least one: 9 points at 600 dpi give 75 pixels.
    f.setPixelSize(std::max(1, int(std::lround(points * dpi / 72))));
    f.setBold(bold);
    // glyph advances as measured here, whatever device replays the page
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

double TemplateRadius(const TemplateInput &in)
{
    // Pitch 200 and hole 10 give 100 + 5 + 14 = 119 mm; a negative pitch counts by its size, and a
    // negative hole as zero.
    return std::abs(in.PitchDiameter) / 2 + std::max(in.HoleDiameter, 0.0) / 2 + templ::LabelRoom;
}

namespace {

double MmOf(double px, int dpi)
{
    return px * 25.4 / dpi;
}

// One sheet being drawn: millimetres of the sheet to page pixels.
class SheetPainter {
public:
    // Pixels per millimetre on each axis, from the device's resolution. The painter is borrowed
    // and must outlive this object.
    SheetPainter(QPainter &p, const PageDevice &d)
        : m_p(p), m_sx(d.DpiX / 25.4), m_sy(d.DpiY / 25.4)
    {}

    QPointF Px(QPointF mm) const { return {mm.x() * m_sx, mm.y() * m_sy}; }
    QRectF Px(const QRectF &mm) const { return {Px(mm.topLeft()), Px(mm.bottomRight())}; }
    void Pen(QColor color, double widthMm, Qt::PenStyle style = Qt::SolidLine)
    {
        QPen pen(color);
        pen.setWidthF(widthMm * m_sx);
        pen.setStyle(style);
        // the ends of a line are where it was asked to end: the check bar is measured end to end
        pen.setCapStyle(Qt::FlatCap);
        m_p.setPen(pen);
    }
    void Line(QPointF a, QPointF b) { m_p.drawLine(QLineF(Px(a), Px(b))); }
    // The radii are scaled per axis, so the circle stays round on paper when the two resolutions
    // differ.
    void Circle(QPointF c, double radius) { m_p.drawEllipse(Px(c), radius * m_sx, radius * m_sy); }
    void Cross(QPointF c, double arm)
    {
        Line(c - QPointF(arm, 0), c + QPointF(arm, 0));
        Line(c - QPointF(0, arm), c + QPointF(0, arm));
    }
    // Text with its left end on the baseline point `at`.
    void Text(QPointF at, const QString &text) { m_p.drawText(Px(at), text); }
    // Text centred on `c`.
    void CentredText(QPointF c, const QString &text, const QFontMetricsF &fm)
    {
        const QPointF p = Px(c);
        // Moving half the advance to the left and the baseline down by half of ascent less descent
        // puts the middle of the glyph box on the point.
        m_p.drawText(QPointF(p.x() - fm.horizontalAdvance(text) / 2,
                             p.y() + (fm.ascent() - fm.descent()) / 2),
                     text);
    }
    double MmOf(double px) const { return px / m_sx; }
    QPainter &Painter() { return m_p; }

private:
    QPainter &m_p;
    double m_sx, m_sy;
};

const QColor HoleColor(255, 0, 0);
const QColor AxisColor(0, 0, 255);
const QColor StripColor(225, 225, 225);

// A hole's mark: its centre and its number, which stands outside the hole on the line from the
// circle's centre through it.
struct Mark {
    QPointF at;
    QString number;
    // Millimetres from the hole's centre to the centre of its number.
    double labelDistance;
    // Unit vector from the circle's centre through the hole, in world coordinates.
    QPointF direction;
};

// What every sheet of one template shares: the texts, fonts and sizes, the marks.
struct TemplateSheets {
    TemplateSheets(const TPrintPreview &engine, const TemplateInput &in, const TemplatePlan &plan)
        : plan(plan), d(engine.Metrics()), infoFont(LayoutFont(9, d.DpiY)),
          smallFont(LayoutFont(7, d.DpiY)), numberFont(LayoutFont(8, d.DpiY)),
          axisFont(LayoutFont(10, d.DpiY, true)), numberMetrics(numberFont), axisMetrics(axisFont),
          smallMetrics(smallFont)
    {
        auto text = [&engine](int id) { return engine.LibText(id, BuiltinPrintText(id)); };
        header = text(printid::TplTitle) + QStringLiteral("    ") + text(printid::TplOrder) +
                 QStringLiteral(": ") + in.Order + QStringLiteral("    ") +
                 text(printid::TplDrawing) + QStringLiteral(": ") + in.Drawing +
                 QStringLiteral("    ") + text(printid::TplPitchDiameter) + QStringLiteral(": ") +
                 in.PitchText + QStringLiteral(" mm");
        sheetText = text(printid::TplSheet);
        barText = text(printid::TplCheckBar).arg(int(templ::CheckBar));
        trueSize = text(printid::TplTrueSize);
        overlapText = text(printid::TplOverlap);

        R = std::abs(in.PitchDiameter) / 2;
        r = std::max(in.HoleDiameter, 0.0) / 2;
        // The cross reaches 2 mm past the hole's edge, and at least 4 mm from the centre when the
        // hole is small or has no diameter.
        arm = std::max(r + 2, 4.0);
        // Coordinate systems 2 and 4 show the first axis with a minus sign before its letter.
        const bool mirrored = in.CoordSystem == 2 || in.CoordSystem == 4;
        axis1 = mirrored ? QStringLiteral("-") + in.Axis1 : QString(in.Axis1);
        axis2 = QString(in.Axis2);
        // The axes end 6 mm past the holes' outer edge, and their letters stand 3 mm further out.
        axisEnd = R + r + 6;
        holes.reserve(in.Holes.size());
        for (const Hole &h : in.Holes) {
            if (!h.Kept) continue;
            // Degrees from the world x axis towards y; since world y points up the sheet, positive
            // angles turn anticlockwise on paper.
            const double a = h.Angle * M_PI / 180;
            const QPointF u(std::cos(a), std::sin(a));
            const QString n = QString::number(h.Number);
            // Half the larger of the number's width and height in millimetres, so its box clears
            // the hole whichever way the line points. With r = 5 and a number 3 mm wide and 3.5 mm
            // high, its centre sits 5 + 1.5 + 1.75 = 8.25 mm from the hole's centre.
            const double half = std::max(MmOf(numberMetrics.horizontalAdvance(n), d.DpiX),
                                         MmOf(numberMetrics.height(), d.DpiY)) /
                                2;
            holes.append({R * u, n, r + 1.5 + half, u});
        }
    }

    // The plan is held by reference and must outlive this object. Members are built in declaration
    // order, so d comes before the fonts made from its resolution, and each font comes before its
    // metrics.
    const TemplatePlan &plan;
    const PageDevice d;
    QString header, sheetText, barText, trueSize, overlapText;
    const QFont infoFont, smallFont, numberFont, axisFont;
    const QFontMetricsF numberMetrics, axisMetrics, smallMetrics;
    double R = 0, r = 0, arm = 0, axisEnd = 0;
    QString axis1, axis2;
    QList<Mark> holes;
};

// The strips the sheet shares with its neighbours, under everything else, each with its label.
void DrawStrips(QPainter &p, SheetPainter &s, const TemplateSheets &t, int row, int col)
{
    using templ::Overlap;
    p.setPen(Qt::NoPen);
    p.setBrush(StripColor);
    const QRectF A = t.plan.Area;
    struct Strip {
        bool present;
        QRectF box;
        int nrow, ncol;
        bool vertical;
    };
    // The left, right, upper and lower strips, each present only where that neighbour exists, with
    // the neighbour's row and column.
    const Strip strips[] = {
        {col > 0, QRectF(A.left(), A.top(), Overlap, A.height()), row, col - 1, true},
        {col + 1 < t.plan.Cols, QRectF(A.right() - Overlap, A.top(), Overlap, A.height()), row,
         col + 1, true},
        {row > 0, QRectF(A.left(), A.top(), A.width(), Overlap), row - 1, col, false},
        {row + 1 < t.plan.Rows, QRectF(A.left(), A.bottom() - Overlap, A.width(), Overlap), row + 1,
         col, false},
    };
    for (const Strip &st : strips)
        if (st.present) p.drawRect(s.Px(st.box));
    p.setBrush(Qt::NoBrush);
    p.setFont(t.smallFont);
    s.Pen(Qt::darkGray, 0.2);
    for (const Strip &st : strips) {
        if (!st.present) continue;
        const QString label = t.overlapText.arg(st.nrow + 1).arg(st.ncol + 1);
        const QPointF c = s.Px(st.box.center());
        p.save();
        p.translate(c);
        // A vertical strip's label is turned a quarter turn anticlockwise so that it runs along
        // the strip.
        if (st.vertical) p.rotate(-90);
        p.drawText(QPointF(-t.smallMetrics.horizontalAdvance(label) / 2,
                           t.smallMetrics.ascent() / 2 - t.smallMetrics.descent() / 2),
                   label);
        p.restore();
    }
}

// The axes, the pitch circle, the holes and the marks: the parts of the drawing this sheet
// shows, with what reaches in from outside, clipped to the sheet's area.
void DrawPattern(QPainter &p, SheetPainter &s, const TemplateSheets &t, int row, int col)
{
    using templ::LabelRoom;
    auto at = [&](QPointF world) { return t.plan.ToSheet(world, row, col); };
    p.setClipRect(s.Px(t.plan.Area));
    // Holes and marks are drawn when their centre lies within LabelRoom of the window. A hole just
    // off the sheet therefore still shows the part of its cross or number that reaches in, and the
    // clip cuts the rest.
    const QRectF near =
        t.plan.Window(row, col).adjusted(-LabelRoom, -LabelRoom, LabelRoom, LabelRoom);

    s.Pen(AxisColor, 0.2, Qt::DashDotLine);
    s.Line(at({-t.axisEnd, 0}), at({t.axisEnd, 0}));
    s.Line(at({0, -t.axisEnd}), at({0, t.axisEnd}));
    p.setFont(t.axisFont);
    s.Pen(AxisColor, 0.2);
    s.CentredText(at({t.axisEnd + 3, 0}), t.axis1, t.axisMetrics);
    s.CentredText(at({0, t.axisEnd + 3}), t.axis2, t.axisMetrics);
    s.Pen(AxisColor, 0.25);
    s.Cross(at({0, 0}), 6);

    s.Pen(Qt::black, 0.25);
    // No pitch circle for a zero diameter; its radii are converted per axis, as in
    // SheetPainter::Circle.
    if (t.R > 0) p.drawEllipse(s.Px(at({0, 0})), t.R * t.d.DpiX / 25.4, t.R * t.d.DpiY / 25.4);

    p.setFont(t.numberFont);
    for (const Mark &h : t.holes) {
        if (!near.contains(h.at)) continue;
        s.Pen(HoleColor, 0.2);
        // A hole with no diameter still gets its cross and number, but no circle.
        if (t.r > 0) s.Circle(at(h.at), t.r);
        s.Cross(at(h.at), t.arm);
        s.Pen(Qt::black, 0.2);
        s.CentredText(at(h.at + h.labelDistance * h.direction), h.number, t.numberMetrics);
    }

    s.Pen(Qt::black, 0.2);
    // A mark appears on both sheets of its strip, since both widened windows hold it.
    for (const QPointF &m : t.plan.Marks) {
        if (!near.contains(m)) continue;
        s.Circle(at(m), 3);
        s.Cross(at(m), 6);
    }
    // Clipping is switched off so that the band drawn next is not cut.
    p.setClipping(false);
}

// The texts and the check bar below the drawing.
void DrawInfo(QPainter &p, SheetPainter &s, const TemplateSheets &t, int row, int col)
{
    using templ::CheckBar;
    const QRectF I = t.plan.Info;
    p.setFont(t.infoFont);
    s.Pen(Qt::black, 0.2);
    s.Text({I.left(), I.top() + 4}, t.header);
    p.setFont(t.smallFont);
    // Sheets are numbered from 1, row by row, in the order BuildTemplate pages them: with 3
    // columns, row 1, column 2 (both from 0) is 1 * 3 + 2 + 1 = 6.
    const int index = row * t.plan.Cols + col + 1;
    // The sheet text takes the index, the total, and the row and column counted from 1, in that
    // order.
    s.Text({I.left(), I.top() + 9},
           t.sheetText.arg(index).arg(t.plan.Sheets()).arg(row + 1).arg(col + 1) +
               QStringLiteral("    ") + t.trueSize);
    const double y = I.top() + 18;
    s.Pen(Qt::black, 0.3);
    s.Line({I.left(), y}, {I.left() + CheckBar, y});
    s.Pen(Qt::black, 0.2);
    // Eleven ticks every 10 mm, from 0 to 100; those at 0, 50 and 100 rise 4 mm above the bar, the
    // others 2 mm.
    for (int k = 0; k <= 10; ++k) {
        const double tick = k % 5 == 0 ? 4 : 2;
        s.Line({I.left() + 10 * k, y}, {I.left() + 10 * k, y - tick});
    }
    p.setFont(t.infoFont);
    // The bar's text starts 4 mm past its right end, with its baseline 1 mm below the bar.
    s.Text({I.left() + CheckBar + 4, y + 1}, t.barText);
}

} // namespace

void BuildTemplate(TPrintPreview &engine, const TemplateInput &in)
{
    using namespace templ;
    engine.BeginPages();
    const PageDevice d = engine.Metrics();
    const double mmX = 25.4 / d.DpiX, mmY = 25.4 / d.DpiY;
    const QSizeF sheet(d.PhysicalWidth * mmX, d.PhysicalHeight * mmY);
    // The left and top unprintable edges are the page offsets. The right and bottom edges are what
    // the printable page leaves of the physical page, never negative.
    const QMarginsF unprintable(d.OffsetX * mmX, d.OffsetY * mmY,
                                std::max(0, d.PhysicalWidth - d.OffsetX - d.PageWidth) * mmX,
                                std::max(0, d.PhysicalHeight - d.OffsetY - d.PageHeight) * mmY);
    const TemplatePlan plan = PlanTemplate(sheet, unprintable, TemplateRadius(in));
    // The same double product as in PlanTemplate. The pages begun above are ended before the error
    // is thrown, and the count is shown without decimals.
    if (double(plan.Rows) * plan.Cols > MaxSheets) {
        engine.EndPages();
        throw Error(
            engine.LibText(printid::TplTooManySheets, BuiltinPrintText(printid::TplTooManySheets))
                .arg(double(plan.Rows) * plan.Cols, 0, 'f', 0)
                .arg(MaxSheets));
    }

    // Built once, after the size check, and used by every sheet.
    const TemplateSheets shared(engine, in, plan);
    for (int row = 0; row < plan.Rows; ++row)
        for (int col = 0; col < plan.Cols; ++col) {
            // Each sheet but the first starts with NewPage, giving one page per sheet in row
            // order.
            if (row != 0 || col != 0) engine.NewPage();
            QPainter &p = engine.PageCanvas();
            // The painter's state, including the antialiasing hint, is saved before each sheet and
            // restored after it.
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            SheetPainter s(p, d);
            // The strips go first so they lie under the pattern; DrawPattern turns off its clip
            // before the band is drawn.
            DrawStrips(p, s, shared, row, col);
            DrawPattern(p, s, shared, row, col);
            DrawInfo(p, s, shared, row, col);
            p.restore();
        }
    engine.EndPages();
}
