// The compute command's core path for a job of 999 holes: count change, normalising, axes,
// holes, listing lines and pair texts.
#include "doc/document.h"

#include <benchmark/benchmark.h>

static void BM_Compute999(benchmark::State &state)
{
    const QChar sep = QLatin1Char(',');
    for (auto _ : state) {
        JobDocument doc;
        doc.CoordSystem = 2;
        doc.Inputs.PitchDiameter = QStringLiteral("2000");
        doc.Inputs.HoleDiameter = QStringLiteral("12,5");
        SetHoleCount(doc, QStringLiteral("999"), 0, 3, sep, QStringLiteral("Meziúhel"));
        const JobResults r = ComputeJob(doc, 3, sep);
        benchmark::DoNotOptimize(r.Lines.data());
        benchmark::DoNotOptimize(r.PairList.data());
    }
}
BENCHMARK(BM_Compute999)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
