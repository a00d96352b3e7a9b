/*
 * Writes the differences report for a comparison held in memory, through a buffered output to a
 * file descriptor. TReportOutput collects text in its 1 MiB buffer and passes it to write only
 * when the buffer fills or Flush is called. TMemoryReportSource presents the built TDiffList and
 * both panes' byte spans to WriteReportText, which is given it as the source of runs and bytes.
 */
#include "app/compare/diff_report.h"

#include "app/compare/report_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <unistd.h>

namespace korvane {

TReportOutput::TReportOutput(int fd) : FFd(fd), FBuffer(new char[BufferSize]) {}

// Text longer than the free room is split: the buffer is filled, flushed, and filling goes on, so
// any length passes through.
void TReportOutput::Append(std::string_view text) {
    while (!text.empty()) {
        if (FUsed == BufferSize) {
            Flush();
        }
        size_t n = std::min(text.size(), BufferSize - FUsed);
        std::memcpy(FBuffer.get() + FUsed, text.data(), n);
        FUsed += n;
        text.remove_prefix(n);
    }
}

void TReportOutput::Flush() {
    size_t done = 0;
    // A partial write carries on from done; EINTR retries. FUsed is reset only after every byte
    // has gone out, so it is unchanged when a throw leaves the loop.
    while (done < FUsed) {
        ssize_t n = ::write(FFd, FBuffer.get() + done, FUsed - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::system_error(errno, std::generic_category());
        }
        done += static_cast<size_t>(n);
    }
    FUsed = 0;
}

namespace {

// The list as last built and both panes' bytes as they are now.
class TMemoryReportSource {
public:
    TMemoryReportSource(const TDiffList& list, std::span<const uint8_t> data1,
                        std::span<const uint8_t> data2)
        : FList(list), FData{data1, data2} {}

    int32_t RunCount() const { return FList.DiffCount(); }
    TRun Run(int32_t k) const { return {FList.DiffStart(k), FList.DiffLength(k)}; }
    int64_t Size(int file) const { return static_cast<int64_t>(FData[file].size()); }
    // Prefetches the bytes at the start of the run 16 ahead in both buffers, and only when that
    // run exists and its start lies inside that buffer.
    void BeginRun(int32_t k) {
        // Runs are scattered over both buffers: fetch the bytes of later runs
        // while formatting the current one.
        constexpr int32_t kPrefetchRuns = 16;
        if (k + kPrefetchRuns < FList.DiffCount()) {
            const int64_t ahead = FList.DiffStart(k + kPrefetchRuns);
            for (const auto& data : FData) {
                if (ahead >= 0 && ahead < static_cast<int64_t>(data.size())) {
                    __builtin_prefetch(data.data() + ahead);
                }
            }
        }
    }
    // subspan requires pos + count to lie within the file's span.
    std::span<const uint8_t> Bytes(int file, int64_t pos, int64_t count) const {
        return FData[file].subspan(static_cast<size_t>(pos), static_cast<size_t>(count));
    }

private:
    const TDiffList& FList;
    std::span<const uint8_t> FData[2];
};

} // namespace

void WriteDiffReport(TReportOutput& out, const TDiffList& list, std::string_view fileName1,
                     std::string_view fileName2, std::span<const uint8_t> data1,
                     std::span<const uint8_t> data2) {
    TMemoryReportSource src(list, data1, data2);
    // The callback given here does nothing with its int64_t argument.
    WriteReportText(out, src, fileName1, fileName2, [](int64_t) {});
}

} // namespace korvane
