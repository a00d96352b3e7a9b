#include "app/cli/cli.h"

int main(int argc, char** argv) {
    return korvane::RunCommandLine(argc, argv);
}
