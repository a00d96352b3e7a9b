/*
 * Checks the plain-text report that WriteDiffReport builds from a TDiffList and two byte vectors.
 * Each test builds the list, writes the report through a TReportOutput into a temporary file with
 * Report, and reads the text back. Short cases compare against strings put together from Header.
 * The large random pair is compared against ReferenceReport, which formats every line with
 * snprintf. The cases cover identical inputs, the three forms a byte line can take, a list that no
 * longer matches edited bytes, and a report longer than two output buffers.
 */
#include "app/compare/diff_report.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <random>
#include <unistd.h>

using korvane::TDiffList;
using korvane::TReportOutput;
using korvane::WriteDiffReport;
using testsupport::ReadText;
using testsupport::TempDir;

namespace {

using Bytes = std::vector<uint8_t>;

// Every header ends with this fixed text: the column titles and the Detail banner. Header puts the
// count and both file names in front of it.
const std::string kHeaderTail = "\r\n\r\n[ Offset ] FirstFile\tSecondFile\r\n\r\n"
                                "**********Detail**********\r\n";

std::string Report(const TDiffList& list, const Bytes& a, const Bytes& b) {
    // The TempDir lives only for this call, so the report is read back before the directory goes
    // away.
    TempDir dir;
    const std::string name = dir.File("r.txt");
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    {
        // The inner scope ends the output object's lifetime before the descriptor is closed and
        // the file is read back.
        TReportOutput out(fd);
        WriteDiffReport(out, list, "one.bin", "two.bin", a, b);
    }
    ::close(fd);
    return ReadText(name);
}

std::string Header(int count) {
    return "There are " + std::to_string(count) + " differents.\r\nFirst File :\tone.bin" +
           "\r\nSecond File:\ttwo.bin" + kHeaderTail;
}

// The report as C-style formatting writes it, line by line.
std::string ReferenceReport(const TDiffList& l, const Bytes& a, const Bytes& b) {
    // Builds the expected text one line at a time, the same way printf formatting would.
    std::string s = Header(l.DiffCount());
    char line[64];
    for (int k = 0; k < l.DiffCount(); ++k) {
        // The run number is one-based, so run index 0 prints as "Different 1".
        std::snprintf(line, sizeof line, "Different %d [Length:%d]\r\n", k + 1, l.DiffLength(k));
        s += line;
        for (int i = 0; i < l.DiffLength(k); ++i) {
            const size_t p = static_cast<size_t>(l.DiffStart(k) + i);
            if (p < a.size() && p < b.size()) {
                // Offsets are hex padded to eight places and bytes use %2x, so offset 0x1A2B
                // prints as "[    1a2b]" and byte 0x0A prints as " a".
                std::snprintf(line, sizeof line, "[%8x]\t%2x\t%2x\r\n", unsigned(p), a[p], b[p]);
            } else if (p >= a.size()) {
                // When only the second vector reaches p, the first byte column stays empty, which
                // leaves two tabs before the byte.
                std::snprintf(line, sizeof line, "[%8x]\t\t%2x\r\n", unsigned(p), b[p]);
            } else {
                std::snprintf(line, sizeof line, "[%8x]\t%2x\r\n", unsigned(p), a[p]);
            }
            s += line;
        }
    }
    return s;
}

} // namespace

TEST(DiffReport, IdenticalFilesGiveTheSevenHeaderLinesOnly) {
    Bytes a{1, 2, 3};
    TDiffList l;
    l.Build(a, a);
    EXPECT_EQ(Header(0), Report(l, a, a));
    // The count line "There are 0 differents.\r\n" is 25 characters long, so this takes exactly
    // the first line.
    EXPECT_EQ("There are 0 differents.\r\n", Report(l, a, a).substr(0, 25));
}

TEST(DiffReport, TheThreeByteLineForms) {
    Bytes longer{1, 2, 3, 0x0A, 0xFF}, shorter{1, 2, 3};
    TDiffList l;
    l.Build(longer, shorter);
    // With five bytes against three, positions 3 and 4 make one run of length 2. Only the first
    // file has bytes there, so each line holds a single byte column.
    EXPECT_EQ(Header(1) + "Different 1 [Length:2]\r\n[       3]\t a\r\n[       4]\tff\r\n",
              Report(l, longer, shorter));
    l.Build(shorter, longer);
    // With the order swapped, the surplus belongs to the second file. Its byte then sits after two
    // tabs.
    EXPECT_EQ(Header(1) + "Different 1 [Length:2]\r\n[       3]\t\t a\r\n[       4]\t\tff\r\n",
              Report(l, shorter, longer));

    Bytes a(0x1A2C, 0), b(0x1A2C, 0);
    a[0x1A2B] = 0x03;
    b[0x1A2B] = 0xFF;
    l.Build(a, b);
    // One differing byte at 0x1A2B, with both files present, gives the full form: offset, first
    // byte, second byte.
    EXPECT_EQ(Header(1) + "Different 1 [Length:1]\r\n[    1a2b]\t 3\tff\r\n", Report(l, a, b));
}

TEST(DiffReport, StaleListShowsTheBytesAsTheyAreNow) {
    Bytes a{1, 2, 3, 4, 5, 6}, b{1, 9, 3, 4, 5, 6, 7};
    TDiffList l;
    l.Build(a, b); // runs (1,1) and (6,1)
    b[1] = 2;      // edited since: the listed position now holds equal bytes
    b.resize(5);   // and the surplus run points past both files
    a.resize(5);
    // The list still has its two runs. Position 1 now shows the equal bytes 2 and 2, and position
    // 6 lies past both shortened vectors, so its line holds only the offset.
    EXPECT_EQ(Header(2) + "Different 1 [Length:1]\r\n[       1]\t 2\t 2\r\n"
                          "Different 2 [Length:1]\r\n[       6]\r\n",
              Report(l, a, b));
}

TEST(DiffReport, MatchesPrintfFormattingAcrossManyBufferFlushes) {
    std::mt19937 gen(7);
    Bytes a(400000), b;
    for (auto& v : a) {
        v = static_cast<uint8_t>(gen());
    }
    b = a;
    // Steps of 1 to 4 bytes add 1 to 255 modulo 256, so every touched byte really differs. The
    // gaps between them produce many short runs.
    for (size_t i = 0; i < b.size(); i += 1 + gen() % 4) {
        b[i] = static_cast<uint8_t>(b[i] + 1 + gen() % 255);
    }
    // The 3000 extra bytes give b a surplus run at the end.
    b.resize(b.size() + 3000, 0x42);
    TDiffList l;
    l.Build(a, b);
    const std::string got = Report(l, a, b);
    // A report more than twice the buffer size means the text crosses buffer boundaries several
    // times.
    ASSERT_GT(got.size(), 2 * TReportOutput::BufferSize);
    EXPECT_TRUE(got == ReferenceReport(l, a, b));
}
