// The hole picture: the compute command's two drawings of a 999-hole job, and the picture tab
// painting what it shows of a large circle at 400 %, with the memory that takes per diameter.
#include "calc/picture.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

PictureInputs Holes999(double pitch)
{
    PictureInputs in;
    in.HoleCount = 999;
    in.PitchDiameter = pitch;
    in.HoleDiameter = 12.5;
    in.FirstAngle = 360.0 / 999 / 2;
    in.CoordSystem = 2;
    return in;
}

// Kilobytes of a line of /proc/self/status ("VmRSS", "VmHWM").
double StatusKb(const char *name)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray key = QByteArray(name) + ':';
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toDouble();
    return 0;
}

// A maximised window's picture tab on a 1920 x 1080 screen.
constexpr QSize kTab(1650, 900);

} // namespace

// Both drawings of the compute command: the small preview whole, and the part of the picture
// the tab shows at normal size (the rest is never painted).
static void BM_DrawBoth999(benchmark::State &state)
{
    TPreview preview;
    TPictureBox box;
    box.resize(kTab);
    box.show();
    QImage previewImage(137, 137, QImage::Format_RGB32);
    QImage tabImage(box.viewport()->size(), QImage::Format_RGB32);
    const PictureInputs in = Holes999(2000);
    for (auto _ : state) {
        preview.SetPicture(in);
        box.ShowNormal(in);
        preview.render(&previewImage);
        const QRect shown(-box.Image()->pos(), box.viewport()->size());
        box.Image()->render(&tabImage, QPoint(), QRegion(shown));
        benchmark::DoNotOptimize(previewImage.constBits());
        benchmark::DoNotOptimize(tabImage.constBits());
    }
    state.counters["side_px"] = box.Image()->width();
}
BENCHMARK(BM_DrawBoth999)->Unit(benchmark::kMillisecond);

static void BM_DrawPreview999(benchmark::State &state)
{
    TPreview preview;
    QImage image(137, 137, QImage::Format_RGB32);
    preview.SetPicture(Holes999(2000));
    for (auto _ : state) preview.render(&image);
}
BENCHMARK(BM_DrawPreview999)->Unit(benchmark::kMillisecond);

// The geometry and text measuring alone, the whole picture through a canvas that draws nothing.
class NullCanvas : public Canvas {
public:
    QSize Size() const override { return {2047, 2047}; }
    void SetPen(QColor, PenStyle, int) override {}
    void SetBrush(QColor) override {}
    void SetFontSize(int) override {}
    void Ellipse(int x1, int, int, int) override { benchmark::DoNotOptimize(x1); }
    void Line(int, int, int, int) override {}
    void Text(int x, int, const QString &) override { benchmark::DoNotOptimize(x); }
    QSize TextExtent(const QString &text) override { return {7 * int(text.size()), 15}; }
};
static void BM_Geometry999(benchmark::State &state)
{
    NullCanvas canvas;
    const PictureInputs in = Holes999(2000);
    for (auto _ : state) DrawHoleCircle(canvas, in, 2000, 12.5, 14);
}
BENCHMARK(BM_Geometry999)->Unit(benchmark::kMicrosecond);

// One paint of the picture tab at 400 % or just past it, scrolled to the circle's right edge
// where the marks of the first holes lie. Argument: the pitch diameter in millimetres.
static void BM_PaintTab400(benchmark::State &state)
{
    const double rssBefore = StatusKb("VmRSS");
    const double peakBefore = StatusKb("VmHWM");
    TPictureBox box;
    box.resize(kTab);
    box.show();
    QApplication::processEvents();
    box.ShowNormal(Holes999(double(state.range(0))));
    while (box.ZoomPercent() < 400 && box.ZoomIn(50)) {
    }
    QApplication::processEvents();
    box.horizontalScrollBar()->setValue(box.horizontalScrollBar()->maximum());
    box.verticalScrollBar()->setValue(box.verticalScrollBar()->maximum() / 2);
    QApplication::processEvents();

    // what the window system asks for on an expose: the viewport and the picture in it
    QImage shown(box.viewport()->size(), QImage::Format_RGB32);
    box.viewport()->render(&shown);
    const double rssPainting = StatusKb("VmRSS");
    for (auto _ : state) {
        box.viewport()->render(&shown);
        benchmark::DoNotOptimize(shown.constBits());
    }

    state.counters["zoom_pct"] = box.ZoomPercent();
    state.counters["side_px"] = box.Image()->width();
    // the box, its zoom steps and the first paint; then the repeated paints
    state.counters["setup_MB"] = (rssPainting - rssBefore) / 1024;
    state.counters["paints_MB"] = (StatusKb("VmRSS") - rssPainting) / 1024;
    state.counters["peak_growth_MB"] = (StatusKb("VmHWM") - peakBefore) / 1024;
    state.counters["rss_MB"] = StatusKb("VmRSS") / 1024;
}
BENCHMARK(BM_PaintTab400)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("peak resident memory of the run: %.1f MB\n", StatusKb("VmHWM") / 1024);
    return 0;
}
