// The shop-floor printouts of a 999-hole job laid out into pages: the setup sheet (the hole table
// over several pages and the drawing) and the drilling template at true size, against a 600 dpi
// A4 printer.
#include "benchjob.h"
#include "benchprinter.h"
#include "setupsheet.h"
#include "drilltemplate.h"

#include <benchmark/benchmark.h>

namespace {

struct Job999 {
    JobDocument doc;
    JobResults computed;
};

// Argument: pitch-circle diameter in millimetres.
Job999 Make(int diameter)
{
    Job999 j;
    j.doc = benchjob::Document(999, QString::number(diameter), QStringLiteral("8"));
    j.doc.Definition.edtStroj = QStringLiteral("LinuxCNC");
    j.doc.Definition.Drill.Tool = QStringLiteral("Drill 6.8 HSS");
    j.doc.Definition.Drill.Diameter = QStringLiteral("6,8");
    j.doc.Definition.Drill.Speed = QStringLiteral("25");
    j.doc.Definition.Drill.Feed = QStringLiteral("0,12");
    j.computed = benchjob::Compute(j.doc);
    return j;
}

} // namespace

static void BM_SetupSheet999Holes(benchmark::State &state)
{
    const Job999 j = Make(2000);
    TPrintPreview e(benchjob::Printer());
    const SetupSheetInput in =
        MakeSetupSheetInput(j.doc, j.computed, benchjob::kPrecision, benchjob::kSep);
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
    TPrintPreview e(benchjob::Printer());
    const TemplateInput in = MakeTemplateInput(j.doc, j.computed);
    for (auto _ : state) {
        BuildTemplate(e, in);
        benchmark::DoNotOptimize(e.PageCount());
    }
    state.counters["pages"] = e.PageCount();
}
BENCHMARK(BM_Template999Holes)->Arg(150)->Arg(600)->Arg(2000)->Unit(benchmark::kMillisecond);
