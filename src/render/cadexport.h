#pragma once
#include "calc/job.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <memory>

struct PictureSource;
struct ExportData;
class ExportWriter;
enum class ExportKind;

// The hole pattern in millimetres for CAD, CAM and cutters: the output holes at the listing's
// coordinates (first axis across, second axis up), the pitch circle round the origin.
struct CadPattern {
    QList<Hole> Holes;     // the kept holes only, in the listing's order
    int32_t HoleCount = 0; // every hole of the circle, for the spacing of the numbers
    double PitchDiameter = 0;
    double HoleDiameter = 0; // 0: the holes are points
};

// The kept holes of a picture source and its diameters.
CadPattern MakeCadPattern(const PictureSource &source);

// Sizes derived from the pattern once, so the drawings in both formats agree.
struct CadLayout {
    double PitchRadius = 0;
    double HoleRadius = 0;
    double TextHeight = 2.5;
    double AxisEnd = 0; // the centre lines run from -AxisEnd to AxisEnd on both axes
    double Bound = 1;   // every mark lies within -Bound to Bound on both axes, a whole number
};
CadLayout MakeCadLayout(const CadPattern &pattern);

// Where a hole's number sits: the centre of its text, out from the circle's centre beyond the
// hole, so that it never covers the hole.
struct CadPoint {
    double X = 0, Y = 0;
};
CadPoint NumberPosition(const CadLayout &layout, const Hole &hole);

// The drawing's calls in millimetres, Y up. The layers are the same in both formats.
class CadCanvas {
public:
    enum Layer { Holes, Pitch, Center, Numbers, LayerCount };

    virtual ~CadCanvas() = default;
    virtual void Circle(Layer layer, double x, double y, double r) = 0;
    virtual void Point(Layer layer, double x, double y) = 0;
    virtual void Line(Layer layer, double x1, double y1, double x2, double y2) = 0;
    // `text` centred on (x, y), `height` its capital height.
    virtual void Text(Layer layer, double x, double y, double height, const QString &text) = 0;
};

// The pitch circle and the centre lines.
void DrawCadFrame(CadCanvas &canvas, const CadLayout &layout);
// One hole: its circle (or point without a diameter) and its number.
void DrawCadHole(CadCanvas &canvas, const CadLayout &layout, const Hole &hole);

// The whole file of each format: an AutoCAD R12 ASCII drawing with CR LF lines and the layers
// HOLES, PITCH, CENTER (line type CENTER) and NUMBERS; an SVG at true size in millimetres, its
// origin at the circle's centre, Y turned down as SVG has it and no transforms, a group a layer
// with the ids "holes", "pitch", "center" and "numbers".
QByteArray WriteDxf(const CadPattern &pattern);
QByteArray WriteSvg(const CadPattern &pattern);

// A CAD number: fixed with up to six decimals, trailing zeros dropped, no "-0"; `keepPoint`
// keeps one decimal on a whole number ("50.0"), as DXF readers expect of a real.
void AppendCadNumber(QByteArray &out, double value, bool keepPoint);

// The export run's writer of ExportKind::Dxf or ExportKind::Svg: the frame first, a hole an item.
std::unique_ptr<ExportWriter> MakeCadWriter(ExportKind kind, const ExportData &data);
