/*
 * Tests the grid geometry and the editor's cursor and selection rules. TVIDGeometry maps between
 * byte positions and (column, row) cells, and counts rows. TVIDEditorCore setters reject invalid
 * layouts by throwing EVIDarOdurir, CheckSelectCell decides which cells may take the cursor, and
 * the selection calls clamp to the data and round to units. In the default grid, data rows start
 * at row 2, digits fill columns 2..33, column 34 separates, and characters fill columns 35..50.
 */
#include "hexeditor/core/bytes/vid_errors.h"
#include "hexeditor/core/edit/vid_editor_core.h"
#include "tests/support/editor_fixtures.h"

#include <gtest/gtest.h>

using namespace vid;
using testsupport::Contents;
using testsupport::LoadBytes;

namespace {

using Bytes = std::vector<uint8_t>;

} // namespace

// Position 17 is row 3, digit columns 4..5: 16 + (4 - 2) / 2. Character column 40 is byte 40 - 35
// = 5 of its row, so it maps to position 21. Digit column 12 is the first digit of byte 5, and
// negative positions clamp to cell {2, 2}.
TEST(Geometry, CellMappingBothWays) {
    TVIDGeometry g; // 16 bytes per row
    bool inChar = false;
    EXPECT_EQ(0, g.PositionAt(2, 2, inChar));
    EXPECT_EQ(0, g.PositionAt(3, 2, inChar));
    EXPECT_EQ(17, g.PositionAt(4, 3, inChar));
    EXPECT_FALSE(inChar);
    EXPECT_EQ(16, g.PositionAt(34, 2, inChar)) << "the separator maps to the next row's first byte";
    EXPECT_EQ(21, g.PositionAt(40, 3, inChar));
    EXPECT_TRUE(inChar);
    EXPECT_EQ((TVIDCell{12, 3}), g.CellAt(21, false));
    EXPECT_EQ((TVIDCell{40, 3}), g.CellAt(21, true));
    EXPECT_EQ((TVIDCell{2, 2}), g.CellAt(-3, true));
    EXPECT_EQ(40, g.OtherFieldCol(12));
    EXPECT_EQ(40, g.OtherFieldCol(13));
    EXPECT_EQ(12, g.OtherFieldCol(40));
    // 2 leading columns, 32 digit columns, 1 separator and 16 character columns make 51.
    EXPECT_EQ(51, g.CalcColCount());
    EXPECT_EQ(INT32_MAX, g.PositionAt(2, int64_t{1} << 40, inChar)) << "no wrap-around";

    g.StoreUnicodeChars(true);
    // Each character column covers 2 bytes, so the digit columns 10..13 of bytes 4 and 5 share
    // character column 37.
    EXPECT_EQ(2 * 16 + 8 + 3, g.CalcColCount()) << "8 character columns";
    EXPECT_EQ(4, g.PositionAt(37, 2, inChar)) << "character column k shows byte 2k";
    for (int col = 10; col <= 13; ++col) {
        EXPECT_EQ(37, g.OtherFieldCol(col)) << col;
    }
    EXPECT_EQ(10, g.OtherFieldCol(37));
}

// RowCount adds two rows above the data and shows at least one data row. 16 bytes fill one row
// (3), but counting the cell past the end needs 17 positions, or 2 rows (4). The last check proves
// the count is computed in 64 bits.
TEST(Geometry, RowCounts) {
    TVIDGeometry g;
    EXPECT_EQ(3, g.RowCount(0, false));
    EXPECT_EQ(3, g.RowCount(16, false));
    EXPECT_EQ(4, g.RowCount(16, true)) << "a cell for the position just past the end";
    EXPECT_EQ(4, g.RowCount(17, true));
    g.StoreBytesPerRow(1);
    EXPECT_EQ(int64_t{2147483647} + 2, g.RowCount(2147483647, false));
}

