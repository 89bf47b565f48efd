// Translating a window of 150 tagged controls with english.so present, as each window does once
// when it is built; and one text looked up alone.
#include "common/programdir.h"
#include "common/translate.h"
#include "settings/lang.h"
#include "settings/settings.h"
#include "settings/textids.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// 60 labels, 30 input fields with hints, 20 buttons, 20 check boxes and 20 actions, each under a
// number the library has (an action reads two texts).
std::unique_ptr<QWidget> Window150()
{
    auto form = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(form.get());
    int next = 0;
    auto number = [&next] {
        while (*kLanguageTexts[next % std::size(kLanguageTexts)].text == '\0') ++next;
        return kLanguageTexts[next++ % std::size(kLanguageTexts)].number;
    };
    // The text number is stored under "tag" on each control; the check after the timed loop reads
    // it back to compare against the built-in text.
    auto tag = [](QObject *o, int n) { o->setProperty("tag", n); };
    for (int i = 0; i < 60; ++i) {
        const int n = number();
        auto *w = new QLabel(BuiltinText(n));
        tag(w, n);
        layout->addWidget(w);
    }
    for (int i = 0; i < 30; ++i) {
        const int n = number();
        auto *w = new QLineEdit;
        SetHint(w, BuiltinText(n));
        tag(w, n);
        layout->addWidget(w);
    }
    for (int i = 0; i < 20; ++i) {
        const int n = number();
        auto *w = new QPushButton(BuiltinText(n));
        tag(w, n);
        layout->addWidget(w);
    }
    for (int i = 0; i < 20; ++i) {
        const int n = number();
        auto *w = new QCheckBox(BuiltinText(n));
        tag(w, n);
        layout->addWidget(w);
    }
    for (int i = 0; i < 20; ++i) {
        // Actions take numbers in pairs from ActNew, the first for the text and the next for the
        // status tip, so i = 3 uses ActNew + 6 and ActNew + 7; they are children of the form but
        // not in the layout.
        const int n = textid::ActNew + 2 * i;
        auto *a = new QAction(BuiltinText(n), form.get());
        a->setStatusTip(BuiltinText(n + 1));
        tag(a, n);
    }
    return form;
}

bool EnglishPresent(benchmark::State &state)
{
    // Selects language 1 and checks that its library file exists, so the benchmark fails visibly
    // instead of timing lookups with no library.
    SetLanguage(1);
    if (QFile::exists(CurrentLanguageLibrary())) return true;
    state.SkipWithError("lang/english.so is missing beside the benchmark");
    return false;
}

void BM_TranslateForm150(benchmark::State &state)
{
    // A skipped benchmark returns before its loop, so no iterations are timed.
    if (!EnglishPresent(state)) return;
    const auto form = Window150();
    for (auto _ : state) TranslateForm(form.get());
    // Only labels are checked; one label whose text differs from its built-in text is enough to
    // count the window as translated.
    int translated = 0;
    for (const QLabel *label : form->findChildren<QLabel *>())
        translated += label->text() != BuiltinText(label->property("tag").toInt());
    if (translated == 0) state.SkipWithError("the window was not translated");
}
BENCHMARK(BM_TranslateForm150)->Unit(benchmark::kMillisecond);

void BM_LangText(benchmark::State &state)
{
    if (!EnglishPresent(state)) return;
    for (auto _ : state)
        benchmark::DoNotOptimize(LangText(textid::ActPreview, QStringLiteral("Náhled")));
}
BENCHMARK(BM_LangText)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // The application object must exist before any widget is built in Window150.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
