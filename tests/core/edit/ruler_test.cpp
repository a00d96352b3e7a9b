/*
 * Tests the ruler texts above the grid, and the pixel sizes of columns and rows. The hex ruler
 * labels each ruler unit with its index in the chosen base, padded to the unit's digit width, and
 * the character ruler gives the same index in the unit's character cells. ColumnWidths and
 * ColumnWidth derive widths from a TVIDGeometry and a character width (9 here); OffsetColumnWidth
 * sizes the offset gutter from the editor's offset display length, and the row height functions
 * size the ruler row and data rows.
 */
#include "hexeditor/core/edit/vid_editor_core.h"
#include "hexeditor/core/layout/vid_column_widths.h"

#include "tests/support/editor_fixtures.h"

#include <gtest/gtest.h>

#include <climits>

using namespace vid;

namespace {

// Loads size zero bytes, which sets the data size the offset width follows.
void Load(TVIDEditorCore& e, int32_t size) {
    const std::vector<uint8_t> bytes(static_cast<size_t>(size), 0);
    testsupport::LoadBytes(e, bytes);
}

} // namespace

// A ruler unit of -1 follows bytes per unit, and each number keeps only its last digits. Base 2
// over 8 bytes gives 00 01 10 11 in the hex ruler, repeating. The part-unit at the end of a 6-byte
// row has no number, and in unicode mode a ruler unit of 1 byte gives an empty character ruler.
TEST(Ruler, Texts) {
    struct Case {
        int32_t bytesPerRow, bytesPerUnit, rulerBytesPerUnit, base;
        bool unicode;
        const char *hex, *chars;
    } cases[] = {
        {16, 1, -1, 16, false, "000102030405060708090A0B0C0D0E0F", "0123456789ABCDEF"},
        {32, 1, -1, 16, false, "000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F",
         "0123456789ABCDEF0123456789ABCDEF"}, // numbers wider than a unit keep their last digits
        {16, 1, 2, 16, false, "00000001000200030004000500060007", " 0 1 2 3 4 5 6 7"},
        {16, 4, -1, 10, false, "00000000000000010000000200000003", "   0   1   2   3"},
        {8, 1, -1, 2, false, "0001101100011011", "01010101"},
        {16, 1, -1, 10, false, "00010203040506070809101112131415", "0123456789012345"},
        {6, 4, -1, 16, false, "00000000", "   0"}, // the part-unit at the end gets no number
        {16, 2, -1, 16, true, "00000001000200030004000500060007", "01234567"},
        {16, 2, 4, 16, true, "00000000000000010000000200000003", " 0 1 2 3"},
        {16, 2, 1, 16, true, "000102030405060708090A0B0C0D0E0F", ""}, // half a character each
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bytesPerRow << " bytes, unit " << c.bytesPerUnit << "/"
                                        << c.rulerBytesPerUnit << ", base " << c.base
                                        << (c.unicode ? ", unicode" : ""));
        TVIDEditorCore e;
        e.SetBytesPerRow(c.bytesPerRow);
        e.SetUnicodeChars(c.unicode);
        e.SetBytesPerUnit(c.bytesPerUnit);
        e.SetRulerBytesPerUnit(c.rulerBytesPerUnit);
        e.SetRulerNumberBase(c.base);
        EXPECT_EQ(c.hex, e.HexRulerText());
        EXPECT_EQ(c.chars, e.CharRulerText());
    }
}

TEST(Ruler, ByteSixteenOfAThirtyTwoByteRow) {
    TVIDEditorCore e;
    e.SetBytesPerRow(32);
    // Byte 16 is "10" in hex, and its character cell shows the last digit, '0'.
    EXPECT_EQ("10", e.HexRulerText().substr(2 * 16, 2));
    EXPECT_EQ('0', e.CharRulerText()[16]);
}

TEST(Ruler, NumberBaseOutsideTwoToSixteenIsSixteen) {
    TVIDEditorCore e;
    for (int32_t base : {1, 17, 0, -3}) {
        // Setting 10 first makes each case prove that the invalid base was replaced by 16, rather
        // than left at the default.
        e.SetRulerNumberBase(10);
        e.SetRulerNumberBase(base);
        EXPECT_EQ(16, e.RulerNumberBase()) << base;
        EXPECT_EQ("0123456789ABCDEF", e.CharRulerText()) << base;
    }
    e.SetRulerNumberBase(2);
    EXPECT_EQ(2, e.RulerNumberBase());
}

TEST(Ruler, LowerCase) {
    TVIDEditorCore e;
    e.SetHexLowerCase(true);
    e.SetRulerBytesPerUnit(2);
    EXPECT_EQ("00000001000200030004000500060007", e.HexRulerText());
    e.SetBytesPerRow(32);
    // Units 14 and 15 of 2 bytes show lower-case digits in both rulers.
    EXPECT_EQ("000e000f", e.HexRulerText().substr(14 * 4, 8));
    EXPECT_EQ(" e f", e.CharRulerText().substr(14 * 2, 4));
}

