/*
 * Tests the byte translations between ANSI and the other character codes: kind names, the built-in
 * permutation tables, whole-buffer translation and single-character translation with masking. Each
 * kind owns a pair of 256-entry tables, one from ANSI and one back to ANSI, indexed here with
 * kFrom and kTo. Buffer functions translate in place or between buffers. The character functions
 * also apply a masked set, so control bytes come back as 0 or as a mask character. The custom kind
 * reads the global ROZCustomCharConv, which tests replace and must restore.
 */
#include "hexeditor/core/text/vid_translation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace vid;
using K = TVIDTranslationKind;

namespace {

constexpr auto kFrom = TVIDCharConvType::cctFromAnsi;
constexpr auto kTo = TVIDCharConvType::cctToAnsi;

// Builds kinds from raw ordinals so that values outside the named kinds can be passed in.
TVIDTranslationKind KindOf(int ordinal) {
    return static_cast<TVIDTranslationKind>(ordinal);
}

// Copies the string and translates the copy in place, with the same pointer as source and
// destination.
std::string FromAnsi(TVIDTranslationKind kind, std::string s) {
    TranslateBufferFromAnsi(kind, s.data(), s.data(), static_cast<int32_t>(s.size()));
    return s;
}

std::string ToAnsi(TVIDTranslationKind kind, std::string s) {
    TranslateBufferToAnsi(kind, s.data(), s.data(), static_cast<int32_t>(s.size()));
    return s;
}

} // namespace

TEST(TranslationNames, LongAndShortNamesByKindAndUnicodeNames) {
    const char* expected[][2] = {
        {"Windows", "WIN"},   {"Dos 8 Bit", "DOS"},          {"ASCII 7 Bit", "ASC"},
        {"Macintosh", "MAC"}, {"EBCDIC Codepage 38", "BCD"}, {"Custom Translation", "Cust"}};
    for (int k = 0; k < kTranslationKindCount; ++k) {
        EXPECT_EQ(expected[k][0], CharacterCodeName(KindOf(k), false, false, false));
        EXPECT_EQ(expected[k][1], CharacterCodeName(KindOf(k), false, true, true));
    }
    // In unicode mode the kind is ignored: tkMac gives the same name as tkAsIs would.
    EXPECT_EQ("Unicode Little Endian", CharacterCodeName(K::tkMac, true, false, false));
    EXPECT_EQ("UCLE", CharacterCodeName(K::tkAsIs, true, false, true));
    EXPECT_EQ("Unicode Big Endian", CharacterCodeName(K::tkAsIs, true, true, false));
    EXPECT_EQ("UCBE", CharacterCodeName(K::tkAsIs, true, true, true));
    // An ordinal with no row in the name list gives an empty name rather than throwing.
    EXPECT_EQ("", CharacterCodeName(KindOf(6), false, false, true));
}

TEST(TranslationTables, BuiltInPairsArePermutationsWithExactInverses) {
    for (const TVIDCharConv* conv : {&ROZ_CCONV_MAC, &ROZ_CCONV_BCD38}) {
        for (int i = 0; i < 256; ++i) {
            // Mapping i forward and then back must give i in both orders, so each table is a
            // permutation and its partner is its exact inverse.
            EXPECT_EQ(i, (*conv)[kTo][(*conv)[kFrom][i]]) << i;
            EXPECT_EQ(i, (*conv)[kFrom][(*conv)[kTo][i]]) << i;
        }
    }
    // Only the Macintosh table is expected to leave the first 128 codes alone; EBCDIC moves them,
    // for example 'A' to 0xC1.
    for (int i = 0; i < 0x80; ++i) {
        EXPECT_EQ(i, ROZ_CCONV_MAC[kFrom][i]) << "Macintosh keeps ASCII " << i;
    }
}

