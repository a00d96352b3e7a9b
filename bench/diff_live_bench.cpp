// The live difference list: what one edit costs it. An overwrite touches only
// the runs around the edit (here in a list of 999,999 runs); an insert or a
// removal rescans from the edit on (here at the very start of 16 MiB, the
// worst place).
#include "app/compare/diff_list.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using korvane::TDiffList;

// 999,999 runs: every other byte differs.
struct FullList {
    Bytes a, b;
    TDiffList list;
    FullList() : a(2 * 999999), b(a.size()) {
        for (size_t i = 0; i < a.size(); ++i) {
            a[i] = static_cast<uint8_t>(i * 7);
            b[i] = i % 2 == 0 ? static_cast<uint8_t>(a[i] + 1) : a[i];
        }
        list.Build(a, b);
    }
};

// A typed byte that keeps its position different: the run count stays.
void OverwriteKeepsRuns(benchmark::State& state) {
    FullList f;
    const auto pos = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        ++f.b[static_cast<size_t>(pos)];
        if (f.b[static_cast<size_t>(pos)] == f.a[static_cast<size_t>(pos)]) {
            ++f.b[static_cast<size_t>(pos)];
        }
        f.list.UpdateOverwrite(f.a, f.b, pos, 1);
        benchmark::DoNotOptimize(f.list.DiffCount());
    }
    state.counters["runs"] = f.list.DiffCount();
}

// A typed byte that fills the gap between two runs and, the next time, opens
// it again: the list loses and gains a run at the same place.
void OverwriteJoinsAndSplits(benchmark::State& state) {
    FullList f;
    const auto pos = static_cast<int32_t>(state.range(0)) | 1; // an equal byte
    const uint8_t same = f.a[static_cast<size_t>(pos)];
    for (auto _ : state) {
        uint8_t& v = f.b[static_cast<size_t>(pos)];
        v = v == same ? static_cast<uint8_t>(same + 1) : same;
        f.list.UpdateOverwrite(f.a, f.b, pos, 1);
        benchmark::DoNotOptimize(f.list.DiffCount());
    }
    state.counters["runs"] = f.list.DiffCount();
}

// The same, alternating between the start and the end of the list: once the
// worst case (entries in between moved each time), now one block each side.
void OverwriteFarApart(benchmark::State& state) {
    FullList f;
    const int32_t places[2] = {1, 1999995};
    const uint8_t same[2] = {f.a[1], f.a[1999995]};
    int k = 0;
    for (auto _ : state) {
        uint8_t& v = f.b[static_cast<size_t>(places[k])];
        v = v == same[k] ? static_cast<uint8_t>(same[k] + 1) : same[k];
        f.list.UpdateOverwrite(f.a, f.b, places[k], 1);
        benchmark::DoNotOptimize(f.list.DiffCount());
        k ^= 1;
    }
    state.counters["runs"] = f.list.DiffCount();
}

// A new run in every block of a freshly built list in turn (997,000 runs of
// three bytes; the middle byte of one run in each 512 made equal): each edit
// overflows a full block, which splits and re-indexes the blocks, the rare
// costly case. Time per pass of ~1,950 edits.
void OverwriteSplitsEveryBlock(benchmark::State& state) {
    const int32_t runs = 997000;
    Bytes a(size_t{4} * runs);
    for (size_t i = 0; i < a.size(); ++i) {
        a[i] = static_cast<uint8_t>(i * 7);
    }
    Bytes b;
    TDiffList list;
    int32_t edits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b = a;
        for (size_t i = 0; i < b.size(); ++i) {
            if (i % 4 != 3) {
                ++b[i];
            }
        }
        list.Build(a, b);
        state.ResumeTiming();
        edits = 0;
        for (size_t run = 256; run < static_cast<size_t>(runs); run += 512) {
            const size_t pos = 4 * run + 1;
            b[pos] = a[pos];
            list.UpdateOverwrite(a, b, static_cast<int32_t>(pos), 1);
            ++edits;
        }
        benchmark::DoNotOptimize(list.DiffCount());
    }
    state.counters["edits"] = edits;
    state.counters["runs"] = list.DiffCount();
}

// 16 MiB, the update after a byte inserted at the start of one side: the
// rest of the file is compared again. Sides that agree but for 0.1% of
// their bytes (the scan skips equal stretches), and sides of random bytes
// one place out of step (short runs everywhere, as after a real insert).
void InsertRescan(benchmark::State& state) {
    const size_t size = size_t{16} << 20;
    std::mt19937_64 gen(7);
    Bytes a(size);
    for (auto& v : a) {
        v = static_cast<uint8_t>(gen());
    }
    Bytes b = a;
    if (state.range(0) == 0) {
        for (size_t i = 0; i < size; i += 1000) {
            b[i] ^= 0x55;
        }
    } else {
        b.insert(b.begin(), 0);
        b.pop_back();
    }
    TDiffList list;
    list.Build(a, b);
    for (auto _ : state) {
        list.UpdateFrom(a, b, 0);
        benchmark::DoNotOptimize(list.DiffCount());
    }
    state.counters["runs"] = list.DiffCount();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

// Reading every run in order, as the overview and the report do, on a freshly
// built list (/0) and on one after 100,000 scattered count-changing edits (/1).
void ReadAllRuns(benchmark::State& state) {
    FullList f;
    if (state.range(0) == 1) {
        std::mt19937 gen(3);
        for (int k = 0; k < 100000; ++k) {
            const auto pos = static_cast<int32_t>(gen() % (f.a.size() / 2)) * 2 + 1;
            uint8_t& v = f.b[static_cast<size_t>(pos)];
            v = v == f.a[static_cast<size_t>(pos)] ? static_cast<uint8_t>(v + 1)
                                                   : f.a[static_cast<size_t>(pos)];
            f.list.UpdateOverwrite(f.a, f.b, pos, 1);
        }
    }
    for (auto _ : state) {
        int64_t sum = 0;
        for (int32_t i = 0; i < f.list.DiffCount(); ++i) {
            sum += f.list.DiffStart(i) + f.list.DiffLength(i);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["runs"] = f.list.DiffCount();
}

// A full build of a 256 MiB pair that differs in one byte in a thousand
// (/0, 268,435 runs, the list nearly a third full) or in every 16th byte
// (/1, the list full after 16 MB): the load path.
void BuildLarge(benchmark::State& state) {
    const size_t size = size_t{256} << 20;
    Bytes a(size);
    std::mt19937_64 gen(11);
    for (size_t i = 0; i < size; i += 8) {
        const uint64_t v = gen();
        std::memcpy(a.data() + i, &v, 8);
    }
    Bytes b = a;
    const size_t step = state.range(0) == 0 ? 1000 : 16;
    for (size_t i = 0; i < size; i += step) {
        b[i] ^= 0x55;
    }
    TDiffList list;
    for (auto _ : state) {
        list.Build(a, b);
        benchmark::DoNotOptimize(list.DiffCount());
    }
    state.counters["runs"] = list.DiffCount();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

} // namespace

BENCHMARK(BuildLarge)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadAllRuns)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(OverwriteKeepsRuns)->Arg(0)->Arg(999998)->Arg(1999996);
BENCHMARK(OverwriteJoinsAndSplits)->Arg(1)->Arg(999999)->Arg(1999995);
BENCHMARK(OverwriteFarApart)->Unit(benchmark::kMicrosecond);
BENCHMARK(OverwriteSplitsEveryBlock)->Unit(benchmark::kMicrosecond);
BENCHMARK(InsertRescan)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
