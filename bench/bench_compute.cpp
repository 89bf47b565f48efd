// The compute command's core path for a job of 999 holes: count change, normalising, axes,
// holes, listing lines and pair texts; once as it stands and once after a hash of strings, as
// the settings and the templates leave it (the upper halves of the vector registers in use).
#include "doc/document.h"

#include <QHash>
#include <benchmark/benchmark.h>

static void Compute999(benchmark::State &state, bool afterHash)
{
    const QChar sep = QLatin1Char(',');
    QHash<QString, int> names;
    for (auto _ : state) {
        if (afterHash) names.insert(QStringLiteral("HolesMax"), 1);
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

static void BM_Compute999(benchmark::State &state)
{
    Compute999(state, false);
}
BENCHMARK(BM_Compute999)->Unit(benchmark::kMicrosecond);

static void BM_Compute999AfterStringHash(benchmark::State &state)
{
    Compute999(state, true);
}
BENCHMARK(BM_Compute999AfterStringHash)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
