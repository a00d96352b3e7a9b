// The comparison window's panes: a full repaint of a 1920 x 1080 pane whose
// every digit cell the colouring answers, and stepping to the next difference
// in lists of growing length (constant per step: no scan of the list).
#include "app/workbench/compare_pair.h"
#include "app/workbench/pane_panel.h"
#include "hexeditor/core/bytes/vid_memory_stream.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using korvane::TPanePanel;

void Load(korvane::TVIDarOdurirEx& pane, const std::vector<uint8_t>& bytes) {
    vid::TVIDMemoryStream s;
    s.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    pane.Core().LoadFromStream(s);
}

// Pane 1 alone fills the panel; the two documents differ as differ(i) says.
template <typename Differ>
std::unique_ptr<TPanePanel> MakePanel(int32_t size, int w, int h, Differ differ) {
    auto panel = std::make_unique<TPanePanel>();
    std::vector<uint8_t> a(static_cast<size_t>(size)), b(a.size());
    for (size_t i = 0; i < a.size(); ++i) {
        a[i] = static_cast<uint8_t>(i * 7);
        b[i] = differ(i) ? static_cast<uint8_t>(a[i] + 1) : a[i];
    }
    Load(panel->Pane1(), a);
    Load(panel->Pane2(), b);
    panel->OpenFile1Layout();
    panel->OpenFile2Layout();
    panel->File2visible1Click();
    panel->resize(w, h);
    panel->Ver1Click();
    panel->Pair().Update1Click();
    return panel;
}

// Every byte differs, so every digit cell on screen is coloured.
void FullRepaintColoured(benchmark::State& state) {
    const auto size = static_cast<int32_t>(state.range(0));
    auto panel = MakePanel(size, 1920, 1080, [](size_t) { return true; });
    korvane::TVIDarOdurirEx& pane = panel->Pane1();
    pane.Core().Seek(size / 2, 0);
    pane.resize(1920, 1080);
    QImage image(pane.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        pane.viewport()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["rows"] = static_cast<double>(pane.VisibleRowCount());
}

// Alternating differing and equal bytes: one run per two bytes. Each step is
// Next, and First once the end is reached.
void NextDifference(benchmark::State& state) {
    const auto runs = static_cast<int32_t>(state.range(0));
    auto panel = MakePanel(2 * runs, 800, 600, [](size_t i) { return i % 2 == 0; });
    korvane::TComparePair& pair = panel->Pair();
    if (pair.DiffCount() != runs) {
        state.SkipWithError("unexpected run count");
        return;
    }
    for (auto _ : state) {
        if (pair.nextdefEnabled()) {
            pair.nextdefExecute();
        } else {
            pair.firstdefExecute();
        }
    }
    state.counters["runs"] = runs;
}

} // namespace

BENCHMARK(FullRepaintColoured)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(NextDifference)
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(korvane::TDiffList::Capacity)
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
