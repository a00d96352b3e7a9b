/*
 * Checks the ANSI and OEM code page tables against Unicode and against each other. Each byte must
 * map to a character that maps back to it, and direct conversion between the pages succeeds
 * exactly where both hold the same character. The buffer forms put '?' in place of characters the
 * other page lacks.
 */
#include "hexeditor/core/text/vid_code_pages.h"

#include <gtest/gtest.h>

#include <string>

using namespace vid;

// Bytes below 0x80 must map to the same code point on both pages, so only the upper half differs
// between them.
TEST(CodePages, EveryByteRoundTripsThroughItsCharacter) {
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<uint8_t>(b);
        EXPECT_EQ(byte, UnicodeToAnsi(AnsiToUnicode(byte))) << b;
        EXPECT_EQ(byte, UnicodeToOem(OemToUnicode(byte))) << b;
        if (b < 0x80) {
            EXPECT_EQ(b, AnsiToUnicode(byte));
            EXPECT_EQ(b, OemToUnicode(byte));
        }
    }
}

TEST(CodePages, SampledCharacters) {
    struct Case {
        int byte;
        char16_t ansi, oem;
    };
    // Windows-1252's unassigned bytes keep their own value as C1 controls.
    for (Case c :
         {Case{0x80, 0x20AC, 0x00C7}, Case{0x81, 0x0081, 0x00FC}, Case{0x8D, 0x008D, 0x00EC},
          Case{0x8F, 0x008F, 0x00C5}, Case{0x90, 0x0090, 0x00C9}, Case{0x9D, 0x009D, 0x00A5},
          Case{0x9F, 0x0178, 0x0192}, Case{0xC4, 0x00C4, 0x2500}, Case{0xE1, 0x00E1, 0x00DF},
          Case{0xFF, 0x00FF, 0x00A0}}) {
        EXPECT_EQ(c.ansi, AnsiToUnicode(static_cast<uint8_t>(c.byte))) << std::hex << c.byte;
        EXPECT_EQ(c.oem, OemToUnicode(static_cast<uint8_t>(c.byte))) << std::hex << c.byte;
    }
    // Each of these characters is on one page only, U+2500 from OEM byte C4h and U+20AC from ANSI
    // byte 80h in the cases above, so looking it up on the other page gives an empty result.
    EXPECT_FALSE(UnicodeToAnsi(u'\u2500'));
    EXPECT_FALSE(UnicodeToOem(u'\u20AC'));
    EXPECT_FALSE(UnicodeToAnsi(u'\u0100'));
}

// AnsiToOemChar must agree with going through Unicode, giving a value exactly when the OEM page
// holds the same character, and that value must map back to the starting byte.
TEST(CodePages, CharactersBetweenAnsiAndOemExactlyWhereBothHaveThem) {
    int shared = 0;
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<uint8_t>(b);
        const auto oem = AnsiToOemChar(byte);
        EXPECT_EQ(UnicodeToOem(AnsiToUnicode(byte)), oem) << b;
        if (oem) {
            ++shared;
            EXPECT_EQ(byte, OemToAnsiChar(*oem)) << b;
        }
    }
    // ASCII plus the 54 upper-half characters both pages have.
    EXPECT_EQ(128 + 54, shared);
    EXPECT_EQ(0x82, AnsiToOemChar(0xE9)); // é
    EXPECT_EQ(0xA0, OemToAnsiChar(0xFF)); // no-break space
}

// ANSI 0x80 is U+20AC, which OEM lacks, so it becomes '?' and stays '?' on the way back, while the
// other bytes survive both directions. Passing the same buffer as source and destination converts
// in place.
TEST(CodePages, BufferFormsSubstituteAndWorkInPlace) {
    std::string text = "\xE9\x80\xC4z";
    AnsiToOemBuff(text.data(), text.data(), 4);
    EXPECT_EQ("\x82?\x8Ez", text);
    OemToAnsiBuff(text.data(), text.data(), 4);
    EXPECT_EQ("\xE9?\xC4z", text);

    std::string box = "\xC4\xB3";
    std::string out = "xyz";
    OemToAnsiBuff(box.data(), out.data(), 2);
    EXPECT_EQ("??z", out);
    // A negative count writes nothing, leaving out as the previous call left it.
    OemToAnsiBuff(box.data(), out.data(), -1);
    EXPECT_EQ("??z", out);
}
