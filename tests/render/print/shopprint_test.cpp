// The drilling template's tiling and the setup sheet's pages, without a PDF in between.
#include "common/error.h"
#include "common/numbers.h"
#include "doc/document.h"
#include "pagerecorder.h"
#include "paper.h"
#include "printpreview.h"
#include "setupsheet.h"
#include "drilltemplate.h"
#include "settings/settings.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace pagetest;

namespace {

// Wraps one fixed device in a source that ignores the orientation asked for, so every page is laid
// out against the same metrics.
PageDeviceSource Source(PageDevice d)
{
    return [d](TPrinterOrientation) { return std::optional<PageDevice>(d); };
}

// Builds a new document from the hole count, pitch diameter, optional first angle, left-out holes
// and precision, then runs the computation. It fails the current test if the computation reports
// an error and copies the results out when `result` is given. An empty `kept` leaves the left-out
// option off.
JobDocument Computed(const char *holes, const char *diameter, QList<bool> kept = {},
                     const char *firstAngle = nullptr, int precision = 3,
                     ComputeResult *result = nullptr)
{
    // The comma is the decimal separator for the whole document, matching inputs such as "80,5" in
    // the cases below.
    const QChar sep = QLatin1Char(',');
    JobDocument doc = NewJobDocument(SettingsRecord(), sep);
    SetHoleCount(doc, QLatin1String(holes), 0, precision, sep);
    doc.Inputs.PitchDiameter = QLatin1String(diameter);
    // The hole diameter is held at 10 so that only the count and the pitch vary between cases.
    doc.Inputs.HoleDiameter = QStringLiteral("10");
    if (firstAngle) doc.Inputs.FirstAngle = QLatin1String(firstAngle);
    if (!kept.isEmpty()) {
        doc.job.LeftOutActive = true;
        doc.job.Kept = kept;
    }
    // The document is returned even after an error, because EXPECT_TRUE records the failure and
    // lets the test go on.
    const JobResults r = ComputeJob(doc, precision, sep);
    EXPECT_TRUE(r.Error.isEmpty()) << r.Error.toStdString();
    if (result) *result = r;
    return doc;
}

} // namespace

