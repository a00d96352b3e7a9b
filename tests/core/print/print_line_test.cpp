/*
 * Tests how print lines are composed. A fixture loads bytes counting up from 0x41 into an editor
 * core and gives a print source distinct numbered colours. It then builds data rows with
 * ComposeDataRow and ruler rows with ComposeRulerRow. Text flattens a line to its characters, so
 * row layout can be compared as a string, while attribute tests index single TVIDPrintChar cells
 * for text colour, background and the Marked flag. PrintCellStyle and PrintBaseStyle are checked
 * on their own against the print flags, which choose between monochrome output, background
 * colouring and bold selection.
 */
#include "hexeditor/core/print/vid_print_line.h"
#include "tests/support/editor_fixtures.h"

#include <gtest/gtest.h>

using namespace vid;

namespace {

// Each colour role gets its own small number, so any cell's colour shows which role painted it.
TVIDColorSet TestColors() {
    TVIDColorSet c;
    c.Background = 0x000001;
    c.ActiveFieldBackground = 0x000002;
    c.ChangedBackground = 0x000003;
    c.ChangedText = 0x000004;
    c.OddColumn = 0x000005;
    c.EvenColumn = 0x000006;
    c.Offset = 0x000007;
    c.OffsetBackGround = 0x000008;
    c.CurrentOffset = 0x000009;
    c.CurrentOffsetBackground = 0x00000A;
    return c;
}
// The font colour differs from every role in TestColors, so a cell painted in the font colour can
// be told apart from a role-coloured one.
constexpr TVIDColor kFont = 0x00000B;

struct Fixture {
    TVIDEditorCore core;
    TVIDPrintSource src{core};
    // Byte i holds 0x41 + i, so byte 0 prints as "41" and 'A', and byte 8 as "49" and 'I'. With
    // the default 4 bytes per row, 10 bytes give rows starting at 0, 4 and 8.
    explicit Fixture(int32_t size, int32_t bytesPerRow = 4) {
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        for (size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = static_cast<uint8_t>(0x41 + i);
        }
        testsupport::LoadBytes(core, bytes);
        core.SetBytesPerRow(bytesPerRow);
        src.Colors = TestColors();
        src.FontColor = kFont;
    }
    // w defaults to 4, the offset width that every expected string in these tests assumes.
    TVIDPrintLine Row(TVIDPrintFlags flags, int32_t s, int32_t e, int32_t w = 4) {
        TVIDPrintLine line;
        ComposeDataRow(src, flags, s, e, w, line);
        return line;
    }
    TVIDPrintLine Ruler(TVIDPrintFlags flags, int32_t w = 4) {
        TVIDPrintLine line;
        ComposeRulerRow(src, flags, w, line);
        return line;
    }
};

// Each Ch is narrowed to a char, which only suits the ASCII rows; Unicode cells are checked
// through Ch directly.
std::string Text(const TVIDPrintLine& line) {
    std::string s;
    for (const TVIDPrintChar& c : line) {
        s.push_back(static_cast<char>(c.Ch));
    }
    return s;
}

// Both flag sets include pfSelectionBold. They differ in whether cells are filled with their
// background colours, which is what removes the ":" after the offset.
const TVIDPrintFlags kMono{pfSelectionBold, pfMonochrome};
const TVIDPrintFlags kColour{pfUseBackgroundColor, pfSelectionBold};

} // namespace

