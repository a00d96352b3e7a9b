// The silent comparison: load two files, build the difference list and write
// the report, without a window.
#pragma once

#include <cstdio>
#include <string>

namespace korvane {

// Returns the process exit status: 0 when the report was written (whether or
// not the files differ), 2 when an input or the report failed; messages go to err.
int RunSilentComparison(const std::string& file1, const std::string& file2,
                        const std::string& reportName, std::FILE* err);

} // namespace korvane
