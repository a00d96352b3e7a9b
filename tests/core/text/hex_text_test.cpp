/*
 * Checks conversion between bytes and hexadecimal text in both directions, including swapped
 * nibble order, counts that bound the work, and in-place conversion.
 */
#include "hexeditor/core/text/vid_hex_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace vid;
using Bytes = std::vector<uint8_t>;

// Non-hex characters are skipped and digits are paired in order, so "0x10" yields only 01: the x
// is dropped and the lone trailing 0 has no partner. Swapping reverses each pair's nibbles,
// turning "abc" into 0xBA.
TEST(HexText, DigitsPairUpAndEverythingElseIsSkipped) {
    struct Case {
        const char* text;
        bool swap;
        Bytes bytes;
    };
    for (const Case& c :
         {Case{"0A 1b-C", false, {0x0A, 0x1B}}, Case{"abc", false, {0xAB}},
          Case{"abc", true, {0xBA}}, Case{"12\r\n3,4;5 6\t", false, {0x12, 0x34, 0x56}},
          Case{"fF", false, {0xFF}}, Case{"0x10", false, {0x01}}, Case{"a", false, {}},
          Case{"ghij", false, {}}, Case{"", true, {}}}) {
        EXPECT_EQ(c.bytes, ConvertHexToBin(std::string_view(c.text), c.swap)) << c.text;
    }
}

// The count bounds characters read, not bytes: three characters give one byte from AB, the C is
// dropped and dest[1] stays 0x55. The pointer form returns dest and reports the bytes written
// through converted.
TEST(HexText, CountLimitsTheCharactersReadAndConvertedTheBytesWritten) {
    const char text[] = "ABCDEF";
    uint8_t dest[4] = {0x55, 0x55, 0x55, 0x55};
    int32_t converted = -1;
    EXPECT_EQ(dest, ConvertHexToBin(text, dest, 3, false, converted));
    EXPECT_EQ(1, converted);
    EXPECT_EQ(0xAB, dest[0]);
    EXPECT_EQ(0x55, dest[1]);

    converted = -1;
    ConvertHexToBin(text, dest, 0, false, converted);
    EXPECT_EQ(0, converted);
    EXPECT_EQ(0xAB, dest[0]);
}

// Converting in place works because each byte written uses at least two characters read, so writes
// stay behind reads; "3F 00 a5 7" gives three swapped bytes and drops the 7.
TEST(HexText, ConvertsInPlace) {
    char buf[] = "3F 00 a5 7";
    int32_t converted = 0;
    ConvertHexToBin(buf, buf, static_cast<int32_t>(std::strlen(buf)), true, converted);
    ASSERT_EQ(3, converted);
    EXPECT_EQ(std::string("\xF3\x00\x5A", 3), std::string(buf, 3));
}

// Each byte becomes two upper-case digits, followed by a NUL and nothing past it, so dest[7] keeps
// its '#'. A zero count writes only the NUL, and the string form returns empty for a negative
// count.
TEST(HexText, BytesToUpperCaseDigitsAndATerminatingNul) {
    const uint8_t bytes[] = {0x3F, 0x00, 0xA5};
    char dest[8];
    std::memset(dest, '#', sizeof dest);
    EXPECT_EQ(dest, ConvertBinToHex(bytes, dest, 3, false));
    EXPECT_EQ(std::string("3F00A5\0#", 8), std::string(dest, 8));
    ConvertBinToHex(bytes, dest, 3, true);
    EXPECT_STREQ("F3005A", dest);
    ConvertBinToHex(bytes, dest, 0, false);
    EXPECT_EQ('\0', dest[0]);
    EXPECT_EQ('3', dest[1]);

    EXPECT_EQ("3F00A5", ConvertBinToHex(bytes, 3, false));
    EXPECT_EQ("", ConvertBinToHex(bytes, -2, false));
}

// Byte 1 sits at text offset 2 and reads "01", or "10" when nibbles are swapped.
TEST(HexText, EveryByteRoundTripsInBothNibbleOrders) {
    Bytes all(256);
    for (int i = 0; i < 256; ++i) {
        all[i] = static_cast<uint8_t>(i);
    }
    for (bool swap : {false, true}) {
        const std::string text = ConvertBinToHex(all.data(), 256, swap);
        ASSERT_EQ(512u, text.size());
        EXPECT_EQ(all, ConvertHexToBin(text, swap));
        EXPECT_EQ(swap ? "10" : "01", text.substr(2, 2));
    }
}
