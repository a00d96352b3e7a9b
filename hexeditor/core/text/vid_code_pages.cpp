#include "hexeditor/core/text/vid_code_pages.h"

#include "hexeditor/core/text/vid_byte_map.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vid {

namespace {

using TUnicodeTable = std::array<char16_t, 256>;

// Both code pages are ASCII in their lower half; only the upper halves differ.
constexpr TUnicodeTable WithAsciiLowerHalf(const std::array<char16_t, 128>& upper) {
    TUnicodeTable t{};
    for (int i = 0; i < 128; ++i) {
        t[i] = static_cast<char16_t>(i);
        t[128 + i] = upper[i];
    }
    return t;
}

// Windows-1252, bytes 0x80..0xFF. 0x81, 0x8D, 0x8F, 0x90 and 0x9D are
// unassigned and kept as the C1 controls of the same value, so every byte
// survives a round trip through 16-bit text.
constexpr TUnicodeTable kAnsi = WithAsciiLowerHalf({
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7, // A0
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // B0
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, // B8
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, // C0
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF, // C8
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, // D0
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF, // D8
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, // E0
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, // E8
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7, // F0
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF, // F8
});

// Code page 437, bytes 0x80..0xFF.
constexpr TUnicodeTable kOem = WithAsciiLowerHalf({
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0, // F8
});

// The reverse direction of a code page: its characters sorted, each with its
// byte, for a binary search.
using TReverseTable = std::array<std::pair<char16_t, uint8_t>, 256>;

constexpr TReverseTable MakeReverse(const TUnicodeTable& t) {
    TReverseTable r{};
    for (int i = 0; i < 256; ++i) {
        r[i] = {t[i], static_cast<uint8_t>(i)};
    }
    std::sort(r.begin(), r.end());
    for (int i = 1; i < 256; ++i) {
        if (r[i - 1].first == r[i].first) {
            throw "a code page table maps two bytes to one character";
        }
    }
    return r;
}

constexpr TReverseTable kAnsiReverse = MakeReverse(kAnsi);
constexpr TReverseTable kOemReverse = MakeReverse(kOem);

constexpr std::optional<uint8_t> Lookup(const TReverseTable& r, char16_t c) {
    const auto it = std::lower_bound(r.begin(), r.end(), c,
                                     [](const auto& entry, char16_t v) { return entry.first < v; });
    if (it != r.end() && it->first == c) {
        return it->second;
    }
    return std::nullopt;
}

// Byte to byte through the 16-bit character, with the default character where
// the target code page lacks it.
constexpr TVIDByteMap MakeBridge(const TUnicodeTable& from, const TReverseTable& to) {
    TVIDByteMap m{};
    for (int i = 0; i < 256; ++i) {
        m[i] = Lookup(to, from[i]).value_or(kCodePageDefaultChar);
    }
    return m;
}

constexpr TVIDByteMap kAnsiToOem = MakeBridge(kAnsi, kOemReverse);
constexpr TVIDByteMap kOemToAnsi = MakeBridge(kOem, kAnsiReverse);

} // namespace

char16_t AnsiToUnicode(uint8_t c) {
    return kAnsi[c];
}

char16_t OemToUnicode(uint8_t c) {
    return kOem[c];
}

std::optional<uint8_t> UnicodeToAnsi(char16_t c) {
    return Lookup(kAnsiReverse, c);
}

std::optional<uint8_t> UnicodeToOem(char16_t c) {
    return Lookup(kOemReverse, c);
}

std::optional<uint8_t> AnsiToOemChar(uint8_t c) {
    return Lookup(kOemReverse, kAnsi[c]);
}

std::optional<uint8_t> OemToAnsiChar(uint8_t c) {
    return Lookup(kAnsiReverse, kOem[c]);
}

void AnsiToOemBuff(const void* Source, void* Dest, int32_t Count) {
    MapBytes(kAnsiToOem, Source, Dest, Count);
}

void OemToAnsiBuff(const void* Source, void* Dest, int32_t Count) {
    MapBytes(kOemToAnsi, Source, Dest, Count);
}

} // namespace vid
