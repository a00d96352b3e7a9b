#include "app/cli/cli.h"

#include "app/compare/batch_compare.h"

#include <string_view>
#include <unistd.h>
#include <vector>

namespace korvane {

void PrintUsage(std::FILE* out) {
    std::fputs("Usage: korvane [--status] [--] FILE1 FILE2 REPORT\n"
               "       korvane [FILE1 [FILE2]] | new_window\n"
               "       korvane --help | --version\n"
               "\n"
               "Compares two files byte by byte.\n"
               "\n"
               "With three arguments, korvane compares FILE1 with FILE2 without opening a\n"
               "window, writes the differences report to REPORT (created or replaced) and\n"
               "exits. A REPORT of - writes it to standard output. The file names in the\n"
               "report are the arguments as given. Files of any size are compared: they are\n"
               "read as they are compared, not held in memory. On a terminal, a comparison\n"
               "that takes longer than a second shows its progress on standard error.\n"
               "\n"
               "With up to two file names, or new_window, korvane opens the comparison\n"
               "window (when built with it). A second start hands its file to the window\n"
               "already open; new_window always opens another window.\n"
               "\n"
               "Options:\n"
               "  --status   exit with 0 when the files are equal, 1 when they differ,\n"
               "             2 on trouble (3 still means the report is cut short)\n"
               "  --         what follows is a file name, even when it starts with -\n"
               "  -h, --help print this text\n"
               "  --version  print the version\n"
               "\n"
               "Exit status:\n"
               "  0  the report was written, whether or not the files differ\n"
               "     (with --status: the files are equal)\n"
               "  1  with --status only: the report was written and the files differ\n"
               "  2  a file could not be read, the report could not be written,\n"
               "     memory ran out, or the command line was not understood\n"
               "  3  the report was written, but there were more than 999,999\n"
               "     difference runs and it lists the first 999,999\n",
               out);
}

bool WantsWindow(int argc, const char* const* argv) {
    // The options belong to the silent comparison: never a window for them.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--status" || arg == "--") {
            return false;
        }
    }
    if (argc == 2) {
        std::string_view arg = argv[1];
        if (arg == "--help" || arg == "-h" || arg == "--version") {
            return false;
        }
    }
    if (argc == 4) {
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
    // The silent comparison: three names, with options anywhere before "--".
    TSilentOptions options;
    std::vector<std::string> names;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg == "--status") {
            options.DiffStatus = true;
        } else {
            names.emplace_back(arg);
        }
    }
    if (names.size() == 3 && !names[2].empty()) {
        options.Progress = ::isatty(STDERR_FILENO) == 1;
        return RunSilentComparison(names[0], names[1], names[2], stderr, options);
    }
    PrintUsage(stderr);
    return 2;
}

} // namespace korvane
