#include "drawing.h"
#include "common/numbers.h"
#include "calc/job.h"
#include "common/vectorstate.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QPen>
#include <QStaticText>
#include <QThread>
#include <algorithm>
#include <cmath>

namespace {

// Rounded to whole pixels, halves to even; kept within the drawing's range so that absurd
// diameters cannot overflow the arithmetic.
int Pixels(double value)
{
    if (std::isnan(value)) return 0;
    const double limit = picture::MaxSide;
    return int(numbers::RoundEven(std::clamp(value, -limit, limit)));
}

} // namespace

PictureInputs MakePictureInputs(const Job &job, int coordSystem)
{
    PictureInputs in;
    in.HoleCount = job.HoleCount;
    in.OnlyKept = job.LeftOutActive;
    in.Kept = job.Kept;
    in.PitchDiameter = job.PitchDiameter;
    in.HoleDiameter = job.HoleDiameter;
    in.FirstAngle = job.FirstAngle;
    in.Axis1 = job.Axis1;
    in.Axis2 = job.Axis2;
    in.CoordSystem = coordSystem;
    return in;
}

void DrawHoleCircle(Canvas &canvas, const PictureInputs &in, double circleDiameter,
                    double holeDiameter, int fontSize)
{
    using picture::Black, picture::White, picture::Blue, picture::Red;
    const QSize size = canvas.Size();
    const int cx = size.width() / 2;
    const int cy = size.height() / 2;
    const int R = Pixels(circleDiameter / 2);
    const int r = Pixels(holeDiameter / 2);

    canvas.SetFontSize(fontSize);
    canvas.SetPen(Black, Canvas::PenStyle::Solid, 1);
    canvas.SetBrush(White);
    canvas.Ellipse(cx - R, cy - R, cx + R, cy + R);

    canvas.SetPen(Blue, Canvas::PenStyle::Solid, 1);
    canvas.SetBrush(Blue);
    canvas.Ellipse(cx - 3, cy - 3, cx + 3, cy + 3);
    canvas.SetBrush(White);

    canvas.SetPen(Blue, Canvas::PenStyle::DashDot, 1);
    canvas.Line(cx - R - 5, cy, cx + R + 5, cy);
    canvas.Line(cx, cy - R - 5, cx, cy + R + 5);

    // Always a comma: it names the origin, it is not a number of the listing.
    canvas.Text(cx - fontSize + 2, cy + 5, QStringLiteral("0,0"));
    const int s = fontSize + 10;
    const bool mirrored = in.CoordSystem == 2 || in.CoordSystem == 4;
    const QString first = mirrored ? QStringLiteral("-") + in.Axis1 : QString(in.Axis1);
    canvas.Text(cx + R - s, cy - s, first);
    canvas.Text(cx + 6, cy - R + 8, QString(in.Axis2));

    canvas.SetPen(Red, Canvas::PenStyle::Solid, 1);
    if (in.HoleCount < 1) return;

    // Summed step by step, as the axis placements test the sum for exact equality.
    double d = in.FirstAngle - 270;
    for (int n = 1; n <= in.HoleCount; ++n) {
        if (!in.OnlyKept || in.IsKept(n))
            DrawHole(canvas, cx, cy, R, d, n, r, in.HoleCount, in.NumbersOutsideMarks);
        d += 360.0 / in.HoleCount;
    }
}

void DrawHole(Canvas &canvas, int cx, int cy, int R, double d, int n, int r, int32_t count,
              bool outside)
{
    // the hole's text before went through a hash of strings
    ClearUpperVectorState();
    const double rad =
        std::fmod(d, 360.0) * (M_PI / 180); // reduced exactly, whatever the first angle
    const int x = cx + Pixels(std::sin(rad) * R);
    const int y = cy + Pixels(std::cos(rad) * R);

    canvas.SetPen(picture::Red, Canvas::PenStyle::Solid, 1);
    canvas.SetBrush(picture::Aqua);
    canvas.Ellipse(x - r, y - r, x + r, y + r);
    canvas.SetBrush(picture::White);

    const QString t = QString::number(n);
    const QSize extent = canvas.TextExtent(t);
    const int w = extent.width();
    const int h = extent.height();
    const double q = count / 4.0;
    // A number is drawn whole or not at all: one that would cross the picture's edge (many
    // holes, a narrow margin) is moved inside it; one larger than the picture is left out.
    const QSize size = canvas.Size();
    auto text = [&](int tx, int ty) {
        if (w > size.width() || h > size.height()) return;
        canvas.Text(std::clamp(tx, 0, size.width() - w), std::clamp(ty, 0, size.height() - h), t);
    };

    // Beside the mark's centre, or clear of the mark: a box off the centre by g on one axis, or
    // by e on both (its nearest corner then lies e times the square root of 2 away).
    const int clear = outside ? std::max(r, 0) : 0;
    const int g = 5 + clear;
    const int e = 5 + int(std::ceil(clear * M_SQRT1_2));

    // The quarter goes by the number, not by the angle.
    if (n <= q && d != -270) {
        text(x + e, y - h - e);
    } else if (q < n && n <= 2 * q && d != -180) {
        text(x - w - e, y - h - e);
    } else if (2 * q < n && n <= 3 * q && d != -90) {
        text(x - w - e, y + e);
    } else if (3 * q < n && n <= count && d != 0) {
        text(x + e, y + e);
    }

    if (d == 0) {
        text(x - w / 2, y + g);
    } else if (d == -270) {
        text(x + g, y - h / 2);
    } else if (d == -180) {
        text(x - w / 2, y - h - g);
    } else if (d == -90) {
        text(x - w - g, y - h / 2);
    }
}