TEST(TemplatePlan, SheetsOverlapByTheStripAndCoverTheDrawing)
{
    struct Case {
        QSizeF sheet;
        QMarginsF unprintable;
        double radius;
    };
    const Case cases[] = {
        {{210, 297}, {}, 70},                 // one A4 sheet
        {{210, 297}, {}, 338},                // 600 mm on A4
        {{420, 297}, {}, 1019},               // 2 m on A3 landscape
        {{215.9, 279.4}, {4, 6, 4, 12}, 250}, // a printer that cannot reach its edges
        {{210, 297}, {}, 94.9},               // just wider than the area: two columns, one row
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.radius);
        // The plan takes the sheet size in millimetres, the margins the printer cannot reach, and
        // the radius of the drawing.
        const TemplatePlan plan = PlanTemplate(c.sheet, c.unprintable, c.radius);
        const QRectF A = plan.Area;
        // clear of the edges the printer cannot reach, the texts and check bar below the area
        EXPECT_GE(A.left(), std::max(templ::MinMargin, c.unprintable.left() + 3) - 1e-9);
        EXPECT_GE(A.top(), std::max(templ::MinMargin, c.unprintable.top() + 3) - 1e-9);
        EXPECT_LE(A.right(),
                  c.sheet.width() - std::max(templ::MinMargin, c.unprintable.right() + 3) + 1e-9);
        // The information strip lies wholly below the area and inside the bottom margin, and it
        // must be wide enough for the check bar plus 40 mm.
        EXPECT_GE(plan.Info.top(), A.bottom());
        EXPECT_LE(plan.Info.bottom(),
                  c.sheet.height() - std::max(templ::MinMargin, c.unprintable.bottom() + 3) + 1e-9);
        EXPECT_GE(plan.Info.width(), templ::CheckBar + 40);

        // together the sheets cover the drawing, and one row or column fewer would not
        const QRectF first = plan.Window(0, 0), last = plan.Window(plan.Rows - 1, plan.Cols - 1);
        EXPECT_LE(first.left(), -c.radius);
        EXPECT_GE(last.right(), c.radius);
        EXPECT_LE(last.top(), -c.radius);
        EXPECT_GE(first.bottom(), c.radius);
        // (Cols−1)·(width−Overlap)+Overlap is the span of one column fewer: the first window adds
        // its full width, and each further window adds its width minus the shared strip. That span
        // must fall short of the diameter, so no column is surplus.
        if (plan.Cols > 1) {
            EXPECT_LT((plan.Cols - 1) * (A.width() - templ::Overlap) + templ::Overlap,
                      2 * c.radius);
        }
        if (plan.Rows > 1) {
            EXPECT_LT((plan.Rows - 1) * (A.height() - templ::Overlap) + templ::Overlap,
                      2 * c.radius);
        }
        // The first and last centres mirror each other about the origin, so the grid is centred on
        // the drawing.
        EXPECT_NEAR(first.center().x() + last.center().x(), 0, 1e-9); // centred
        EXPECT_NEAR(first.center().y() + last.center().y(), 0, 1e-9);

        for (int row = 0; row < plan.Rows; ++row)
            for (int col = 0; col < plan.Cols; ++col) {
                const QRectF w = plan.Window(row, col);
                EXPECT_NEAR(w.width(), A.width(), 1e-9);
                EXPECT_NEAR(w.height(), A.height(), 1e-9);
                // a window's corners fall on the area's corners (world y up, sheet y down)
                const QPointF tl = plan.ToSheet(QPointF(w.left(), w.bottom()), row, col);
                const QPointF br = plan.ToSheet(QPointF(w.right(), w.top()), row, col);
                EXPECT_NEAR(QLineF(tl, A.topLeft()).length(), 0, 1e-9);
                EXPECT_NEAR(QLineF(br, A.bottomRight()).length(), 0, 1e-9);
                // Side by side, neighbouring windows share exactly one Overlap strip. Vertically,
                // the window above (row−1) has the higher y, so the current window's upper edge
                // minus the upper window's lower edge gives the strip.
                if (col > 0) {
                    EXPECT_NEAR(plan.Window(row, col - 1).right() - w.left(), templ::Overlap, 1e-9);
                }
                if (row > 0) {
                    EXPECT_NEAR(w.bottom() - plan.Window(row - 1, col).top(), templ::Overlap, 1e-9);
                }
            }

        // every shared strip carries two marks, each lying in the overlap of the two sheets
        EXPECT_EQ(plan.Marks.size(),
                  2 * (plan.Rows * (plan.Cols - 1) + (plan.Rows - 1) * plan.Cols));
        // Each window is shrunk by 6 mm so that a mark counts for a sheet only if the whole mark
        // prints there. Every mark must do so on at least two sheets.
        for (const QPointF &m : plan.Marks) {
            int sheets = 0;
            for (int row = 0; row < plan.Rows; ++row)
                for (int col = 0; col < plan.Cols; ++col) {
                    // the whole mark (circle of 3 mm, arms of 6 mm) on the sheet
                    const QRectF inner = plan.Window(row, col).adjusted(6, 6, -6, -6);
                    sheets += inner.contains(m) ? 1 : 0;
                }
            EXPECT_GE(sheets, 2) << m.x() << ", " << m.y();
        }
    }
}

TEST(TemplateLayout, OneSheetPerTileAndRefusedBeyondTheLimit)
{
    // A4 portrait at 300 dpi, too small for a 600 mm pitch, so the template takes several sheets.
    TPrintPreview engine(Source(PaperPageDevice(Paper::A4, 300, poPortrait)));
    ComputeResult computed;
    JobDocument doc = Computed("12", "600", {}, nullptr, 3, &computed);
    BuildTemplate(engine, MakeTemplateInput(doc, computed));
    const PageDevice d = engine.Metrics();
    // Converts device pixels to millimetres as px·25.4/dpi, for example 2480 px at 300 dpi gives
    // 209.97 mm, so the plan is made against the same sheet the engine laid out.
    const QSizeF sheet(d.PhysicalWidth * 25.4 / d.DpiX, d.PhysicalHeight * 25.4 / d.DpiY);
    // Planning again with the same input gives the rows and columns the engine must have used.
    const TemplatePlan plan =
        PlanTemplate(sheet, {}, TemplateRadius(MakeTemplateInput(doc, computed)));
    ASSERT_GT(plan.Sheets(), 1);
    EXPECT_EQ(engine.PageCount(), plan.Sheets());
    // each page says which it is
    const QRegularExpression sheetRe(
        QStringLiteral("List (\\d+) z (\\d+): řádek (\\d+), sloupec (\\d+)"));
    for (int p = 0; p < engine.PageCount(); ++p) {
        bool found = false;
        for (const TextItem &t : PageTexts(engine.Page(p))) {
            const auto m = sheetRe.match(t.text);
            if (!m.hasMatch()) continue;
            found = true;
            EXPECT_EQ(m.captured(1).toInt(), p + 1);
            EXPECT_EQ(m.captured(2).toInt(), plan.Sheets());
            // Pages run row by row, so the index is (row−1)·Cols + (column−1). With 3 columns, row
            // 2 column 1 is index 3, the fourth page.
            EXPECT_EQ((m.captured(3).toInt() - 1) * plan.Cols + m.captured(4).toInt() - 1, p);
        }
        EXPECT_TRUE(found) << "page " << p + 1;
    }

    // a circle of 60 m would take thousands of sheets
    JobDocument huge = Computed("12", "60000", {}, nullptr, 3, &computed);
    // The build must throw an Error whose message names the sheets needed and ends with the
    // MaxSheets limit. Reaching the next line without a throw fails the test.
    try {
        BuildTemplate(engine, MakeTemplateInput(huge, computed));
        ADD_FAILURE() << "laid out";
    } catch (const Error &e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Šablona by potřebovala ")))
            << e.text().toStdString();
        EXPECT_TRUE(e.text().endsWith(QStringLiteral("nejvýše %1").arg(templ::MaxSheets)))
            << e.text().toStdString();
    }
    // A refused build leaves the engine no longer building and drops the pages of the earlier
    // successful build.
    EXPECT_FALSE(engine.Building());
    EXPECT_EQ(engine.PageCount(), 0);
}