TEST(TranslationTables, SampledEntriesOfTheBuiltInTables) {
    struct Case {
        const TVIDCharConv* conv;
        int ansi, coded;
    };
    for (Case c : {Case{&ROZ_CCONV_MAC, 0x80, 0xC4}, Case{&ROZ_CCONV_MAC, 0x9F, 0xFC},
                   Case{&ROZ_CCONV_MAC, 0xAF, 0xFF}, Case{&ROZ_CCONV_MAC, 0xC4, 0x80},
                   Case{&ROZ_CCONV_MAC, 0xE9, 0x8E}, Case{&ROZ_CCONV_MAC, 0xFF, 0xD8},
                   Case{&ROZ_CCONV_BCD38, 0x04, 0x37}, Case{&ROZ_CCONV_BCD38, ' ', 0x40},
                   Case{&ROZ_CCONV_BCD38, '0', 0xF0}, Case{&ROZ_CCONV_BCD38, 'A', 0xC1},
                   Case{&ROZ_CCONV_BCD38, 'a', 0x81}, Case{&ROZ_CCONV_BCD38, 0x7F, 0x07},
                   Case{&ROZ_CCONV_BCD38, 0xE9, 0x29}, Case{&ROZ_CCONV_BCD38, 0xFF, 0xFF}}) {
        // Each sample is checked in both directions, e.g. Macintosh ANSI 0x80 maps to 0xC4 and
        // 0xC4 maps back to 0x80.
        EXPECT_EQ(c.coded, (*c.conv)[kFrom][c.ansi]) << std::hex << c.ansi;
        EXPECT_EQ(c.ansi, (*c.conv)[kTo][c.coded]) << std::hex << c.coded;
    }
}

TEST(TranslationTables, APairIsRefusedWhenFromAnsiIsNoPermutation) {
    TVIDCharConvTable t = IdentityCharConvTable();
    // Codes 7 and 8 now both map to 8, so no inverse exists and MakeCharConv throws a const char*.
    t[7] = 8;
    EXPECT_THROW(MakeCharConv(t), const char*);
}

TEST(TranslateBuffer, EachKindInBothDirections) {
    // ANSI "Aé0" in each kind's code.
    struct Case {
        TVIDTranslationKind kind;
        std::string coded;
    };
    const std::string ansi = "A\xE9\x30";
    // tkCustom matches ANSI only because the global custom table is the identity here;
    // CustomTranslation's TearDown restores it after any change. Dos8 and ASCII give the same
    // bytes for whole buffers; they differ only in the single-character functions.
    for (const Case& c :
         {Case{K::tkAsIs, ansi}, Case{K::tkDos8, "A\x82\x30"}, Case{K::tkASCII, "A\x82\x30"},
          Case{K::tkMac, "A\x8E\x30"}, Case{K::tkBCD, "\xC1\x29\xF0"}, Case{K::tkCustom, ansi}}) {
        EXPECT_EQ(c.coded, FromAnsi(c.kind, ansi)) << static_cast<int>(c.kind);
        EXPECT_EQ(ansi, ToAnsi(c.kind, c.coded)) << static_cast<int>(c.kind);
    }
}

TEST(TranslateBuffer, OemKindsSubstituteWhatTheOtherCodePageLacks) {
    // The euro sign has no DOS byte; the box corner 0xDA has no ANSI byte.
    EXPECT_EQ("?x", FromAnsi(K::tkDos8, "\x80x"));
    // The loss is one-way: '?' would translate to a different byte if it were translated back.
    EXPECT_EQ("?x", ToAnsi(K::tkASCII, "\xDAx"));
}

TEST(TranslateBuffer, SeparateAndOverlappingBuffers) {
    const char src[] = "AB0";
    // The destination starts filled so that every one of the three bytes is shown to be
    // overwritten.
    char dst[4] = "xyz";
    TranslateBufferFromAnsi(K::tkBCD, src, dst, 3);
    EXPECT_EQ("\xC1\xC2\xF0", std::string(dst, 3));

    // Destination one byte behind the source start: every source byte is read
    // before it is overwritten.
    char buf[] = "AB0_";
    TranslateBufferFromAnsi(K::tkBCD, buf, buf + 1, 3);
    EXPECT_EQ("A\xC1\xC2\xF0", std::string(buf, 4));
    char asIs[] = "ABC_";
    // With no translation the overlapping copy behaves like memmove: "ABC" lands one byte later,
    // giving "AABC".
    TranslateBufferToAnsi(K::tkAsIs, asIs, asIs + 1, 3);
    EXPECT_EQ("AABC", std::string(asIs, 4));
}

