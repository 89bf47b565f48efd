/*
 * Turns a job's inputs into the print engine's pages: either text lines (seven header lines and a
 * blank line unless coordsOnly, then the listing) laid out with the options and margins of a page
 * setup file, or one page holding a scaled drawing of the hole circle. BuildReport refuses an
 * all-blank listing, then picks one of the two. The picture's side comes from the printer's
 * metrics, or the engine's last metrics, less margins and the picture's offset; MakeReportPicture
 * records the drawing at that size. WritePdf hands the engine's pages to WritePdfPages with an A4
 * page in the engine's orientation.
 */
#include "report.h"
#include "common/numbers.h"
#include "pagesetup.h"
#include "paper.h"
#include "printpreview.h"
#include "settings/lang.h"
#include "settings/settings.h"
#include "settings/textids.h"

#include <cmath>
#include <algorithm>
#include <QPageSize>
#include <QPainter>

QString ReportHeaderLine(const QString &label, const QString &value)
{
    return numbers::PadRight(label, 20) + QStringLiteral(": ") + value;
}

QStringList ReportLines(const InputTexts &in, const QStringList &listing, bool coordsOnly)
{
    QStringList lines;
    if (!coordsOnly) {
        using namespace textid;
        lines << ReportHeaderLine(LangText(LblOrder), in.Order)
              << ReportHeaderLine(LangText(LblAuthor), in.Author)
              << ReportHeaderLine(LangText(LblDrawing), in.Drawing)
              << ReportHeaderLine(LangText(LblHoleCount), in.HoleCount)
              << ReportHeaderLine(LangText(LblHoleKind), in.HoleKind + in.HoleDiameter)
              << ReportHeaderLine(LangText(LblPitchDiameter), in.PitchDiameter)
              << ReportHeaderLine(LangText(LblFirstAngle), in.FirstAngle) << QString();
    }
    lines << listing;
    return lines;
}

ReportPicture MakeReportPicture(const PictureInputs &in, int side, int dpi)
{
    ReportPicture r;
    // Clamped so the square is never empty or larger than picture::MaxSide.
    side = std::clamp(side, 1, picture::MaxSide);
    r.size = QSize(side, side);
    PictureInputs drawn = in;
    // A copy, so the caller's inputs keep their own NumbersOutsideMarks.
    drawn.NumbersOutsideMarks = true;
    QPainter painter(&r.picture);
    // room for the widest number beside the outermost marks, and at least the screen's margin
    int label = 0;
    {
        QPainterCanvas measure(painter, r.size, dpi);
        measure.SetFontSize(ReportPictureFontSize);
        // The hole count is the widest number drawn; at least "1" is measured when the count is
        // zero or negative.
        const QSize extent = measure.TextExtent(QString::number(std::max(in.HoleCount, 1)));
        label = std::max(extent.width(), extent.height());
    }
    // Each edge keeps the larger of label plus 7 pixels and half the screen margin; e.g. side
    // 1000, label 20, Margin 60 gives max(27, 30) = 30 and room 940.
    const double room =
        std::max<double>(side - 2 * std::max(5 + label + 2, picture::Margin / 2), 0);
    const double ratio =
        in.PitchDiameter > 0 && in.HoleDiameter > 0 ? in.HoleDiameter / in.PitchDiameter : 0;
    // Circle plus one hole diameter fills the room, since half a hole sticks out on each side:
    // room 940, ratio 0.1 gives circle 854.5 and hole 85.5. A ratio of 0 gives no hole and the
    // whole room to the circle.
    r.circle = room / (1 + ratio);
    r.hole = r.circle * ratio;
    RenderHoleCircle(painter, r.size, drawn, r.circle, r.hole, ReportPictureFontSize, dpi);
    // Recording ends before the bounding rect is set, so the picture spans the full square rather
    // than only what was drawn.
    painter.end();
    r.picture.setBoundingRect(QRect(QPoint(0, 0), r.size));
    return r;
}

int ReportPictureSide(const TPrintPreview &engine)
{
    // the device the next page is recorded against
    PageDevice d = engine.PrinterDevice();
    // An unusable printer device falls back to the metrics of the last page begun.
    if (d.DpiX <= 0 || d.DpiY <= 0 || d.PhysicalWidth <= 0 || d.PhysicalHeight <= 0)
        d = engine.Metrics();
    const TTextOptions &o = engine.TextOptions;
    const double unit = engine.PageUnits() == puCentimetres ? 2.54 : 1.0;
    auto px = [&](int dpi, double margin, int kind) {
        // Each margin is at least the printer's minimum; 2 cm at 600 dpi gives lround(600 * 2 /
        // 2.54) = 472 pixels.
        return int(std::lround(dpi * std::max(margin, engine.PrinterMargin(kind)) / unit));
    };
    // BuildPicture sets the picture 100 pixels in from the side margin and 50 below the top one
    const int width =
        d.PhysicalWidth - px(d.DpiX, o.MarginLeft, 0) - px(d.DpiX, o.MarginRight, 2) - 2 * 100;
    const int height =
        d.PhysicalHeight - px(d.DpiY, o.MarginTop, 1) - px(d.DpiY, o.MarginBottom, 3) - 50;
    return std::max(std::min(width, height), 1);
}

void BuildTextReport(TPrintPreview &engine, const QStringList &lines,
                     const FontDescriptor &bodyFont, const QString &documentName,
                     const QString &pageSetupFile, QChar sep)
{
    TTextOptions &o = engine.TextOptions;
    o.DrawStyle = dsStandard;
    o.DocumentName = documentName;
    o.BodyFont = bodyFont;
    LoadTextOptions(pageSetupFile, o);
    LoadMargins(pageSetupFile, engine, sep);
    engine.BuildText(lines);
}

void BuildPictureReport(TPrintPreview &engine, const PictureInputs &in, bool right)
{
    PageDevice d = engine.PrinterDevice();
    // Without a usable printer resolution, the screen's is used.
    const int dpi = d.DpiY > 0 ? d.DpiY : ScreenDpi();
    const ReportPicture p = MakeReportPicture(in, ReportPictureSide(engine), dpi);
    engine.BuildPicture(right ? 1 : 0, p.picture, p.size);
}

bool BuildReport(TPrintPreview &engine, const ReportInput &in, const SettingsRecord &settings,
                 const QString &pageSetupFile, QChar sep)
{
    // True for an empty listing as well; then nothing is built and the engine keeps its language.
    const bool empty = std::all_of(in.Listing.cbegin(), in.Listing.cend(),
                                   [](const QString &line) { return line.trimmed().isEmpty(); });
    if (empty) return false;
    engine.Language = settings.Language;
    if (in.PictureTab) {
        // the page setup is not read for the picture: the margins are those last in force
        BuildPictureReport(engine, in.Picture, settings.PrintPicture);
    } else {
        BuildTextReport(engine, ReportLines(in.Fields, in.Listing, settings.CoordsOnly),
                        in.ListingFont, in.Caption, pageSetupFile, sep);
    }
    return true;
}

QString NothingToPrintText()
{
    return LangText(textid::NothingToPrint) + QLatin1Char('!');
}

void WritePdf(TPrintPreview &engine, const QString &path, int dpi, const QString &title)
{
    WritePdfPages(engine, path, QPageSize(QPageSize::A4), PdfPageDevice(dpi, engine.Orientation),
                  title);
}
