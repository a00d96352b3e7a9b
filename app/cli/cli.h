// The command line of korvane.
#pragma once

#include <cstdio>

namespace korvane {

inline constexpr const char* kVersion = "0.1.0";

void PrintUsage(std::FILE* out);

// Runs the command line and returns the exit status.
int RunCommandLine(int argc, const char* const* argv);

} // namespace korvane