TEST(TemplateLayout, TrueSizeAgainstAnyPrinter)
{
    // the pages are in the printer's pixels: a millimetre is as many of them as its resolution
    // says, across and down apart
    const PageDevice printers[] = {
        PaperPageDevice(Paper::A4, 300, poPortrait),
        {600, 600, 4960, 7016, 100, 100, 4760, 6816},  // a margin the printer cannot reach
        {1200, 600, 10200, 6600, 120, 60, 9960, 6480}, // Letter landscape, two resolutions
    };
    ComputeResult computed;
    const JobDocument doc = Computed("8", "100", {}, nullptr, 3, &computed);
    for (const PageDevice &d : printers) {
        SCOPED_TRACE(d.DpiX);
        TPrintPreview engine(Source(d));
        BuildTemplate(engine, MakeTemplateInput(doc, computed));
        ASSERT_EQ(engine.PageCount(), 1);
        // Each axis is converted with its own resolution, so the 1200 by 600 dpi printer checks
        // that true size holds across and down separately.
        auto mm = [&d](QPointF px) {
            return QPointF(px.x() * 25.4 / d.DpiX, px.y() * 25.4 / d.DpiY);
        };
        QList<QPointF> crosses;
        QList<double> bars;
        const QList<LineItem> lines = PageLines(engine.Page(0));
        // Only horizontal lines are examined. A black one longer than 50 mm is taken as the check
        // bar. A pure red one whose centre coincides, within 1 µm, with that of a red vertical
        // line is taken as a hole cross and recorded at its centre.
        for (const LineItem &h : lines) {
            const QLineF l(mm(h.line.p1()), mm(h.line.p2()));
            if (std::abs(l.dy()) > 1e-6) continue;
            if (h.color == Qt::black && l.length() > 50) bars << l.length();
            if (h.color != QColor(255, 0, 0)) continue;
            for (const LineItem &v : lines)
                if (v.color == h.color && std::abs(v.line.dx()) < 1e-6 &&
                    QLineF(mm(v.line.center()), l.center()).length() < 1e-3)
                    crosses << l.center();
        }
        // Exactly one bar, and its length must equal CheckBar to 1 µm, which proves the horizontal
        // scale.
        ASSERT_EQ(bars.size(), 1) << lines.size();
        EXPECT_NEAR(bars[0], templ::CheckBar, 1e-3);
        // There must be one cross per hole, and every pairwise distance must match the computed
        // hole positions to 1 µm, so the scale holds in every direction.
        ASSERT_EQ(crosses.size(), computed.Holes.size());
        for (int i = 0; i < crosses.size(); ++i)
            for (int j = i + 1; j < crosses.size(); ++j) {
                const Hole &a = computed.Holes[i], &b = computed.Holes[j];
                EXPECT_NEAR(QLineF(crosses[i], crosses[j]).length(),
                            std::hypot(a.Pos1 - b.Pos1, a.Pos2 - b.Pos2), 1e-3);
            }
        // nothing where the printer cannot print
        const QRectF printable(mm(QPointF(d.OffsetX, d.OffsetY)),
                               mm(QPointF(d.OffsetX + d.PageWidth, d.OffsetY + d.PageHeight)));
        for (const LineItem &l : lines) {
            EXPECT_TRUE(printable.contains(mm(l.line.p1())))
                << l.line.p1().x() << ", " << l.line.p1().y();
            EXPECT_TRUE(printable.contains(mm(l.line.p2())));
        }
    }
}

