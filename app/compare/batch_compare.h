// The silent comparison: load two files, build the difference list and write
// the report, without a window.
#pragma once

#include <cstdio>
#include <string>

namespace korvane {

// The report was written but lists only the runs the difference list holds.
inline constexpr int kStatusListFull = 3;

// Returns the process exit status: 0 when the report was written (whether or
// not the files differ), 2 when an input or the report failed or memory ran
// out, kStatusListFull when there were more runs than the list holds;
// messages go to err.
int RunSilentComparison(const std::string& file1, const std::string& file2,
                        const std::string& reportName, std::FILE* err);

} // namespace korvane
