// The first pass of the streamed comparison: both files are read side by side
// once, in large windows, and their difference runs found as they are read.
// Memory grows with the runs, not with the files.
#pragma once

#include "app/compare/input_file.h"
#include "app/compare/report_writer.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace korvane {

struct TScanOptions {
    // The most one view of a file shows (a multiple of the page size maps it).
    size_t WindowSize = size_t{8} << 20;
    // Run bytes kept from the scan so the report needs not read them again.
    size_t KeepBudget = size_t{8} << 20;
    bool AllowMapping = true;
    // Skip the stretches where both files have holes (they read as zeros).
    bool SkipHoles = true;
    // Called between windows with the position reached.
    std::function<void(int64_t)> Progress;
};

struct TScanResult {
    // In ascending order, at most TDiffList::Capacity of them; as TDiffList
    // builds them from the same bytes.
    std::vector<TRun> Runs;
    // More runs (or surplus bytes) than the list holds.
    bool Overflowed = false;
    // The sizes found by reading; the longer one is only known up to the
    // common length when the list was full before its surplus.
    int64_t Size1 = 0, Size2 = 0;
    // The bytes of the first KeptRuns runs, run after run: each file's bytes
    // of a run (the part of the run below that file's size) in Kept[file].
    int32_t KeptRuns = 0;
    std::vector<uint8_t> Kept[2];
};

// Throws EInputError when a file cannot be read, std::bad_alloc when memory
// runs out.
TScanResult ScanFiles(TInputFile& f1, TInputFile& f2, const TScanOptions& options);

} // namespace korvane