// --- scale ---

namespace {

int Side(double circle, double hole)
{
    return std::clamp(Pixels(circle + hole) + picture::Margin, 0, picture::MaxSide);
}

// The scale in percent; with no hole size to measure by, the circle's scale is the same figure.
int Percent(double circle, double hole, double pitchDiameter, double holeDiameter)
{
    const double ratio = holeDiameter != 0 ? hole / holeDiameter : circle / pitchDiameter;
    return Pixels(ratio * 100);
}

} // namespace

PictureScale NormalScale(double pitchDiameter, double holeDiameter)
{
    const double full = pitchDiameter + holeDiameter;
    if (!(std::abs(full) + picture::Margin > picture::MaxSide))
        return {Side(pitchDiameter, holeDiameter), pitchDiameter, holeDiameter, 100};
    const double f = (picture::MaxSide - picture::Margin) / std::abs(full);
    const double D = pitchDiameter * f;
    const double H = holeDiameter * f;
    return {Side(D, H), D, H, Percent(D, H, pitchDiameter, holeDiameter)};
}

std::optional<PictureScale> FitScale(double pitchDiameter, double holeDiameter, int tabHeight)
{
    if (!(pitchDiameter > 0)) return std::nullopt;
    const double D = double(tabHeight) - 70;
    if (D <= 0) return std::nullopt;
    const double H = D / pitchDiameter * holeDiameter;
    if (std::abs(D + H) + picture::Margin > picture::MaxSide) return std::nullopt;
    return PictureScale{Side(D, H), D, H, Percent(D, H, pitchDiameter, holeDiameter)};
}

std::optional<PictureScale> ZoomScale(double pitchDiameter, double holeDiameter, int currentSide,
                                      int change)
{
    if (!(pitchDiameter > 0)) return std::nullopt;
    const double D = double(currentSide - picture::Margin) + change;
    if (D <= 0) return std::nullopt;
    if (std::abs(D + holeDiameter) + picture::Margin > picture::MaxSide) return std::nullopt;
    const double H = D / pitchDiameter * holeDiameter;
    // The side takes the job's hole diameter, not the scaled one.
    return PictureScale{Side(D, holeDiameter), D, H, Percent(D, H, pitchDiameter, holeDiameter)};
}

bool CanZoomIn(int zoomPercent)
{
    return zoomPercent <= 400;
}

bool CanZoomOut(int zoomPercent, int pictureHeight, int tabHeight)
{
    return zoomPercent > 100 || pictureHeight > tabHeight - 10;
}

QString ZoomText(int zoomPercent)
{
    return QString::number(zoomPercent) + QLatin1Char('%');
}

// --- QPainter ---

namespace {

// Measuring and laying out a number costs more than drawing it, and the pictures write the same
// numbers again at every paint: both are kept per font size and text, on the interface thread.
struct TextKey {
    int PixelSize;
    int Dpi;
    QString Text;
    bool operator==(const TextKey &) const = default;
};
size_t qHash(const TextKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.PixelSize, key.Dpi, key.Text);
}
struct TextEntry {
    QSize Extent; // invalid until measured
    std::optional<QStaticText> Layout;
};
QHash<TextKey, TextEntry> *g_texts = nullptr;

void DropTexts()
{
    delete g_texts;
    g_texts = nullptr;
}

