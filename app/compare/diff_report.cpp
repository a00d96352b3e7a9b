#include "app/compare/diff_report.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>
#include <unistd.h>

namespace korvane {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// "%2x" of every byte value.
constexpr std::array<std::array<char, 2>, 256> MakeByteTable() {
    std::array<std::array<char, 2>, 256> t{};
    for (int v = 0; v < 256; ++v) {
        t[v][0] = v < 16 ? ' ' : kHexDigits[v >> 4];
        t[v][1] = kHexDigits[v & 15];
    }
    return t;
}
constexpr auto kByteText = MakeByteTable();

// "[%8x]" of a non-negative position.
inline char* PutOffset(char* p, uint32_t pos) {
    *p++ = '[';
    char digits[8];
    for (int i = 7; i >= 0; --i) {
        digits[i] = kHexDigits[pos & 15];
        pos >>= 4;
    }
    int first = 0;
    while (first < 7 && digits[first] == '0') {
        digits[first++] = ' ';
    }
    std::memcpy(p, digits, 8);
    p += 8;
    *p++ = ']';
    return p;
}

inline char* PutByte(char* p, uint8_t v) {
    p[0] = kByteText[v][0];
    p[1] = kByteText[v][1];
    return p + 2;
}

inline char* PutCrLf(char* p) {
    p[0] = '\r';
    p[1] = '\n';
    return p + 2;
}

inline char* PutDecimal(char* p, int32_t v) {
    return std::to_chars(p, p + 12, v).ptr;
}

constexpr size_t kMaxLine = 32;

} // namespace

TReportOutput::TReportOutput(int fd) : FFd(fd), FBuffer(new char[BufferSize]) {}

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

void WriteDiffReport(TReportOutput& out, const TDiffList& list, std::string_view fileName1,
                     std::string_view fileName2, std::span<const uint8_t> data1,
                     std::span<const uint8_t> data2) {
    const int32_t count = list.DiffCount();
    char number[16];
    out.Append("There are ");
    out.Append(std::string_view(number, PutDecimal(number, count)));
    out.Append(" differents.\r\nFirst File :\t");
    out.Append(fileName1);
    out.Append("\r\nSecond File:\t");
    out.Append(fileName2);
    out.Append("\r\n\r\n[ Offset ] FirstFile\tSecondFile\r\n\r\n**********Detail**********\r\n");

    const int64_t size1 = static_cast<int64_t>(data1.size());
    const int64_t size2 = static_cast<int64_t>(data2.size());
    // Runs are scattered over both buffers: fetch the bytes of later runs
    // while formatting the current one.
    constexpr int32_t kPrefetchRuns = 16;
    for (int32_t k = 0; k < count; ++k) {
        if (k + kPrefetchRuns < count) {
            const int64_t ahead = list.DiffStart(k + kPrefetchRuns);
            if (ahead >= 0 && ahead < size1) {
                __builtin_prefetch(data1.data() + ahead);
            }
            if (ahead >= 0 && ahead < size2) {
                __builtin_prefetch(data2.data() + ahead);
            }
        }
        const int32_t start = list.DiffStart(k);
        const int32_t length = list.DiffLength(k);
        char* p = out.Reserve(64);
        std::memcpy(p, "Different ", 10);
        p = PutDecimal(p + 10, k + 1);
        std::memcpy(p, " [Length:", 9);
        p = PutDecimal(p + 9, length);
        *p++ = ']';
        out.Commit(PutCrLf(p));

        for (int32_t i = 0; i < length; ++i) {
            const int64_t pos = int64_t{start} + i;
            p = out.Reserve(kMaxLine);
            p = PutOffset(p, static_cast<uint32_t>(pos));
            if (pos < size1 && pos < size2) {
                *p++ = '\t';
                p = PutByte(p, data1[static_cast<size_t>(pos)]);
                *p++ = '\t';
                p = PutByte(p, data2[static_cast<size_t>(pos)]);
            } else if (pos < size2) {
                *p++ = '\t';
                *p++ = '\t';
                p = PutByte(p, data2[static_cast<size_t>(pos)]);
            } else if (pos < size1) {
                *p++ = '\t';
                p = PutByte(p, data1[static_cast<size_t>(pos)]);
            }
            // A stale run may reach past both files: the position alone, no byte
            // read from beyond either end.
            out.Commit(PutCrLf(p));
        }
    }
    out.Flush();
}

} // namespace korvane
