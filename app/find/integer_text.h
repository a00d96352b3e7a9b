// Integers typed by the user, read the way the desktop's own conversion reads
// them: an optional sign, then decimal digits, or hexadecimal digits after
// "$" or "0x". Surrounding blanks are allowed; anything else, or a value that
// does not fit 32 signed bits, is not a number.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace korvane {

std::optional<int32_t> ParseInteger(std::string_view text);

// The number, or fallback when the text is not one.
inline int32_t IntegerOr(std::string_view text, int32_t fallback) {
    return ParseInteger(text).value_or(fallback);
}

} // namespace korvane
