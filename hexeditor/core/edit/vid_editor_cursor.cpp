// The editor's cell mapping, cursor, modes and selection.
#include "hexeditor/core/edit/vid_editor_core.h"

#include "hexeditor/core/bytes/vid_errors.h"

#include <algorithm>

namespace vid {

// ---------------------------------------------------------------- mapping

int32_t TVIDEditorCore::GetPosAtCursor(int32_t col, int64_t row) {
    // Maps a cell to a byte position and, as a side effect, stores in FFieldFlag whether the cell
    // lies in the character field; GetInCharField reads the flag this call leaves behind.
    return FGeo.PositionAt(col, row, FFieldFlag);
}

// Same mapping as GetPosAtCursor but leaves FFieldFlag untouched, so it can run on a const editor;
// the field result is dropped.
int32_t TVIDEditorCore::GetPositionAtCursor(int32_t col, int64_t row) const {
    bool unused;
    return FGeo.PositionAt(col, row, unused);
}

int32_t TVIDEditorCore::GetOtherFieldCol(int32_t col) {
    // The flag is set from col itself before mapping, so it tells which field col belongs to, not
    // the field of the returned column.
    FFieldFlag = FGeo.GetIsCharFieldCol(col);
    return FGeo.OtherFieldCol(col);
}

bool TVIDEditorCore::GetInCharField() {
    // Empty data has no cell to map, so it reports the hex field.
    if (GetDataSize() <= 0) {
        return false;
    }
    GetPosAtCursor(FCur.Col, FCur.Row);
    return FFieldFlag;
}

int32_t TVIDEditorCore::CursorPosition() const {
    return GetPositionAtCursor(FCur.Col, FCur.Row);
}

int32_t TVIDEditorCore::LastCursorPosition() const {
    // In insert mode the cursor may stand one past the last byte to append there: size 10 gives 10
    // in insert mode and 9 in overwrite mode.
    return GetInsertMode() ? GetDataSize() : GetDataSize() - 1;
}

// ---------------------------------------------------------------- cursor

void TVIDEditorCore::InvalidateCursorCells(TVIDCell cell) {
    // Repaints the cell and its counterparts: for a character cell, the two hex digit cells of the
    // same byte; for a hex cell, both digits and the character cell. The cursor mark in both
    // fields then stays in step.
    Hooks().InvalidateCell(cell.Col, cell.Row);
    if (FGeo.GetIsCharFieldCol(cell.Col)) {
        const int32_t first = FGeo.OtherFieldCol(cell.Col);
        Hooks().InvalidateCell(first, cell.Row);
        Hooks().InvalidateCell(first + 1, cell.Row);
    } else if (cell.Col >= kFirstDataCol) {
        const int32_t first = FGeo.FirstDigitCol(cell.Col);
        Hooks().InvalidateCell(first, cell.Row);
        Hooks().InvalidateCell(first + 1, cell.Row);
        Hooks().InvalidateCell(FGeo.OtherFieldCol(cell.Col), cell.Row);
    }
}

void TVIDEditorCore::SetCursorCell(TVIDCell cell) {
    // Only a real move repaints the old and new places; CursorMoved fires even when the cell is
    // unchanged.
    if (!(cell == FCur)) {
        InvalidateCursorCells(FCur);
        FCur = cell;
        InvalidateCursorCells(FCur);
    }
    Hooks().CursorMoved(FCur.Col, FCur.Row);
}

bool TVIDEditorCore::CheckSelectCell(int32_t col, int64_t row, TVIDMoveIntent intent) {
    // The grid itself refuses the fixed cells and cells beyond its counts.
    bool result =
        col >= kFirstDataCol && row >= kFirstDataRow && col < ColCount() && row < FRowCount;
    // Nested calls, such as MoveCursor below calling back into this method, get only the bounds
    // check; the guard clears the flag on every return path.
    if (FInAdmission) {
        return result;
    }
    FInAdmission = true;
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{FInAdmission};

    const int32_t size = GetDataSize();
    // An empty document admits only the first cell of either field in the first data row.
    if (size <= 0) {
        return result && row == kFirstDataRow &&
               (col == kFirstDataCol || col == FGeo.FirstCharCol());
    }
    // A plain move drops any selection; extending or dragging keeps it for ExtendSelection.
    if (result && !(intent.Extend || intent.Drag)) {
        ResetSelection(true);
    }
    const int32_t p = GetPosAtCursor(col, row);
    const bool insert = GetInsertMode();
    // A cell is inside when it maps to an existing byte. In insert mode the position just past the
    // end also counts, but in the hex field only on a byte's first digit (an even offset from the
    // first data column).
    const bool inside =
        p < size ||
        (insert && p == size && (FGeo.GetIsCharFieldCol(col) || (col - kFirstDataCol) % 2 == 0));
    if (inside) {
        // The separator column between the fields is never a cursor cell; while dragging, the
        // cursor is sent to the column left of it instead.
        if (col == FGeo.SeparatorCol()) {
            result = false;
            if (intent.Drag) {
                MoveCursor(std::max(kFirstDataCol, col - 1), row, intent);
            }
        }
        return result;
    }
    // Past the data, the cursor is sent to the last cursor position in its current field and the
    // requested move is refused.
    MoveCursor(FGeo.CellAt(LastCursorPosition(), CaretInCharField()), intent);
    return false;
}

void TVIDEditorCore::ExtendSelection(TVIDCell target) {
    // When FSelecting is off, the selection is dropped instead of extended.
    if (!FSelecting) {
        ResetSelection(true);
        return;
    }
    int32_t p = GetPositionAtCursor(target.Col, target.Row);
    const int32_t c = CursorPosition();
    // The first extension step fixes the anchor at the cursor position from before the move.
    if (FExtendAnchor == -1) {
        FExtendAnchor = c;
    }
    const int32_t unit = FGeo.BytesPerUnit();
    // Starts over with an empty selection anchored at the target, keeping FSelecting on so the
    // next move extends from there.
    auto restart = [&] {
        ResetSelection(true);
        FSelecting = true;
        FExtendAnchor = p;
    };
    // Insert-mode positions are gaps, so the bytes between anchor and target are selected. With
    // unit 2, moving left from anchor 8 to 4 calls NewSelection(6, 4), which CheckSelectUnit
    // widens to bytes 4..7.
    if (GetInsertMode()) {
        // The cursor stands between bytes here.
        if (p < FExtendAnchor) {
            // Both ends, the stored anchor included, are rounded down to unit starts; if they then
            // meet, nothing lies between them and the selection restarts.
            CheckUnit(p);
            CheckUnit(FExtendAnchor);
            if (p == FExtendAnchor) {
                restart();
            } else {
                NewSelection(FExtendAnchor - unit, p);
            }
        } else if (p == FExtendAnchor) {
            restart();
        } else {
            CheckUnit(p);
            CheckUnit(FExtendAnchor);
            if (p == FExtendAnchor) {
                restart();
            } else {
                // With unit 2, moving right from anchor 4 to 8 gives NewSelection(4, 6), which is
                // widened to bytes 4..7.
                NewSelection(FExtendAnchor, p - unit);
            }
        }
    } else {
        // In overwrite mode both ends are bytes, so the anchor and target are widened to whole
        // units, in place, and selected inclusive.
        CheckSelectUnit(FExtendAnchor, p);
        NewSelection(FExtendAnchor, p);
    }
}

void TVIDEditorCore::MoveCursor(int32_t col, int64_t row, TVIDMoveIntent intent) {
    // Admission may redirect or refuse the move; only an admitted cell extends the selection and
    // becomes the cursor.
    if (!CheckSelectCell(col, row, intent)) {
        return;
    }
    if (GetDataSize() > 0) {
        ExtendSelection({col, row});
    }
    SetCursorCell({col, row});
    Hooks().SelectionChanged();
}

void TVIDEditorCore::ResetCursor() {
    FSelecting = false;
    ResetSelection(false);
    SetCursorCell({kFirstDataCol, kFirstDataRow});
}

// ---------------------------------------------------------------- modes

void TVIDEditorCore::SetInsertMode(bool value) {
    // Nothing happens when the mode is unchanged or insert mode is not possible.
    if (value == FInsertMode || !IsInsertModePossible()) {
        return;
    }
    FInsertMode = value;
    const int32_t size = GetDataSize();
    if (size >= 1) {
        CalcSizes(); // one row more or less when the size fills whole rows
        // Leaving insert mode with the cursor past the last byte, as on the extra row a full last
        // row gets, moves it to the last byte: size 32 with 16 bytes per row and cursor 32 goes to
        // 31.
        if (!value && size % FGeo.BytesPerRow() == 0 && CursorPosition() >= size) {
            SetSelStart(size - 1);
        }
        // Modified-byte marks are dropped on each mode switch while there is data.
        ModifiedBytes().Clear();
        Hooks().InvalidateAll();
    }
}

void TVIDEditorCore::SetAllowInsertMode(bool value) {
    // Insert mode is switched off before the flag changes, then sizes are recomputed for the new
    // rule.
    if (!value) {
        SetInsertMode(false);
    }
    FAllowInsertMode = value;
    CalcSizes();
}

void TVIDEditorCore::SetFixedFileSize(bool value) {
    if (value == NoSizeChange) {
        return;
    }
    // A fixed size forces overwrite mode, since inserting would grow the data.
    if (value) {
        SetInsertMode(false);
    }
    NoSizeChange = value;
    CalcSizes();
}

// ---------------------------------------------------------------- selection

void TVIDEditorCore::SetSelection(int32_t anchor, int32_t start, int32_t end) {
    const int32_t last = GetDataSize() - 1;
    // Each value is clamped into -1..last; with empty data all three become -1.
    FSelAnchor = std::clamp(anchor, -1, std::max(-1, last));
    FSelStart = std::clamp(start, -1, std::max(-1, last));
    FSelEnd = std::clamp(end, -1, std::max(-1, last));
}

int32_t TVIDEditorCore::GetSelStart() {
    // Without a selection both ends are the cursor position.
    return FSelAnchor == -1 ? CursorPosition() : FSelAnchor;
}

int32_t TVIDEditorCore::GetSelEnd() {
    if (FSelAnchor == -1) {
        return CursorPosition();
    }
    // When the anchor is the end, the other end is the start, so the pair gives anchor and moving
    // end: anchor 10 over 4..10 yields start 10 and end 4.
    return FSelAnchor == FSelEnd ? FSelStart : FSelEnd;
}

void TVIDEditorCore::SetSelStart(int32_t pos) {
    // Only existing byte positions are accepted; the old selection is dropped before the cursor
    // moves there.
    if (pos < 0 || pos >= GetDataSize()) {
        throw EVIDarOdurir("Invalid selection start");
    }
    ResetSelection(true);
    MoveCursor(FGeo.CellAt(pos, CaretInCharField()));
}

void TVIDEditorCore::SetSelEnd(int32_t pos) {
    // -1 is accepted and just clears the selection.
    if (pos < -1 || pos >= GetDataSize()) {
        throw EVIDarOdurir("Invalid selection end");
    }
    ResetSelection(true);
    if (pos >= 0) {
        const TVIDCell to = FGeo.CellAt(pos, CaretInCharField());
        // Selects from the current cursor cell, as the anchor, to pos.
        Select(FCur.Col, FCur.Row, to.Col, to.Row);
        Hooks().SelectionChanged();
    }
}

void TVIDEditorCore::Select(int32_t fromCol, int64_t fromRow, int32_t toCol, int64_t toRow) {
    const int32_t end = GetPositionAtCursor(toCol, toRow);
    // An existing anchor is kept, so repeated calls move only the far end.
    const int32_t anchor = FSelAnchor != -1 ? FSelAnchor : GetPositionAtCursor(fromCol, fromRow);
    NewSelection(anchor, end);
}

void TVIDEditorCore::NewSelection(int32_t anchor, int32_t otherEnd) {
    // The ends are widened to whole units first; start and end are stored sorted while the anchor
    // keeps its given side.
    CheckSelectUnit(anchor, otherEnd);
    const bool had = FSelAnchor != -1;
    const int32_t oldStart = FSelStart, oldEnd = FSelEnd;
    SetSelection(anchor, std::min(anchor, otherEnd), std::max(anchor, otherEnd));
    auto rows = [this](int32_t a, int32_t b) {
        Hooks().InvalidateRows(FGeo.GetRow(std::max(0, std::min(a, b))),
                               FGeo.GetRow(std::max(0, std::max(a, b))));
    };
    // A fresh selection repaints all its rows; a changed one repaints only the rows between old
    // and new start and between old and new end.
    if (!had) {
        rows(FSelStart, FSelEnd);
    } else {
        rows(oldStart, FSelStart);
        rows(oldEnd, FSelEnd);
    }
    Hooks().SelectionChanged();
}

void TVIDEditorCore::ResetSelection(bool repaint) {
    FSelecting = false;
    const bool had = FSelAnchor != -1;
    const int32_t start = FSelStart, end = FSelEnd;
    FSelAnchor = FSelStart = FSelEnd = -1;
    FExtendAnchor = -1;
    if (repaint && had) {
        // Repaints the rows the old selection covered.
        Hooks().InvalidateRows(FGeo.GetRow(std::max(0, start)), FGeo.GetRow(std::max(0, end)));
    }
}

void TVIDEditorCore::SelectAll() {
    const int32_t size = GetDataSize();
    if (size < 1) {
        return;
    }
    // The cursor is placed at the end before 0..size-1 is selected, so the selection set here is
    // the one that remains.
    MoveCursor(FGeo.CellAt(LastCursorPosition(), CaretInCharField()));
    NewSelection(0, size - 1);
}

void TVIDEditorCore::RedrawPos(int32_t from, int32_t to) {
    Hooks().InvalidateRows(FGeo.GetRow(std::max(0, from)), FGeo.GetRow(std::max(0, to)));
}

TVIDEditorCore::TCurSel TVIDEditorCore::InternalGetCurSel() {
    // Half-open range: without a selection, the byte under the cursor (cursor 5 gives 5..6); with
    // one, FSelStart..FSelEnd+1 and the cell of its first byte.
    TCurSel s;
    if (FSelAnchor == -1) {
        s.Start = CursorPosition();
        s.End = s.Start + 1;
        s.Col = FCur.Col;
        s.Row = FCur.Row;
    } else {
        s.Start = FSelStart;
        s.End = FSelEnd + 1;
        const TVIDCell cell = FGeo.CellAt(s.Start, CaretInCharField());
        s.Col = cell.Col;
        s.Row = cell.Row;
    }
    return s;
}

void TVIDEditorCore::CheckUnit(int32_t& pos) const {
    // Rounds down to the start of the unit: unit 4 and pos 7 give 4.
    const int32_t unit = FGeo.BytesPerUnit();
    pos = pos / unit * unit;
}

void TVIDEditorCore::CheckSelectUnit(int32_t& a, int32_t& b) const {
    // Widens a pair, in either order, to whole units and clips the high end to the last byte: unit
    // 4, a 9, b 2 and size 10 give a 9, b 0.
    const int32_t unit = FGeo.BytesPerUnit();
    const int32_t last = GetDataSize() - 1;
    int32_t& low = a <= b ? a : b;
    int32_t& high = a <= b ? b : a;
    low = low / unit * unit;
    high = std::min(high / unit * unit + unit - 1, last);
}

int32_t TVIDEditorCore::GetCursorPos() const {
    // Clamped to 0..size-1, so it is 0 on empty data and never the past-the-end insert position.
    return std::clamp(CursorPosition(), 0, std::max(0, GetDataSize() - 1));
}

int TVIDEditorCore::GetCurrentValue() const {
    const int32_t p = CursorPosition();
    // -1 when the cursor stands outside the data, such as the insert position after the last byte.
    return p < 0 || p >= GetDataSize() ? -1 : GetDataAt(p);
}

void TVIDEditorCore::SetInCharField(bool value) {
    // Switching fields keeps the row and moves to the matching column of the other field.
    if (GetDataSize() > 0 && value != CaretInCharField()) {
        MoveCursor(FGeo.OtherFieldCol(FCur.Col), FCur.Row);
    }
}

int32_t TVIDEditorCore::Seek(int32_t offset, int origin) {
    const int32_t size = GetDataSize();
    // Returns -1 on empty data.
    if (size <= 0) {
        return -1;
    }
    int64_t target;
    // Origin 0 counts from the start, 1 from the cursor, 2 from the last byte; any other origin
    // stays at the cursor. The target is computed in 64 bits and clamped into the data: size 100,
    // origin 2, offset 5 give 99.
    switch (origin) {
    case 0:
        target = offset;
        break;
    case 1:
        target = int64_t{CursorPosition()} + offset;
        break;
    case 2:
        target = int64_t{size} - 1 + offset;
        break;
    default:
        target = CursorPosition();
        break;
    }
    const auto pos = static_cast<int32_t>(std::clamp<int64_t>(target, 0, size - 1));
    // SetSelStart drops the selection and moves the cursor there.
    SetSelStart(pos);
    return pos;
}

void TVIDEditorCore::SeekToEOF() {
    // In insert mode this is the position just past the last byte.
    MoveCursor(FGeo.CellAt(LastCursorPosition(), CaretInCharField()));
}

} // namespace vid
