/*
 * Checks conversion between integers and text in radixes 2 to 16. It covers fixed-radix formatting
 * and parsing for 32 and 64 bits, the error text for a character outside the radix, and refusal of
 * radixes outside 2..16. It also covers CheckRadixToInt, which picks a radix from markers and
 * otherwise reads signed decimal.
 */
#include "hexeditor/core/bytes/vid_errors.h"
#include "hexeditor/core/text/vid_radix.h"
#include "tests/support/error_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

using namespace vid;

// Negative values print as the unsigned pattern of their width, so -1 gives eight or sixteen F's
// and INT32_MIN is sign-extended in the 64-bit form. The length pads with zeros but never
// truncates; a zero or negative length gives just the digits.
TEST(RadixText, NumbersToTextAsUnsignedWithMinimumLength) {
    struct Case {
        int64_t value;
        int radix, len;
        const char* text32;
        const char* text64;
    };
    for (const Case& c :
         {Case{255, 16, 4, "00FF", "00FF"}, Case{-1, 16, 0, "FFFFFFFF", "FFFFFFFFFFFFFFFF"},
          Case{0, 2, 0, "0", "0"}, Case{0, 10, 3, "000", "000"}, Case{5, 2, 0, "101", "101"},
          Case{123, 10, 2, "123", "123"}, Case{35, 16, -1, "23", "23"},
          Case{0x7FFFFFFF, 8, 0, "17777777777", "17777777777"},
          Case{std::numeric_limits<int32_t>::min(), 2, 0, "10000000000000000000000000000000",
               "1111111111111111111111111111111110000000000000000000000000000000"}}) {
        EXPECT_EQ(c.text32, IntToRadixLen(static_cast<int32_t>(c.value), c.radix, c.len))
            << c.value;
        EXPECT_EQ(c.text64, IntToRadixLen64(c.value, c.radix, c.len)) << c.value;
    }
    EXPECT_EQ("FF", IntToRadix(255, 16));
    EXPECT_EQ("123456789", IntToRadix64(0x123456789, 16));
    EXPECT_EQ("10", IntToOctal(8));
}

// Digits match in either case and empty text reads as 0. Overflow wraps: hex 100000000 loses its
// ninth digit in 32 bits and gives 0, and a seventeenth hex digit does the same in 64 bits.
TEST(RadixText, TextToNumbersInEitherCaseWrappingAtTheWidth) {
    struct Case {
        const char* text;
        int radix;
        int32_t value32;
        int64_t value64;
    };
    for (const Case& c :
         {Case{"FF", 16, 255, 255}, Case{"fF", 16, 255, 255}, Case{"", 10, 0, 0},
          Case{"777", 8, 511, 511}, Case{"1010", 2, 10, 10}, Case{"0042", 10, 42, 42},
          Case{"FFFFFFFF", 16, -1, 0xFFFFFFFF}, Case{"100000000", 16, 0, 0x100000000},
          Case{"FFFFFFFFFFFFFFFF", 16, -1, -1}, Case{"10000000000000000", 16, 0, 0}}) {
        EXPECT_EQ(c.value32, RadixToInt(c.text, c.radix)) << c.text;
        EXPECT_EQ(c.value64, RadixToInt64(c.text, c.radix)) << c.text;
    }
    EXPECT_EQ(15, OctalToInt("17"));
}

// The bad character is upper-cased and reported whole, even when it spans several UTF-8 bytes, and
// the radix is printed in hex with an h, so 10 becomes Ah. Signs and spaces are not digits here.
TEST(RadixText, CharacterOutsideTheRadixNamesCharacterAndRadixInHex) {
    struct Case {
        const char* text;
        int radix;
        const char* error;
    };
    for (const Case& c :
         {Case{"1G", 16, "Invalid character G, cannot convert using radix 10h"},
          Case{"1g", 16, "Invalid character G, cannot convert using radix 10h"},
          Case{"12", 2, "Invalid character 2, cannot convert using radix 2h"},
          Case{"19", 8, "Invalid character 9, cannot convert using radix 8h"},
          Case{"-5", 10, "Invalid character -, cannot convert using radix Ah"},
          Case{"1 2", 10, "Invalid character  , cannot convert using radix Ah"},
          Case{"C", 12, "Invalid character C, cannot convert using radix Ch"},
          Case{"1\xC3\xA9", 16, "Invalid character \xC3\xA9, cannot convert using radix 10h"}}) {
        EXPECT_EQ(c.error, ErrorText<EVIDarOdurir>([&] { RadixToInt(c.text, c.radix); }));
        EXPECT_EQ(c.error, ErrorText<EVIDarOdurir>([&] { RadixToInt64(c.text, c.radix); }));
    }
    EXPECT_EQ("Invalid character 8, cannot convert using radix 8h",
              ErrorText<EVIDarOdurir>([] { OctalToInt("18"); }));
}

