/*
 * Tests TVIDCellLooks, which turns a grid column and row into a TVIDCellLook. A look holds a kind,
 * text, fill and text colours, changed, selected, active-field and current flags, a cursor frame
 * and grid-line edges. The fixture loads bytes, sets numbered colours and a system-colour
 * resolver, and places the current cell at column 2, row 2. With 16 bytes per row, column 0 holds
 * offsets and column 1 is a spacer. Data rows start at row 2, and row 0 shows the ruler when it is
 * on. Each case builds a fresh fixture because a look depends on both the core and the paint
 * state.
 */
#include "hexeditor/core/render/vid_cell_look.h"
#include "tests/support/editor_fixtures.h"

#include <gtest/gtest.h>

using namespace vid;

namespace {

// Colours easy to tell apart; none is a system colour except where a test
// asks for one.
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
    c.CursorFrame = 0x00000B;
    c.NonFocusCursorFrame = 0x00000C;
    return c;
}

struct Fixture {
    // 16 bytes per row: digits in columns 2..33, the separator 34, characters 35..50.
    TVIDEditorCore core;
    TVIDPaintState state;
    Fixture(const std::vector<uint8_t>& bytes) {
        testsupport::LoadBytes(core, bytes);
        state.Colors = TestColors();
        // clWindowText resolves to 0x102030 so a test can observe resolution, and every other
        // system colour resolves to 0.
        state.Resolve = [](uint32_t sys) { return sys == clWindowText ? 0x102030u : 0u; };
        state.Current = {2, 2};
    }
    // A new TVIDCellLooks is built on each call, so state changes between calls take effect.
    TVIDCellLook Look(int32_t col, int64_t row) {
        TVIDCellLook look;
        TVIDCellLooks(core, state).Look(col, row, look);
        return look;
    }
};

} // namespace

TEST(CellLook, TextOfDigitsAndCharacters) {
    struct Case {
        bool swap, unicode;
        uint8_t mask;
        int32_t col;
        std::u16string text;
    };
    // Byte n takes digit columns 2+2n and 2+2n+1, so columns 6 and 7 show byte 2 (0x25). Column 36
    // is byte 0x0A, shown as the mask character, or raw when the mask is 0. In Unicode mode bytes
    // 0x4F and 0x0A join little-endian into U+0A4F at column 35.
    const Case cases[] = {
        {false, false, '.', 2, u"4"},  {false, false, '.', 3, u"F"},
        {true, false, '.', 2, u"F"},   {true, false, '.', 3, u"4"},
        {false, false, '.', 35, u"O"}, {false, false, '.', 36, u"."},
        {false, false, 0, 36, u"\n"},  {false, true, '.', 35, u"\u0A4F"},
        {false, false, '.', 6, u"2"},  {false, false, '.', 7, u"5"},
    };
    for (const Case& c : cases) {
        Fixture f({0x4F, 0x0A, 0x25, 0x00});
        f.core.SwapNibbles = c.swap;
        f.core.SetMaskChar(c.mask);
        f.core.SetUnicodeChars(c.unicode);
        const TVIDCellLook look = f.Look(c.col, 2);
        EXPECT_EQ(TVIDCellKind::Data, look.Kind) << c.col;
        EXPECT_TRUE(look.Text == c.text) << "col " << c.col << " swap " << c.swap;
    }
}

TEST(CellLook, NothingPastTheDataNorOnTheSeparator) {
    Fixture f({1, 2, 3});
    // With 3 bytes, column 8 is the digit of a missing byte 3, 34 is the separator and 38 is byte
    // 3's character. Each is blank with position -1, while column 7 maps to byte 2.
    for (int32_t col : {8, 34, 38}) {
        const TVIDCellLook look = f.Look(col, 2);
        EXPECT_EQ(TVIDCellKind::Blank, look.Kind) << col;
        EXPECT_TRUE(look.Text.empty()) << col;
        EXPECT_EQ(-1, look.Position) << col;
    }
    EXPECT_EQ(2, f.Look(7, 2).Position);
}

