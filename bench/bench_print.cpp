// The print engine: laying out a 999-line report into pages, and the preview repainting one
// page at several zooms into a view of 1600 x 1000 pixels.
#include "calc/job.h"
#include "printpreview.h"
#include "report.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

const PageDevice kPrinter{600, 600, 4960, 7016, 100, 100, 4760, 6816};

QStringList Report999()
{
    const QChar sep = QLatin1Char(',');
    Job job;
    InputTexts in;
    in.HoleCount = QStringLiteral("999");
    in.PitchDiameter = QStringLiteral("2000");
    in.HoleDiameter = QStringLiteral("12,5");
    in.FirstAngle =
        HoleCountChange(job, in.HoleCount, 0, 3, sep, QStringLiteral("Meziúhel")).FirstAngleText;
    NormalizeInputs(in, job, 3, sep);
    SetupAxes(job, 0);
    const ComputeResult r = ComputeHoles(job, in.HoleCount, in.PitchDiameter, 0, 3, sep);
    return ReportLines(in, r.Lines, false);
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
    TPrintPreview e([](TPrinterOrientation) { return std::optional<PageDevice>(kPrinter); });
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
    TPrintPreview e([](TPrinterOrientation) { return std::optional<PageDevice>(kPrinter); });
    Setup(e);
    e.BuildText(Report999());
    const double scale = state.range(0) / 100.0;
    const QSize area(int(96 * scale * kPrinter.PhysicalWidth / kPrinter.DpiX),
                     int(96 * scale * kPrinter.PhysicalHeight / kPrinter.DpiY));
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

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
