#pragma once
// The drilling template: the hole circle at true size, to be taped on the part and centre-punched
// through the crosses. A circle larger than the sheet is tiled over several sheets that overlap
// by a strip carrying the same alignment marks on both, so they can be taped together; every
// sheet has a 100 mm check bar, so a printer that scaled the page is seen at once.
//
// Lengths are millimetres. The drawing's own coordinates ("world") have the circle's centre at
// the origin and y upwards; a sheet's coordinates start at its top-left corner with y downwards.

#include "calc/job.h"

#include <QFont>
#include <QList>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class TPrintPreview;
struct JobDocument;

struct TemplateInput {
    QString Order;
    QString Drawing;
    QString PitchText; // the pitch-circle diameter as the field shows it
    double PitchDiameter = 0;
    double HoleDiameter = 0;
    QList<Hole> Holes; // every hole; the kept ones are drawn
    int CoordSystem = 0;
    QChar Axis1 = QLatin1Char('X');
    QChar Axis2 = QLatin1Char('Y');
};

// The template of a computed job.
TemplateInput MakeTemplateInput(const JobDocument &doc, const ComputeResult &computed);

namespace templ {
constexpr double Overlap = 15;   // the strip two neighbouring sheets share
constexpr double CheckBar = 100; // the check bar's length
constexpr double MinMargin = 10; // from the sheet's edge, or the printer's edge and 3 mm more
constexpr double InfoBand = 24;  // texts and check bar below the drawing
constexpr double LabelRoom = 14; // beyond the holes: numbers, axis ends and their letters
constexpr int MaxSheets = 400;
} // namespace templ

// How the drawing is spread over the sheets.
struct TemplatePlan {
    QRectF Area; // where a sheet holds the drawing, sheet coordinates
    QRectF Info; // the band of texts and the check bar, sheet coordinates
    int Rows = 1;
    int Cols = 1;
    QPointF Origin;       // world point at the top-left corner of the area of sheet (0, 0)
    QList<QPointF> Marks; // alignment marks, world coordinates, each inside two sheets' overlap

    // The world rectangle a sheet shows, left/top the smallest x/y.
    QRectF Window(int row, int col) const;
    // A world point on the sheet at `row`, `col`, sheet coordinates.
    QPointF ToSheet(QPointF world, int row, int col) const;
    int Sheets() const { return Rows * Cols; }
};

// The plan for a drawing that reaches `radius` from the centre every way, on a sheet of `sheet`
// whose edges the printer cannot reach by `unprintable`.
TemplatePlan PlanTemplate(QSizeF sheet, QMarginsF unprintable, double radius);
// How far the drawing of `in` reaches from the centre: the pitch circle, the holes and the
// room for their numbers and the axes.
double TemplateRadius(const TemplateInput &in);

// Liberation Sans of `points` in pixels of a device of `dpi`, the same on every device.
QFont LayoutFont(double points, int dpi, bool bold = false);

// Lays the template out into the engine's pages against its reference device, one page per
// sheet, row by row. Throws Error when it would take more than templ::MaxSheets sheets.
void BuildTemplate(TPrintPreview &engine, const TemplateInput &in);
