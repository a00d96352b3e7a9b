/*
 * Maps grid cells to byte positions through FGeo and keeps the cursor cell and a selection, where
 * an anchor of -1 means none. Changes are reported to the view from FHost. MoveCursor is the main
 * path: CheckSelectCell admits the cell or redirects the cursor, ExtendSelection updates the
 * selection from the old cursor position, and then SetCursorCell and SelectionChanged follow.
 * FInAdmission stops the re-entrant MoveCursor call made during admission from redoing admission,
 * and FExtendAnchor holds the fixed end of a selection being extended.
 */
#include "hexeditor/core/edit/vid_cursor_selection.h"

#include "hexeditor/core/bytes/vid_errors.h"

#include <algorithm>

namespace vid {

// ---------------------------------------------------------------- mapping

int32_t TVIDCursorSelection::GetPosAtCursor(int32_t col, int64_t row) {
    // As a side effect, this stores in FFieldFlag whether the cell lies in the character field,
    // and GetInCharField reads that flag.
    return FGeo.PositionAt(col, row, FFieldFlag);
}

int32_t TVIDCursorSelection::GetPositionAtCursor(int32_t col, int64_t row) const {
    bool unused;
    return FGeo.PositionAt(col, row, unused);
}

// Sets FFieldFlag from the given column before returning the column of the same byte in the other
// field.
int32_t TVIDCursorSelection::GetOtherFieldCol(int32_t col) {
    FFieldFlag = FGeo.GetIsCharFieldCol(col);
    return FGeo.OtherFieldCol(col);
}

bool TVIDCursorSelection::GetInCharField() {
    // An empty document always reports the hexadecimal field.
    if (FHost.DataSize() <= 0) {
        return false;
    }
    GetPosAtCursor(FCur.Col, FCur.Row);
    return FFieldFlag;
}

int32_t TVIDCursorSelection::CursorPosition() const {
    return GetPositionAtCursor(FCur.Col, FCur.Row);
}

int32_t TVIDCursorSelection::LastCursorPosition() const {
    // In insert mode the caret may stand one past the last byte: a size of 10 gives 10 in insert
    // mode and 9 in overwrite mode.
    return FHost.InsertMode() ? FHost.DataSize() : FHost.DataSize() - 1;
}

// ---------------------------------------------------------------- cursor

void TVIDCursorSelection::InvalidateCursorCells(TVIDCell cell) {
    FHost.View().InvalidateCell(cell.Col, cell.Row);
    // Besides the cell itself, this repaints its byte's two digit cells and, for a digit column,
    // the matching character cell, so both fields show the cursor.
    if (FGeo.GetIsCharFieldCol(cell.Col)) {
        const int32_t first = FGeo.OtherFieldCol(cell.Col);
        FHost.View().InvalidateCell(first, cell.Row);
        FHost.View().InvalidateCell(first + 1, cell.Row);
    } else if (cell.Col >= kFirstDataCol) {
        const int32_t first = FGeo.FirstDigitCol(cell.Col);
        FHost.View().InvalidateCell(first, cell.Row);
        FHost.View().InvalidateCell(first + 1, cell.Row);
        FHost.View().InvalidateCell(FGeo.OtherFieldCol(cell.Col), cell.Row);
    }
}

void TVIDCursorSelection::SetCursorCell(TVIDCell cell) {
    // Cells are repainted only on a change, but CursorMoved always runs, so the view scrolls even
    // when the cell stays the same.
    if (!(cell == FCur)) {
        InvalidateCursorCells(FCur);
        FCur = cell;
        InvalidateCursorCells(FCur);
    }
    FHost.View().CursorMoved(FCur.Col, FCur.Row);
}

bool TVIDCursorSelection::CheckSelectCell(int32_t col, int64_t row, TVIDMoveIntent intent) {
    // The grid itself refuses the fixed cells and cells beyond its counts.
    bool result = col >= kFirstDataCol && row >= kFirstDataRow && col < FGeo.CalcColCount() &&
                  row < FHost.GridRows();
    // The nested MoveCursor below calls this again; that call gets only the grid check.
    if (FInAdmission) {
        return result;
    }
    FInAdmission = true;
    // Clears FInAdmission on every return, including one by exception.
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{FInAdmission};

    const int32_t size = FHost.DataSize();
    // An empty document admits only the first data row, at the first hex column or the first
    // character column.
    if (size <= 0) {
        return result && row == kFirstDataRow &&
               (col == kFirstDataCol || col == FGeo.FirstCharCol());
    }
    // A plain move clears the selection; extending or dragging keeps it.
    if (result && !(intent.Extend || intent.Drag)) {
        ResetSelection(true);
    }
    const int32_t p = GetPosAtCursor(col, row);
    const bool insert = FHost.InsertMode();
    // Example: in insert mode with size 10, position 10 is admitted only in the character field or
    // a column at an even offset from kFirstDataCol.
    const bool inside =
        p < size ||
        (insert && p == size && (FGeo.GetIsCharFieldCol(col) || (col - kFirstDataCol) % 2 == 0));
    if (inside) {
        // The separator column is refused; a drag onto it moves one column left instead, but never
        // before the first data column.
        if (col == FGeo.SeparatorCol()) {
            result = false;
            if (intent.Drag) {
                MoveCursor(std::max(kFirstDataCol, col - 1), row, intent);
            }
        }
        return result;
    }
    // A cell beyond the data sends the cursor to the last valid position in the caret's field, and
    // false stops the caller's own move.
    MoveCursor(FGeo.CellAt(LastCursorPosition(), CaretInCharField()), intent);
    return false;
}

void TVIDCursorSelection::ExtendSelection(TVIDCell target) {
    if (!FSelecting) {
        ResetSelection(true);
        return;
    }
    int32_t p = GetPositionAtCursor(target.Col, target.Row);
    const int32_t c = CursorPosition();
    // MoveCursor calls this before SetCursorCell, so on the first extension the anchor is the
    // cursor's position before the move.
    if (FExtendAnchor == -1) {
        FExtendAnchor = c;
    }
    const int32_t unit = FGeo.BytesPerUnit();
    auto restart = [&] {
        ResetSelection(true);
        FSelecting = true;
        FExtendAnchor = p;
    };
    // Positions are gaps between bytes here, so gap anchor 4 to gap 7 selects bytes 4..6 and,
    // going backwards, gap 7 to gap 4 selects the same bytes. After rounding to units, equal gaps
    // restart: with a unit of 2, anchor 4 and p 5 both give 4.
    if (FHost.InsertMode()) {
        // The cursor stands between bytes here.
        if (p < FExtendAnchor) {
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
                NewSelection(FExtendAnchor, p - unit);
            }
        }
    } else {
        // In overwrite mode both ends are bytes and included, widened to whole units.
        CheckSelectUnit(FExtendAnchor, p);
        NewSelection(FExtendAnchor, p);
    }
}