// Bytes per row must be 1..256, and even while unicode is on. In unicode mode, bytes per unit 4
// and the tkMac translation are refused. Unicode itself is refused with an odd bytes per column or
// an odd data size, and a refusal leaves it off.
TEST(Geometry, SettersValidate) {
    TVIDEditorCore e;
    LoadBytes(e, Bytes(40, 0));
    e.SetBytesPerRow(256);
    EXPECT_THROW(e.SetBytesPerRow(257), EVIDarOdurir);
    EXPECT_THROW(e.SetBytesPerRow(0), EVIDarOdurir);
    e.SetBytesPerRow(16);
    e.SetUnicodeChars(true);
    EXPECT_EQ(2, e.BytesPerUnit());
    try {
        e.SetBytesPerRow(15);
        FAIL();
    } catch (const EVIDarOdurir& ex) {
        EXPECT_STREQ("Invalid bytes per line argument", ex.what());
    }
    EXPECT_THROW(e.SetBytesPerUnit(4), EVIDarOdurir);
    EXPECT_THROW(e.SetTranslation(TVIDTranslationKind::tkMac), EVIDarOdurir);
    e.SetUnicodeChars(false);
    EXPECT_EQ(1, e.BytesPerUnit());
    try {
        e.SetBytesPerUnit(3);
        FAIL();
    } catch (const EVIDarOdurir& ex) {
        EXPECT_STREQ("Invalid bytes per unit value 3, allowed: 1,2,4,8", ex.what());
    }
    EXPECT_THROW(e.SetRulerBytesPerUnit(0), EVIDarOdurir);
    e.SetBytesPerColumn(3);
    EXPECT_THROW(e.SetUnicodeChars(true), EVIDarOdurir) << "odd bytes per column";
    e.SetBytesPerColumn(2);
    e.SetDataSize(41);
    try {
        e.SetUnicodeChars(true);
        FAIL();
    } catch (const EVIDarOdurir& ex) {
        EXPECT_STREQ("Cannot use unicode mode with odd-sized files", ex.what());
    }
    EXPECT_FALSE(e.UnicodeChars());
}

// Byte 21 sits at row 3, digit column 13. With 8 per row it falls in the third data row (row 4) as
// byte 5, so the cursor keeps column 2 + 2 * 5 + 1.
TEST(Geometry, ChangingBytesPerRowKeepsTheCursorOnItsDigit) {
    TVIDEditorCore e;
    LoadBytes(e, Bytes(64, 0));
    e.MoveCursor(2 + 2 * 5 + 1, 3); // second digit of byte 21
    e.SetBytesPerRow(8);
    EXPECT_EQ((TVIDCell{2 + 2 * 5 + 1, 4}), e.Cursor());
    EXPECT_EQ(21, e.GetCursorPos());
}

// An empty document still has one data row, and only position 0's first digit (column 2) and its
// character (column 35) admit the cursor.
TEST(CellAdmission, EmptyDataAdmitsOnlyTheFirstCells) {
    TVIDEditorCore e;
    EXPECT_EQ(3, e.RowCount());
    EXPECT_TRUE(e.CheckSelectCell(2, 2));
    EXPECT_TRUE(e.CheckSelectCell(35, 2));
    EXPECT_FALSE(e.CheckSelectCell(3, 2));
    EXPECT_FALSE(e.CheckSelectCell(36, 2));
}

// Only insert mode adds a cell for position 16 on row 3. When a cell is refused, the cursor moves
// to the last position; the separator refuses a plain move but sends a drag to digit column 33.
TEST(CellAdmission, PastTheEndAndTheSeparator) {
    TVIDEditorCore e;
    LoadBytes(e, Bytes(16, 0));
    EXPECT_FALSE(e.CheckSelectCell(2, 3)) << "no row past the end in overwrite mode";
    e.SetInsertMode(true);
    EXPECT_EQ(4, e.RowCount());
    EXPECT_TRUE(e.CheckSelectCell(2, 3));
    EXPECT_TRUE(e.CheckSelectCell(35, 3));
    EXPECT_FALSE(e.CheckSelectCell(3, 3)) << "the second digit past the end is refused";
    EXPECT_EQ((TVIDCell{2, 3}), e.Cursor()) << "and the cursor goes to the last position";

    e.MoveCursor(6, 2);
    EXPECT_FALSE(e.CheckSelectCell(34, 2));
    EXPECT_EQ((TVIDCell{6, 2}), e.Cursor()) << "the separator alone is refused";
    EXPECT_FALSE(e.CheckSelectCell(34, 2, {.Drag = true}));
    EXPECT_EQ((TVIDCell{33, 2}), e.Cursor()) << "a click there goes to the last digit column";
}

