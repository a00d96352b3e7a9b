// Clipboard costs on a 256 MiB selection, offscreen: copy against one memcpy
// of the selection (time, and the memory the copy holds until a format is
// asked for), paste of private data against one insert of that size, and the
// hex-text rendering's throughput.
#include "hexeditor/core/exchange/vid_clip_codec.h"
#include "hexeditor/core/text/vid_hex_text.h"
#include "hexeditor/exchange/vid_clip_mime_data.h"
#include "hexeditor/exchange/vid_mime_formats.h"
#include "hexeditor/vid_editor_ex.h"

#include <QApplication>
#include <QClipboard>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kSize = 256 << 20;

std::vector<uint8_t> Pattern(size_t n) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) {
        bytes[i] = static_cast<uint8_t>(i * 131 + (i >> 9));
    }
    return bytes;
}

// Heap bytes in use, including blocks the allocator maps on their own.
size_t HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

std::unique_ptr<korvane::TVIDarOdurirEx> Editor(int32_t size) {
    auto e = std::make_unique<korvane::TVIDarOdurirEx>();
    e->Core().SetDataSize(size);
    if (size > 0) {
        const std::vector<uint8_t> bytes = Pattern(static_cast<size_t>(size));
        e->Core().WriteBuffer(bytes.data(), 0, size);
    }
    e->Core().ResetUndo();
    return e;
}

void Memcpy(benchmark::State& state) {
    const std::vector<uint8_t> src = Pattern(kSize);
    std::vector<uint8_t> dst(kSize, 1); // touched: no page faults in the loop
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), kSize);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t{kSize});
}

// One memcpy into fresh memory, as a copy into a new block must do.
void MemcpyFresh(benchmark::State& state) {
    const std::vector<uint8_t> src = Pattern(kSize);
    for (auto _ : state) {
        auto* dst = static_cast<uint8_t*>(std::malloc(kSize));
        std::memcpy(dst, src.data(), kSize);
        benchmark::DoNotOptimize(dst);
        std::free(dst);
    }
    state.SetBytesProcessed(state.iterations() * int64_t{kSize});
}

void Copy(benchmark::State& state) {
    auto e = Editor(kSize);
    e->Core().NewSelection(0, kSize - 1);
    QClipboard* clipboard = QGuiApplication::clipboard();
    double extra = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clipboard->clear();
        const size_t before = HeapInUse();
        state.ResumeTiming();
        e->CBCopy();
        state.PauseTiming();
        extra = static_cast<double>(HeapInUse() - before) / kSize;
        state.ResumeTiming();
    }
    state.counters["extra_memory_per_selection_byte"] = extra;
    state.SetBytesProcessed(state.iterations() * int64_t{kSize});
    clipboard->clear();
}

void Insert(benchmark::State& state) {
    const std::vector<uint8_t> bytes = Pattern(kSize);
    for (auto _ : state) {
        state.PauseTiming();
        auto e = Editor(4096);
        state.ResumeTiming();
        e->Core().InsertBuffer(bytes.data(), kSize, 0);
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * int64_t{kSize});
}

// Private data from another program (a plain data object) or from an editor
// of this process (its own data object), pasted at the start.
void PastePrivate(benchmark::State& state) {
    const bool own = state.range(0) != 0;
    QClipboard* clipboard = QGuiApplication::clipboard();
    auto source = Editor(own ? kSize : 0);
    if (own) {
        source->Core().NewSelection(0, kSize - 1);
        source->CBCopy();
    } else {
        const std::vector<uint8_t> block = vid::EncodePrivatePayload(Pattern(kSize));
        auto* data = new QMimeData;
        data->setData(korvane::kMimePrivate, QByteArray(reinterpret_cast<const char*>(block.data()),
                                                        static_cast<qsizetype>(block.size())));
        clipboard->setMimeData(data);
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto e = Editor(4096);
        state.ResumeTiming();
        if (!e->CBPaste()) {
            state.SkipWithError("nothing pasted");
        }
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * int64_t{kSize});
    clipboard->clear();
}

void HexText(benchmark::State& state) {
    auto snapshot =
        std::make_shared<vid::TVIDClipSnapshot>(Pattern(kSize).data(), kSize, "bench", true, false);
    for (auto _ : state) {
        // A fresh data object each time: it caches what it rendered.
        korvane::TVIDMimeData data(snapshot);
        const QByteArray text = data.data("text/plain");
        benchmark::DoNotOptimize(text.constData());
        if (text.size() != 2 * qsizetype{kSize}) {
            state.SkipWithError("wrong length");
        }
    }
    state.SetBytesProcessed(state.iterations() * int64_t{kSize});
}

// The renderer alone, into memory already touched.
void HexTextRender(benchmark::State& state) {
    const std::vector<uint8_t> bytes = Pattern(kSize);
    std::vector<char> text(2 * size_t{kSize}, 1);
    for (auto _ : state) {
        vid::RenderHexText(bytes.data(), bytes.size(), false, text.data());
        benchmark::DoNotOptimize(text.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t{kSize});
}

} // namespace

// Repetitions: the first one pays for the system's first huge pages
// (compaction); compare the medians.
#define EXCHANGE_BENCH(name)                                                                       \
    BENCHMARK(name)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->UseRealTime()
EXCHANGE_BENCH(Memcpy);
EXCHANGE_BENCH(MemcpyFresh);
EXCHANGE_BENCH(Copy);
EXCHANGE_BENCH(Insert);
EXCHANGE_BENCH(PastePrivate)->Arg(0)->Arg(1);
EXCHANGE_BENCH(HexText);
EXCHANGE_BENCH(HexTextRender);

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
