/*
 * Checks the streamed file comparison against the in-memory one. Each pair of byte vectors is
 * written to files and opened as TInputFile with the options' window size and mapping choice.
 * ScanFiles then collects the runs, and WriteStreamedReport writes the report, which must equal
 * WriteDiffReport's output for a TDiffList built over the same vectors. Further tests pin down the
 * run cap, how many runs the keep budget holds in memory, sparse-file holes, files cut short
 * during the scan or before the report (an EInputError naming which file), and the progress meter
 * driven by an injected clock.
 */
#include "app/compare/diff_report.h"
#include "app/compare/progress_meter.h"
#include "app/compare/stream_scan.h"
#include "app/compare/streamed_report.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <random>
#include <unistd.h>

using korvane::EInputError;
using korvane::ScanFiles;
using korvane::TDiffList;
using korvane::TInputFile;
using korvane::TReportOutput;
using korvane::TScanOptions;
using korvane::TScanResult;
using testsupport::ReadText;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

using Bytes = std::vector<uint8_t>;

// The file argument, 0 or 1, is the number an EInputError later reports through File(). A failed
// open is only recorded as a test failure, and the negative descriptor is still passed on.
std::unique_ptr<TInputFile> Open(const std::string& name, int file, const TScanOptions& o) {
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_GE(fd, 0) << name;
    // The input file takes the window size and the mapping flag straight from the options, so
    // every caller picks its reading mode through TScanOptions.
    return std::make_unique<TInputFile>(fd, file, o.WindowSize, o.AllowMapping);
}

// Write receives a TReportOutput on a truncated report.txt. Repeated calls reuse that name, and
// O_TRUNC clears any earlier report.
template <typename Write> std::string ReportText(const TempDir& dir, Write&& write) {
    const std::string name = dir.File("report.txt");
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    {
        // The output is destroyed at the end of this scope, before close, so the text is read back
        // only after that.
        TReportOutput out(fd);
        write(out);
    }
    ::close(fd);
    return ReadText(name);
}

// The report text along with the scan's overflow flag and its count of runs whose bytes stayed in
// memory.
struct Streamed {
    std::string report;
    bool overflowed = false;
    // The number of runs the scan kept in memory; OnlyTheKeepBudgetDecidesWhatIsReadAgain checks
    // it.
    int32_t keptRuns = 0;
};

// Each call overwrites the files "a" and "b" in dir. The streamed report gets f1 and f2 while they
// are still open, because runs that were not kept are read again from them.
Streamed StreamedReport(const TempDir& dir, const Bytes& a, const Bytes& b, const TScanOptions& o) {
    WriteFile(dir.File("a"), a);
    WriteFile(dir.File("b"), b);
    auto f1 = Open(dir.File("a"), 0, o);
    auto f2 = Open(dir.File("b"), 1, o);
    // The same options drive both the scan and the input files, so window size, mapping and budget
    // are fixed for the whole comparison.
    const TScanResult scan = ScanFiles(*f1, *f2, o);
    Streamed s;
    s.overflowed = scan.Overflowed;
    s.keptRuns = scan.KeptRuns;
    s.report = ReportText(dir, [&](TReportOutput& out) {
        WriteStreamedReport(out, scan, *f1, *f2, "one.bin", "two.bin");
    });
    return s;
}

// The in-memory reference: the same header names and the same TReportOutput path, but with the
// bytes taken from the vectors.
std::string MemoryReport(const TempDir& dir, const TDiffList& list, const Bytes& a,
                         const Bytes& b) {
    return ReportText(
        dir, [&](TReportOutput& out) { WriteDiffReport(out, list, "one.bin", "two.bin", a, b); });
}

// A random pair: b is a with runs of changes of random lengths, then cut or
// lengthened.
std::pair<Bytes, Bytes> RandomPair(std::mt19937& gen, size_t size, size_t size2, size_t maxRun) {
    Bytes a(size);
    for (auto& v : a) {
        v = static_cast<uint8_t>(gen() % 4); // few values: equal bytes by chance too
    }
    Bytes b = a;
    for (size_t i = 0; i < b.size();) {
        // A gap of 0 to 63 comes before each run. A gap of 0 joins the new run to the previous
        // one.
        i += gen() % 64;
        const size_t run = 1 + gen() % maxRun;
        for (size_t j = i; j < std::min(i + run, b.size()); ++j) {
            // Adding 1 to 255 modulo 256 always changes the byte, so every position in a run
            // differs.
            b[j] = static_cast<uint8_t>(b[j] + 1 + gen() % 255);
        }
        i += run;
    }
    // This shortens b, or pads it with 0x5A. Since a holds only values 0 to 3, padded bytes always
    // differ from a.
    b.resize(size2, 0x5A);
    return {a, b};
}

} // namespace

