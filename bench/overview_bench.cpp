// The difference overview with 999,999 runs: drawing from the cached rows
// (what every repaint costs) and summing the runs again after a list change.
#include "app/workbench/compare_pair.h"
#include "app/workbench/diff_overview.h"
#include "app/workbench/pane_panel.h"
#include "hexeditor/core/bytes/vid_memory_stream.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using korvane::TDiffOverviewStrip;
using korvane::TPanePanel;

void Load(korvane::TVIDarOdurirEx& pane, const std::vector<uint8_t>& bytes) {
    vid::TVIDMemoryStream s;
    s.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    pane.Core().LoadFromStream(s);
}

// Every other byte differs: 999,999 runs; a strip 1000 pixels tall.
struct Setup {
    TPanePanel panel;
    // Declared after panel, so panel is already constructed when its Pair() is handed to the
    // strip, because members initialise in declaration order.
    TDiffOverviewStrip strip{panel.Pair()};
    QImage image;
    Setup() {
        // 1,999,998 bytes in each document. Only even indices differ, and a[i] + 1 wraps but never
        // equals a[i], so indices 0, 2, … 1,999,996 give 999,999 single-byte runs.
        std::vector<uint8_t> a(2 * 999999), b(a.size());
        for (size_t i = 0; i < a.size(); ++i) {
            a[i] = static_cast<uint8_t>(i * 7);
            b[i] = i % 2 == 0 ? static_cast<uint8_t>(a[i] + 1) : a[i];
        }
        Load(panel.Pane1(), a);
        Load(panel.Pane2(), b);
        // Called only after both loads, so the runs it finds come from the finished documents;
        // DiffCount later reports them.
        panel.Pair().Update1Click();
        strip.resize(20, 1000);
        image = QImage(strip.size(), QImage::Format_ARGB32_Premultiplied);
    }
};

void DrawFromCache(benchmark::State& state) {
    Setup s;
    // This render is untimed, so the timed renders draw from rows already built.
    s.strip.render(&s.image);
    for (auto _ : state) {
        s.strip.render(&s.image);
        benchmark::DoNotOptimize(s.image.constBits());
    }
    state.counters["runs"] = s.panel.Pair().DiffCount();
}

void RebuildAndDraw(benchmark::State& state) {
    Setup s;
    for (auto _ : state) {
        // Invalidating before every render makes each iteration sum the 999,999 runs again rather
        // than reuse the cached rows.
        s.strip.Invalidate();
        s.strip.render(&s.image);
        benchmark::DoNotOptimize(s.image.constBits());
    }
    state.counters["runs"] = s.panel.Pair().DiffCount();
}

} // namespace

BENCHMARK(DrawFromCache)->Unit(benchmark::kMicrosecond);
BENCHMARK(RebuildAndDraw)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Overwrite flag 0 keeps a platform the caller chose; it must be set before QApplication is
    // constructed.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
