/*
 * Runs the built korvane executable in a child process and checks the report it writes, its exit
 * status and what it prints. Every test goes through Korvane. It forks, sends the child's stdout
 * and stderr into files in a temporary folder, can cap the child's file size or address space,
 * execs KORVANE_EXE and returns the decoded wait status with both outputs. The cases cover the
 * report layout, refused inputs, failed writes, a full difference list and running out of memory.
 * The last two tests check which command lines open the window, the second by calling WantsWindow
 * in this process.
 */
#include "app/cli/cli.h"
#include "app/compare/batch_compare.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using testsupport::Exists;
using testsupport::ReadText;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

// status is the child's exit code, or 128 plus the signal number when a signal ended it.
struct Outcome {
    int status = -1;
    std::string out, err;
};

// Runs the korvane executable; fileSizeLimit > 0 caps the size of files it
// writes, addressSpace > 0 the memory it may map.
Outcome Korvane(const std::vector<std::string>& args, long fileSizeLimit = 0,
                long addressSpace = 0) {
    // The outputs go to files, not pipes, so a child that prints a lot cannot block on a full pipe
    // while the parent sits in waitpid.
    TempDir io;
    const std::string outName = io.File("out"), errName = io.File("err");
    pid_t pid = ::fork();
    if (pid == 0) {
        // The exit codes 99 (redirect failed) and 98 (exec failed) belong to the harness, apart
        // from the 0, 2 and 3 that korvane is expected to give.
        if (!freopen(outName.c_str(), "w", stdout) || !freopen(errName.c_str(), "w", stderr)) {
            _exit(99);
        }
        // The soft and hard limits are set to the same value, so the child cannot raise them
        // again. A write past RLIMIT_FSIZE fails with EFBIG and raises SIGXFSZ, whose default
        // action ends the process.
        if (fileSizeLimit > 0) {
            rlimit lim{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &lim);
        }
        // RLIMIT_AS caps the child's virtual address space, so its large allocations fail instead
        // of succeeding.
        if (addressSpace > 0) {
            rlimit lim{static_cast<rlim_t>(addressSpace), static_cast<rlim_t>(addressSpace)};
            setrlimit(RLIMIT_AS, &lim);
        }
        // argv[0] is the executable path itself, and execv needs the list to end in a null
        // pointer; the const_casts only fit execv's char* signature.
        std::vector<char*> argv{const_cast<char*>(KORVANE_EXE)};
        for (const auto& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        execv(KORVANE_EXE, argv.data());
        // Reached only when execv returns, which means it failed.
        _exit(98);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    Outcome r;
    // For example, a child killed by SIGKILL (9) reports 137, which matches no status that korvane
    // exits with.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    r.out = ReadText(outName);
    r.err = ReadText(errName);
    return r;
}

// The fixed block between the file names and the first run; every report line ends in CRLF.
const std::string kDetail = "\r\n\r\n[ Offset ] FirstFile\tSecondFile\r\n\r\n"
                            "**********Detail**********\r\n";

} // namespace

// Bytes 41 41 41 41 against 41 42 42 41 differ at offsets 1 and 2, so they form one run of length
// 2. Each byte of the run gets its own line: the zero-based offset, right-aligned in eight
// columns, then both values in hex. A successful run prints nothing.
TEST(SilentComparison, WritesTheReportAndExitsZero) {
    TempDir dir;
    WriteFile(dir.File("a.bin"), {0x41, 0x41, 0x41, 0x41});
    WriteFile(dir.File("b.bin"), {0x41, 0x42, 0x42, 0x41});
    const Outcome differ = Korvane({dir.File("a.bin"), dir.File("b.bin"), dir.File("r.txt")});
    EXPECT_EQ(0, differ.status) << differ.err;
    EXPECT_EQ("", differ.out + differ.err);
    EXPECT_EQ("There are 1 differents.\r\nFirst File :\t" + dir.File("a.bin") +
                  "\r\nSecond File:\t" + dir.File("b.bin") + kDetail +
                  "Different 1 [Length:2]\r\n[       1]\t41\t42\r\n[       2]\t41\t42\r\n",
              ReadText(dir.File("r.txt")));

    // A file compared with itself still gets a report, headed by zero differences.
    const Outcome same = Korvane({dir.File("a.bin"), dir.File("a.bin"), dir.File("same.txt")});
    EXPECT_EQ(0, same.status) << same.err;
    EXPECT_EQ(0u, ReadText(dir.File("same.txt")).find("There are 0 differents.\r\n"));
}

TEST(SilentComparison, FileNamesAppearAsGiven) {
    TempDir dir;
    WriteFile(dir.File("x.bin"), {1});
    WriteFile(dir.File("y.bin"), {1, 2});
    // chdir moves the test process itself, and the forked child inherits that folder. The relative
    // names therefore resolve inside dir, and the report must echo them exactly as typed.
    ASSERT_EQ(0, ::chdir(dir.Path().c_str()));
    const Outcome r = Korvane({"./x.bin", "y.bin", "rep.txt"});
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ(0u, ReadText(dir.File("rep.txt"))
                      .find("There are 1 differents.\r\nFirst File :\t./x.bin\r\n"
                            "Second File:\ty.bin\r\n"));
}

// Each bad input is tried as the first and as the second file. The report is first filled with
// "old" to show that it is opened only after both inputs open.
TEST(SilentComparison, BadInputsStopWithoutTouchingTheReport) {
    TempDir dir;
    WriteFile(dir.File("a.bin"), {1, 2, 3});
    std::filesystem::create_directory(dir.File("folder"));
    const std::string huge = dir.File("huge.bin");
    WriteFile(huge, {});
    // truncate makes a sparse file of 2147483648 bytes without writing data; that is one byte more
    // than the largest accepted size.
    ASSERT_EQ(0, ::truncate(huge.c_str(), int64_t{2147483648}));
    struct Case {
        std::string file, reason;
    };
    const std::string report = dir.File("report.txt");
    // /dev/null exists but is a character device, hence "Not a regular file".
    for (const Case& c :
         {Case{dir.File("missing.bin"), "No such file or directory"},
          Case{dir.File("folder"), "Is a directory"}, Case{"/dev/null", "Not a regular file"},
          Case{huge, "File is larger than 2147483647 bytes"}}) {
        SCOPED_TRACE(c.file);
        for (bool first : {true, false}) {
            WriteFile(report, {'o', 'l', 'd'});
            const Outcome r = first ? Korvane({c.file, dir.File("a.bin"), report})
                                    : Korvane({dir.File("a.bin"), c.file, report});
            EXPECT_EQ(2, r.status);
            EXPECT_EQ("korvane: Cannot open " + c.file + ". (" + c.reason + ".)\n", r.err);
            EXPECT_EQ("old", ReadText(report)) << "the report is neither created nor truncated";
        }
    }
    // With both inputs missing and no report yet, no report file is made either.
    const Outcome none = Korvane({dir.File("nope1"), dir.File("nope2"), dir.File("new.txt")});
    EXPECT_EQ(2, none.status);
    EXPECT_FALSE(Exists(dir.File("new.txt")));
}

TEST(SilentComparison, ReportFailures) {
    TempDir dir;
    // 100000 bytes that all differ form one run; the report has one line per byte, far beyond the
    // 4096-byte cap used below.
    WriteFile(dir.File("a.bin"), std::vector<uint8_t>(100000, 1));
    WriteFile(dir.File("b.bin"), std::vector<uint8_t>(100000, 2));

    // Folders missing from the report path are not created; opening fails with status 2.
    const std::string noFolder = dir.File("no/such/folder/r.txt");
    Outcome r = Korvane({dir.File("a.bin"), dir.File("b.bin"), noFolder});
    EXPECT_EQ(2, r.status);
    EXPECT_EQ("korvane: Error open or create file " + noFolder + " (No such file or directory)\n",
              r.err);

    // A file-size limit (as a full disk would): reported, not killed by SIGXFSZ,
    // and the partial report removed.
    r = Korvane({dir.File("a.bin"), dir.File("b.bin"), dir.File("r.txt")}, 4096);
    EXPECT_EQ(2, r.status);
    EXPECT_EQ("korvane: Error writing file " + dir.File("r.txt") + " (File too large)\n", r.err);
    EXPECT_FALSE(Exists(dir.File("r.txt")));

    // Through a symbolic link: the partial report (the link's target) goes, the link stays.
    const std::string link = dir.File("link.txt"), target = dir.File("target.txt");
    std::filesystem::create_symlink(target, link);
    r = Korvane({dir.File("a.bin"), dir.File("b.bin"), link}, 4096);
    EXPECT_EQ(2, r.status);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_FALSE(Exists(target));

    // /dev/full opens fine, but every write to it fails with ENOSPC.
    r = Korvane({dir.File("a.bin"), dir.File("b.bin"), "/dev/full"});
    EXPECT_EQ(2, r.status);
    EXPECT_NE(std::string::npos, r.err.find("No space left on device"));
    EXPECT_TRUE(Exists("/dev/full")) << "only a regular file is removed";

    const std::string a = ReadText(dir.File("a.bin"));
    // The report path names the first input: the run is refused with status 2, and a.bin keeps its
    // bytes.
    r = Korvane({dir.File("a.bin"), dir.File("b.bin"), dir.File("a.bin")});
    EXPECT_EQ(2, r.status);
    EXPECT_EQ(a, ReadText(dir.File("a.bin"))) << "an input is never overwritten by the report";
}

// Files under /proc report a size of 0 yet return text when read. Against an empty file, the whole
// of that text must come out as one surplus run that lists only the first file's values.
TEST(SilentComparison, FilesWhoseSizeLiesAreReadToTheirEnd) {
    TempDir dir;
    WriteFile(dir.File("empty"), {});
    const Outcome r = Korvane({"/proc/self/status", dir.File("empty"), dir.File("r.txt")});
    EXPECT_EQ(0, r.status) << r.err;
    const std::string report = ReadText(dir.File("r.txt"));
    EXPECT_EQ(0u, report.find("There are 1 differents.\r\n")) << report.substr(0, 40);
    EXPECT_NE(std::string::npos, report.find("]\t4e\r\n")) << "the N of \"Name:\" is reported";
}

// The list holds 999,999 runs. Exactly that many runs gives status 0. One run more, whether a
// surplus byte or 1000001 alternating runs, gives status 3 and a warning. The report still heads
// with 999999 in every case.
TEST(SilentComparison, MoreRunsThanTheListHoldsAreReportedWithStatusThree) {
    struct Case {
        size_t runs;
        bool surplus;
        int status;
    };
    TempDir dir;
    for (const Case& c : {Case{999999, false, 0}, Case{999999, true, 3}, Case{1000001, false, 3}}) {
        SCOPED_TRACE(std::to_string(c.runs) + (c.surplus ? " runs and a surplus" : " runs"));
        // Each run takes two bytes, a differing byte and then an equal one, so no two runs join.
        std::vector<uint8_t> a(c.runs * 2), b(c.runs * 2);
        for (size_t i = 0; i < c.runs; ++i) {
            b[2 * i] = 1;
        }
        if (c.surplus) {
            b.push_back(7);
        }
        WriteFile(dir.File("a"), a);
        WriteFile(dir.File("b"), b);
        const Outcome r = Korvane({dir.File("a"), dir.File("b"), dir.File("r.txt")});
        EXPECT_EQ(c.status, r.status);
        EXPECT_EQ(c.status == 3 ? "korvane: more than 999,999 difference runs; the report lists "
                                  "the first 999,999\n"
                                : "",
                  r.err);
        EXPECT_EQ(0u, ReadText(dir.File("r.txt")).find("There are 999999 differents.\r\n"));
    }
}

#if defined(__SANITIZE_ADDRESS__) || defined(__has_feature)
#if defined(__SANITIZE_ADDRESS__) || __has_feature(address_sanitizer)
// GCC defines __SANITIZE_ADDRESS__, while Clang answers through __has_feature. The outer #if keeps
// __has_feature from being evaluated by a compiler that lacks it.
#define KORVANE_ASAN 1
#endif
#endif

TEST(SilentComparison, RunningOutOfMemoryEndsInOneLineAndNoReport) {
#ifdef KORVANE_ASAN
    GTEST_SKIP() << "the sanitizer's shadow memory does not start under an address-space limit";
#else
    TempDir dir;
    // Large enough for the scan to run in two threads.
    std::vector<uint8_t> a(20 << 20), b(20 << 20);
    // One differing byte every 4096 bytes gives (20 << 20) / 4096 = 5120 runs of length 1.
    for (size_t i = 0; i < b.size(); i += 4096) {
        b[i] = 1;
    }
    WriteFile(dir.File("a"), a);
    WriteFile(dir.File("b"), b);
    const std::string report = dir.File("r.txt");
    const Outcome full = Korvane({dir.File("a"), dir.File("b"), report});
    ASSERT_EQ(0, full.status) << full.err;
    const std::string expected = ReadText(report);
    int refused = 0, completed = 0;
    // The limit climbs from 4 to 160 MiB in 4 MiB steps. Each run either finishes with the same
    // report as the unlimited run, or fails with status 2, one line and no report. Both outcomes
    // must occur at least once, so the range spans the memory the comparison needs.
    for (long mib = 4; mib <= 160; mib += 4) {
        SCOPED_TRACE(std::to_string(mib) + " MiB of address space");
        const long limit = mib << 20;
        // Limits too small for --version to work are skipped, so a refusal is only counted where
        // the process can start at all.
        if (Korvane({"--version"}, 0, limit).status != 0) {
            continue; // the process cannot even start this small
        }
        ::unlink(report.c_str());
        // The report was unlinked just before, so a failed run cannot pass the no-report check on
        // a file left by an earlier step.
        const Outcome r = Korvane({dir.File("a"), dir.File("b"), report}, 0, limit);
        if (r.status == 0) {
            ++completed;
            EXPECT_EQ(expected, ReadText(report));
        } else {
            ++refused;
            EXPECT_EQ(2, r.status);
            EXPECT_EQ("korvane: not enough memory to compare " + dir.File("a") + " and " +
                          dir.File("b") + "\n",
                      r.err);
            EXPECT_FALSE(Exists(report));
        }
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(completed, 0);
#endif
}

TEST(CommandLine, HelpVersionAndUsage) {
    Outcome r = Korvane({"--help"});
    EXPECT_EQ(0, r.status);
    EXPECT_NE(std::string::npos, r.out.find("korvane FILE1 FILE2 REPORT"));
    EXPECT_NE(std::string::npos, r.out.find("Exit status"));
    r = Korvane({"--version"});
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("korvane 0.1.0\n", r.out);
    // Without the window, the window's command lines are refused as well.
    std::vector<std::vector<std::string>> refused = {{"a", "b", "c", "d"}};
#ifndef KORVANE_EXE_HAS_WINDOW
    // These are exactly the command lines that WhichArgumentsOpenTheWindow expects to open the
    // window, including an empty report name.
    refused.insert(refused.end(), {{}, {"a"}, {"a", "b"}, {"a", "b", ""}, {"new_window"}});
#endif
    for (const auto& args : refused) {
        r = Korvane(args);
        EXPECT_EQ(2, r.status);
        EXPECT_EQ("", r.out);
        EXPECT_NE(std::string::npos, r.err.find("Usage: korvane"));
    }
}

// Three non-empty arguments mean a silent comparison. An empty third argument, fewer arguments or
// "new_window" open the window. Four arguments and the help and version flags do not.
TEST(CommandLine, WhichArgumentsOpenTheWindow) {
    struct Case {
        std::vector<const char*> args;
        bool window;
    };
    const Case cases[] = {
        {{}, true},
        {{"a"}, true},
        {{"a", "b"}, true},
        {{"new_window"}, true},
        {{"a", "b", ""}, true},
        {{"a", "b", "r"}, false},
        {{"a", "b", "c", "d"}, false},
        {{"--help"}, false},
        {{"-h"}, false},
        {{"--version"}, false},
    };
    for (const Case& c : cases) {
        // A real argv starts with the program name, so argument counts here are one more than the
        // list.
        std::vector<const char*> argv = {"korvane"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(c.window, korvane::WantsWindow(static_cast<int>(argv.size()), argv.data()))
            << "arguments: " << c.args.size();
    }
}
