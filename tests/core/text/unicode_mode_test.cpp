/*
 * Tests the helpers of unicode mode: byte swapping, reading and writing 16-bit characters in
 * either byte order, masking wide characters, and the checks that refuse settings unicode mode
 * cannot use. The checks throw EVIDarOdurir, and ErrorText turns a call into its message, or into
 * "<no exception>" when nothing is thrown.
 */
#include "hexeditor/core/bytes/vid_errors.h"
#include "hexeditor/core/text/vid_unicode_mode.h"
#include "tests/support/error_text.h"

#include <gtest/gtest.h>

using namespace vid;
using K = TVIDTranslationKind;

TEST(UnicodeMode, SwapWideCharExchangesTheTwoBytes) {
    char16_t c = 0x1234;
    SwapWideChar(c);
    EXPECT_EQ(0x3412, c);
    c = 0x00FF;
    SwapWideChar(c);
    EXPECT_EQ(0xFF00, c);
    // Swapping twice restores the original value.
    SwapWideChar(c);
    EXPECT_EQ(0x00FF, c);
}

TEST(UnicodeMode, CharactersFromBytesInMemoryOrderOrSwapped) {
    const uint8_t bytes[] = {0x41, 0x04};
    // The third argument selects big endian. With false, the first byte is the low byte: 0x41,
    // 0x04 reads as 0x0441.
    EXPECT_EQ(0x0441, ReadWideChar(bytes, 2, false));
    EXPECT_EQ(0x4104, ReadWideChar(bytes, 2, true));
    // At the end of the data the missing byte reads as 0.
    EXPECT_EQ(0x0041, ReadWideChar(bytes, 1, false));
    EXPECT_EQ(0x4100, ReadWideChar(bytes, 1, true));
    EXPECT_EQ(0, ReadWideChar(bytes, 0, false));

    // Writing and reading with the same flag round-trips; 0x20AC puts 0xAC first in little endian
    // and 0x20 first in big endian.
    for (bool bigEndian : {false, true}) {
        uint8_t out[2] = {};
        WriteWideChar(0x20AC, bigEndian, out);
        EXPECT_EQ(bigEndian ? 0x20 : 0xAC, out[0]);
        EXPECT_EQ(0x20AC, ReadWideChar(out, 2, bigEndian));
    }
}

TEST(UnicodeMode, MaskingOnlyBelow256AndNotWithANulMaskChar) {
    EXPECT_EQ(u'.', MaskWideChar(0x000A, '.', kDefaultMaskedChars));
    // Only code units below 256 are looked up in the set, so 0x010A stays even though its low byte
    // is masked.
    EXPECT_EQ(0x010A, MaskWideChar(0x010A, '.', kDefaultMaskedChars));
    EXPECT_EQ(0x000A, MaskWideChar(0x000A, 0, kDefaultMaskedChars));
    EXPECT_EQ(0x00E9, MaskWideChar(0x00E9, '.', kDefaultMaskedChars));
}

TEST(UnicodeMode, TranslationsAreRefusedInUnicodeMode) {
    // Every kind except tkAsIs is refused in unicode mode, and no kind is refused outside it.
    for (K k : {K::tkDos8, K::tkASCII, K::tkMac, K::tkBCD, K::tkCustom}) {
        EXPECT_EQ("Translations cannot be used in unicode mode",
                  ErrorText<EVIDarOdurir>([&] { CheckTranslationForUnicode(k, true); }));
        EXPECT_NO_THROW(CheckTranslationForUnicode(k, false));
    }
    EXPECT_NO_THROW(CheckTranslationForUnicode(K::tkAsIs, true));
}

TEST(UnicodeMode, SwitchingOnChecksLineThenColumnThenSize) {
    struct Case {
        int32_t row, column;
        int64_t size;
        const char* error;
    };
    // Each case mends one more argument. The first case has all three bad and reports the line,
    // which shows the order of the checks. Size 0 passes, like 4096.
    for (Case c : {Case{15, 3, 3, "Invalid bytes per line argument"},
                   Case{16, 3, 3, "Invalid bytes per column argument"},
                   Case{16, 4, 3, "Cannot use unicode mode with odd-sized files"},
                   Case{16, 4, 0, "<no exception>"}, Case{2, 2, 4096, "<no exception>"}}) {
        EXPECT_EQ(c.error, ErrorText<EVIDarOdurir>(
                               [&] { CheckUnicodeModeAllowed(c.row, c.column, c.size); }));
    }
}

TEST(UnicodeMode, BytesPerUnitMustBeTwo) {
    // Only 2 is accepted in unicode mode; outside it any unit size passes.
    for (int32_t unit : {1, 4, 8}) {
        EXPECT_EQ("BytesPerUnit must be set to 2 in unicode mode",
                  ErrorText<EVIDarOdurir>([&] { CheckBytesPerUnitForUnicode(unit, true); }));
        EXPECT_NO_THROW(CheckBytesPerUnitForUnicode(unit, false));
    }
    EXPECT_NO_THROW(CheckBytesPerUnitForUnicode(2, true));
}
