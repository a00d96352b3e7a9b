/*
 * Handles the command line that needs no window. A lone --help or -h prints usage to standard
 * output, a lone --version prints kVersion, and three arguments with a non-empty report name run
 * the silent comparison. Everything else prints usage to standard error and returns 2. WantsWindow
 * must send exactly the other shapes to the window, because main consults it before calling
 * RunCommandLine.
 */
#include "app/cli/cli.h"

#include "app/compare/batch_compare.h"

#include <string_view>

namespace korvane {

void PrintUsage(std::FILE* out) {
    std::fputs("Usage: korvane FILE1 FILE2 REPORT\n"
               "       korvane [FILE1 [FILE2]] | new_window\n"
               "       korvane --help | --version\n"
               "\n"
               "Compares two files byte by byte.\n"
               "\n"
               "With three arguments, korvane compares FILE1 with FILE2 without opening a\n"
               "window, writes the differences report to REPORT (created or replaced) and\n"
               "exits. The file names in the report are the arguments as given.\n"
               "\n"
               "With up to two file names, or new_window, korvane opens the comparison\n"
               "window (when built with it). A second start hands its file to the window\n"
               "already open; new_window always opens another window.\n"
               "\n"
               "Exit status:\n"
               "  0  the report was written, whether or not the files differ\n"
               "  2  a file could not be read, the report could not be written,\n"
               "     memory ran out, or the command line was not understood\n"
               "  3  the report was written, but there were more than 999,999\n"
               "     difference runs and it lists the first 999,999\n",
               out);
}

bool WantsWindow(int argc, const char* const* argv) {
    if (argc == 2) {
        std::string_view arg = argv[1];
        // These options count only as the lone argument; next to another argument they are treated
        // as file names.
        if (arg == "--help" || arg == "-h" || arg == "--version") {
            return false;
        }
    }
    if (argc == 4) {
        // An empty report name, as in korvane a b "", asks for the window rather than a report.
        return argv[3][0] == '\0';
    }
    return argc <= 3;
}

int RunCommandLine(int argc, const char* const* argv) {
    if (argc == 2) {
        std::string_view arg = argv[1];
        if (arg == "--help" || arg == "-h") {
            PrintUsage(stdout);
            return 0;
        }
        if (arg == "--version") {
            std::printf("korvane %s\n", kVersion);
            return 0;
        }
    }
    if (argc == 4 && argv[3][0] != '\0') {
        return RunSilentComparison(argv[1], argv[2], argv[3], stderr);
    }
    // Reached when no branch above fits, e.g. argc 1 or an empty report name in a build without
    // the window.
    PrintUsage(stderr);
    return 2;
}

} // namespace korvane
