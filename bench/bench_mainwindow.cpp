// The main window: F9 on 999 holes as the user waits for it (normalising, computing, the listing
// in the text view, the small preview and the picture painted), and the start-up to the first
// idle moment beside a bare QMainWindow measured in the same run.
#include "app/MainF.h"
#include "calc/picture.h"
#include "common/dialogs.h"
#include "common/spinfield.h"
#include "settings/settings.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextEdit>
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

namespace {

class QuietDialogs : public SystemDialogs {
public:
    void Error(const QString &, const QString &) override {}
};

// Runs the event loop until it is about to wait for events, which is when the main window's
// idle handler runs: the window is then shown and painted.
void UntilIdle()
{
    QEventLoop loop;
    const auto c =
        QObject::connect(QAbstractEventDispatcher::instance(),
                         &QAbstractEventDispatcher::aboutToBlock, &loop, [&loop] { loop.exit(); });
    loop.exec();
    QObject::disconnect(c);
}

void BM_ComputeF9_999Holes(benchmark::State &state)
{
    QuietDialogs dialogs;
    Settings() = SettingsRecord();
    TMainForm w(dialogs);
    w.show();
    UntilIdle();
    Settings().HolesMax = 999;
    w.Panel1->sePocet->setMaximum(999);
    w.Panel1->sePocet->setText(QStringLiteral("999"));
    const QString pitch = QString::number(state.range(0));
    TPictureImage *picture = w.ScrollBox1->Image();
    for (auto _ : state) {
        w.Panel1->edtPrumer->setText(pitch);
        w.Panel1->edtOtvor->setText(QStringLiteral("5"));
        const auto start = std::chrono::steady_clock::now();
        w.aVypocet->trigger();
        // the window repainted where it changed: the input fields, the listing and the preview
        UntilIdle();
        // the picture tab's drawing, the part a 700 x 500 window shows of it
        QImage shown(qMin(picture->width(), 440), qMin(picture->height(), 380),
                     QImage::Format_RGB32);
        QPainter p(&shown);
        picture->Render(p, shown.rect());
        p.end();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (w.Results.PairList.size() != 999 || !w.PictureValid()) state.SkipWithError("no result");
    }
}
BENCHMARK(BM_ComputeF9_999Holes)
    ->Arg(100)
    ->Arg(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// From creating the window to the first idle moment after showing it.
double StartUp(const std::function<QWidget *()> &make)
{
    QElapsedTimer t;
    t.start();
    QWidget *w = make();
    w->show();
    UntilIdle();
    const double seconds = t.nsecsElapsed() / 1e9;
    delete w;
    return seconds;
}

void BM_StartUpBareMainWindow(benchmark::State &state)
{
    for (auto _ : state) {
        state.SetIterationTime(StartUp([] {
            auto *w = new QMainWindow;
            w->resize(700, 500);
            return w;
        }));
    }
}
BENCHMARK(BM_StartUpBareMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StartUpMainForm(benchmark::State &state)
{
    static QuietDialogs dialogs;
    for (auto _ : state) {
        Settings() = SettingsRecord();
        state.SetIterationTime(StartUp([] { return new TMainForm(dialogs); }));
    }
}
BENCHMARK(BM_StartUpMainForm)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // a private settings folder: the benchmark never touches a user's settings
    QTemporaryDir config;
    if (!config.isValid()) return 1;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    // the first window of a process pays for loading fonts and styles; both start-up figures
    // are taken after it, and this one is printed for what a user sees at the program's start
    QuietDialogs dialogs;
    const double bareCold = StartUp([] { return new QMainWindow; });
    const double formCold = StartUp([&dialogs] { return new TMainForm(dialogs); });
    std::printf("first start in this process: bare QMainWindow %.1f ms, then TMainForm %.1f ms\n",
                bareCold * 1000, formCold * 1000);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