// The entry of `text`, or nullptr away from the interface thread.
TextEntry *CachedText(const QFont &font, int dpi, const QString &text)
{
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) return nullptr;
    if (!g_texts) {
        g_texts = new QHash<TextKey, TextEntry>;
        qAddPostRoutine(DropTexts);
    }
    if (g_texts->size() > 50000) g_texts->clear();
    return &(*g_texts)[TextKey{font.pixelSize(), dpi, text}];
}

// The extent of `text`, measured once per cache entry.
QSize Extent(TextEntry *entry, const QFontMetrics &metrics, const QString &text)
{
    if (entry && entry->Extent.isValid()) return entry->Extent;
    const QSize extent(metrics.horizontalAdvance(text), metrics.height());
    if (entry) entry->Extent = extent;
    return extent;
}

} // namespace

QPainterCanvas::QPainterCanvas(QPainter &painter, QSize size, int pixelsPerInch, QRect clip)
    : m_painter(painter), m_size(size), m_ppi(pixelsPerInch > 0 ? pixelsPerInch : 96), m_clip(clip),
      m_font(QStringLiteral("Liberation Sans")), m_metrics(m_font)
{
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setBrush(Qt::white);
    SetFontSize(8);
}

bool QPainterCanvas::Visible(const QRect &box) const
{
    if (m_clip.isNull()) return true;
    const int m = m_penWidth + 1;
    return box.normalized().adjusted(-m, -m, m, m).intersects(m_clip);
}

void QPainterCanvas::SetPen(QColor color, PenStyle style, int width)
{
    QPen pen(color);
    pen.setWidth(width);
    pen.setCapStyle(Qt::FlatCap); // a line ends before its end point
    if (style == PenStyle::DashDot) pen.setDashPattern({9, 6, 3, 6});
    m_painter.setPen(pen);
    m_penWidth = std::max(width, 1);
}

void QPainterCanvas::SetBrush(QColor color)
{
    if (color.isValid())
        m_painter.setBrush(color);
    else
        m_painter.setBrush(Qt::NoBrush);
}

void QPainterCanvas::SetFontSize(int points)
{
    m_font.setPixelSize(std::max(1, numbers::MulDiv(points, m_ppi, 72)));
    m_painter.setFont(m_font);
    m_metrics = QFontMetrics(m_font, m_painter.device());
    m_dpi = m_painter.device() ? m_painter.device()->logicalDpiY() : 0;
}

void QPainterCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    const QRect box = QRect(QPoint(x1, y1), QPoint(x2, y2)).normalized();
    if (!Visible(box)) return;
    // A 1-pixel outline of QRect(x, y, w, h) covers x to x + w: one less keeps it in the box.
    m_painter.drawEllipse(QRect(box.x(), box.y(), box.width() - 2, box.height() - 2));
}

void QPainterCanvas::Line(int x1, int y1, int x2, int y2)
{
    if (!Visible(QRect(QPoint(x1, y1), QPoint(x2, y2)))) return;
    m_painter.drawLine(x1, y1, x2, y2);
}

void QPainterCanvas::Text(int x, int y, const QString &text)
{
    TextEntry *entry = CachedText(m_font, m_dpi, text);
    const QRect box(QPoint(x, y), Extent(entry, m_metrics, text));
    if (!Visible(box)) return;
    m_painter.fillRect(box, Qt::white);
    const QPen pen = m_painter.pen();
    m_painter.setPen(Qt::black);
    if (entry) {
        if (!entry->Layout) {
            QStaticText layout(text);
            layout.setTextFormat(Qt::PlainText);
            layout.prepare(QTransform(), m_font);
            entry->Layout = layout;
        }
        m_painter.drawStaticText(QPoint(x, y), *entry->Layout);
    } else {
        m_painter.drawText(QPoint(x, y + m_metrics.ascent()), text);
    }
    m_painter.setPen(pen);
}

QSize QPainterCanvas::TextExtent(const QString &text)
{
    return Extent(CachedText(m_font, m_dpi, text), m_metrics, text);
}

void RenderHoleCircle(QPainter &painter, QSize size, const PictureInputs &in, double circleDiameter,
                      double holeDiameter, int fontSize, int pixelsPerInch, QRect clip)
{
    painter.save();
    const QRect whole(QPoint(0, 0), size);
    painter.fillRect(clip.isNull() ? whole : whole.intersected(clip), Qt::white);
    QPainterCanvas canvas(painter, size, pixelsPerInch, clip);
    DrawHoleCircle(canvas, in, circleDiameter, holeDiameter, fontSize);
    painter.restore();
}