TEST(SetupSheet, HoleRowsAsTheListingWritesThem)
{
    struct Case {
        const char *holes, *diameter, *firstAngle;
        QList<bool> kept;
        int precision;
    };
    // The cases cover a plain circle, a comma diameter with a negative first angle, two holes left
    // out and precision 2, and precision 0 with a first angle beyond one turn.
    const Case cases[] = {
        {"8", "100", nullptr, {}, 3},
        {"6", "80,5", "-30", {true, false, true, true, false, true}, 2},
        {"5", "1000", "400", {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.holes);
        ComputeResult computed;
        const JobDocument doc =
            Computed(c.holes, c.diameter, c.kept, c.firstAngle, c.precision, &computed);
        const QList<HoleRow> rows =
            HoleTableRows(MakeSetupSheetInput(doc, computed, c.precision, QLatin1Char(',')));
        // The table has exactly as many rows as the listing has lines, and they come in the same
        // order.
        ASSERT_EQ(rows.size(), computed.Lines.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            // "  3.    X  -19,134   Y  46,194": the number and the two coordinates as written there
            const QStringList listed = computed.Lines[i]
                                           .simplified()
                                           .remove(QLatin1Char('X'))
                                           .remove(QLatin1Char('Y'))
                                           .split(QLatin1Char(' '), Qt::SkipEmptyParts);
            ASSERT_EQ(listed.size(), 3) << computed.Lines[i].toStdString();
            // The table's number lacks the trailing dot the listing writes after it.
            EXPECT_EQ(rows[i].Number + QLatin1Char('.'), listed[0]);
            EXPECT_EQ(rows[i].Pos1, listed[1]);
            EXPECT_EQ(rows[i].Pos2, listed[2]);
            // the angle as the hole lies, within one turn
            const double angle = numbers::ToReal(rows[i].Angle, QLatin1Char(','));
            // The row number counts from 1, so it picks the hole at index number−1.
            const Hole &h = computed.Holes[rows[i].Number.toInt() - 1];
            EXPECT_GE(angle, 0);
            EXPECT_LE(angle, 360);
            // std::remainder maps the difference into ±180, so a printed 360 matches a hole at 0,
            // and 400 matches 40. The tolerance is one unit of the last printed digit, for example
            // 0.01 at precision 2 and 1 at precision 0.
            EXPECT_NEAR(std::remainder(angle - h.Angle, 360.0), 0, std::pow(10.0, -c.precision));
        }
    }
}

TEST(SetupSheet, PagesCountedAndTheCncPartOnlyWithADefinition)
{
    TPrintPreview engine(Source(PaperPageDevice(Paper::A4, 300, poPortrait)));
    ComputeResult computed;
    // 400 holes make the table run over more than one page.
    JobDocument doc = Computed("400", "1500", {}, nullptr, 3, &computed);
    SetupSheetInput in = MakeSetupSheetInput(doc, computed, 3, QLatin1Char(','));
    // A new document has no CNC definition, so the sheet must leave the CNC part out.
    EXPECT_FALSE(in.HasCnc);
    auto pageTexts = [&engine](int p) {
        QStringList texts;
        for (const TextItem &t : PageTexts(engine.Page(p))) texts << t.text;
        return texts;
    };
    BuildSetupSheet(engine, in);
    const int pages = engine.PageCount();
    ASSERT_GT(pages, 1);
    // Every page carries its own page number and the total.
    for (int p = 0; p < pages; ++p)
        EXPECT_TRUE(pageTexts(p).contains(QStringLiteral("Strana %1 z %2").arg(p + 1).arg(pages)))
            << p;
    EXPECT_FALSE(pageTexts(0).contains(QStringLiteral("CNC program")));

    // Setting a machine and a tool makes the rebuilt input report a CNC definition.
    doc.Definition.edtStroj = QStringLiteral("Fanuc 0i");
    doc.Definition.Drill.Tool = QStringLiteral("Vrták 8,5");
    in = MakeSetupSheetInput(doc, computed, 3, QLatin1Char(','));
    // Warnings set on the input appear under their own heading, each as a bullet line.
    in.CncWarnings = {QStringLiteral("Hloubka 0")};
    EXPECT_TRUE(in.HasCnc);
    // The same engine is built again, and the second build replaces the first build's pages.
    BuildSetupSheet(engine, in);
    const QStringList first = pageTexts(0);
    for (const char *text : {"CNC program", "Stroj:", "Fanuc 0i", "Nástroj: Vrták 8,5",
                             "Upozornění kontrol CNC", "• Hloubka 0"})
        EXPECT_TRUE(first.contains(QString::fromUtf8(text))) << text;
    // the tapping operation is off in a new definition
    EXPECT_FALSE(first.contains(QStringLiteral("Závitování")));
    // The page counter is checked again because the CNC part may change the number of pages.
    for (int p = 0; p < engine.PageCount(); ++p)
        EXPECT_TRUE(pageTexts(p).contains(
            QStringLiteral("Strana %1 z %2").arg(p + 1).arg(engine.PageCount())))
            << p;
}
