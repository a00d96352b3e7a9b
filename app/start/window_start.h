// Starting the program with its window: hand the file over to a running
// instance, or open the comparison window and run it until it closes.
#pragma once

namespace korvane {

// Returns the exit status.
int RunWindowProgram(int argc, char** argv);

} // namespace korvane
