// The print engine: laying out a 999-line report into pages, and the preview repainting one
// page at several zooms into a view of 1600 x 1000 pixels.
#include "benchjob.h"
#include "benchprinter.h"
#include "printpreview.h"
#include "report.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

QStringList Report999()
{
    JobDocument doc = benchjob::Document(999, QStringLiteral("2000"), QStringLiteral("12,5"),
                                         QStringLiteral("Meziúhel"));
    const JobResults r = benchjob::Compute(doc);
    return ReportLines(doc.Inputs, r.Lines, false);
}

void Setup(TPrintPreview &e)
{
    e.ApplyStoredLayout();
    e.TextOptions.Header = QStringLiteral("%f %d %t");
    e.TextOptions.DocumentName = QStringLiteral("Kruhomer - zakazka.krd");
    e.TextOptions.FooterPrint = true;
    e.TextOptions.Footer = QStringLiteral("Pata");
}

} // namespace

static void BM_LayOut999Lines(benchmark::State &state)
{
    const QStringList lines = Report999();
    TPrintPreview e(benchjob::Printer());
    for (auto _ : state) {
        Setup(e); // the macros are expanded in place, as the report reloads them before a build
        e.BuildText(lines);
        benchmark::DoNotOptimize(e.PageCount());
    }
    state.counters["pages"] = e.PageCount();
}
BENCHMARK(BM_LayOut999Lines)->Unit(benchmark::kMillisecond);

// Argument: zoom in percent of the page's real size on a 96 dpi screen.
static void BM_RepaintPreviewPage(benchmark::State &state)
{
    TPrintPreview e(benchjob::Printer());
    Setup(e);
    e.BuildText(Report999());
    const double scale = state.range(0) / 100.0;
    const QSize area(int(96 * scale * benchjob::kPrinter.PhysicalWidth / benchjob::kPrinter.DpiX),
                     int(96 * scale * benchjob::kPrinter.PhysicalHeight / benchjob::kPrinter.DpiY));
    QImage view(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        view.fill(Qt::white);
        QPainter p(&view);
        // the view shows the middle of the page, as when scrolled there
        p.translate(std::min(0, (view.width() - area.width()) / 2),
                    std::min(0, (view.height() - area.height()) / 2));
        PaintPage(p, e.Page(1), e.Metrics(), area);
        p.end();
        benchmark::DoNotOptimize(view.constBits());
    }
}
BENCHMARK(BM_RepaintPreviewPage)
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Arg(507)
    ->Unit(benchmark::kMillisecond);
