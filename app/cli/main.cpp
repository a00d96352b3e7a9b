#include "app/cli/cli.h"

#ifdef KORVANE_HAVE_WINDOW
#include "app/start/window_start.h"
#endif

int main(int argc, char** argv) {
#ifdef KORVANE_HAVE_WINDOW
    // The silent comparison, help and version never create a QApplication.
    if (korvane::WantsWindow(argc, argv)) {
        return korvane::RunWindowProgram(argc, argv);
    }
#endif
    return korvane::RunCommandLine(argc, argv);
}
