#include "cli.h"

// Passes the arguments to RunCommandLine and returns its exit code.
int main(int argc, char** argv) {
    return korvane::RunCommandLine(argc, argv);
}
