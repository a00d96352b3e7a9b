/*
 * Decides each grid cell's text and colours from the editor core and one paint's state. Look
 * dispatches on the cell's place: row 0 is the ruler, with a corner left of the data columns.
 * Other rows before kFirstDataRow are blank, column 0 holds offsets, columns before kFirstDataCol
 * are spacers, and the rest are data. Every builder resets the look first, so nothing carries over
 * from the previous cell. DataCell applies, in order, cursor frames, grid lines, the byte's text,
 * changed colours and selection colours.
 */
#include "hexeditor/core/render/vid_cell_look.h"

#include "hexeditor/core/text/vid_code_pages.h"
#include "hexeditor/core/text/vid_translation.h"
#include "hexeditor/core/text/vid_unicode_mode.h"

#include <algorithm>

namespace vid {

namespace {

// Clears everything but the text's storage, so a reused look allocates nothing.
void Reset(TVIDCellLook& look, TVIDCellKind kind) {
    // Moving the text out before the look is replaced keeps its buffer, because clear empties the
    // string without releasing its capacity.
    std::u16string text = std::move(look.Text);
    text.clear();
    look = TVIDCellLook{};
    look.Kind = kind;
    look.Text = std::move(text);
}

} // namespace

TVIDCellLooks::TVIDCellLooks(TVIDEditorCore& core, const TVIDPaintState& state)
    : FCore(core), FState(state) {}

void TVIDCellLooks::Look(int32_t col, int64_t row, TVIDCellLook& look) const {
    if (row == 0) {
        if (col < kFirstDataCol) {
            CornerCell(look);
        } else {
            RulerCell(col, look);
        }
    } else if (row < kFirstDataRow) {
        Reset(look, TVIDCellKind::Blank);
    } else if (col == 0) {
        OffsetCell(row, look);
    } else if (col < kFirstDataCol) {
        SpacerCell(look);
    } else {
        DataCell(col, row, look);
    }
}

void TVIDCellLooks::CornerCell(TVIDCellLook& look) const {
    Reset(look, TVIDCellKind::Corner);
    const TVIDColorSet& c = FState.Colors;
    look.Fill = c.OffsetBackGround;
    look.TextColor = c.Offset;
    look.TextBackground = c.OffsetBackGround;
}

void TVIDCellLooks::RulerCell(int32_t col, TVIDCellLook& look) const {
    Reset(look, TVIDCellKind::Ruler);
    const TVIDGeometry& geo = FCore.Geometry();
    // An index outside the ruler adds nothing. Going through unsigned char stops bytes above 127
    // from sign-extending into the char16_t.
    const auto rulerChar = [&look](const std::string& ruler, int32_t i) {
        if (i >= 0 && static_cast<size_t>(i) < ruler.size()) {
            look.Text.push_back(static_cast<char16_t>(static_cast<unsigned char>(ruler[i])));
        }
    };
    // Hex columns index the hex ruler from 0 and char columns index the char ruler from
    // FirstCharCol. A column after the separator but before FirstCharCol gets no text.
    if (col >= kFirstDataCol && col < geo.SeparatorCol()) {
        rulerChar(FCore.HexRulerText(), col - kFirstDataCol);
    } else if (col == geo.SeparatorCol()) {
        look.Text = u"  ";
    } else if (col >= geo.FirstCharCol()) {
        rulerChar(FCore.CharRulerText(), col - geo.FirstCharCol());
    }
    const TVIDColorSet& c = FState.Colors;
    // Only this ruler cell's text takes the current colours; its fill stays the plain offset
    // background, whereas OffsetCell changes the whole fill.
    look.Current = col == FState.Current.Col;
    look.Fill = c.OffsetBackGround;
    look.TextColor = look.Current ? c.CurrentOffset : c.Offset;
    look.TextBackground = look.Current ? c.CurrentOffsetBackground : c.OffsetBackGround;
}

void TVIDCellLooks::OffsetCell(int64_t row, TVIDCellLook& look) const {
    Reset(look, TVIDCellKind::Offset);
    // Row kFirstDataRow shows offset 0 and each later row adds BytesPerRow. With 16 bytes per row,
    // the third data row starts at 32. The offset is narrowed to 32 bits for GetOffsetString.
    const int64_t first = (row - kFirstDataRow) * FCore.BytesPerRow();
    const std::string offset = FCore.GetOffsetString(static_cast<uint32_t>(first));
    look.Text.assign(offset.begin(), offset.end());
    const TVIDColorSet& c = FState.Colors;
    look.Current = row == FState.Current.Row;
    look.Fill = look.Current ? c.CurrentOffsetBackground : c.OffsetBackGround;
    look.TextColor = look.Current ? c.CurrentOffset : c.Offset;
    look.TextBackground = look.Fill;
    look.RightAligned = true;
}

void TVIDCellLooks::SpacerCell(TVIDCellLook& look) const {
    Reset(look, TVIDCellKind::Blank);
    look.GridBottom = FState.DrawGridLines;
}

void TVIDCellLooks::DataCell(int32_t col, int64_t row, TVIDCellLook& look) const {
    Reset(look, TVIDCellKind::Blank);
    const TVIDEditorCore& core = FCore;
    const TVIDGeometry& geo = core.Geometry();
    const TVIDColorSet& colors = FState.Colors;
    const int32_t lastCol = geo.GetLastCharCol();
    const int32_t size = core.GetDataSize();
    const bool focused = FState.Focused;

    // OtherFieldCol gives the cursor's counterpart column in the other field, so this frame never
    // marks the cursor's own cell.
    if (focused && row == FState.Current.Row && col == geo.OtherFieldCol(FState.Current.Col)) {
        look.Frame = TVIDFrameKind::Cursor;
        look.FrameColor = colors.CursorFrame;
    }
    if (FState.ShowPositionIfNotFocused && !focused && row == FState.Current.Row &&
        col == FState.Current.Col) {
        // Drawn over the other frame, as the later of the two.
        look.Frame = TVIDFrameKind::NonFocusCursor;
        look.FrameColor = colors.NonFocusCursorFrame;
    }
    if (FState.DrawGridLines) {
        look.GridBottom = true;
        look.GridLeft = col == geo.SeparatorCol();
        look.GridRight = col == lastCol;
    }
    // Grid lines are set before this return, so the separator keeps its left line even though it
    // has no text.
    if (col == geo.SeparatorCol() || col < kFirstDataCol) {
        return;
    }
    const int32_t pos = core.GetPositionAtCursor(col, row);
    // A cell past the data's end stays Blank, keeping only its frame and grid lines.
    if (pos >= size) {
        return;
    }
    look.Kind = TVIDCellKind::Data;
    look.Position = pos;
    const bool inChar = geo.GetIsCharFieldCol(col);
    const bool active = inChar == FState.CaretInCharField;
    // A digit column ending the hex field and the last character column are
    // wider than their character: their fill stays the plain background.
    const bool wideEnd = col == geo.SeparatorCol() - 1 || col == lastCol;
    look.ActiveField = active;
    // The fill covers the whole cell, while the background set below sits only behind the
    // character.
    TVIDColor fill = active && !wideEnd ? colors.ActiveFieldBackground : colors.Background;

    const uint8_t* data = core.GetFastPointer();
    if (inChar) {
        if (geo.UnicodeChars()) {
            // A unicode cell reads two bytes, or one when pos is the last byte, so the read never
            // passes the data's end.
            const char16_t w =
                ReadWideChar(data + pos, std::min(2, size - pos), geo.UnicodeBigEndian());
            look.Text.push_back(MaskWideChar(w, core.MaskChar(), core.MaskedChars()));
        } else {
            const uint8_t ansi = TranslateToAnsiChar(core.Translation(), data[pos], core.MaskChar(),
                                                     core.MaskedChars());
            look.Text.push_back(AnsiToUnicode(ansi));
        }
    } else {
        const uint8_t v = data[pos];
        // Picks which column of a byte's pair shows the high nibble. Byte 0x3A shows 3 then A, or
        // A then 3 with SwapNibbles.
        const bool high = ((col - kFirstDataCol) % 2) == (core.SwapNibbles ? 1 : 0);
        look.Text.push_back(static_cast<char16_t>(core.HexDigits()[high ? v >> 4 : v & 15]));
    }

    TVIDColor text, background;
    // A unicode char cell counts as changed if either byte of its pair changed.
    look.Changed =
        core.HasChanged(pos) || (inChar && geo.UnicodeChars() && core.HasChanged(pos + 1));
    if (look.Changed) {
        text = colors.ChangedText;
        background = colors.ChangedBackground;
    } else {
        background = active ? colors.ActiveFieldBackground : colors.Background;
        if (inChar) {
            text = clWindowText;
        } else {
            // Colours alternate per group of BytesPerColumn bytes, two digits each. With 2 bytes
            // per column, bytes 0..1 of the row take OddColumn and bytes 2..3 take EvenColumn.
            const int32_t group = (col - kFirstDataCol) / (2 * geo.BytesPerColumn());
            text = group % 2 == 0 ? colors.OddColumn : colors.EvenColumn;
        }
    }
    // Bounds are inclusive. Selected records membership even when the selection is hidden; only
    // Inverted says it is drawn.
    look.Selected = core.HasSelection() && pos >= core.SelLower() && pos <= core.SelUpper();
    if (look.Selected && !(FState.HideSelection && !focused)) {
        look.Inverted = true;
        text = InvertColor(text, FState.Resolve);
        background = InvertColor(background, FState.Resolve);
        // The fill joins the next selected cell; the last byte's gap stays plain.
        if (!wideEnd && pos != core.SelUpper()) {
            fill = InvertColor(fill, FState.Resolve);
        }
        // Greying comes after inversion and touches only text and background; the inverted fill
        // keeps its colour.
        if (FState.GraySelectionIfNotFocused && !focused) {
            text = FadeToGray(text);
            background = FadeToGray(background);
        }
    }
    look.Fill = fill;
    look.TextColor = text;
    look.TextBackground = background;
}

} // namespace vid
