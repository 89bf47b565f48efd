// The shop-floor printouts of a 999-hole job laid out into pages: the setup sheet (the hole table
// over several pages and the drawing) and the drilling template at true size, against a 600 dpi
// A4 printer.
#include "doc/document.h"
#include "printpreview.h"
#include "setupsheet.h"
#include "drilltemplate.h"
#include "settings/settings.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

const PageDevice kPrinter{600, 600, 4960, 7016, 100, 100, 4760, 6816};

struct Job999 {
    JobDocument doc;
    ComputeResult computed;
};

// Argument: pitch-circle diameter in millimetres.
Job999 Make(int diameter)
{
    const QChar sep = QLatin1Char(',');
    Job999 j;
    j.doc = NewJobDocument(SettingsRecord(), sep);
    SetHoleCount(j.doc, QStringLiteral("999"), 0, 3, sep);
    j.doc.Inputs.PitchDiameter = QString::number(diameter);
    j.doc.Inputs.HoleDiameter = QStringLiteral("8");
    j.doc.Definition.edtStroj = QStringLiteral("LinuxCNC");
    j.doc.Definition.Drill.Tool = QStringLiteral("Drill 6.8 HSS");
    j.doc.Definition.Drill.Diameter = QStringLiteral("6,8");
    j.doc.Definition.Drill.Speed = QStringLiteral("25");
    j.doc.Definition.Drill.Feed = QStringLiteral("0,12");
    j.computed = ComputeJob(j.doc, 3, sep);
    return j;
}

PageDeviceSource Printer()
{
    return [](TPrinterOrientation) { return std::optional<PageDevice>(kPrinter); };
}

} // namespace

static void BM_SetupSheet999Holes(benchmark::State &state)
{
    const Job999 j = Make(2000);
    TPrintPreview e(Printer());
    const SetupSheetInput in = MakeSetupSheetInput(j.doc, j.computed, 3, QLatin1Char(','));
    for (auto _ : state) {
        BuildSetupSheet(e, in);
        benchmark::DoNotOptimize(e.PageCount());
    }
    state.counters["pages"] = e.PageCount();
}
BENCHMARK(BM_SetupSheet999Holes)->Unit(benchmark::kMillisecond);

// Argument: pitch-circle diameter; 150 mm fits one sheet, 2000 mm takes about a hundred.
static void BM_Template999Holes(benchmark::State &state)
{
    const Job999 j = Make(int(state.range(0)));
    TPrintPreview e(Printer());
    const TemplateInput in = MakeTemplateInput(j.doc, j.computed);
    for (auto _ : state) {
        BuildTemplate(e, in);
        benchmark::DoNotOptimize(e.PageCount());
    }
    state.counters["pages"] = e.PageCount();
}
BENCHMARK(BM_Template999Holes)->Arg(150)->Arg(600)->Arg(2000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
