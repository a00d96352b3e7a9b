/*
 * Parses a typed 32-bit signed integer. It trims blanks, takes a sign and a base prefix, then
 * accumulates digits in 64 bits, checking the range after each digit.
 */
#include "app/find/integer_text.h"

#include "hexeditor/core/text/vid_hex_text.h"

namespace korvane {

namespace {

bool Blank(char c) {
    return c == ' ' || c == '\t';
}

int Digit(char c, int base) {
    const int v = vid::HexDigitValue(static_cast<unsigned char>(c));
    // A digit value at or above base, such as 'a' in decimal, is refused.
    return v < base ? v : -1;
}

} // namespace

std::optional<int32_t> ParseInteger(std::string_view text) {
    while (!text.empty() && Blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && Blank(text.back())) {
        text.remove_suffix(1);
    }
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (!text.empty() && text.front() == '$') {
        base = 16;
        text.remove_prefix(1);
    } else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    // A sign or prefix with no digits after it, like "-" or "$", is not a number.
    if (text.empty()) {
        return std::nullopt;
    }
    // One more than INT32_MAX, so that the most negative value fits.
    const int64_t limit = negative ? int64_t{1} << 31 : (int64_t{1} << 31) - 1;
    int64_t value = 0;
    for (const char c : text) {
        const int d = Digit(c, base);
        if (d < 0) {
            return std::nullopt;
        }
        value = value * base + d;
        // Checked after every digit, so the 64-bit value cannot overflow; "-2147483648" passes,
        // "2147483648" does not.
        if (value > limit) {
            return std::nullopt;
        }
    }
    return static_cast<int32_t>(negative ? -value : value);
}

} // namespace korvane
