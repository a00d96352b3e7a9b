// The offset display format: the parsed form of a format string such as "-!10:0x|",
// and the text it gives an offset.
//
// Grammar, all numbers hexadecimal: [divisor part][width part]radix:prefix|suffix
//   divisor part: "R%" (row length), "C%" (column size), "%" or nothing (ruler
//                 unit), or a number and "%"; the divisor must be 1, 2, 4 or 8
//   width part:   "-!" (width from the largest offset), "!" (1) or a number and "!"
//   radix:        2..10h, followed by ":"
//   prefix|suffix the texts around the number; the first "|" separates them
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vid {

enum TVIDOffsetFormatFlag : uint8_t { offCalcWidth, offCalcRow, offCalcColumn, offBytesPerUnit };

struct TVIDOffsetFormat {
    std::string Format; // empty: no offsets are shown
    std::string Prefix;
    std::string Suffix;
    int32_t MinWidth = 0; // minimum number of digits; only the low 8 bits count
    uint8_t Flags = 0;    // bit n for TVIDOffsetFormatFlag n
    uint8_t Radix = 16;
    // Wide enough for the whole row length or column size it may follow (up to
    // 256), so following a layout change never leaves it 0.
    int32_t Divisor = 1;
    bool Has(TVIDOffsetFormatFlag f) const { return (Flags >> f) & 1; }
    void Add(TVIDOffsetFormatFlag f) { Flags = static_cast<uint8_t>(Flags | (1u << f)); }
};

// The layout values a divisor part may refer to.
struct TVIDOffsetLayout {
    int32_t BytesPerRow = 16;
    int32_t BytesPerColumn = 2;
    int32_t RulerUnit = 1; // the effective ruler unit RU
};

// Parses a non-empty format string into a complete record (Format included).
// Raises EVIDarOdurir "Invalid bytes per unit value %d, allowed: 1,2,4,8",
// "Invalid radix in offset format (%xh), allowed: 02h..10h" or "Missing char
// in offset format: %s" with "number radix", ":" or "|".
TVIDOffsetFormat ParseOffsetFormat(std::string_view format, const TVIDOffsetLayout& layout);

// The built-in text of an offset: empty for an empty format; else prefix,
// value div Divisor in Radix with at least MinWidth (low 8 bits) digits, in the
// chosen case, and suffix. Width 0 and value 0 give no digits at all.
std::string FormatOffset(const TVIDOffsetFormat& format, uint32_t value, bool lowerCase);

// Number of digits of value div Divisor in the format's radix: the width every
// offset takes when the largest one is value.
int32_t OffsetDigits(const TVIDOffsetFormat& format, int64_t value);

} // namespace vid