void TVIDCursorSelection::MoveCursor(int32_t col, int64_t row, TVIDMoveIntent intent) {
    if (!CheckSelectCell(col, row, intent)) {
        return;
    }
    // An empty document has no selection to extend.
    if (FHost.DataSize() > 0) {
        ExtendSelection({col, row});
    }
    SetCursorCell({col, row});
    FHost.View().SelectionChanged();
}

void TVIDCursorSelection::ResetCursor() {
    FSelecting = false;
    ResetSelection(false);
    SetCursorCell({kFirstDataCol, kFirstDataRow});
}

// ---------------------------------------------------------------- selection

void TVIDCursorSelection::SetSelection(int32_t anchor, int32_t start, int32_t end) {
    // Each value is clamped to -1..last byte; in an empty document all three become -1.
    const int32_t last = FHost.DataSize() - 1;
    FSelAnchor = std::clamp(anchor, -1, std::max(-1, last));
    FSelStart = std::clamp(start, -1, std::max(-1, last));
    FSelEnd = std::clamp(end, -1, std::max(-1, last));
}

int32_t TVIDCursorSelection::GetSelStart() const {
    // This returns the anchor, not the lower end: anchor 8 over 3..8 gives SelStart 8 and SelEnd
    // 3.
    return FSelAnchor == -1 ? CursorPosition() : FSelAnchor;
}

int32_t TVIDCursorSelection::GetSelEnd() const {
    if (FSelAnchor == -1) {
        return CursorPosition();
    }
    return FSelAnchor == FSelEnd ? FSelStart : FSelEnd;
}

void TVIDCursorSelection::SetSelStart(int32_t pos) {
    // Clears the selection first, then moves the cursor, which makes the new anchor.
    if (pos < 0 || pos >= FHost.DataSize()) {
        throw EVIDarOdurir("Invalid selection start");
    }
    ResetSelection(true);
    MoveCursor(FGeo.CellAt(pos, CaretInCharField()));
}

void TVIDCursorSelection::SetSelEnd(int32_t pos) {
    // -1 is accepted and only clears the selection.
    if (pos < -1 || pos >= FHost.DataSize()) {
        throw EVIDarOdurir("Invalid selection end");
    }
    ResetSelection(true);
    if (pos >= 0) {
        const TVIDCell to = FGeo.CellAt(pos, CaretInCharField());
        Select(FCur.Col, FCur.Row, to.Col, to.Row);
        FHost.View().SelectionChanged();
    }
}