// The second argument of Seek picks the base (0 the start, 1 the cursor, 2 the end), and the
// result is clamped to 0..19. An empty document gives -1. SetSelStart and SetSelEnd throw at 20 or
// more, while -1 clears the selection.
TEST(Selection, OperationsAndTheirLimits) {
    TVIDEditorCore e;
    EXPECT_EQ(-1, e.Seek(0, 2)) << "empty document";
    LoadBytes(e, Bytes(20, 0));
    EXPECT_EQ(19, e.Seek(0, 2));
    EXPECT_EQ(19, e.GetCursorPos());
    EXPECT_EQ(0, e.Seek(-100, 1));
    EXPECT_EQ(19, e.Seek(100, 0));
    EXPECT_NO_THROW(e.SetSelEnd(-1));
    EXPECT_FALSE(e.HasSelection());
    try {
        e.SetSelStart(20);
        FAIL();
    } catch (const EVIDarOdurir& ex) {
        EXPECT_STREQ("Invalid selection start", ex.what());
    }
    EXPECT_THROW(e.SetSelEnd(20), EVIDarOdurir);

    e.SetSelStart(3);
    e.SetSelEnd(7);
    EXPECT_EQ(3, e.GetSelStart());
    EXPECT_EQ(7, e.GetSelEnd());
    EXPECT_EQ(5, e.GetSelCount());
    e.NewSelection(9, 2);
    EXPECT_EQ(9, e.GetSelStart()) << "the anchor";
    EXPECT_EQ(2, e.GetSelEnd());
    e.SetSelection(-5, 4, 99);
    EXPECT_EQ(-1, e.SelAnchor());
    EXPECT_EQ(19, e.SelUpper()) << "stored values are clamped to the data";

    e.SelectAll();
    EXPECT_EQ(20, e.GetSelCount());
    e.ResetSelection(true);
    EXPECT_EQ(0, e.GetSelCount());
    EXPECT_EQ(0, e.GetCurrentValue());
}

// With 4-byte units, the lower end rounds down to its unit's start and the higher end rounds up to
// its unit's end: 5..9 becomes 4..11. With 13 bytes past unit 12, the higher end 13 stays at the
// last byte instead of reaching 15.
TEST(Selection, UnitRounding) {
    TVIDEditorCore e;
    LoadBytes(e, Bytes(14, 0));
    e.SetBytesPerUnit(4);
    int32_t a = 5, b = 9;
    e.CheckSelectUnit(a, b);
    EXPECT_EQ(4, a);
    EXPECT_EQ(11, b);
    a = 13;
    b = 1;
    e.CheckSelectUnit(a, b);
    EXPECT_EQ(13, a) << "the higher end stops at the last byte";
    EXPECT_EQ(0, b);

    // Extending from position 5 to the right with Shift held, one unit at a time.
    e.Seek(5, 0);
    const TVIDMoveIntent shift{.Extend = true};
    e.SetSelecting(true);
    e.MoveCursor(e.GetCursorAtPos(8, false), shift);
    EXPECT_EQ(4, e.SelLower());
    EXPECT_EQ(11, e.SelUpper());
    e.MoveCursor(e.GetCursorAtPos(12, false), shift);
    EXPECT_EQ(4, e.SelLower());
    EXPECT_EQ(13, e.SelUpper());
    e.MoveCursor(e.GetCursorAtPos(2, false));
    EXPECT_FALSE(e.HasSelection()) << "a plain move ends the selection";
    EXPECT_FALSE(e.Selecting());
}

// 32 bytes fill two data rows, and insert mode adds a third for the position past the end. Leaving
// insert mode pulls the cursor from 32 back to 31.
TEST(Selection, CursorFieldAndInsertModeRows) {
    TVIDEditorCore e;
    LoadBytes(e, Bytes(32, 7));
    EXPECT_FALSE(e.GetInCharField());
    e.Seek(5, 0);
    e.SetInCharField(true);
    EXPECT_TRUE(e.GetInCharField());
    EXPECT_EQ(5, e.GetCursorPos());
    e.SetInsertMode(true);
    EXPECT_EQ(5, e.RowCount());
    e.SeekToEOF();
    EXPECT_EQ(-1, e.GetCurrentValue()) << "the cursor stands past the end";
    e.SetInsertMode(false);
    EXPECT_EQ(4, e.RowCount());
    EXPECT_EQ(31, e.GetCursorPos());
    EXPECT_EQ(7, e.GetCurrentValue());
    e.ReadOnlyView = true;
    e.SetInsertMode(true);
    EXPECT_FALSE(e.GetInsertMode()) << "a read-only view never inserts";
}
