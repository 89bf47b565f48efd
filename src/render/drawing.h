#pragma once
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <optional>

class QPainter;
struct Job;

// The few drawing calls the hole picture needs, so that the same routine can draw on the screen,
// into bitmaps and pages, and later into metafile recorders. Coordinates are pixels of the target
// picture; boxes follow the Windows convention: the right and bottom edges are not part of them.
class Canvas {
public:
    enum class PenStyle { Solid, DashDot };

    virtual ~Canvas() = default;
    virtual QSize Size() const = 0; // the picture's width and height
    virtual void SetPen(QColor color, PenStyle style, int width) = 0;
    virtual void SetBrush(QColor color) = 0; // an invalid colour: no fill
    virtual void SetFontSize(int points) = 0;
    virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;
    virtual void Line(int x1, int y1, int x2, int y2) = 0; // the end point is not drawn
    // Writes `text` with its top-left corner at (x, y) on a white box of its extent.
    virtual void Text(int x, int y, const QString &text) = 0;
    virtual QSize TextExtent(const QString &text) = 0;
};

// What the drawing needs of a computed job.
struct PictureInputs {
    int32_t HoleCount = 0;
    bool OnlyKept = false; // draw only the holes whose Kept flag is set
    QList<bool> Kept;      // hole i at index i - 1; a hole past the end counts as kept
    double PitchDiameter = 0;
    double HoleDiameter = 0;
    double FirstAngle = 0;
    QChar Axis1 = QLatin1Char('X');
    QChar Axis2 = QLatin1Char('Y');
    int CoordSystem = 0;
    // The numbers clear of the marks (the printed picture, whose marks may be large); the
    // screen and the exports keep them beside the mark's centre.
    bool NumbersOutsideMarks = false;

    bool IsKept(int number) const { return number < 1 || number > Kept.size() || Kept[number - 1]; }
};

// The inputs of the job as the last computation left it: count, selection, diameters, first
// angle and axis letters.
PictureInputs MakePictureInputs(const Job &job, int coordSystem);

namespace picture {
constexpr int Margin = 35;       // pixels around the circle and its marks
constexpr int PreviewSide = 137; // the small preview's side
constexpr int PreviewHole = 6;
constexpr int PreviewFontSize = 10;
constexpr int PictureFontSize = 14;
// Largest side of a picture, a circle of 100 m at one millimetre a pixel. Qt's raster engine
// loses outlines whose coordinates pass 2^17; the drawing's arithmetic is clamped to it as well.
constexpr int MaxSide = 100'000;

const QColor Black = QColor(0, 0, 0);
const QColor White = QColor(255, 255, 255);
const QColor Blue = QColor(0, 0, 255);
const QColor Red = QColor(255, 0, 0);
const QColor Aqua = QColor(0, 255, 255);
} // namespace picture

// Draws the pitch circle, centre, axes and labels and then every hole, all centred in the
// canvas. The circle and hole diameters are pixels.
void DrawHoleCircle(Canvas &canvas, const PictureInputs &in, double circleDiameter,
                    double holeDiameter, int fontSize);

// One hole mark of radius r and its number n; d is the hole's angle minus 270 degrees. With
// `outside` the number keeps clear of the mark.
void DrawHole(Canvas &canvas, int cx, int cy, int R, double d, int n, int r, int32_t count,
              bool outside = false);

// The scale of the main picture: its side, the circle and hole diameters it is drawn with, and
// the scale in percent.
struct PictureScale {
    int Side = 0;
    double Circle = 0;
    double Hole = 0;
    int ZoomPercent = 100;

    bool operator==(const PictureScale &) const = default;
};

// One unit of the job per pixel: the side is the pitch and hole diameters, rounded, plus the
// margin. A job too large for that is drawn at the largest side, at the scale that gives.
PictureScale NormalScale(double pitchDiameter, double holeDiameter);
// The circle fills the tab's height less 70 pixels. Empty when the tab is too low for a circle
// or the pitch diameter is not positive (there is no scale to fit then).
std::optional<PictureScale> FitScale(double pitchDiameter, double holeDiameter, int tabHeight);
// The circle grows by `change` pixels from the current side less the margin (so a step also adds
// the hole diameter). Empty when the circle would vanish, the picture would pass MaxSide, or the
// pitch diameter is not positive.
std::optional<PictureScale> ZoomScale(double pitchDiameter, double holeDiameter, int currentSide,
                                      int change);
// When the zoom commands may act.
bool CanZoomIn(int zoomPercent);
bool CanZoomOut(int zoomPercent, int pictureHeight, int tabHeight);
// Status bar text of the scale: "160%".
QString ZoomText(int zoomPercent);

// Draws on a QPainter. The font is Liberation Sans at `pixelsPerInch`, so the geometry does not
// depend on the device; calls whose box lies wholly outside `clip` (when given) are skipped.
class QPainterCanvas : public Canvas {
public:
    QPainterCanvas(QPainter &painter, QSize size, int pixelsPerInch = 96, QRect clip = {});

    QSize Size() const override { return m_size; }
    void SetPen(QColor color, PenStyle style, int width) override;
    void SetBrush(QColor color) override;
    void SetFontSize(int points) override;
    void Ellipse(int x1, int y1, int x2, int y2) override;
    void Line(int x1, int y1, int x2, int y2) override;
    void Text(int x, int y, const QString &text) override;
    QSize TextExtent(const QString &text) override;

private:
    bool Visible(const QRect &box) const;

    QPainter &m_painter;
    QSize m_size;
    int m_ppi;
    QRect m_clip;
    int m_penWidth = 1;
    QFont m_font;
    QFontMetrics m_metrics;
    int m_dpi = 0;
};

// A white picture of the given size with the drawing on it.
void RenderHoleCircle(QPainter &painter, QSize size, const PictureInputs &in, double circleDiameter,
                      double holeDiameter, int fontSize, int pixelsPerInch = 96, QRect clip = {});
