#include "app/compare/stream_scan.h"

#include "app/compare/diff_list.h"

#include <algorithm>
#include <cstring>

namespace korvane {

namespace {

class TScanner {
public:
    TScanner(TInputFile& f1, TInputFile& f2, const TScanOptions& options, TScanResult& result)
        : FFiles{&f1, &f2}, FOptions(options), FResult(result) {}

    // Everything that reads a view; see RunGuardedAgainstBusErrors.
    static void Run(void* self) { static_cast<TScanner*>(self)->Scan(); }

private:
    void Scan();
    // Finds the runs of one window pair at base; false once the list is full
    // and one more run shows it overflowed.
    bool ScanWindow(const uint8_t* a, const uint8_t* b, int64_t base, size_t n);
    void Surplus(int longer, std::span<const uint8_t> view, int64_t common);
    void StartRun(int64_t start);
    // Keeps the bytes of the current run when the budget allows; a or b is
    // null when that file has no bytes there.
    void Keep(const uint8_t* a, const uint8_t* b, size_t n);
    void StopKeeping();
    void Progress(int64_t pos) {
        if (FOptions.Progress) {
            FOptions.Progress(pos);
        }
    }

    TInputFile* FFiles[2];
    const TScanOptions& FOptions;
    TScanResult& FResult;
    bool FKeeping = true;
    size_t FKeptAtRunStart[2] = {0, 0};
};

void TScanner::StartRun(int64_t start) {
    FKeptAtRunStart[0] = FResult.Kept[0].size();
    FKeptAtRunStart[1] = FResult.Kept[1].size();
    FResult.Runs.push_back({start, 0});
}

void TScanner::StopKeeping() {
    if (!FKeeping) {
        return;
    }
    // The run being read is not kept whole: it and all after it are read
    // again for the report.
    FKeeping = false;
    FResult.Kept[0].resize(FKeptAtRunStart[0]);
    FResult.Kept[1].resize(FKeptAtRunStart[1]);
    FResult.KeptRuns = static_cast<int32_t>(FResult.Runs.size()) - 1;
}

void TScanner::Keep(const uint8_t* a, const uint8_t* b, size_t n) {
    if (!FKeeping) {
        return;
    }
    auto& k1 = FResult.Kept[0];
    auto& k2 = FResult.Kept[1];
    const size_t adding = (a ? n : 0) + (b ? n : 0);
    if (k1.size() + k2.size() + adding > FOptions.KeepBudget) {
        StopKeeping();
        return;
    }
    // Grown first, then filled: a bus error while copying from a view must
    // not interrupt the vector itself.
    if (a) {
        const size_t at = k1.size();
        k1.resize(at + n);
        std::memcpy(k1.data() + at, a, n);
    }
    if (b) {
        const size_t at = k2.size();
        k2.resize(at + n);
        std::memcpy(k2.data() + at, b, n);
    }
}

bool TScanner::ScanWindow(const uint8_t* a, const uint8_t* b, int64_t base, size_t n) {
    auto& runs = FResult.Runs;
    size_t j = 0;
    for (;;) {
        j = FindFirstDifference(a, b, j, n);
        if (j >= n) {
            return true;
        }
        const size_t end = FindFirstEqual(a, b, j + 1, n);
        const int64_t start = base + static_cast<int64_t>(j);
        // A run cut at the end of the last window goes on in this one.
        if (runs.empty() || runs.back().Start + runs.back().Length != start) {
            if (runs.size() >= static_cast<size_t>(TDiffList::Capacity)) {
                FResult.Overflowed = true;
                return false;
            }
            StartRun(start);
        }
        runs.back().Length += static_cast<int64_t>(end - j);
        Keep(a + j, b + j, end - j);
        j = end;
    }
}

void TScanner::Surplus(int longer, std::span<const uint8_t> view, int64_t common) {
    TInputFile& file = *FFiles[longer];
    if (FResult.Runs.size() >= static_cast<size_t>(TDiffList::Capacity)) {
        FResult.Overflowed = true;
        (longer == 0 ? FResult.Size1 : FResult.Size2) = common + static_cast<int64_t>(view.size());
        return;
    }
    // The surplus is one run, whatever the bytes before it.
    StartRun(common);
    const size_t spare = FOptions.KeepBudget - FResult.Kept[0].size() - FResult.Kept[1].size();
    if (FKeeping && file.CurrentSize() - common > static_cast<int64_t>(spare)) {
        StopKeeping();
    }
    int64_t pos = common;
    while (!view.empty()) {
        if (FKeeping) {
            Keep(longer == 0 ? view.data() : nullptr, longer == 1 ? view.data() : nullptr,
                 view.size());
        }
        pos += static_cast<int64_t>(view.size());
        if (!FKeeping) {
            // The bytes are not needed now: trust the announced size, and
            // read on only past it, for a file that grew or announced too little.
            pos = std::max(pos, file.CurrentSize());
        }
        Progress(pos);
        view = file.View(pos);
    }
    FResult.Runs.back().Length = pos - common;
    (longer == 0 ? FResult.Size1 : FResult.Size2) = pos;
}

void TScanner::Scan() {
    TInputFile& f1 = *FFiles[0];
    TInputFile& f2 = *FFiles[1];
    const int64_t holeLimit = std::min(f1.AnnouncedSize(), f2.AnnouncedSize());
    int64_t pos = 0;
    for (;;) {
        if (FOptions.SkipHoles && pos < holeLimit) {
            const int64_t data1 = f1.NextData(pos, holeLimit);
            const int64_t next = data1 > pos ? std::min(data1, f2.NextData(pos, holeLimit)) : pos;
            if (next > pos) {
                // Both files read as zeros up to next.
                pos = next;
                continue;
            }
        }
        const std::span<const uint8_t> v1 = f1.View(pos);
        const std::span<const uint8_t> v2 = f2.View(pos);
        const size_t n = std::min(v1.size(), v2.size());
        if (n == 0) {
            FResult.Size1 = FResult.Size2 = pos;
            if (!v1.empty() || !v2.empty()) {
                Surplus(v1.empty() ? 1 : 0, v1.empty() ? v2 : v1, pos);
            }
            break;
        }
        if (!ScanWindow(v1.data(), v2.data(), pos, n)) {
            // Every run lies below here, in both files.
            FResult.Size1 = FResult.Size2 = pos + static_cast<int64_t>(n);
            break;
        }
        pos += static_cast<int64_t>(n);
        Progress(pos);
    }
    if (FKeeping) {
        FResult.KeptRuns = static_cast<int32_t>(FResult.Runs.size());
    }
}

} // namespace

TScanResult ScanFiles(TInputFile& f1, TInputFile& f2, const TScanOptions& options) {
    TScanResult result;
    // Reserved whole so that growing never holds an old and a new copy at
    // once; pages are only used as the runs and bytes arrive.
    result.Runs.reserve(static_cast<size_t>(TDiffList::Capacity));
    result.Kept[0].reserve(options.KeepBudget);
    result.Kept[1].reserve(options.KeepBudget);
    TScanner scanner(f1, f2, options, result);
    RunGuardedAgainstBusErrors(f1, f2, &TScanner::Run, &scanner);
    f1.Release();
    f2.Release();
    return result;
}

} // namespace korvane
