/*
 * Converts integers to digit text in radix 2 to 16 and parses such text back, in a given radix or
 * with the radix read from a marker. Output goes through UnsignedToRadix and radix parsing through
 * TextToUnsigned, so signed values are handled as their unsigned bits and parsed digits wrap at
 * the type's width. Marker parsing falls back to DecimalToInt, the only path that accepts a sign
 * and checks the range.
 */
#include "hexeditor/core/text/vid_radix.h"

#include "hexeditor/core/bytes/vid_errors.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <type_traits>

namespace vid {

namespace {

constexpr std::string_view kDigits = "0123456789ABCDEF";

// Outside 2..16 the digit table runs out or the division never ends.
void CheckRadix(int radix) {
    if (radix < 2 || radix > 16) {
        throw std::invalid_argument("Radix " + std::to_string(radix) +
                                    " is outside the range 2..16");
    }
}

std::string UnsignedToRadix(uint64_t value, int radix, int len) {
    CheckRadix(radix);
    std::string text;
    // Digits come out least significant first, and the do/while always gives one, so 0 yields "0"
    // even with Len 0.
    do {
        text.push_back(kDigits[value % static_cast<unsigned>(radix)]);
        value /= static_cast<unsigned>(radix);
    } while (value != 0);
    // Padding is appended before the reverse so it ends up on the left: Len 4 turns "FF" into
    // "00FF". A Len below the digit count never truncates.
    if (len > static_cast<int>(text.size())) {
        text.append(static_cast<size_t>(len) - text.size(), '0');
    }
    std::reverse(text.begin(), text.end());
    return text;
}

char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The character at text[i] for a message: a whole UTF-8 sequence, so the
// message stays valid text.
std::string_view CharacterAt(std::string_view text, size_t i) {
    size_t n = 1;
    // A byte of 0xC0 or above takes up to three following continuation bytes (top bits 10); any
    // other byte is taken alone.
    if (static_cast<unsigned char>(text[i]) >= 0xC0) {
        while (n < 4 && i + n < text.size() &&
               (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) {
            ++n;
        }
    }
    return text.substr(i, n);
}

// The message with the character for %s and the radix in hexadecimal for %x.
std::string InvalidRadixCharMessage(std::string_view character, int radix) {
    const std::string_view pattern = kMsgInvalidRadixChar;
    std::string out;
    // Only %s and %x are expanded, so radix 10 prints as "A", giving "...radix Ah".
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's') {
            out.append(character);
            ++i;
        } else if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 'x') {
            out.append(UnsignedToRadix(static_cast<uint64_t>(radix), 16, 0));
            ++i;
        } else {
            out.push_back(pattern[i]);
        }
    }
    return out;
}

template <typename UInt> UInt TextToUnsigned(std::string_view text, int radix) {
    CheckRadix(radix);
    // Empty text stays 0, and the unsigned arithmetic wraps: "100000000" in radix 16 gives 0 as
    // uint32_t.
    UInt result = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = UpperAscii(text[i]);
        const size_t d = kDigits.find(c);
        // A digit too large for the radix also fails: '8' has index 8, which is not below radix 8.
        if (d == std::string_view::npos || d >= static_cast<size_t>(radix)) {
            // A character that upper-casing changed is reported in upper case, so 'g' in radix 16
            // appears as "G".
            const std::string_view shown =
                c == text[i] ? CharacterAt(text, i) : std::string_view(&c, 1);
            throw EVIDarOdurir(InvalidRadixCharMessage(shown, radix));
        }
        result = static_cast<UInt>(result * static_cast<UInt>(radix) + static_cast<UInt>(d));
    }
    return result;
}