// A radix outside 2..16 raises std::invalid_argument, not EVIDarOdurir, from both formatting and
// parsing.
TEST(RadixText, RadixOutsideTwoToSixteenIsRefused) {
    for (int radix : {-1, 0, 1, 17, 256}) {
        EXPECT_THROW(IntToRadix(5, radix), std::invalid_argument) << radix;
        EXPECT_THROW(IntToRadixLen64(5, radix, 2), std::invalid_argument) << radix;
        EXPECT_THROW(RadixToInt("0", radix), std::invalid_argument) << radix;
        EXPECT_THROW(RadixToInt64("0", radix), std::invalid_argument) << radix;
    }
}

// 0x, 0X or $ select hex, as does a trailing h or H; a trailing or leading o selects octal; and a
// leading or trailing % selects binary. Otherwise the text is signed decimal, and 0Ah is read as
// hex although it starts with a digit.
TEST(RadixText, MarkersSelectTheRadixInTheirOrder) {
    struct Case {
        const char* text;
        int64_t value;
    };
    for (const Case& c :
         {Case{"0x1F", 31}, Case{"0X1f", 31}, Case{"$1F", 31}, Case{"1Fh", 31}, Case{"1FH", 31},
          Case{"17o", 15}, Case{"17O", 15}, Case{"o17", 15}, Case{"101%", 5}, Case{"%101", 5},
          Case{"31", 31}, Case{"-31", -31}, Case{"+7", 7}, Case{"0Ah", 10},
          Case{"2147483647", 2147483647}, Case{"-2147483648", -2147483648LL}}) {
        EXPECT_EQ(static_cast<int32_t>(c.value), CheckRadixToInt(c.text)) << c.text;
        EXPECT_EQ(c.value, CheckRadixToInt64(c.text)) << c.text;
    }
    // Marker forms wrap like RadixToInt, so 0xFFFFFFFF reads as -1 in 32 bits but stays positive
    // in 64.
    EXPECT_EQ(-1, CheckRadixToInt("0xFFFFFFFF"));
    EXPECT_EQ(0xFFFFFFFFLL, CheckRadixToInt64("0xFFFFFFFF"));
    EXPECT_EQ(std::numeric_limits<int64_t>::min(), CheckRadixToInt64("-9223372036854775808"));
    // The earlier marker wins: "0x" before a trailing "h", a trailing "h"
    // before a leading "o", a trailing "o" before a leading "%".
    EXPECT_EQ("Invalid character H, cannot convert using radix 10h",
              ErrorText<EVIDarOdurir>([] { CheckRadixToInt("0x1h"); }));
    // In o17h the trailing h wins, so the leading o is read as a hex digit and refused.
    EXPECT_EQ("Invalid character O, cannot convert using radix 10h",
              ErrorText<EVIDarOdurir>([] { CheckRadixToInt("o17h"); }));
    // In %17o the trailing o wins, so the % is read as an octal digit and refused.
    EXPECT_EQ("Invalid character %, cannot convert using radix 8h",
              ErrorText<EVIDarOdurir>([] { CheckRadixToInt64("%17o"); }));
}

// Plain decimal is checked rather than wrapped: empty text, a lone sign, letters, a leading space
// and values past the width raise std::invalid_argument with the text quoted. 2147483648 fits only
// the 64-bit form.
TEST(RadixText, DecimalWithoutMarkerRaisesTheConversionError) {
    for (const char* text : {"", "-", "abc", "12a", " 12", "2147483648", "-2147483649"}) {
        EXPECT_EQ("'" + std::string(text) + "' is not a valid integer value",
                  ErrorText<std::invalid_argument>([&] { CheckRadixToInt(text); }));
    }
    EXPECT_EQ(2147483648LL, CheckRadixToInt64("2147483648"));
    for (const char* text : {"9223372036854775808", "-9223372036854775809", "1e3"}) {
        EXPECT_EQ("'" + std::string(text) + "' is not a valid integer value",
                  ErrorText<std::invalid_argument>([&] { CheckRadixToInt64(text); }));
    }
}
