// Editing costs on a 256 MiB document. A contiguous buffer must move the whole
// tail for an insertion or deletion near the start, so each such edit is timed
// next to a bare memmove of the same bytes; the figure that matters is their
// ratio. Recording an overwrite's undo step is checked for heap traffic.
#include "hexeditor/core/edit/vid_editor_core.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

std::atomic<uint64_t> gNewCalls{0};
std::atomic<uint64_t> gMallocCalls{0};

uint64_t NewCalls() {
    return gNewCalls.load(std::memory_order_relaxed);
}
uint64_t MallocCalls() {
    return gMallocCalls.load(std::memory_order_relaxed);
}

void* CountedNew(std::size_t n) {
    gNewCalls.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n == 0 ? 1 : n)) {
        return p;
    }
    throw std::bad_alloc();
}

void* CountedAlignedNew(std::size_t n, std::align_val_t al) {
    gNewCalls.fetch_add(1, std::memory_order_relaxed);
    const auto a = static_cast<std::size_t>(al);
    // aligned_alloc wants a multiple of the alignment.
    const std::size_t rounded = n == 0 ? a : (n + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded)) {
        return p;
    }
    throw std::bad_alloc();
}

} // namespace

// Every C++ allocation goes through these; the nothrow forms forward here.
void* operator new(std::size_t n) {
    return CountedNew(n);
}
void* operator new[](std::size_t n) {
    return CountedNew(n);
}
void* operator new(std::size_t n, std::align_val_t al) {
    return CountedAlignedNew(n, al);
}
void* operator new[](std::size_t n, std::align_val_t al) {
    return CountedAlignedNew(n, al);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

// The C allocator too, since the undo stream grows with realloc below 1 MiB:
// glibc lets the program interpose these and forward to its own entry points.
extern "C" {
void* __libc_malloc(std::size_t n) noexcept;
void* __libc_calloc(std::size_t count, std::size_t n) noexcept;
void* __libc_realloc(void* p, std::size_t n) noexcept;

void* malloc(std::size_t n) noexcept {
    gMallocCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}
void* calloc(std::size_t count, std::size_t n) noexcept {
    gMallocCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, n);
}
void* realloc(void* p, std::size_t n) noexcept {
    gMallocCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, n);
}
}