// Optional sign and decimal digits, within the type's range.
template <typename Int> Int DecimalToInt(std::string_view text) {
    const auto invalid = [&] {
        return std::invalid_argument("'" + std::string(text) + "' is not a valid integer value");
    };
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        i = 1;
    }
    if (i == text.size()) {
        throw invalid();
    }
    using UInt = std::make_unsigned_t<Int>;
    // The magnitude may reach one more than the largest positive value.
    const UInt limit = static_cast<UInt>(std::numeric_limits<Int>::max()) + (negative ? 1 : 0);
    UInt magnitude = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            throw invalid();
        }
        const auto d = static_cast<UInt>(text[i] - '0');
        // Tests magnitude*10+d <= limit without overflow: at magnitude 214748364, d 8 gives
        // (2147483647-8)/10 = 214748363 and is refused for int32_t, but after a minus sign
        // (2147483648-8)/10 = 214748364 passes.
        if (magnitude > (limit - d) / 10) {
            throw invalid();
        }
        magnitude = static_cast<UInt>(magnitude * 10 + d);
    }
    // Negating in the unsigned type turns magnitude 2147483648 into 0x80000000, which converts to
    // the int32_t minimum without signed overflow.
    return static_cast<Int>(negative ? static_cast<UInt>(0 - magnitude) : magnitude);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (UpperAscii(text[i]) != prefix[i]) {
            return false;
        }
    }
    return true;
}

bool EndsWithNoCase(std::string_view text, char suffix) {
    return !text.empty() && UpperAscii(text.back()) == suffix;
}

template <typename Int> Int MarkedRadixToInt(std::string_view text) {
    using UInt = std::make_unsigned_t<Int>;
    const auto convert = [](std::string_view digits, int radix) {
        return static_cast<Int>(TextToUnsigned<UInt>(digits, radix));
    };
    const std::string_view allButLast = text.empty() ? text : text.substr(0, text.size() - 1);
    // The first matching marker wins. Marked forms take no sign and wrap instead of failing:
    // "0xFFFFFFFF" gives -1 for int32_t, "$ff" gives 255, "17o" and "o17" give 15, "101%" gives 5.
    if (StartsWithNoCase(text, "0X")) {
        return convert(text.substr(2), 16);
    }
    if (StartsWithNoCase(text, "$")) {
        return convert(text.substr(1), 16);
    }
    if (EndsWithNoCase(text, 'H')) {
        return convert(allButLast, 16);
    }
    if (EndsWithNoCase(text, 'O')) {
        return convert(allButLast, 8);
    }
    if (StartsWithNoCase(text, "O")) {
        return convert(text.substr(1), 8);
    }
    if (EndsWithNoCase(text, '%')) {
        return convert(allButLast, 2);
    }
    if (StartsWithNoCase(text, "%")) {
        return convert(text.substr(1), 2);
    }
    return DecimalToInt<Int>(text);
}

} // namespace

std::string IntToRadix(int32_t Value, int Radix) {
    return IntToRadixLen(Value, Radix, 0);
}

// Negative values print their two's complement bits: -1 in radix 8 gives 37777777777.
std::string IntToRadixLen(int32_t Value, int Radix, int Len) {
    return UnsignedToRadix(static_cast<uint32_t>(Value), Radix, Len);
}

std::string IntToRadix64(int64_t Value, int Radix) {
    return IntToRadixLen64(Value, Radix, 0);
}

std::string IntToRadixLen64(int64_t Value, int Radix, int Len) {
    return UnsignedToRadix(static_cast<uint64_t>(Value), Radix, Len);
}

std::string IntToOctal(int32_t Value) {
    return IntToRadix(Value, 8);
}

int32_t RadixToInt(std::string_view Text, int Radix) {
    return static_cast<int32_t>(TextToUnsigned<uint32_t>(Text, Radix));
}

int64_t RadixToInt64(std::string_view Text, int Radix) {
    return static_cast<int64_t>(TextToUnsigned<uint64_t>(Text, Radix));
}

int32_t OctalToInt(std::string_view Text) {
    return RadixToInt(Text, 8);
}

int32_t CheckRadixToInt(std::string_view Text) {
    return MarkedRadixToInt<int32_t>(Text);
}

int64_t CheckRadixToInt64(std::string_view Text) {
    return MarkedRadixToInt<int64_t>(Text);
}

} // namespace vid
