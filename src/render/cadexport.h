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

// AutoCAD R12 ASCII drawing, CR LF lines. Layers HOLES, PITCH, CENTER (line type CENTER),
// NUMBERS. Entities are kept per layer and written at Finish, layer by layer.
class DxfCanvas : public CadCanvas {
public:
    explicit DxfCanvas(const CadLayout &layout);

    void Circle(Layer layer, double x, double y, double r) override;
    void Point(Layer layer, double x, double y) override;
    void Line(Layer layer, double x1, double y1, double x2, double y2) override;
    void Text(Layer layer, double x, double y, double height, const QString &text) override;

    void Reserve(qsizetype holes); // room for that many holes, so the buffers grow once
    QByteArray Finish();

private:
    CadLayout m_layout;
    std::array<QByteArray, LayerCount> m_entities;
};

// SVG at true size: width and height in mm, a viewBox in millimetres with the origin at the
// circle's centre, the Y axis turned down as SVG has it, and no transforms: each circle's cx and
// cy are the listing's coordinates, the second negated. One group per layer, ids "holes",
// "pitch", "center", "numbers".
class SvgCanvas : public CadCanvas {
public:
    explicit SvgCanvas(const CadLayout &layout);

    void Circle(Layer layer, double x, double y, double r) override;
    void Point(Layer layer, double x, double y) override;
    void Line(Layer layer, double x1, double y1, double x2, double y2) override;
    void Text(Layer layer, double x, double y, double height, const QString &text) override;

    void Reserve(qsizetype holes); // room for that many holes, so the buffers grow once
    QByteArray Finish();

private:
    CadLayout m_layout;
    std::array<QByteArray, LayerCount> m_elements;
};

// The whole file of each format.
QByteArray WriteDxf(const CadPattern &pattern);
QByteArray WriteSvg(const CadPattern &pattern);

// A CAD number: fixed with up to six decimals, trailing zeros dropped, no "-0"; `keepPoint`
// keeps one decimal on a whole number ("50.0"), as DXF readers expect of a real.
void AppendCadNumber(QByteArray &out, double value, bool keepPoint);

// The export run's writer of ExportKind::Dxf or ExportKind::Svg: the frame first, a hole an item.
std::unique_ptr<ExportWriter> MakeCadWriter(ExportKind kind, const ExportData &data);
