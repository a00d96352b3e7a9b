// The differences report: a CR LF text listing every differing byte of both
// files, run by run.
#pragma once

#include "app/compare/diff_list.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

namespace korvane {

// Collects output in a buffer of about 1 MiB and writes it to a descriptor in
// large blocks. Write failures throw std::system_error.
class TReportOutput {
public:
    static constexpr size_t BufferSize = size_t{1} << 20;

    explicit TReportOutput(int fd);
    ~TReportOutput() = default;
    TReportOutput(const TReportOutput&) = delete;
    TReportOutput& operator=(const TReportOutput&) = delete;

    void Append(std::string_view text);
    // Makes room for at least bytes more; returns where to write them.
    char* Reserve(size_t bytes) {
        if (BufferSize - FUsed < bytes) {
            Flush();
        }
        return FBuffer.get() + FUsed;
    }
    void Commit(char* end) { FUsed = static_cast<size_t>(end - FBuffer.get()); }
    void Flush();

private:
    int FFd;
    std::unique_ptr<char[]> FBuffer;
    size_t FUsed = 0;
};

// Writes the whole report for the list as last built and the bytes as they are now.
void WriteDiffReport(TReportOutput& out, const TDiffList& list, std::string_view fileName1,
                     std::string_view fileName2, std::span<const uint8_t> data1,
                     std::span<const uint8_t> data2);

} // namespace korvane