TEST(TranslateBuffer, NothingForEmptyCountsAndUnknownKinds) {
    // Zero and negative counts do nothing. Ordinals 6 and 0x7F name no table and leave the buffer
    // untouched in both directions.
    for (auto [kind, count] : {std::pair{K::tkBCD, 0}, std::pair{K::tkMac, -3},
                               std::pair{KindOf(6), 3}, std::pair{KindOf(0x7F), 3}}) {
        char buf[] = "A\xE9z";
        TranslateBufferFromAnsi(kind, buf, buf, count);
        TranslateBufferToAnsi(kind, buf, buf, count);
        EXPECT_STREQ("A\xE9z", buf) << static_cast<int>(kind) << " " << count;
    }
}

TEST(TranslateBuffer, OnlyTheLowSevenBitsOfTheKindCount) {
    // Ordinal 0x83 still selects Macintosh, so the top bit of the kind is ignored for tables.
    const auto macWithFlag = KindOf(0x80 | static_cast<int>(K::tkMac));
    EXPECT_EQ("\x8E", FromAnsi(macWithFlag, "\xE9"));
    EXPECT_EQ("\xE9", ToAnsi(macWithFlag, "\x8E"));
}

class CustomTranslation : public ::testing::Test {
protected:
    // The custom table is process-wide state. Resetting it keeps the ROT13 table below from
    // leaking into other tests, such as the tkCustom case in EachKindInBothDirections.
    void TearDown() override { ROZCustomCharConv = MakeCharConv(IdentityCharConvTable()); }
};

TEST_F(CustomTranslation, StartsAsIdentityAndFollowsTheApplicationsTable) {
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(i, ROZCustomCharConv[kFrom][i]);
        ASSERT_EQ(i, ROZCustomCharConv[kTo][i]);
    }
    // The application's code: ROT13 on the upper-case letters.
    TVIDCharConvTable rot = IdentityCharConvTable();
    for (int c = 'A'; c <= 'Z'; ++c) {
        // 'A'+13 is 'N'. The modulo wraps the second half, e.g. 'N' (13) becomes (13+13)%26 = 0,
        // which is 'A'. Lower case stays as it is, so "HELLo" becomes "URYYo".
        rot[c] = static_cast<uint8_t>('A' + (c - 'A' + 13) % 26);
    }
    ROZCustomCharConv = MakeCharConv(rot);
    EXPECT_EQ("URYYo", FromAnsi(K::tkCustom, "HELLo"));
    // The result 'N' is not a control character, so the default mask lets it through.
    EXPECT_EQ('N', TranslateFromAnsiChar(K::tkCustom, 'A', kDefaultMaskedChars));
    EXPECT_EQ('A', TranslateToAnsiChar(K::tkCustom, 'N', '.', kDefaultMaskedChars));
}

TEST(TranslateFromAnsiChar, TypedCharactersPerKindWithTheDefaultMask) {
    struct Case {
        TVIDTranslationKind kind;
        int typed, stored;
    };
    // A result of 0 means the typed character cannot be stored: either it is masked or the kind
    // has no byte for it.
    for (Case c : {Case{K::tkAsIs, 'A', 'A'}, Case{K::tkAsIs, 0xE9, 0xE9},
                   Case{K::tkAsIs, 0x0A, 0}, // masked
                   Case{K::tkDos8, 0xE9, 0x82}, Case{K::tkDos8, 0x1F, 0}, Case{K::tkDos8, ' ', ' '},
                   Case{K::tkDos8, 0x80, 0}, // no DOS euro
                   Case{K::tkASCII, 'z', 'z'}, Case{K::tkASCII, 0x1F, 0},
                   Case{K::tkMac, 0xE9, 0x8E}, Case{K::tkMac, 'A', 'A'}, Case{K::tkBCD, 'A', 0xC1},
                   Case{K::tkBCD, ' ', 0x40}, Case{K::tkBCD, 0x93, 0}, // stored byte 0x0A is masked
                   Case{KindOf(6), 'A', 0}}) {
        EXPECT_EQ(c.stored,
                  TranslateFromAnsiChar(c.kind, static_cast<uint8_t>(c.typed), kDefaultMaskedChars))
            << static_cast<int>(c.kind) << " " << std::hex << c.typed;
    }
}