TEST(CellLook, ColourRolesOfUnselectedBytes) {
    // 32 bytes, byte 17 changed; the caret in the hex field.
    struct Case {
        int32_t col;
        int64_t row;
        bool caretInChar;
        TVIDColor fill, text, background;
        bool changed, active;
    };
    const TVIDColorSet c = TestColors();
    // Digit colours alternate by group: bytes 0 and 4 (columns 2 and 10) are odd, and byte 2
    // (column 6) is even. Characters keep clWindowText unresolved unless they are inverted. In row
    // 3, column 4 is byte 17, so the changed colours apply, yet the digit's fill stays the
    // active-field colour. Column 36 is the same byte's character.
    const Case cases[] = {
        {2, 2, false, c.ActiveFieldBackground, c.OddColumn, c.ActiveFieldBackground, false, true},
        {6, 2, false, c.ActiveFieldBackground, c.EvenColumn, c.ActiveFieldBackground, false, true},
        {10, 2, false, c.ActiveFieldBackground, c.OddColumn, c.ActiveFieldBackground, false, true},
        // The last digit column is wider than its digit: its fill stays plain.
        {33, 2, false, c.Background, c.EvenColumn, c.ActiveFieldBackground, false, true},
        {35, 2, false, c.Background, clWindowText, c.Background, false, false},
        {35, 2, true, c.ActiveFieldBackground, clWindowText, c.ActiveFieldBackground, false, true},
        {50, 2, true, c.Background, clWindowText, c.ActiveFieldBackground, false, true},
        {4, 3, false, c.ActiveFieldBackground, c.ChangedText, c.ChangedBackground, true, true},
        {36, 3, false, c.Background, c.ChangedText, c.ChangedBackground, true, false},
        {2, 3, false, c.ActiveFieldBackground, c.OddColumn, c.ActiveFieldBackground, false, true},
    };
    for (const Case& k : cases) {
        Fixture f(std::vector<uint8_t>(32, 0x41));
        f.core.SetChanged(17, true);
        f.state.CaretInCharField = k.caretInChar;
        const TVIDCellLook look = f.Look(k.col, k.row);
        SCOPED_TRACE(testing::Message() << "col " << k.col << " row " << k.row);
        EXPECT_EQ(k.fill, look.Fill);
        EXPECT_EQ(k.text, look.TextColor);
        EXPECT_EQ(k.background, look.TextBackground);
        EXPECT_EQ(k.changed, look.Changed);
        EXPECT_EQ(k.active, look.ActiveField);
        EXPECT_FALSE(look.Selected);
    }
}

TEST(CellLook, UnicodeCharacterShowsAChangeOfEitherByte) {
    Fixture f(std::vector<uint8_t>(8, 0x41));
    f.core.SetUnicodeChars(true);
    f.core.SetChanged(3, true);
    // 16 bytes per row make 8 character columns from 35: byte 2 is column 36.
    EXPECT_TRUE(f.Look(36, 2).Changed);
    EXPECT_FALSE(f.Look(35, 2).Changed);
    EXPECT_FALSE(f.Look(6, 2).Changed) << "digits of byte 2 show only their own byte";
}

TEST(CellLook, SelectionInvertsUnlessHiddenAndGreysWhenUnfocused) {
    const TVIDColorSet c = TestColors();
    struct Case {
        bool focused, hide, gray;
        bool inverted;
        TVIDColor text, background;
    };
    const TVIDColor invText = InvertColor(c.OddColumn),
                    invBack = InvertColor(c.ActiveFieldBackground);
    // Focus always inverts the selection. Hiding only applies when unfocused, and graying only
    // fades the inverted colours when unfocused. Bytes 0 and 1 are selected: column 2 is byte 0's
    // first digit, column 5 byte 1's last digit, and column 6 starts byte 2.
    const Case cases[] = {
        {true, false, false, true, invText, invBack},
        {true, true, true, true, invText, invBack},
        {false, false, false, true, invText, invBack},
        {false, true, false, false, c.OddColumn, c.ActiveFieldBackground},
        {false, false, true, true, FadeToGray(invText), FadeToGray(invBack)},
    };
    for (const Case& k : cases) {
        Fixture f(std::vector<uint8_t>(32, 0));
        f.core.NewSelection(0, 1);
        f.state.Focused = k.focused;
        f.state.HideSelection = k.hide;
        f.state.GraySelectionIfNotFocused = k.gray;
        SCOPED_TRACE(testing::Message() << k.focused << k.hide << k.gray);
        const TVIDCellLook first = f.Look(2, 2);
        EXPECT_TRUE(first.Selected);
        EXPECT_EQ(k.inverted, first.Inverted);
        EXPECT_EQ(k.text, first.TextColor);
        EXPECT_EQ(k.background, first.TextBackground);
        EXPECT_EQ(k.inverted ? InvertColor(c.ActiveFieldBackground) : c.ActiveFieldBackground,
                  first.Fill);
        // The last selected byte keeps a plain fill, so the selection ends at its digit.
        const TVIDCellLook last = f.Look(5, 2);
        EXPECT_TRUE(last.Selected);
        EXPECT_EQ(c.ActiveFieldBackground, last.Fill);
        EXPECT_FALSE(f.Look(6, 2).Selected);
    }
}

TEST(CellLook, SystemColoursResolveBeforeInverting) {
    Fixture f(std::vector<uint8_t>(4, 0));
    f.core.NewSelection(0, 0);
    // Byte 0's character colour resolves to 0x102030 before it is flipped.
    const TVIDCellLook look = f.Look(35, 2);
    EXPECT_EQ(InvertColor(0x102030), look.TextColor);
}

