// The silent comparison: stream two files, find their difference runs and
// write the report, without a window.
#pragma once

#include "app/compare/stream_scan.h"

#include <cstdio>
#include <string>

namespace korvane {

// The report was written but lists only the runs the difference list holds.
inline constexpr int kStatusListFull = 3;

struct TSilentOptions {
    // Exit with 0 when the files are equal and 1 when they differ, as cmp does.
    bool DiffStatus = false;
    // Show progress on err when the comparison takes longer than a second.
    bool Progress = false;
    // How the files are read (tests make the windows tiny).
    TScanOptions Scan;
};

// The report name that stands for standard output.
inline constexpr const char* kStandardOutput = "-";

// Returns the process exit status: 0 when the report was written (with
// DiffStatus: 0 when the files are equal, 1 when they differ), 2 when an input
// or the report failed or memory ran out, kStatusListFull when there were
// more runs than the list holds; messages go to err.
int RunSilentComparison(const std::string& file1, const std::string& file2,
                        const std::string& reportName, std::FILE* err,
                        const TSilentOptions& options = {});

} // namespace korvane
