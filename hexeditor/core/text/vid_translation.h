// Character translations: the code in which the document's bytes are read as
// characters, the tables behind them, and the conversion of bytes between that
// code and the ANSI code page the view draws in and the keyboard types in.
//
// FromAnsi turns an ANSI character into the document's code (typing, pasting
// text, searching); ToAnsi turns a document byte into an ANSI character (display).
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vid {

enum class TVIDTranslationKind : uint8_t { tkAsIs, tkDos8, tkASCII, tkMac, tkBCD, tkCustom };

inline constexpr int kTranslationKindCount = 6;

// Long and short names, indexed by the kind's ordinal.
inline constexpr std::array<std::string_view, kTranslationKindCount> ROZTranslationDesc = {
    "Windows", "Dos 8 Bit", "ASCII 7 Bit", "Macintosh", "EBCDIC Codepage 38", "Custom Translation"};
inline constexpr std::array<std::string_view, kTranslationKindCount> ROZTranslationDescShort = {
    "WIN", "DOS", "ASC", "MAC", "BCD", "Cust"};

// Unicode mode is no translation kind but is named in the same places.
inline constexpr std::string_view ROZUnicodeLEDesc = "Unicode Little Endian";
inline constexpr std::string_view ROZUnicodeLEDescShort = "UCLE";
inline constexpr std::string_view ROZUnicodeBEDesc = "Unicode Big Endian";
inline constexpr std::string_view ROZUnicodeBEDescShort = "UCBE";

// The name of what the character field shows: the unicode name while
// unicodeChars is on, else the translation's; empty for an unknown kind.
std::string_view CharacterCodeName(TVIDTranslationKind kind, bool unicodeChars,
                                   bool unicodeBigEndian, bool shortName);

enum class TVIDCharConvType : uint8_t { cctFromAnsi, cctToAnsi };

// Indexed by the source byte.
using TVIDCharConvTable = std::array<uint8_t, 256>;

// One table per direction, FromAnsi first.
struct TVIDCharConv {
    std::array<TVIDCharConvTable, 2> Tables;

    constexpr TVIDCharConvTable& operator[](TVIDCharConvType t) {
        return Tables[static_cast<size_t>(t)];
    }
    constexpr const TVIDCharConvTable& operator[](TVIDCharConvType t) const {
        return Tables[static_cast<size_t>(t)];
    }
};
static_assert(sizeof(TVIDCharConv) == 512);

// A pair whose ToAnsi table is the inverse of fromAnsi. Refuses (and so fails
// to compile in a constant) a FromAnsi table that is not a permutation, as the
// inverse would then lose characters.
constexpr TVIDCharConv MakeCharConv(const TVIDCharConvTable& fromAnsi) {
    TVIDCharConv c{};
    std::array<bool, 256> seen{};
    for (int i = 0; i < 256; ++i) {
        const uint8_t to = fromAnsi[i];
        if (seen[to]) {
            throw "FromAnsi table is not a permutation";
        }
        seen[to] = true;
        c[TVIDCharConvType::cctFromAnsi][i] = to;
        c[TVIDCharConvType::cctToAnsi][to] = static_cast<uint8_t>(i);
    }
    return c;
}

constexpr TVIDCharConvTable IdentityCharConvTable() {
    TVIDCharConvTable t{};
    for (int i = 0; i < 256; ++i) {
        t[i] = static_cast<uint8_t>(i);
    }
    return t;
}

namespace detail {

// Macintosh: ASCII in the lower half, the upper half rearranged.
constexpr TVIDCharConvTable MacFromAnsi() {
    // Source bytes 0x80..0xFF, one row per high digit.
    // clang-format off
    constexpr std::array<uint8_t, 128> upper = {
    0xC4, 0xC5, 0xAB, 0xC9, 0xD1, 0xF7, 0xDC, 0xE1, 0xE0, 0xE2, 0xE4, 0xE3, 0xAC, 0xB0, 0xAA, 0xF8,
    0xD5, 0xCE, 0xC3, 0xCF, 0xD3, 0xD4, 0xD2, 0xDB, 0xDA, 0xDD, 0xF6, 0xF5, 0xFA, 0xF9, 0xFB, 0xFC,
    0xA0, 0xC1, 0xA2, 0xA3, 0xDF, 0xB4, 0xB6, 0xA4, 0xC6, 0xA9, 0xBB, 0xC7, 0xC2, 0xAD, 0xA8, 0xFF,
    0xA1, 0xB1, 0xB2, 0xB3, 0xA5, 0xB5, 0xA6, 0xB7, 0xB8, 0xB9, 0xBC, 0xC8, 0xBA, 0xBD, 0xCA, 0xC0,
    0xCB, 0xE7, 0xE5, 0xCC, 0x80, 0x81, 0xAE, 0x82, 0xE9, 0x83, 0xE6, 0xE8, 0xED, 0xEA, 0xEB, 0xEC,
    0xD0, 0x84, 0xF1, 0xEE, 0xEF, 0xCD, 0x85, 0xD7, 0xAF, 0xF4, 0xF2, 0xF3, 0x86, 0xD9, 0xDE, 0xA7,
    0x88, 0x87, 0x89, 0x8B, 0x8A, 0x8C, 0xBE, 0x8D, 0x8F, 0x8E, 0x90, 0x91, 0x93, 0x92, 0x94, 0x95,
    0xF0, 0x96, 0x98, 0x97, 0x99, 0x9B, 0x9A, 0xD6, 0xBF, 0x9D, 0x9C, 0x9E, 0x9F, 0xFD, 0xFE, 0xD8,
    };
    // clang-format on
    TVIDCharConvTable t = IdentityCharConvTable();
    for (int i = 0; i < 128; ++i) {
        t[128 + i] = upper[i];
    }
    return t;
}

// EBCDIC code page 38, source bytes 0x00..0xFF, one row per high digit.
// clang-format off
inline constexpr TVIDCharConvTable kBCD38FromAnsi = {
    0x00, 0x01, 0x02, 0x03, 0x37, 0x2D, 0x2E, 0x2F, 0x16, 0x05, 0x25, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
    0x10, 0x11, 0x12, 0x13, 0x3C, 0x3D, 0x32, 0x26, 0x18, 0x19, 0x3F, 0x27, 0x1C, 0x1D, 0x1E, 0x1F,
    0x40, 0x4F, 0x7F, 0x7B, 0x5B, 0x6C, 0x50, 0x7D, 0x4D, 0x5D, 0x5C, 0x4E, 0x6B, 0x60, 0x4B, 0x61,
    0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0x7A, 0x5E, 0x4C, 0x7E, 0x6E, 0x6F,
    0x7C, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6,
    0xD7, 0xD8, 0xD9, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0x4A, 0xE0, 0x5A, 0x5F, 0x6D,
    0x79, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96,
    0x97, 0x98, 0x99, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xC0, 0x20, 0xD0, 0xA1, 0x07,
    0x80, 0x22, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F,
    0x90, 0x77, 0x2C, 0x0A, 0x3B, 0x3E, 0x1A, 0x70, 0x71, 0x72, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F,
    0xA0, 0x15, 0x73, 0x74, 0x75, 0x76, 0x6A, 0x78, 0x09, 0x3A, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF,
    0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF,
    0x23, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF,
    0x1B, 0x24, 0x06, 0x14, 0x28, 0x2B, 0x21, 0x17, 0x51, 0x52, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF,
    0x2A, 0xE1, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x29, 0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF,
    0x30, 0x31, 0x08, 0x33, 0x34, 0x35, 0x36, 0x04, 0x38, 0x39, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF,
};
// clang-format on

} // namespace detail

inline constexpr TVIDCharConv ROZ_CCONV_MAC = MakeCharConv(detail::MacFromAnsi());
inline constexpr TVIDCharConv ROZ_CCONV_BCD38 = MakeCharConv(detail::kBCD38FromAnsi);

// The application's own code for tkCustom, shared by every editor; identity in
// both directions until the application fills it. Editors read it at their
// next repaint.
extern TVIDCharConv ROZCustomCharConv;

// Count bytes from Source to Dest, which may be the same buffer. Only the low
// seven bits of Kind count; an unknown kind converts nothing, Count <= 0 too.
// Dos 8 Bit and ASCII 7 Bit both use the whole OEM code page here.
void TranslateBufferFromAnsi(TVIDTranslationKind Kind, const void* Source, void* Dest,
                             int32_t Count);
void TranslateBufferToAnsi(TVIDTranslationKind Kind, const void* Source, void* Dest, int32_t Count);

// A set of byte values, such as the characters that are never drawn.
using TVIDCharSet = std::bitset<256>;

inline constexpr uint8_t kDefaultMaskChar = '.';
// The control characters 0..31.
inline constexpr TVIDCharSet kDefaultMaskedChars{0xFFFFFFFFull};

// A typed ANSI character in the document's code, or 0 when it cannot be
// entered in this translation (control characters in the OEM kinds, the
// upper half in ASCII 7 Bit, a character the OEM code page lacks, or a
// result in the masked set).
uint8_t TranslateFromAnsiChar(TVIDTranslationKind Kind, uint8_t AByte, const TVIDCharSet& masked);

// A document byte as the ANSI character to draw, masked.
uint8_t TranslateToAnsiChar(TVIDTranslationKind Kind, uint8_t AByte, uint8_t maskChar,
                            const TVIDCharSet& masked);

// maskChar in place of a character in the masked set; a NUL maskChar masks nothing.
constexpr uint8_t MaskAnsiChar(uint8_t c, uint8_t maskChar, const TVIDCharSet& masked) {
    return maskChar != 0 && masked[c] ? maskChar : c;
}

} // namespace vid
