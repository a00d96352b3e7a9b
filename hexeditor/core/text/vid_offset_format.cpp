/*
 * Parses an offset format string into a TVIDOffsetFormat and renders offsets with it. The string
 * is read left to right: an optional divisor part ("R%", "C%", hex digits then "%", or "%" alone),
 * an optional width part ("-!" or hex digits then "!"), a required hex radix ending in ":", and
 * then a prefix and suffix split at "|". Add records which of these forms was used. FormatOffset
 * and OffsetDigits only read the parsed result.
 */
#include "hexeditor/core/text/vid_offset_format.h"

#include "hexeditor/core/bytes/vid_errors.h"
#include "hexeditor/core/text/vid_radix.h"

#include <algorithm>
#include <cctype>

namespace vid {

namespace {

constexpr std::string_view kMsgInvalidDivisor = "Invalid bytes per unit value %d, allowed: 1,2,4,8";
constexpr std::string_view kMsgInvalidRadix =
    "Invalid radix in offset format (%xh), allowed: 02h..10h";
constexpr std::string_view kMsgMissingChar = "Missing char in offset format: %s";

bool IsHexDigit(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

char Upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// Number of hexadecimal digits at the start of s.
size_t HexRun(std::string_view s) {
    size_t n = 0;
    while (n < s.size() && IsHexDigit(s[n])) {
        ++n;
    }
    return n;
}

// The value of hexadecimal digits; longer numbers wrap, as only their low
// bits are ever used.
uint32_t HexValue(std::string_view digits) {
    // Only receives digits that HexRun accepted. Example: "1F" gives 31.
    uint32_t v = 0;
    for (char c : digits) {
        const char u = Upper(c);
        v = v * 16 + static_cast<uint32_t>(u <= '9' ? u - '0' : u - 'A' + 10);
    }
    return v;
}

// The message with text in place of its one placeholder (two characters).
std::string Fill(std::string_view pattern, std::string_view placeholder, std::string_view text) {
    // Callers pass patterns that contain the placeholder.
    std::string out(pattern);
    const size_t at = out.find(placeholder);
    out.replace(at, placeholder.size(), text);
    return out;
}

} // namespace

// Trace: "8!10:0x|h" has no "%", so the divisor is the ruler unit; MinWidth becomes 8, the radix
// 16, the prefix "0x" and the suffix "h".
TVIDOffsetFormat ParseOffsetFormat(std::string_view format, const TVIDOffsetLayout& layout) {
    TVIDOffsetFormat r;
    r.Format = std::string(format);
    std::string_view s = format;

    int64_t divisor = layout.RulerUnit;
    // The letter may be either case, so "r%" works as well.
    if (s.size() >= 2 && Upper(s[0]) == 'R' && s[1] == '%') {
        divisor = layout.BytesPerRow;
        r.Add(offCalcRow);
        s.remove_prefix(2);
    } else if (s.size() >= 2 && Upper(s[0]) == 'C' && s[1] == '%') {
        divisor = layout.BytesPerColumn;
        r.Add(offCalcColumn);
        s.remove_prefix(2);
    } else {
        // Digits not followed by "%" are left in place for the width or radix parts; "10:|"
        // consumes nothing here.
        const size_t n = HexRun(s);
        if (n < s.size() && s[n] == '%') {
            if (n > 0) {
                // Only the low byte counts: "104%" gives 0x104 & 0xFF = 4, which is accepted.
                divisor = HexValue(s.substr(0, n)) & 0xFF;
            } else {
                r.Add(offBytesPerUnit);
            }
            s.remove_prefix(n + 1);
        } else {
            r.Add(offBytesPerUnit);
        }
    }
    // Divisors taken from the layout are checked as well; BytesPerRow 16 raises "Invalid bytes per
    // unit value 16, allowed: 1,2,4,8".
    if (divisor != 1 && divisor != 2 && divisor != 4 && divisor != 8) {
        throw EVIDarOdurir(Fill(kMsgInvalidDivisor, "%d", std::to_string(divisor)));
    }
    r.Divisor = static_cast<int32_t>(divisor);

    r.MinWidth = 1;
    if (s.size() >= 2 && s[0] == '-' && s[1] == '!') {
        r.Add(offCalcWidth);
        s.remove_prefix(2);
    } else {
        const size_t n = HexRun(s);
        // A bare "!" keeps the width at 1; without any "!", the digits stay in place for the
        // radix.
        if (n < s.size() && s[n] == '!') {
            if (n > 0) {
                // Not masked here; FormatOffset uses only its low byte.
                r.MinWidth = static_cast<int32_t>(HexValue(s.substr(0, n)));
            }
            s.remove_prefix(n + 1);
        }
    }

    const size_t n = HexRun(s);
    if (n == 0) {
        throw EVIDarOdurir(Fill(kMsgMissingChar, "%s", "number radix"));
    }
    // A radix that runs to the end of the text also counts as a missing ":".
    if (n == s.size() || s[n] != ':') {
        throw EVIDarOdurir(Fill(kMsgMissingChar, "%s", ":"));
    }
    // Example: "10:" gives 16, while "1A:" gives 26 and is rejected.
    const uint32_t radix = HexValue(s.substr(0, n)) & 0xFF;
    if (radix < 2 || radix > 16) {
        throw EVIDarOdurir(
            Fill(kMsgInvalidRadix, "%x", IntToRadix(static_cast<int32_t>(radix), 16)));
    }
    r.Radix = static_cast<uint8_t>(radix);
    s.remove_prefix(n + 1);

    // The first "|" splits, and any later one stays in the suffix.
    const size_t bar = s.find('|');
    if (bar == std::string_view::npos) {
        throw EVIDarOdurir(Fill(kMsgMissingChar, "%s", "|"));
    }
    r.Prefix = std::string(s.substr(0, bar));
    r.Suffix = std::string(s.substr(bar + 1));
    return r;
}

std::string FormatOffset(const TVIDOffsetFormat& format, uint32_t value, bool lowerCase) {
    // A format that was never parsed renders nothing, not even a prefix.
    if (format.Format.empty()) {
        return {};
    }
    std::string number;
    // A zero offset with MinWidth 0 shows only the prefix and suffix.
    if (format.MinWidth != 0 || value != 0) {
        // A divisor of 0 cannot come from parsing or from the layout; should one
        // appear, the offset is shown whole rather than divided by zero.
        const uint32_t divisor = format.Divisor > 0 ? static_cast<uint32_t>(format.Divisor) : 1;
        // Example: value 0x1234 with Divisor 2 passes 0x91A to IntToRadixLen in the format's
        // radix.
        number = IntToRadixLen(static_cast<int32_t>(value / divisor), format.Radix,
                               format.MinWidth & 0xFF);
        // Case is forced afterwards, so lowerCase alone decides how letter digits look.
        for (char& c : number) {
            c = static_cast<char>(lowerCase ? std::tolower(static_cast<unsigned char>(c))
                                            : std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return format.Prefix + number + format.Suffix;
}

// Counts the digits of value / Divisor without MinWidth padding; negative values count as 0 and
// the radix is clamped to 2..16.
int32_t OffsetDigits(const TVIDOffsetFormat& format, int64_t value) {
    const int64_t divisor = format.Divisor > 0 ? format.Divisor : 1;
    return static_cast<int32_t>(
        IntToRadix64(std::max<int64_t>(value, 0) / divisor, std::clamp<int>(format.Radix, 2, 16))
            .size());
}

} // namespace vid