TEST(TranslateFromAnsiChar, AsciiRefusesTheUpperHalfAndTheMaskAppliesToTheResult) {
    // Even with an empty mask, any byte from 0x80 up is refused for the 7-bit kind.
    for (int b = 0x80; b < 0x100; ++b) {
        EXPECT_EQ(0, TranslateFromAnsiChar(K::tkASCII, static_cast<uint8_t>(b), TVIDCharSet{}))
            << b;
    }
    TVIDCharSet maskedX;
    maskedX.set('X');
    // With a mask holding only 'X', line feed is no longer refused: the mask alone decides which
    // control characters are refused.
    EXPECT_EQ(0x0A, TranslateFromAnsiChar(K::tkAsIs, 0x0A, maskedX));
    EXPECT_EQ(0, TranslateFromAnsiChar(K::tkAsIs, 'X', maskedX));
    // BCD stores 0xE7 for 'X': only the stored byte is looked up.
    EXPECT_EQ(0xE7, TranslateFromAnsiChar(K::tkBCD, 'X', maskedX));
}

TEST(TranslateToAnsiChar, DisplayedCharactersPerKindWithTheDefaultMask) {
    struct Case {
        TVIDTranslationKind kind;
        int stored, shown;
    };
    for (Case c :
         {Case{K::tkAsIs, 'A', 'A'}, Case{K::tkAsIs, 0x1F, '.'}, Case{K::tkAsIs, 0xE9, 0xE9},
          Case{K::tkDos8, 0x82, 0xE9}, Case{K::tkDos8, 0xDA, '?'}, Case{K::tkASCII, 'a', 'a'},
          Case{K::tkASCII, 0x0A, '.'}, Case{K::tkMac, 0x8E, 0xE9}, Case{K::tkBCD, 0xF0, '0'},
          Case{K::tkBCD, 0xC1, 'A'}, Case{K::tkBCD, 0x25, '.'}, // EBCDIC line feed
          Case{KindOf(6), 'A', '.'}}) {
        // The stored byte is first translated back to ANSI and then masked. Dos8 0xDA becomes '?',
        // which is not a control character, so it is shown. An unknown kind shows the mask
        // character.
        EXPECT_EQ(c.shown, TranslateToAnsiChar(c.kind, static_cast<uint8_t>(c.stored), '.',
                                               kDefaultMaskedChars))
            << static_cast<int>(c.kind) << " " << std::hex << c.stored;
    }
}

TEST(TranslateToAnsiChar, AsciiMasksTheUpperHalf) {
    for (int b = 0x80; b < 0x100; ++b) {
        // The 7-bit kind replaces every upper-half byte with the mask character, even when the
        // masked set is empty.
        EXPECT_EQ('*', TranslateToAnsiChar(K::tkASCII, static_cast<uint8_t>(b), '*', TVIDCharSet{}))
            << b;
    }
}

TEST(TranslateToAnsiChar, NulMaskCharShowsControlCharactersUnmasked) {
    // For every byte below 0x20, a mask character of 0 turns masking off and the byte is returned
    // unchanged.
    for (int b = 0; b < 0x20; ++b) {
        const auto byte = static_cast<uint8_t>(b);
        EXPECT_EQ('.', TranslateToAnsiChar(K::tkAsIs, byte, '.', kDefaultMaskedChars));
        EXPECT_EQ(b, TranslateToAnsiChar(K::tkAsIs, byte, 0, kDefaultMaskedChars));
    }
    EXPECT_EQ(' ', TranslateToAnsiChar(K::tkAsIs, ' ', '.', kDefaultMaskedChars));
}

TEST(MaskAnsiChar, DefaultSetIsTheControlCharacters) {
    for (int b = 0; b < 256; ++b) {
        // The default set holds exactly the 32 codes 0 to 31; 127 and the upper half are not in
        // it.
        EXPECT_EQ(b < 32, kDefaultMaskedChars[static_cast<size_t>(b)]) << b;
    }
    EXPECT_EQ('#', MaskAnsiChar(0x09, '#', kDefaultMaskedChars));
    // As with the translation functions, mask character 0 leaves a masked byte as it is.
    EXPECT_EQ(0x09, MaskAnsiChar(0x09, 0, kDefaultMaskedChars));
    EXPECT_EQ('A', MaskAnsiChar('A', '#', kDefaultMaskedChars));
}