TEST(PrintLine, DataRowText) {
    struct Case {
        TVIDPrintFlags flags;
        int32_t bytesPerRow, bytesPerColumn, bytesPerBlock, s, e;
        bool swap, lower;
        std::string text;
    };
    // Offsets of the default format ("-!10:0x|") padded to 4 characters.
    const Case cases[] = {
        // Offsets end in ":" unless cells are filled with their colours.
        {kMono, 4, 1, 1, 0, 9, false, false, " 0x0: 41 42 43 44  ABCD"},
        {kColour, 4, 1, 1, 0, 9, false, false, " 0x0 41 42 43 44  ABCD"},
        {TVIDPrintFlags{pfUseBackgroundColor, pfMonochrome}, 4, 1, 1, 0, 9, false, false,
         " 0x0: 41 42 43 44  ABCD"},
        // Column groups and blocks each add a blank; bytes past the end are blanks.
        {kMono, 4, 2, 1, 8, 9, false, false, " 0x8: 494A       IJ  "},
        {kMono, 8, 2, 4, 0, 9, false, false, " 0x0: 4142 4344  4546 4748  ABCD EFGH"},
        {kMono, 4, 4, 1, 4, 9, true, true, " 0x4: 54647484  EFGH"},
    };
    // Worked example for row 8 with 2 bytes per column: only bytes 8 and 9 exist, giving "494A".
    // The missing column becomes blanks, and the character field shows "IJ" padded by two blanks.
    // In the last case swapped nibbles turn 0x45..0x48 into "54647484"; lower case changes nothing
    // here because no digit is a letter.
    for (const Case& c : cases) {
        Fixture f(10, c.bytesPerRow);
        f.core.SetBytesPerColumn(c.bytesPerColumn);
        f.core.SetBytesPerBlock(c.bytesPerBlock);
        f.core.SwapNibbles = c.swap;
        f.core.SetHexLowerCase(c.lower);
        EXPECT_EQ(Text(f.Row(c.flags, c.s, c.e)), c.text) << c.text;
    }
}

TEST(PrintLine, AttributeRules) {
    // 4 bytes per row, 1 per column: the offset " 0x0" (+":") and a blank, then
    // digits at 6,7 / 9,10 / 12,13 / 15,16, two blanks, characters at 19..22.
    struct Case {
        const char* what;
        TVIDPrintFlags flags;
        bool caretRow;
        size_t at;
        TVIDPrintChar expected;
    };
    const TVIDPrintFlags useBgMono{pfUseBackgroundColor, pfMonochrome};
    // In mono the caret row's offset is Marked on font and background colours. With background
    // colours it takes CurrentOffset colours instead, and Marked returns only when pfMonochrome is
    // also set. Digits alternate OddColumn and EvenColumn on the active-field background. The
    // blank after byte 1's digits (index 11) inherits that byte's colour and its Marked flag.
    const Case cases[] = {
        {"offset, mono, caret row", kMono, true, 1, {u'0', kFont, 0x000001, true}},
        {"offset, mono, other row", kMono, false, 1, {u'0', kFont, 0x000001, false}},
        {"offset, colour, caret row", kColour, true, 1, {u'0', 0x000009, 0x00000A, false}},
        {"offset, colour+mono, caret row", useBgMono, true, 1, {u'0', 0x000009, 0x00000A, true}},
        {"offset, colour, other row", kColour, false, 1, {u'0', 0x000007, 0x000008, false}},
        {"final blank, colour, caret row", kColour, true, 4, {u' ', kFont, 0x000001, false}},
        {"final blank, mono, caret row", kMono, true, 5, {u' ', kFont, 0x000001, true}},
        // Byte 1 is selected, byte 2 changed; the caret is in the hex field.
        {"plain digit", kMono, false, 6, {u'4', 0x000005, 0x000002, false}},
        {"selected digit", kMono, false, 9, {u'4', 0x000006, 0x000002, true}},
        {"changed digit", kMono, false, 12, {u'4', 0x000004, 0x000003, false}},
        {"separator after a digit", kMono, false, 11, {u' ', 0x000006, 0x000002, true}},
        {"plain character", kMono, false, 19, {u'A', kFont, 0x000001, false}},
        {"selected character", kMono, false, 20, {u'B', kFont, 0x000001, true}},
        {"changed character", kMono, false, 21, {u'C', 0x000004, 0x000003, false}},
        {"between the fields", kMono, false, 17, {u' ', kFont, 0x000001, false}},
    };
    for (const Case& c : cases) {
        Fixture f(8);
        f.core.SetBytesPerColumn(1);
        // Column 2 puts the caret in the hex field; caretRow picks row 2, the row printed here, or
        // row 3.
        f.core.MoveCursor(2, c.caretRow ? 2 : 3);
        f.core.SetSelection(1, 1, 1);
        f.core.SetChanged(2, true);
        const TVIDPrintLine line = f.Row(c.flags, 0, 7);
        // The size check comes first, so a short line fails the test instead of being indexed out
        // of range.
        ASSERT_LT(c.at, line.size()) << c.what;
        EXPECT_EQ(line[c.at], c.expected) << c.what << " in \"" << Text(line) << "\"";
    }
}

