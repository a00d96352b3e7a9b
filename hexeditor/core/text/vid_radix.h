// Numbers as text in any radix from 2 to 16 and back: the offset display, the
// ruler, printing and the bookmark string use them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vid {

inline constexpr const char* kMsgInvalidRadixChar =
    "Invalid character %s, cannot convert using radix %xh";

// Value taken as unsigned, upper-case digits, "0" for 0, left-filled with "0"
// to at least Len characters. A radix outside 2..16 raises
// std::invalid_argument.
std::string IntToRadix(int32_t Value, int Radix);
std::string IntToRadixLen(int32_t Value, int Radix, int Len);
std::string IntToRadix64(int64_t Value, int Radix);
std::string IntToRadixLen64(int64_t Value, int Radix, int Len);
std::string IntToOctal(int32_t Value);

// Digits of either case and nothing else (no sign); the empty text is 0 and
// the result wraps at the type's width. A character that is no digit of the
// radix raises EVIDarOdurir "Invalid character %s, cannot convert using radix
// %xh"; a radix outside 2..16 raises std::invalid_argument.
int32_t RadixToInt(std::string_view Text, int Radix);
int64_t RadixToInt64(std::string_view Text, int Radix);
int32_t OctalToInt(std::string_view Text);

// The radix from a marker: "0x", "$" or a trailing "h" hexadecimal, a
// trailing or leading "o" octal, a trailing or leading "%" binary; else a
// signed decimal, which raises std::invalid_argument "'%s' is not a valid
// integer value" when it is not one or does not fit.
int32_t CheckRadixToInt(std::string_view Text);
int64_t CheckRadixToInt64(std::string_view Text);

} // namespace vid