void TVIDCursorSelection::Select(int32_t fromCol, int64_t fromRow, int32_t toCol, int64_t toRow) {
    const int32_t end = GetPositionAtCursor(toCol, toRow);
    // An existing anchor is kept, so only the moving end changes.
    const int32_t anchor = FSelAnchor != -1 ? FSelAnchor : GetPositionAtCursor(fromCol, fromRow);
    NewSelection(anchor, end);
}

void TVIDCursorSelection::NewSelection(int32_t anchor, int32_t otherEnd) {
    CheckSelectUnit(anchor, otherEnd);
    const bool had = FSelAnchor != -1;
    const int32_t oldStart = FSelStart, oldEnd = FSelEnd;
    // Stored ends are sorted and unit-widened, while the anchor keeps the side it was on.
    SetSelection(anchor, std::min(anchor, otherEnd), std::max(anchor, otherEnd));
    auto rows = [this](int32_t a, int32_t b) {
        FHost.View().InvalidateRows(FGeo.GetRow(std::max(0, std::min(a, b))),
                                    FGeo.GetRow(std::max(0, std::max(a, b))));
    };
    // A new selection repaints all its rows; a changed one repaints only the rows between its old
    // and new ends, e.g. 10..20 to 10..25 repaints the row of 10 and the rows of 20..25.
    if (!had) {
        rows(FSelStart, FSelEnd);
    } else {
        rows(oldStart, FSelStart);
        rows(oldEnd, FSelEnd);
    }
    FHost.View().SelectionChanged();
}

void TVIDCursorSelection::ResetSelection(bool repaint) {
    FSelecting = false;
    const bool had = FSelAnchor != -1;
    const int32_t start = FSelStart, end = FSelEnd;
    FSelAnchor = FSelStart = FSelEnd = -1;
    // Clearing FExtendAnchor makes the next extension anchor at the cursor again.
    FExtendAnchor = -1;
    if (repaint && had) {
        FHost.View().InvalidateRows(FGeo.GetRow(std::max(0, start)), FGeo.GetRow(std::max(0, end)));
    }
}

void TVIDCursorSelection::SelectAll() {
    const int32_t size = FHost.DataSize();
    if (size < 1) {
        return;
    }
    MoveCursor(FGeo.CellAt(LastCursorPosition(), CaretInCharField()));
    // This replaces any selection MoveCursor just built with every byte.
    NewSelection(0, size - 1);
}

void TVIDCursorSelection::RedrawPos(int32_t from, int32_t to) {
    FHost.View().InvalidateRows(FGeo.GetRow(std::max(0, from)), FGeo.GetRow(std::max(0, to)));
}

TVIDCurSel TVIDCursorSelection::InternalGetCurSel() const {
    TVIDCurSel s;
    if (FSelAnchor == -1) {
        s.Start = CursorPosition();
        // End is exclusive, so without a selection the result covers the single byte under the
        // cursor.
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

void TVIDCursorSelection::CheckUnit(int32_t& pos) const {
    const int32_t unit = FGeo.BytesPerUnit();
    // Rounds down to a unit start: unit 4 and pos 7 give 4.
    pos = pos / unit * unit;
}

void TVIDCursorSelection::CheckSelectUnit(int32_t& a, int32_t& b) const {
    const int32_t unit = FGeo.BytesPerUnit();
    const int32_t last = FHost.DataSize() - 1;
    // Works on whichever of the two is lower or higher. Example: unit 4, size 10, a 9, b 2 gives b
    // 0 and a = min(11, 9) = 9.
    int32_t& low = a <= b ? a : b;
    int32_t& high = a <= b ? b : a;
    low = low / unit * unit;
    high = std::min(high / unit * unit + unit - 1, last);
}

int32_t TVIDCursorSelection::GetCursorPos() const {
    // An insert-mode caret past the end reports the last byte; an empty document reports 0.
    return std::clamp(CursorPosition(), 0, std::max(0, FHost.DataSize() - 1));
}

void TVIDCursorSelection::SetInCharField(bool value) {
    if (FHost.DataSize() > 0 && value != CaretInCharField()) {
        MoveCursor(FGeo.OtherFieldCol(FCur.Col), FCur.Row);
    }
}

// Origins: 0 start, 1 cursor, 2 last byte. With size 100, origin 2 and offset -10 give 89, while
// origin 1 with offset 1000 clamps to 99; the sum is taken in 64 bits.
int32_t TVIDCursorSelection::Seek(int32_t offset, int origin) {
    const int32_t size = FHost.DataSize();
    if (size <= 0) {
        return -1;
    }
    int64_t target;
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
    SetSelStart(pos);
    return pos;
}

void TVIDCursorSelection::SeekToEOF() {
    // In insert mode this is one past the last byte.
    MoveCursor(FGeo.CellAt(LastCursorPosition(), CaretInCharField()));
}

} // namespace vid