TEST(ColumnWidths, WorkedExample) {
    const TVIDGeometry g; // 16 bytes per row, 2 per column, no blocks, unit 1
    // Arguments: character width 9, separate blocks, offset width -1 (computed), offset display
    // length 6. Column 0 is 6 * 9 + 21 = 75, and column 1 is 6.
    const std::vector<int32_t> w = ColumnWidths(g, 9, true, -1, 6);
    ASSERT_EQ(51u, w.size());
    EXPECT_EQ(6 * 9 + 21, w[0]);
    EXPECT_EQ(6, w[1]);
    for (int32_t c = 2; c <= 33; ++c) {
        // Each second digit of a 2-byte column (c % 4 == 1) is twice the width, giving the gap
        // between byte columns; column 33 is one of them.
        EXPECT_EQ(c % 4 == 1 ? 18 : 9, w[c]) << c;
    }
    EXPECT_EQ(9, w[34]) << "separator";
    for (int32_t c = 35; c <= 49; ++c) {
        EXPECT_EQ(10, w[c]) << c;
    }
    // The last character column is 19 and the others 10, that is character width plus 1.
    EXPECT_EQ(19, w[50]);
    EXPECT_EQ(0, ColumnWidth(g, 51, 9, true)) << "past the last column";
}

// Width checks for single columns: gaps after byte columns, blocks and units. A block size of 1 or
// INT_MAX adds no block gap, and in unicode mode a block gap falls every 2 characters.
TEST(ColumnWidths, GapsForGroupsBlocksAndUnits) {
    struct Case {
        int32_t bytesPerColumn, bytesPerBlock, bytesPerUnit, rulerUnit;
        bool unicode, separateBlocks;
        int32_t col, width;
    } cases[] = {
        // Digit columns: one per byte column (odd columns here) and one per block.
        {1, 4, 1, -1, false, true, 7, 18},
        {1, 4, 1, -1, false, true, 9, 27},
        {1, 4, 1, -1, false, true, 10, 9},
        {4, 4, 1, -1, false, true, 9, 27},
        {4, 1, 1, -1, false, true, 9, 18}, // blocks of 1 are no blocks
        {4, INT_MAX, 1, -1, false, true, 9, 18},
        {4, 4, 1, -1, false, true, 33, 18}, // the last digit column never more than 2 cw
        // Character columns 35.. (k = col - 35).
        {2, 4, 1, -1, false, true, 38, 19},
        {2, 4, 1, -1, false, false, 38, 10},
        {2, -1, 2, -1, false, true, 36, 14}, // end of a unit: 3 cw / 2 + 1
        {2, -1, 1, 4, false, true, 38, 14},  // the ruler unit counts
        {2, 4, 4, -1, false, true, 38, 23},  // unit and block end together
        {2, -1, 2, -1, false, true, 50, 19}, // the last character column
        {2, 4, 2, -1, true, true, 36, 19},   // unicode: a block is 2 characters
        {2, -1, 2, -1, true, true, 36, 10},  // no unit gap in unicode mode
        {2, INT_MAX, 2, -1, true, true, 36, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "column " << c.col << " bpc " << c.bytesPerColumn << " block "
                     << c.bytesPerBlock << " unit " << c.bytesPerUnit << "/" << c.rulerUnit);
        TVIDGeometry g;
        g.StoreBytesPerColumn(c.bytesPerColumn);
        g.StoreBytesPerBlock(c.bytesPerBlock);
        g.StoreBytesPerUnit(c.bytesPerUnit);
        g.StoreRulerBytesPerUnit(c.rulerUnit);
        g.StoreUnicodeChars(c.unicode);
        EXPECT_EQ(c.width, ColumnWidth(g, c.col, 9, c.separateBlocks));
    }
}

TEST(ColumnWidths, OffsetColumnFollowsTheOffsetText) {
    TVIDEditorCore e;
    Load(e, 4096);
    e.SetOffsetDisplayWidth();
    // 4096 bytes end at row offset 0xFF0, whose length is measured as 6, so the width is 6 * 9 +
    // 21. A fixed width is used as given, any other negative width gives 0, and an INT_MAX length
    // saturates.
    EXPECT_EQ(6 * 9 + 21, OffsetColumnWidth(-1, e.OffsetDisplayLength(), 9)) << "\"0xFF0\"";
    EXPECT_EQ(90, OffsetColumnWidth(90, e.OffsetDisplayLength(), 9)) << "a fixed gutter";
    EXPECT_EQ(0, OffsetColumnWidth(-5, 3, 9));
    e.SetOffsetFormat("");
    EXPECT_EQ(9 + 21, OffsetColumnWidth(-1, e.OffsetDisplayLength(), 9));
    EXPECT_EQ(INT_MAX, OffsetColumnWidth(-1, INT_MAX, 9)) << "no overflow";
}

TEST(RowHeights, RulerRowAndEmptyRow) {
    // A 15-pixel font gives 17-pixel data rows. Row 0 is the ruler (20 when shown, else 0), row 1
    // is empty, and data rows keep 17 even at indexes beyond 32 bits.
    const int32_t h = DataRowHeight(15);
    EXPECT_EQ(17, h);
    EXPECT_EQ(20, RowHeight(0, h, true));
    EXPECT_EQ(0, RowHeight(0, h, false));
    EXPECT_EQ(0, RowHeight(1, h, true));
    EXPECT_EQ(17, RowHeight(2, h, false));
    EXPECT_EQ(17, RowHeight(int64_t{1} << 33, h, false));
}
