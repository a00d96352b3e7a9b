// The report's text, shared by the report of the list in memory and the
// report of two files streamed from disk, so both write the same bytes.
#pragma once

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace korvane {

// One difference run; 64-bit so that streamed files may be of any size.
struct TRun {
    int64_t Start = 0;
    int64_t Length = 0;
    bool operator==(const TRun&) const = default;
};

namespace report_text {

inline constexpr char kHexDigits[] = "0123456789abcdef";

// "%2x" of every byte value.
constexpr std::array<std::array<char, 2>, 256> MakeByteTable() {
    std::array<std::array<char, 2>, 256> t{};
    for (int v = 0; v < 256; ++v) {
        t[v][0] = v < 16 ? ' ' : kHexDigits[v >> 4];
        t[v][1] = kHexDigits[v & 15];
    }
    return t;
}
inline constexpr auto kByteText = MakeByteTable();

// "[%8x]" of a non-negative position: blanks pad to eight places, and a
// position past 0xFFFFFFFF takes as many digits as it needs.
inline char* PutOffset(char* p, uint64_t pos) {
    *p++ = '[';
    char digits[16];
    int i = 16;
    do {
        digits[--i] = kHexDigits[pos & 15];
        pos >>= 4;
    } while (pos != 0);
    for (int pad = 16 - i; pad < 8; ++pad) {
        *p++ = ' ';
    }
    std::memcpy(p, digits + i, static_cast<size_t>(16 - i));
    p += 16 - i;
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

inline char* PutDecimal(char* p, int64_t v) {
    return std::to_chars(p, p + 20, v).ptr;
}

// The longest byte line: "[" 16 digits "]\t" 2 "\t" 2 CR LF.
inline constexpr size_t kMaxLine = 40;
// How many lines pass between two progress calls.
inline constexpr int64_t kProgressLines = int64_t{1} << 16;

} // namespace report_text

// Writes the whole report to out (a TReportOutput). src provides:
//   int32_t RunCount(); TRun Run(int32_t k); int64_t Size(int file);
//   void BeginRun(int32_t k)  -- called for every run in order, before its bytes;
//   std::span<const uint8_t> Bytes(int file, int64_t pos, int64_t count)
//     -- between 1 and count bytes of file 0 or 1 from pos, below its Size.
// progress(lines) is called now and then with the byte lines written so far.
template <typename Output, typename Source, typename Progress>
void WriteReportText(Output& out, Source& src, std::string_view fileName1,
                     std::string_view fileName2, Progress&& progress) {
    using namespace report_text;
    const int32_t count = src.RunCount();
    char number[24];
    out.Append("There are ");
    out.Append(std::string_view(number, PutDecimal(number, count)));
    out.Append(" differents.\r\nFirst File :\t");
    out.Append(fileName1);
    out.Append("\r\nSecond File:\t");
    out.Append(fileName2);
    out.Append("\r\n\r\n[ Offset ] FirstFile\tSecondFile\r\n\r\n**********Detail**********\r\n");

    const int64_t size1 = src.Size(0);
    const int64_t size2 = src.Size(1);
    int64_t lines = 0;
    int64_t nextProgress = kProgressLines;
    for (int32_t k = 0; k < count; ++k) {
        const TRun run = src.Run(k);
        src.BeginRun(k);
        char* p = out.Reserve(64);
        std::memcpy(p, "Different ", 10);
        p = PutDecimal(p + 10, int64_t{k} + 1);
        std::memcpy(p, " [Length:", 9);
        p = PutDecimal(p + 9, run.Length);
        *p++ = ']';
        out.Commit(PutCrLf(p));

        int64_t pos = run.Start;
        const int64_t end = run.Start + run.Length;
        while (pos < end) {
            // The stretch over which the line form stays the same.
            const bool in1 = pos < size1, in2 = pos < size2;
            int64_t stop = end;
            if (in1 && size1 < stop) {
                stop = size1;
            }
            if (in2 && size2 < stop) {
                stop = size2;
            }
            std::span<const uint8_t> a, b;
            int64_t n = stop - pos;
            if (in1) {
                a = src.Bytes(0, pos, n);
                n = std::min<int64_t>(n, static_cast<int64_t>(a.size()));
            }
            if (in2) {
                b = src.Bytes(1, pos, n);
                n = std::min<int64_t>(n, static_cast<int64_t>(b.size()));
            }
            const size_t m = static_cast<size_t>(n);
            if (in1 && in2) {
                for (size_t i = 0; i < m; ++i) {
                    p = out.Reserve(kMaxLine);
                    p = PutOffset(p, static_cast<uint64_t>(pos) + i);
                    *p++ = '\t';
                    p = PutByte(p, a[i]);
                    *p++ = '\t';
                    p = PutByte(p, b[i]);
                    out.Commit(PutCrLf(p));
                }
            } else if (in2) {
                for (size_t i = 0; i < m; ++i) {
                    p = out.Reserve(kMaxLine);
                    p = PutOffset(p, static_cast<uint64_t>(pos) + i);
                    *p++ = '\t';
                    *p++ = '\t';
                    p = PutByte(p, b[i]);
                    out.Commit(PutCrLf(p));
                }
            } else if (in1) {
                for (size_t i = 0; i < m; ++i) {
                    p = out.Reserve(kMaxLine);
                    p = PutOffset(p, static_cast<uint64_t>(pos) + i);
                    *p++ = '\t';
                    p = PutByte(p, a[i]);
                    out.Commit(PutCrLf(p));
                }
            } else {
                // A stale run may reach past both files: the position alone,
                // no byte read from beyond either end.
                for (size_t i = 0; i < m; ++i) {
                    p = out.Reserve(kMaxLine);
                    p = PutOffset(p, static_cast<uint64_t>(pos) + i);
                    out.Commit(PutCrLf(p));
                }
            }
            pos += n;
            lines += n;
            if (lines >= nextProgress) {
                progress(lines);
                nextProgress = lines + kProgressLines;
            }
        }
    }
    out.Flush();
}

} // namespace korvane
