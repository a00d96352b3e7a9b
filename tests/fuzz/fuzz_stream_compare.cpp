// Two byte strings compared by streaming them from files, with any window
// size, keep budget and way of reading: the report is the one the difference
// list in memory gives.
#include "app/compare/diff_report.h"
#include "app/compare/stream_scan.h"
#include "app/compare/streamed_report.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

// Copies bytes into an anonymous memory file and returns its descriptor; a failed create or a
// short write aborts, and an empty span gives an empty file.
int FileOf(std::span<const uint8_t> bytes) {
    const int fd = ::memfd_create("fuzz", MFD_CLOEXEC);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        std::abort();
    }
    return fd;
}

// The size comes from seeking to the end and the read uses pread from offset 0, so the file
// position left by earlier writes does not matter; the descriptor is closed, so each one can be
// read back only once.
std::string ReportOf(int fd) {
    std::string text(static_cast<size_t>(::lseek(fd, 0, SEEK_END)), '\0');
    if (::pread(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) {
        std::abort();
    }
    ::close(fd);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) {
        return 0;
    }
    korvane::TScanOptions o;
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    o.AllowMapping = data[0] & 1;
    o.WindowSize = data[0] & 2 ? page : 1 + data[1] % 64;
    // When data[2] is a multiple of 8 the budget is 1 MiB; otherwise it is data[2] % 32, e.g. 9
    // gives 9 bytes.
    o.KeepBudget = data[2] % 8 == 0 ? size_t{1} << 20 : data[2] % 32;
    // Splits the rest between the two inputs: data[3] = 0 leaves a empty, 255 leaves b empty; with
    // size 104 and data[3] = 51, split = 4 + 100 * 51 / 255 = 24, so a is 20 bytes.
    const size_t split = 4 + (size - 4) * data[3] / 255;
    const std::span<const uint8_t> a(data + 4, split - 4), b(data + split, size - split);

    korvane::TInputFile f1(FileOf(a), 0, o.WindowSize, o.AllowMapping);
    korvane::TInputFile f2(FileOf(b), 1, o.WindowSize, o.AllowMapping);
    const korvane::TScanResult scan = korvane::ScanFiles(f1, f2, o);
    const int streamed = ::memfd_create("streamed", MFD_CLOEXEC);
    {
        korvane::TReportOutput out(streamed);
        korvane::WriteStreamedReport(out, scan, f1, f2, "a", "b");
    }
    korvane::TDiffList list;
    list.Build(a, b);
    const int inMemory = ::memfd_create("memory", MFD_CLOEXEC);
    {
        korvane::TReportOutput out(inMemory);
        korvane::WriteDiffReport(out, list, "a", "b", a, b);
    }
    // Both reports must match byte for byte and agree on whether the difference list overflowed.
    if (ReportOf(streamed) != ReportOf(inMemory) || scan.Overflowed != list.Overflowed()) {
        std::abort();
    }
    return 0;
}