TEST(PrintLine, CaretInCharacterFieldSwapsFieldBackgrounds) {
    Fixture f(8);
    f.core.SetBytesPerColumn(1);
    // Taking the first character column from the geometry keeps the test independent of the column
    // layout. The assert confirms the core sees the caret in the character field.
    f.core.MoveCursor(f.core.Geometry().FirstCharCol(), 3);
    ASSERT_TRUE(f.core.CaretInCharField());
    const TVIDPrintLine line = f.Row(kMono, 0, 7);
    EXPECT_EQ(line[6].Background, 0x000001u);  // digits on the background
    EXPECT_EQ(line[19].Background, 0x000002u); // characters on the active field
}

TEST(PrintLine, UnicodeCharacters) {
    Fixture f(8, 4);
    f.core.SetBytesPerUnit(2);
    f.core.SetUnicodeChars(true);
    f.core.SetChanged(5, true);
    // Bytes 4..7 are 0x45..0x48. Two bytes per unit join them into "4546" and "4748", and the
    // offset 0x2 is byte 4 divided by 2. Read little-endian, the first character is 0x46 << 8 |
    // 0x45 = 0x4645. The 19 cells are the 17-character prefix plus two characters.
    const TVIDPrintLine line = f.Row(kMono, 4, 7);
    const std::string text = Text(line);
    // "EF" and "GH" as little-endian 16-bit characters 0x4645 and 0x4847.
    // Offsets count 16-bit units in this mode.
    ASSERT_EQ(text.substr(0, 17), " 0x2: 4546 4748  ");
    ASSERT_EQ(line.size(), 19u);
    EXPECT_EQ(line[17].Ch, u'\u4645');
    // Byte 5 is the high byte of the first character, so a change to it still colours that
    // character.
    EXPECT_EQ(line[17].Text, 0x000004u); // its second byte changed
    EXPECT_EQ(line.back().Ch, u'\u4847');
}

TEST(PrintLine, Ruler) {
    struct Case {
        TVIDPrintFlags flags;
        std::string text;
    };
    const Case cases[] = {
        {kMono, "      00 01 02 03  0123"},
        {kColour, "     00 01 02 03  0123"},
    };
    for (const Case& c : cases) {
        // In mono the ruler leads with 6 blanks (4 offset characters, the ":" and a blank); in
        // colour it leads with 5.
        Fixture f(8);
        f.core.SetBytesPerColumn(1);
        f.core.MoveCursor(3, 2);
        const TVIDPrintLine line = f.Ruler(c.flags);
        EXPECT_EQ(Text(line), c.text);
        const size_t lead = c.flags.Has(pfUseBackgroundColor) ? 5 : 6;
        // The ruler's first cell takes the offset colours in both modes.
        EXPECT_EQ(line[0], (TVIDPrintChar{u' ', 0x000007, 0x000008, false}));
        // The caret stands in grid column 3: the second hex ruler character.
        EXPECT_TRUE(c.flags.Has(pfUseBackgroundColor) || line[lead + 1].Marked);
        // In colour the caret's ruler character takes CurrentOffset colours and its neighbour
        // keeps Offset colours. In mono both use font on background, and only the caret's
        // character is Marked.
        if (c.flags.Has(pfUseBackgroundColor)) {
            EXPECT_EQ(line[lead + 1], (TVIDPrintChar{u'0', 0x000009, 0x00000A, false}));
            EXPECT_EQ(line[lead], (TVIDPrintChar{u'0', 0x000007, 0x000008, false}));
        } else {
            EXPECT_EQ(line[lead + 1], (TVIDPrintChar{u'0', kFont, 0x000001, true}));
            EXPECT_EQ(line[lead], (TVIDPrintChar{u'0', kFont, 0x000001, false}));
        }
    }
}