TEST(StreamedComparison, ReportEqualsTheInMemoryReportOnRandomPairs) {
    struct Sizes {
        size_t a, b;
    };
    const Sizes sizes[] = {{0, 0},       {0, 1},       {1, 0},        {1, 1},     {5, 5},
                           {4096, 4096}, {4096, 4097}, {8191, 12288}, {9000, 37}, {20000, 20000}};
    struct Reading {
        size_t window;
        size_t keep;
        bool map;
    };
    // Tiny windows put runs across window ends; a small budget has the report
    // read most runs back from the files; a page-sized window is mapped.
    const Reading readings[] = {{1, 1 << 20, false},   {7, 0, false},   {7, 100, false},
                                {4096, 1 << 20, true}, {4096, 0, true}, {65536, 300, true}};
    // A fixed seed makes every failing case repeatable from its trace.
    std::mt19937 gen(11);
    TempDir dir;
    for (const Sizes& s : sizes) {
        for (const Reading& r : readings) {
            for (size_t maxRun : {1, 9, 5000}) {
                SCOPED_TRACE(std::to_string(s.a) + "/" + std::to_string(s.b) + " bytes, window " +
                             std::to_string(r.window) + ", keep " + std::to_string(r.keep) +
                             ", runs up to " + std::to_string(maxRun));
                auto [a, b] = RandomPair(gen, s.a, s.b, maxRun);
                // Forces one case of two identical one-byte files.
                if (s.a == 1 && s.b == 1 && maxRun == 1) {
                    b = a; // one equal byte
                }
                TDiffList list;
                list.Build(a, b);
                TScanOptions o;
                o.WindowSize = r.window;
                o.KeepBudget = r.keep;
                o.AllowMapping = r.map;
                const Streamed got = StreamedReport(dir, a, b, o);
                // The largest pair here is 20000 bytes, far below the run capacity, so no case may
                // overflow.
                EXPECT_FALSE(got.overflowed);
                // ASSERT stops the loops at the first mismatch and prints the start of the
                // streamed report.
                ASSERT_TRUE(got.report == MemoryReport(dir, list, a, b))
                    << got.report.substr(0, 200);
            }
        }
    }
}

TEST(StreamedComparison, TheRunCapMatchesTheInMemoryList) {
    // Alternating bytes: one run per two bytes, around the capacity, with and
    // without a surplus, kept whole or read back.
    TempDir dir;
    struct Case {
        size_t runs;
        bool surplus;
        size_t keep;
    };
    // With a capacity of 999999 runs, 999999 runs alone and 999998 runs plus a surplus exactly
    // fill the list. The other two cases reach 1000000 runs and overflow.
    for (const Case& c : {Case{999999, false, 0}, Case{999999, true, 64 << 20},
                          Case{1000000, false, 1 << 20}, Case{999998, true, 64 << 20}}) {
        SCOPED_TRACE(std::to_string(c.runs) + (c.surplus ? " runs and a surplus" : " runs"));
        Bytes a(c.runs * 2), b(c.runs * 2);
        for (size_t i = 0; i < c.runs; ++i) {
            // a is all zeros, so every odd position becomes a run of length 1 between equal even
            // bytes.
            b[2 * i + 1] = 1;
        }
        if (c.surplus) {
            // The surplus byte in b is one more run at the end.
            b.push_back(7);
        }
        TDiffList list;
        list.Build(a, b);
        TScanOptions o;
        o.WindowSize = 1 << 16;
        o.KeepBudget = c.keep;
        const Streamed got = StreamedReport(dir, a, b, o);
        // The streamed scan must report overflow exactly when the in-memory list does, and the
        // texts must match in both cases.
        EXPECT_EQ(list.Overflowed(), got.overflowed);
        EXPECT_TRUE(got.report == MemoryReport(dir, list, a, b));
    }
}

TEST(StreamedComparison, OnlyTheKeepBudgetDecidesWhatIsReadAgain) {
    TempDir dir;
    Bytes a(1000, 0), b(1000, 0);
    for (size_t i = 0; i < 1000; i += 100) {
        // The runs sit at 0, 100, ..., 900.
        b[i] = b[i + 1] = 9; // ten runs of two bytes: four bytes kept each
    }
    TScanOptions o;
    o.WindowSize = 4096;
    // Each run needs 4 bytes of budget. A budget of 4 keeps one run, and 39 keeps 9 runs (36
    // bytes) because a tenth would need 40.
    for (auto [budget, kept] : {std::pair{size_t{0}, 0}, {4, 1}, {39, 9}, {40, 10}}) {
        o.KeepBudget = budget;
        EXPECT_EQ(kept, StreamedReport(dir, a, b, o).keptRuns) << budget;
    }
}

