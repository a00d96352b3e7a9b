// The command line of korvane.
#pragma once

#include <cstdio>

namespace korvane {

inline constexpr const char* kVersion = "0.1.0";

void PrintUsage(std::FILE* out);

// Whether the arguments ask for the comparison window rather than the silent
// comparison, help or version: none, one or two names, "new_window", or three
// with an empty report name.
bool WantsWindow(int argc, const char* const* argv);

// Runs the command line without a window and returns the exit status.
int RunCommandLine(int argc, const char* const* argv);

} // namespace korvane
