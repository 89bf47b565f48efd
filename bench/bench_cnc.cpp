// The CNC generator on a job of 999 holes with drilling and tapping, through a template of 40
// lines: expansion alone, the whole run with the files read, and with the program written.
#include "cncjob.h"
#include "common/profile.h"
#include "common/programdir.h"
#include "common/savefile.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace benchjob;

// A program folder with the machine list and the template.
struct Folder {
    QTemporaryDir dir;
    Folder()
    {
        QDir d(dir.path());
        d.mkpath(QStringLiteral("data"));
        d.mkpath(QStringLiteral("outputs"));
        SetProgramFolder(dir.path());
        WriteAtomically(TemplatePath(QStringLiteral("Bench Mill")), kTemplate);
        WriteMachine(QStringLiteral("Bench Mill"), BenchMachine());
    }
};

} // namespace

static void BM_Expand999(benchmark::State &state)
{
    const GeneratorInput in = CncJob();
    const profile::File tmpl = profile::File::FromBytes(kTemplate);
    const Machine m = BenchMachine();
    for (auto _ : state) {
        Program p = Assemble(tmpl, m, in);
        if (!p.Errors.isEmpty() || p.LineCount() != 2 * 999 + 38)
            state.SkipWithError("wrong program");
        benchmark::DoNotOptimize(p.Text.data());
    }
}
BENCHMARK(BM_Expand999)->Unit(benchmark::kMillisecond);

static void BM_BuildProgram999(benchmark::State &state)
{
    Folder folder;
    const GeneratorInput in = CncJob();
    for (auto _ : state) {
        Program p = BuildProgram(in);
        if (!p.Errors.isEmpty()) state.SkipWithError("run failed");
        benchmark::DoNotOptimize(p.Text.data());
    }
}
BENCHMARK(BM_BuildProgram999)->Unit(benchmark::kMillisecond);

static void BM_Generate999(benchmark::State &state)
{
    Folder folder;
    const GeneratorInput in = CncJob();
    const QString out = folder.dir.filePath(QStringLiteral("out.nc"));
    for (auto _ : state) {
        const QStringList messages = Generate(out, in);
        if (!messages.isEmpty()) state.SkipWithError("run failed");
    }
}
BENCHMARK(BM_Generate999)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
