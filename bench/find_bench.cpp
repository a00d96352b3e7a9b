// Search speed on a 256 MiB document with the pattern absent, so every search
// reads the whole document: exact and case-insensitive patterns of 4 and 16
// bytes on random data, and the repetitive worst case of a plain scan (all
// 'a', the pattern a...ab). The plain restart scan runs once for comparison.
// Each case runs at every vector level the processor has.
#include "hexeditor/core/edit/vid_editor_core.h"
#include "tests/support/find_reference.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr int32_t kDocSize = 256 << 20;

std::unique_ptr<vid::TVIDEditorCore> MakeDocument(bool random) {
    auto doc = std::make_unique<vid::TVIDEditorCore>();
    doc->SetDataSize(kDocSize);
    uint8_t* p = doc->Data().Memory();
    uint64_t x = 0x9E3779B97F4A7C15ull;
    for (int32_t i = 0; i < kDocSize; i += 8) {
        // xorshift64: cheap and good enough to make every byte value likely.
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        for (int k = 0; k < 8; ++k) {
            p[i + k] = random ? static_cast<uint8_t>(x >> (8 * k)) : 'a';
        }
    }
    return doc;
}

vid::TVIDEditorCore& RandomDocument() {
    static const auto doc = MakeDocument(true);
    return *doc;
}

vid::TVIDEditorCore& RepetitiveDocument() {
    static const auto doc = MakeDocument(false);
    return *doc;
}

// Benchmark arguments: the search text, its case handling and the document.
struct Search {
    const char* text;
    bool ignoreCase;
    bool repetitive;
};

constexpr Search kSearches[] = {
    {"Qx7!", false, false},
    {"Qx7!kP0#zR4$mW9&", false, false},
    {"qzjx", true, false},
    {"qzjxvkwpqzjxvkwp", true, false},
    {"aaaaaaaaaaaaaaab", false, true},
};

void BM_Find(benchmark::State& state) {
    const Search& s = kSearches[state.range(0)];
    const auto level = static_cast<vid::TVIDFindVectorLevel>(state.range(1));
    if (vid::SetFindVectorLevel(level) != level) {
        state.SkipWithError("vector level not available");
        return;
    }
    vid::TVIDEditorCore& doc = s.repetitive ? RepetitiveDocument() : RandomDocument();
    const std::string pattern = doc.PrepareFindReplaceData(s.text, s.ignoreCase, true);
    const auto* p = reinterpret_cast<const uint8_t*>(pattern.data());
    const auto length = static_cast<int32_t>(pattern.size());
    int64_t matches = 0;
    for (auto _ : state) {
        // Random data may hold a short pattern by chance: search on past it, so
        // that every iteration reads the whole document.
        matches = 0;
        for (int32_t from = 0;; ++matches) {
            const int32_t found = doc.Find(p, length, from, kDocSize - 1, s.ignoreCase);
            if (found < 0) {
                break;
            }
            from = found + 1;
        }
    }
    state.counters["matches"] = static_cast<double>(matches);
    state.SetBytesProcessed(state.iterations() * int64_t{kDocSize});
    vid::SetFindVectorLevel(vid::BestFindVectorLevel());
}

// The plain restart scan, exact 4 bytes on random data.
void BM_RestartScan(benchmark::State& state) {
    vid::TVIDEditorCore& doc = RandomDocument();
    const std::string pattern = doc.PrepareFindReplaceData(kSearches[0].text, false, true);
    const vid::TVIDFindTables tables = vid::BuildFindTables(vid::TVIDTranslationKind::tkAsIs);
    for (auto _ : state) {
        const int32_t found = vid_test::ReferenceFind(
            doc.GetFastPointer(), kDocSize, reinterpret_cast<const uint8_t*>(pattern.data()),
            static_cast<int32_t>(pattern.size()), 0, kDocSize - 1, tables.Exact, std::nullopt);
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(state.iterations() * int64_t{kDocSize});
}

void SearchArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"case", "level"});
    for (int64_t c = 0; c < static_cast<int64_t>(std::size(kSearches)); ++c) {
        for (int64_t level = 1; level <= static_cast<int64_t>(vid::BestFindVectorLevel());
             ++level) {
            b->Args({c, level});
        }
    }
}

} // namespace

BENCHMARK(BM_Find)->Apply(SearchArgs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RestartScan)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