TEST(CellLook, FramesMarkTheCursorByteInTheOtherFieldOrTheUnfocusedCursor) {
    const TVIDColorSet c = TestColors();
    struct Case {
        bool focused, showPosition;
        int32_t col;
        TVIDFrameKind frame;
        TVIDColor color;
    };
    // The current cell at column 4 is byte 1 in the hex field. When focused, only byte 1's
    // character at column 36 gets a frame. When unfocused and asked to show the position, only the
    // cursor cell itself is framed.
    const Case cases[] = {
        {true, false, 36, TVIDFrameKind::Cursor, c.CursorFrame},
        {true, true, 4, TVIDFrameKind::None, 0},
        {true, false, 35, TVIDFrameKind::None, 0},
        {false, false, 36, TVIDFrameKind::None, 0},
        {false, true, 4, TVIDFrameKind::NonFocusCursor, c.NonFocusCursorFrame},
        {false, true, 36, TVIDFrameKind::None, 0},
    };
    for (const Case& k : cases) {
        Fixture f(std::vector<uint8_t>(32, 0));
        f.state.Current = {4, 2};
        f.state.Focused = k.focused;
        f.state.ShowPositionIfNotFocused = k.showPosition;
        const TVIDCellLook look = f.Look(k.col, 2);
        EXPECT_EQ(k.frame, look.Frame) << k.col << k.focused << k.showPosition;
        EXPECT_EQ(k.color, look.FrameColor) << k.col;
        EXPECT_EQ(TVIDFrameKind::None, f.Look(k.col, 3).Frame) << "another row";
    }
}

TEST(CellLook, OffsetsAndRulerMarkTheCursorsRowAndColumn) {
    const TVIDColorSet c = TestColors();
    Fixture f(std::vector<uint8_t>(40, 0));
    f.core.ShowRuler = true;
    f.state.Current = {5, 3};
    // Row 3 starts at byte 16, hence "0x10". The current row's offset takes the CurrentOffset
    // colours.
    const TVIDCellLook current = f.Look(0, 3), other = f.Look(0, 2);
    EXPECT_TRUE(current.Text == u"0x10");
    EXPECT_TRUE(other.Text == u"0x00");
    EXPECT_TRUE(current.RightAligned);
    EXPECT_EQ(TVIDCellKind::Offset, current.Kind);
    EXPECT_EQ(c.CurrentOffsetBackground, current.Fill);
    EXPECT_EQ(c.CurrentOffset, current.TextColor);
    EXPECT_EQ(c.OffsetBackGround, other.Fill);
    EXPECT_EQ(c.Offset, other.TextColor);

    // Ruler cell c shows HexRulerText()[c - 2]. The current column's ruler cell keeps the offset
    // fill and takes the current colours only for its text background. The separator shows two
    // blanks, and column 1 is an empty corner.
    const TVIDCellLook ruler = f.Look(5, 0), plain = f.Look(4, 0), sep = f.Look(34, 0);
    EXPECT_EQ(TVIDCellKind::Ruler, ruler.Kind);
    EXPECT_TRUE(ruler.Current && !plain.Current);
    EXPECT_EQ(c.CurrentOffset, ruler.TextColor);
    EXPECT_EQ(c.CurrentOffsetBackground, ruler.TextBackground);
    EXPECT_EQ(c.OffsetBackGround, ruler.Fill);
    EXPECT_EQ(c.OffsetBackGround, plain.TextBackground);
    EXPECT_TRUE(plain.Text.size() == 1 && plain.Text[0] == f.core.HexRulerText()[2]);
    EXPECT_TRUE(sep.Text == u"  ");
    EXPECT_EQ(TVIDCellKind::Corner, f.Look(1, 0).Kind);
    EXPECT_TRUE(f.Look(1, 0).Text.empty());
}

TEST(CellLook, GridLinesAlongEveryDataCellWhenAsked) {
    Fixture f(std::vector<uint8_t>(32, 0));
    EXPECT_FALSE(f.Look(3, 2).GridBottom);
    f.state.DrawGridLines = true;
    EXPECT_TRUE(f.Look(3, 2).GridBottom);
    // Grid lines run along the bottom of every data cell. Vertical lines appear only at the
    // separator's left edge and at the last character column's right edge.
    EXPECT_FALSE(f.Look(3, 2).GridLeft || f.Look(3, 2).GridRight);
    EXPECT_TRUE(f.Look(34, 2).GridLeft) << "the separator's left edge";
    EXPECT_TRUE(f.Look(50, 2).GridRight) << "the last column's right edge";
    EXPECT_TRUE(f.Look(1, 2).GridBottom) << "the spacer beside the offsets";
}
