// What the user waits for, over 9, 99 and 999 holes: computing, the listing shown, both drawings
// and the CNC program. Each family's 999-hole figure is printed against its 99-hole figure at the
// end; it should stay within 10 times, no faster growth than the job.
#include "app/listing.h"
#include "calc/picture.h"
#include "cncjob.h"
#include "common/heap.h"
#include "common/profile.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

JobDocument JobOf(int holes)
{
    JobDocument doc;
    doc.CoordSystem = 2;
    doc.Inputs.PitchDiameter = QStringLiteral("500");
    doc.Inputs.HoleDiameter = QStringLiteral("12,5");
    SetHoleCount(doc, QString::number(holes), 0, 3, QLatin1Char(','));
    return doc;
}

void BM_Compute(benchmark::State &state)
{
    const JobDocument start = JobOf(int(state.range(0)));
    for (auto _ : state) {
        JobDocument doc = start;
        const JobResults r = ComputeJob(doc, 3, QLatin1Char(','));
        benchmark::DoNotOptimize(r.Lines.data());
    }
}
BENCHMARK(BM_Compute)->Arg(9)->Arg(99)->Arg(999)->Unit(benchmark::kMicrosecond);

// The lines put in the listing and the part a 700 x 500 window shows of it painted.
void BM_Listing(benchmark::State &state)
{
    JobDocument doc = JobOf(int(state.range(0)));
    const QStringList lines = ComputeJob(doc, 3, QLatin1Char(',')).Lines;
    TListing listing(nullptr);
    listing.resize(440, 380);
    QImage shown(listing.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        listing.SetLines(lines);
        listing.render(&shown);
        benchmark::DoNotOptimize(shown.constBits());
    }
}
BENCHMARK(BM_Listing)->Arg(9)->Arg(99)->Arg(999)->Unit(benchmark::kMicrosecond);

// The small preview whole and the part of the picture tab a maximised window shows.
void BM_Drawing(benchmark::State &state)
{
    PictureInputs in;
    in.HoleCount = int32_t(state.range(0));
    in.PitchDiameter = 500;
    in.HoleDiameter = 12.5;
    in.FirstAngle = 360.0 / in.HoleCount / 2;
    in.CoordSystem = 2;
    TPreview preview;
    TPictureBox box;
    box.resize(1650, 900);
    box.show();
    QImage previewImage(137, 137, QImage::Format_RGB32);
    QImage tabImage(box.viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        preview.SetPicture(in);
        box.ShowNormal(in);
        preview.render(&previewImage);
        const QRect shown(-box.Image()->pos(), box.viewport()->size());
        box.Image()->render(&tabImage, QPoint(), QRegion(shown));
        benchmark::DoNotOptimize(previewImage.constBits());
        benchmark::DoNotOptimize(tabImage.constBits());
    }
}
BENCHMARK(BM_Drawing)->Arg(9)->Arg(99)->Arg(999)->Unit(benchmark::kMicrosecond);

// Drilling and tapping: two coordinate lines per hole and 38 others.
void BM_Generation(benchmark::State &state)
{
    const GeneratorInput in = benchjob::CncJob(int(state.range(0)));
    const profile::File tmpl = profile::File::FromBytes(benchjob::kTemplate);
    const Machine m = benchjob::BenchMachine();
    for (auto _ : state) {
        const Program p = Assemble(tmpl, m, in);
        if (!p.Errors.isEmpty() || p.LineCount() != 2 * state.range(0) + 38)
            state.SkipWithError("wrong program");
        benchmark::DoNotOptimize(EncodeProgram(p).constData());
    }
}
BENCHMARK(BM_Generation)->Arg(9)->Arg(99)->Arg(999)->Unit(benchmark::kMicrosecond);

// The console's report, with the CPU time per iteration of each run kept by its name.
class Reporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> cpu;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                cpu[r.benchmark_name()] = r.GetAdjustedCPUTime();
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    KeepHeapBetweenJobs(); // as the program does
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const char *family : {"BM_Compute", "BM_Listing", "BM_Drawing", "BM_Generation"}) {
        const auto small = reporter.cpu.find(std::string(family) + "/99");
        const auto large = reporter.cpu.find(std::string(family) + "/999");
        if (small == reporter.cpu.end() || large == reporter.cpu.end() || small->second <= 0)
            continue;
        const double ratio = large->second / small->second;
        std::printf("%s: 999 holes %.1f times 99 holes (at most 10: %s)\n", family, ratio,
                    ratio <= 10 ? "yes" : "NO");
    }
    return 0;
}