namespace {

constexpr int32_t kDocSize = 256 << 20;
constexpr int32_t kPos = 1; // near the start: the whole tail moves
constexpr int64_t kMoved = kDocSize - kPos;

void FillPattern(uint8_t* p, int64_t n) {
    for (int64_t i = 0; i < n; ++i) {
        p[i] = static_cast<uint8_t>(i * 131 + (i >> 11));
    }
}

// The document is built once per benchmark and then kept at kDocSize. One
// untimed edit and its inverse come first, so that the buffer's growth to its
// spare capacity is not charged to the first timed iteration.
std::unique_ptr<vid::TVIDEditorCore> MakeDocument() {
    auto doc = std::make_unique<vid::TVIDEditorCore>();
    doc->SetDataSize(kDocSize);
    FillPattern(doc->Data().Memory(), kDocSize);
    const uint8_t byte = 0xA5;
    doc->InsertBuffer(&byte, 1, kPos);
    doc->Replace(&byte, kPos, 1, 0);
    doc->InsertNibble(kPos, true);
    doc->SetDataSize(kDocSize);
    return doc;
}

// A plain buffer with one spare byte, so both directions stay in bounds.
std::vector<uint8_t> MakePlainBuffer() {
    std::vector<uint8_t> buf(static_cast<size_t>(kDocSize) + 1);
    FillPattern(buf.data(), static_cast<int64_t>(buf.size()));
    return buf;
}

void SetMoved(benchmark::State& state) {
    state.SetBytesProcessed(state.iterations() * kMoved);
}

// What an insertion at kPos moves: the tail one byte up.
void BM_MemmoveUp(benchmark::State& state) {
    std::vector<uint8_t> buf = MakePlainBuffer();
    for (auto _ : state) {
        benchmark::DoNotOptimize(buf.data());
        std::memmove(buf.data() + kPos + 1, buf.data() + kPos, kMoved);
        benchmark::ClobberMemory();
    }
    SetMoved(state);
}

// What a deletion at kPos moves: the tail one byte down.
void BM_MemmoveDown(benchmark::State& state) {
    std::vector<uint8_t> buf = MakePlainBuffer();
    for (auto _ : state) {
        benchmark::DoNotOptimize(buf.data());
        std::memmove(buf.data() + kPos, buf.data() + kPos + 1, kMoved);
        benchmark::ClobberMemory();
    }
    SetMoved(state);
}

// InsertBuffer of one byte, undo recorded; the untimed deletion keeps the size.
void BM_InsertByte(benchmark::State& state) {
    auto doc = MakeDocument();
    const uint8_t byte = 0x5A;
    for (auto _ : state) {
        doc->InsertBuffer(&byte, 1, kPos);
        benchmark::ClobberMemory();
        state.PauseTiming();
        doc->Replace(&byte, kPos, 1, 0);
        state.ResumeTiming();
    }
    SetMoved(state);
}

// Replace of one byte by none, undo recorded; the untimed insertion keeps the size.
void BM_DeleteByte(benchmark::State& state) {
    auto doc = MakeDocument();
    const uint8_t byte = 0x5A;
    for (auto _ : state) {
        doc->Replace(&byte, kPos, 1, 0);
        benchmark::ClobberMemory();
        state.PauseTiming();
        doc->InsertBuffer(&byte, 1, kPos);
        state.ResumeTiming();
    }
    SetMoved(state);
}

// InsertNibble shifts every half byte from kPos on and grows the document by a
// byte; the untimed DeleteNibble and truncation bring it back to kDocSize.
void BM_InsertNibble(benchmark::State& state) {
    auto doc = MakeDocument();
    for (auto _ : state) {
        doc->InsertNibble(kPos, true);
        benchmark::ClobberMemory();
        state.PauseTiming();
        doc->DeleteNibble(kPos, true);
        doc->SetDataSize(kDocSize);
        state.ResumeTiming();
    }
    SetMoved(state);
}

// DeleteNibble keeps the size (the last half byte becomes 0), so nothing is
// restored between iterations.
void BM_DeleteNibble(benchmark::State& state) {
    auto doc = MakeDocument();
    for (auto _ : state) {
        doc->DeleteNibble(kPos, true);
        benchmark::ClobberMemory();
    }
    SetMoved(state);
}

// Overwrites at positions spread over the whole document, each recording an
// undo step. The warm-up first reaches the last position (the change map then
// covers the document) and fills the undo storage beyond MaxUndo, so that every
// timed step also drops the oldest record: the steady state of a long session.
void BM_RecordOverwriteUndo(benchmark::State& state) {
    auto doc = MakeDocument();
    constexpr uint32_t kStride = 0x9E3779B1u; // odd: visits every position
    constexpr uint32_t kMask = static_cast<uint32_t>(kDocSize) - 1;
    uint32_t pos = kMask;
    auto step = [&] {
        const auto p = static_cast<int32_t>(pos);
        const uint8_t old = doc->GetDataAt(p);
        doc->IntChangeByte(old, static_cast<uint8_t>(old ^ 0x5A), p, 0, 0);
        pos = (pos + kStride) & kMask;
    };
    vid::TVIDUndoStorage& undo = doc->UndoStorage();
    while (undo.Size() <= doc->MaxUndo()) {
        step();
    }
    for (int i = 0; i < 1000; ++i) {
        step();
    }
    if (undo.Size() < doc->MaxUndo()) {
        state.SkipWithError("the undo storage did not fill up to MaxUndo");
        return;
    }
    // Counted around each step alone: the benchmark loop's own bookkeeping
    // (when it stops the timer) may allocate.
    uint64_t news = 0, mallocs = 0;
    for (auto _ : state) {
        const uint64_t n0 = NewCalls(), m0 = MallocCalls();
        step();
        news += NewCalls() - n0;
        mallocs += MallocCalls() - m0;
        benchmark::ClobberMemory();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["allocs_per_op"] = static_cast<double>(news) / n;
    state.counters["mallocs_per_op"] = static_cast<double>(mallocs) / n;
    state.counters["undo_bytes"] = static_cast<double>(undo.Size());
    state.counters["undo_records"] = undo.Count();
}

BENCHMARK(BM_MemmoveUp)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_InsertByte)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_MemmoveDown)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_DeleteByte)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_InsertNibble)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_DeleteNibble)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_RecordOverwriteUndo)->Unit(benchmark::kMicrosecond)->Iterations(20000);

} // namespace

BENCHMARK_MAIN();
