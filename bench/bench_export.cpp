// Each export kind for a job of 999 holes, from the computed job to the file on disk: the
// writers of the wizard through the run protocol, the picture writers at the picture's normal
// scale (a circle of 1000 with holes of 2: a picture of 1037 pixels).
#include "benchjob.h"
#include "cadexport.h"
#include "exportrun.h"
#include "pictureexport.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

ExportData Data999()
{
    JobDocument doc = benchjob::Document(999, QStringLiteral("1000"), QStringLiteral("2"));
    doc.Inputs.Order = QStringLiteral("Příruba 999");
    doc.Inputs.Author = QStringLiteral("Vorar");
    doc.Inputs.Drawing = QStringLiteral("V-999");
    const JobResults r = benchjob::Compute(doc);
    return MakeExportData(doc, r, benchjob::kPrecision, benchjob::kSep);
}

void BM_Export(benchmark::State &state, ExportKind kind)
{
    const ExportData data = Data999();
    QTemporaryDir dir;
    QuietExportHost host;
    for (auto _ : state) {
        ExportOptions o;
        o.Folder = dir.path() + QLatin1Char('/');
        const ExportOutcome out = RunExport(kind, data, o, host);
        if (out.Status != ExportStatus::Succeeded)
            state.SkipWithError(out.Message.toUtf8().constData());
    }
}

void BM_Picture(benchmark::State &state, PictureType type)
{
    const PictureSource source = *Data999().Picture;
    QTemporaryDir dir;
    const QString path = PicturePath(dir.filePath(QStringLiteral("picture")), type);
    for (auto _ : state) SavePicture(type, path, source, 75);
}

// The drawing's bytes alone, in memory: what the writer costs without the disk.
void BM_CadBytes(benchmark::State &state, bool svg)
{
    const CadPattern pattern = MakeCadPattern(*Data999().Picture);
    for (auto _ : state) benchmark::DoNotOptimize(svg ? WriteSvg(pattern) : WriteDxf(pattern));
}

} // namespace

BENCHMARK_CAPTURE(BM_Export, csv, ExportKind::Csv)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, txt, ExportKind::Text)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, xlsx, ExportKind::Xls)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, docx, ExportKind::Doc)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, dxf, ExportKind::Dxf)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, svg, ExportKind::Svg)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CadBytes, dxf, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CadBytes, svg, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Picture, jpg, PictureType::Jpeg)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Picture, bmp, PictureType::Bmp)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Picture, emf, PictureType::Emf)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Picture, wmf, PictureType::Wmf)->Unit(benchmark::kMillisecond);