TEST(PrintLine, CellStyles) {
    // resolve maps clWindow to white and every other system colour to black.
    const auto resolve = [](uint32_t sys) { return sys == clWindow ? 0xFFFFFFu : 0x000000u; };
    const TVIDPrintCellStyle white{clBlack, clWhite, false};
    const TVIDPrintCellStyle coloured{0x000011, 0x000022, false};
    struct Case {
        const char* what;
        TVIDPrintFlags flags;
        TVIDPrintCellStyle base;
        TVIDPrintChar ch;
        TVIDPrintCellStyle style;
    };
    // Worked inversion: 0x123456 becomes 0xEDCBA9 and 0x654321 becomes 0x9ABCDE, every bit
    // flipped. Mono ignores the cell's colours and takes the base style, adding bold when marked.
    // Without pfSelectionBold, or with pfSelectionOnly, a marked cell gets no emphasis. Without
    // background colouring only the text colour is kept, and clWindow text turns black.
    const Case cases[] = {
        {"mono marked is bold",
         kMono,
         white,
         {u'a', 0x123456, 0x654321, true},
         {clBlack, clWhite, true}},
        {"mono unmarked",
         kMono,
         white,
         {u'a', 0x123456, 0x654321, false},
         {clBlack, clWhite, false}},
        {"colour marked is inverted",
         kColour,
         coloured,
         {u'a', 0x123456, 0x654321, true},
         {0xEDCBA9, 0x9ABCDE, false}},
        {"colour unmarked",
         kColour,
         coloured,
         {u'a', 0x123456, 0x654321, false},
         {0x123456, 0x654321, false}},
        {"colour without bold keeps colours",
         TVIDPrintFlags{pfUseBackgroundColor},
         coloured,
         {u'a', 0x123456, 0x654321, true},
         {0x123456, 0x654321, false}},
        {"inverting resolves system colours",
         kColour,
         coloured,
         {u'a', clWindow, clWindow, true},
         {0x000000, 0x000000, false}},
        {"no background: white text turns black",
         TVIDPrintFlags{pfSelectionBold},
         white,
         {u'a', clWindow, 0x654321, true},
         {clBlack, clWhite, true}},
        {"no background: colours of text only",
         TVIDPrintFlags{},
         white,
         {u'a', 0x123456, 0x654321, true},
         {0x123456, clWhite, false}},
        {"selection only: no emphasis",
         TVIDPrintFlags{pfSelectionOnly, pfSelectionBold},
         white,
         {u'a', 0x123456, 0x654321, true},
         {0x123456, clWhite, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrintCellStyle(c.ch, c.flags, c.base, resolve), c.style) << c.what;
    }
}

// Mono yields black on white. Background colouring yields the font colour on Colors.Background.
// With neither flag the font colour is drawn on white.
TEST(PrintLine, BaseStyles) {
    Fixture f(1);
    f.src.Colors.Background = 0x00ABCD;
    EXPECT_EQ(PrintBaseStyle(f.src, kMono), (TVIDPrintCellStyle{clBlack, clWhite, false}));
    EXPECT_EQ(PrintBaseStyle(f.src, kColour), (TVIDPrintCellStyle{kFont, 0x00ABCD, false}));
    EXPECT_EQ(PrintBaseStyle(f.src, TVIDPrintFlags{}), (TVIDPrintCellStyle{kFont, clWhite, false}));
}
