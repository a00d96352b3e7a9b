// Full repaints of a 1920 x 1080 editor view for a small and a huge document,
// and the cost of typing one character into a large one.
#include "hexeditor/core/bytes/vid_memory_stream.h"
#include "hexeditor/vid_editor_ex.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using korvane::TVIDarOdurirEx;

std::unique_ptr<TVIDarOdurirEx> MakeEditor(int64_t size, uint8_t fill = 0x5A) {
    auto e = std::make_unique<TVIDarOdurirEx>();
    e->resize(1920, 1080);
    e->Core().FillByte = fill;
    e->Core().SetDataSize(static_cast<int32_t>(size));
    e->Core().SetModified(false);
    e->Core().Seek(static_cast<int32_t>(size / 2), 0);
    return e;
}

void FullRepaint(benchmark::State& state) {
    auto e = MakeEditor(state.range(0));
    QImage image(e->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        e->viewport()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["rows"] = static_cast<double>(e->RowCount());
}

// Unicode mode with every character U+2524, a box-drawing glyph as tall as
// the line whose ink reaches left of its cell: each is clipped to its cell.
void FullRepaintUnicodeBoxes(benchmark::State& state) {
    auto e = MakeEditor(0);
    std::vector<uint8_t> bytes(static_cast<size_t>(state.range(0)));
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = i % 2 == 0 ? 0x24 : 0x25;
    }
    vid::TVIDMemoryStream stream;
    stream.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    e->Core().LoadFromStream(stream);
    e->Core().SetUnicodeChars(true);
    QImage image(e->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        e->viewport()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void TypeOneCharacter(benchmark::State& state) {
    auto e = MakeEditor(state.range(0));
    uint8_t v = 0;
    for (auto _ : state) {
        const vid::TVIDCell c = e->Core().Cursor();
        const int32_t p = e->Core().GetPositionAtCursor(c.Col, c.Row);
        e->Core().IntChangeByte(e->Core().GetDataAt(p), ++v, p, c.Col, c.Row);
    }
}

} // namespace

BENCHMARK(FullRepaint)->Arg(1024)->Arg(int64_t{1} << 30)->Unit(benchmark::kMillisecond);
BENCHMARK(FullRepaintUnicodeBoxes)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(TypeOneCharacter)->Arg(int64_t{256} << 20)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