TEST(StreamedComparison, HolesInBothFilesAreSkippedAndHolesInOneAreCompared) {
    TempDir dir;
    const std::string a = dir.File("a"), b = dir.File("b");
    // 64 MiB.
    const int64_t size = int64_t{64} << 20;
    WriteFile(a, {});
    // Extending the empty file makes all of a a hole that reads as zeros.
    ASSERT_EQ(0, ::truncate(a.c_str(), size));
    // b holds real zero bytes where a has a hole, and one byte more.
    Bytes zeros(1 << 20, 0);
    zeros[12345] = 3;
    // b's first MiB is written data, all zeros except the 3 at 12345. The truncate then extends b
    // with a hole up to the same size.
    WriteFile(b, zeros);
    ASSERT_EQ(0, ::truncate(b.c_str(), size));
    for (bool skip : {true, false}) {
        TScanOptions o;
        o.SkipHoles = skip;
        auto f1 = Open(a, 0, o);
        auto f2 = Open(b, 1, o);
        const TScanResult r = ScanFiles(*f1, *f2, o);
        // Skipping holes or not, the only run is the single byte at 12345, and both sizes cover
        // the full extended length.
        EXPECT_EQ((std::vector<korvane::TRun>{{12345, 1}}), r.Runs) << skip;
        EXPECT_EQ(size, r.Size1);
        EXPECT_EQ(size, r.Size2);
    }
}

TEST(StreamedComparison, AFileCutShortWhileMappedIsAReadErrorNotACrash) {
    TempDir dir;
    Bytes a(3 * 4096, 1), b(3 * 4096, 2);
    WriteFile(dir.File("a"), a);
    WriteFile(dir.File("b"), b);
    TScanOptions o;
    o.WindowSize = 4096;
    // With a budget of 0, no bytes are kept, so the report has to read every run again.
    o.KeepBudget = 0;
    auto f1 = Open(dir.File("a"), 0, o);
    auto f2 = Open(dir.File("b"), 1, o);
    // After the first window, the second file loses its tail under the mapping.
    o.Progress = [&](int64_t) { ASSERT_EQ(0, ::truncate(dir.File("b").c_str(), 4096)); };
    try {
        ScanFiles(*f1, *f2, o);
        ADD_FAILURE() << "no error";
    } catch (const EInputError& e) {
        // File() names the second file, opened with index 1.
        EXPECT_EQ(1, e.File());
    }
    // Restores b's length. The extension reads as zeros, and a is all ones, so every position
    // still differs.
    EXPECT_EQ(0, ::truncate(dir.File("b").c_str(), 4096 * 3));

    // Between the scan and the report: the bytes to read again are gone.
    o.Progress = {};
    auto g1 = Open(dir.File("a"), 0, o);
    auto g2 = Open(dir.File("b"), 1, o);
    // This scan runs without interference. Its result is kept for the report below.
    const TScanResult scan = ScanFiles(*g1, *g2, o);
    // a is cut to 10 bytes after the scan. With nothing kept, reading the runs again fails on a,
    // which File() reports as 0.
    ASSERT_EQ(0, ::truncate(dir.File("a").c_str(), 10));
    try {
        ReportText(dir,
                   [&](TReportOutput& out) { WriteStreamedReport(out, scan, *g1, *g2, "a", "b"); });
        ADD_FAILURE() << "no error";
    } catch (const EInputError& e) {
        EXPECT_EQ(0, e.File());
    }
}

TEST(ProgressMeter, ShowsOnlyOnATerminalAndOnlyAfterASecond) {
    using namespace std::chrono;
    // The meter reads time only through clock, and clock returns now, so the test moves time by
    // hand.
    steady_clock::time_point now{};
    auto clock = [&] { return now; };
    for (bool terminal : {false, true}) {
        SCOPED_TRACE(terminal ? "terminal" : "not a terminal");
        // A temporary stdio file collects the output, and ftell shows how much the meter has
        // written.
        std::FILE* f = std::tmpfile();
        {
            korvane::TProgressMeter meter(f, terminal, clock);
            now += milliseconds(900);
            meter.Update("comparing", 10, 100);
            EXPECT_EQ(0, std::ftell(f)) << "nothing in the first second";
            now += milliseconds(200);
            // At 1.1 s, the first update past a second is shown, with 42 of 100 as "42%".
            meter.Update("comparing", 42, 100);
            now += milliseconds(50);
            meter.Update("comparing", 43, 100); // too soon after the last
            now += seconds(1);
            // At 2.15 s, a total of 0 gives the label with no percentage.
            meter.Update("writing the report", 7, 0);
        }
        std::string text(static_cast<size_t>(std::ftell(f)), '\0');
        std::rewind(f);
        EXPECT_EQ(text.size(), std::fread(text.data(), 1, text.size(), f));
        std::fclose(f);
        if (!terminal) {
            EXPECT_EQ("", text);
            continue;
        }
        const std::string first = "\rkorvane: comparing, 42%";
        const std::string second = "\rkorvane: writing the report";
        // Ending the meter's scope clears the line: a carriage return, then spaces as long as the
        // visible text (the second line minus its leading \r), then another carriage return.
        EXPECT_EQ(first + second + "\r" + std::string(second.size() - 1, ' ') + "\r", text);
    }
}
