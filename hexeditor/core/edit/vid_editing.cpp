/*
 * Carries out every byte edit on the document. Each public edit checks its bounds and growth, asks
 * the host to record undo (the host raises to refuse, and then nothing has changed yet), changes
 * the bytes through an Internal... step, and then updates the change map, cursor, selection,
 * repaints and the change notice. The Internal... steps change bytes, the change map, sizes and
 * the data-change note; InternalDelete also places the cursor and drops the selection, so every
 * deleting path shares its cursor rules. Nibble edits shift half bytes across the whole tail from
 * the edited byte.
 */
#include "hexeditor/core/edit/vid_editing.h"

#include "hexeditor/core/bytes/vid_errors.h"
#include "hexeditor/core/edit/vid_nibble_shift.h"
#include "hexeditor/core/text/vid_hex_text.h"

#include <algorithm>
#include <cstring>

namespace vid {

namespace {

constexpr const char* kMsgCannotUndo = "Cannot update undo storage";
constexpr const char* kMsgDataTooLarge = "The data would exceed 2147483647 bytes";

} // namespace

// ---------------------------------------------------------------- change map

bool TVIDEditing::HasChanged(int32_t pos) const {
    // In insert mode every byte reads as unchanged, whatever the map still holds.
    return !FHost.InsertMode() && FDoc.ModifiedBytes().Get(pos);
}

void TVIDEditing::SetChanged(int32_t pos, bool value) {
    // In insert mode the whole map is emptied first, so at most the one byte ends up marked.
    if (FHost.InsertMode()) {
        FDoc.ModifiedBytes().Clear();
    }
    // A true value is always stored; a false value past the map's end is skipped, so clearing
    // never grows the map.
    if (value || pos < FDoc.ModifiedBytes().Size()) {
        FDoc.ModifiedBytes().Set(pos, value);
    }
}

void TVIDEditing::CheckGrowth(int64_t added) const {
    // The sum is taken in 64 bits so that, for example, a size near the limit plus 100 cannot wrap
    // negative; zero or negative growth always passes.
    if (added > 0 && int64_t{FDoc.GetDataSize()} + added > kMaxDataSize) {
        throw EVIDarOdurir(kMsgDataTooLarge);
    }
}

// ---------------------------------------------------------------- primitives

void TVIDEditing::IntChangeByte(uint8_t oldValue, uint8_t newValue, int32_t pos, int64_t row,
                                std::string_view desc) {
    // Equal values return before the undo record, so retyping the same digit leaves no undo step
    // and no change notice.
    if (oldValue == newValue) {
        return;
    }
    FHost.RecordUndo(ufKindBytesChanged, pos, 1, 0, desc);
    FDoc.SetDataAt(pos, newValue);
    if (!FHost.InsertMode()) {
        FDoc.ModifiedBytes().Set(pos, true);
    }
    // Repaints the byte's hex cell and the cell after it on the given row, plus its character
    // cell.
    const TVIDCell hex = FGeo.CellAt(pos, false);
    View().InvalidateCell(hex.Col, row);
    View().InvalidateCell(hex.Col + 1, row);
    View().InvalidateCell(FGeo.CellAt(pos, true).Col, row);
    FDoc.Changed();
}

void TVIDEditing::IntChangeWideChar(uint16_t oldValue, uint16_t newValue, int32_t pos, int64_t row,
                                    std::string_view desc) {
    if (oldValue == newValue) {
        return;
    }
    FHost.RecordUndo(ufKindBytesChanged, pos, 2, 0, desc);
    // Low byte first: 0x1234 is stored as 0x34 at pos and 0x12 at pos + 1.
    const uint8_t bytes[2] = {static_cast<uint8_t>(newValue & 0xFF),
                              static_cast<uint8_t>(newValue >> 8)};
    FHost.OverwriteBytes(bytes, pos, 2);
    if (!FHost.InsertMode()) {
        // Each byte is marked only if its half differs, and a false here clears an older mark:
        // 0x1234 to 0x1299 marks pos and unmarks pos + 1.
        FDoc.ModifiedBytes().Set(pos, (oldValue & 0xFF) != (newValue & 0xFF));
        FDoc.ModifiedBytes().Set(pos + 1, (oldValue >> 8) != (newValue >> 8));
    }
    const TVIDCell hex = FGeo.CellAt(pos, false);
    // Four cells from the first hex cell cover the two bytes' hex digits; the pair shares one
    // character cell.
    for (int32_t i = 0; i < 4; ++i) {
        View().InvalidateCell(hex.Col + i, row);
    }
    View().InvalidateCell(FGeo.CellAt(pos, true).Col, row);
    FDoc.Changed();
}

void TVIDEditing::InternalInsertBuffer(const uint8_t* buffer, int32_t size, int32_t pos) {
    if (size <= 0) {
        return;
    }
    // An empty document restarts at position 0 with an empty change map before it grows.
    if (FDoc.GetDataSize() == 0) {
        FDoc.Data().SetPosition(0);
        FDoc.ModifiedBytes().Clear();
    }
    const int32_t old = FDoc.GetDataSize();
    // Grows first, then moves the tail up: with 10 bytes, pos 4 and size 3, bytes 4..9 go to 7..12
    // and the buffer fills 4..6.
    FDoc.Data().SetSize(int64_t{old} + size);
    if (pos < old) {
        FDoc.Data().Move(pos, pos + size, old - pos);
    }
    std::memcpy(FDoc.Data().Memory() + pos, buffer, static_cast<size_t>(size));
    // The map gains size entries at pos, so existing marks stay on the bytes that moved.
    FDoc.ModifiedBytes().Insert(pos, size);
    FDoc.CalcSizes();
    FDoc.NoteDataChange(TVIDDataChangeKind::dcInsert, pos, size);
}

void TVIDEditing::InsertBuffer(const uint8_t* buffer, int32_t size, int32_t pos,
                               std::string_view desc, bool moveCursor) {
    // pos may equal the size, which appends; a size of 0 still records undo and sends the change
    // notice.
    if (pos < 0 || pos > FDoc.GetDataSize() || size < 0) {
        throw EVIDarOdurir(kMsgOutOfBounds);
    }
    CheckGrowth(size);
    FHost.RecordUndo(ufKindInsertBuffer, pos, size, 0, desc);
    InternalInsertBuffer(buffer, size, pos);
    // With the view disabled, cursor and selection are left where they were.
    if (View().Enabled() && size > 0) {
        const bool inChar = FCursor.CaretInCharField();
        // The selection covers the inserted bytes, anchored at the first one.
        FCursor.NewSelection(pos, pos + size - 1);
        if (moveCursor) {
            FCursor.MoveCursor(FGeo.CellAt(pos + size - 1, inChar));
            // Set again after the move because a plain move ends a selection.
            FCursor.SetSelection(pos, pos, pos + size - 1);
        }
        View().InvalidateAll();
    }
    FDoc.Changed();
}

void TVIDEditing::InternalAppendBuffer(const uint8_t* buffer, int32_t size) {
    InternalInsertBuffer(buffer, size, FDoc.GetDataSize());
}

void TVIDEditing::AppendBuffer(const uint8_t* buffer, int32_t size, std::string_view desc,
                               bool moveCursor) {
    // A null or empty buffer returns silently, where InsertBuffer raises on bad arguments.
    if (buffer == nullptr || size <= 0) {
        return;
    }
    CheckGrowth(size);
    const int32_t old = FDoc.GetDataSize();
    FHost.RecordUndo(ufKindAppendBuffer, old, size, 0, desc);
    InternalAppendBuffer(buffer, size);
    // The cursor goes to the first appended byte; the selection is set afterwards so the move
    // cannot end it. Old size 100 and 4 bytes give cursor 100 and selection 100..103.
    if (moveCursor) {
        FCursor.MoveCursor(FGeo.CellAt(old, FCursor.CaretInCharField()));
    }
    FCursor.NewSelection(old, old + size - 1);
    View().InvalidateAll();
    FDoc.Changed();
}

void TVIDEditing::InternalDelete(int32_t start, int32_t end, int32_t col, int64_t row) {
    const int32_t size = FDoc.GetDataSize();
    // End is exclusive; clamping start into 0..size and end into start..size makes a reversed
    // range delete nothing.
    start = std::clamp(start, 0, size);
    end = std::clamp(end, start, size);
    // The tail moves only when bytes remain after end: size 10, start 2, end 5 moves bytes 5..9 to
    // 2..6 and leaves 7 bytes.
    if (end <= size - 1) {
        FDoc.Data().Move(end, start, size - end);
    }
    FDoc.Data().SetSize(size - (end - start));
    FDoc.ModifiedBytes().Remove(start, end - start);
    if (end > start) {
        FDoc.NoteDataChange(TVIDDataChangeKind::dcDelete, start, end - start);
    }
    const int32_t newSize = FDoc.GetDataSize();
    // The field is read before the layout is recalculated, so the cursor keeps it.
    const bool inChar = FCursor.CaretInCharField();
    FDoc.CalcSizes();
    // Mapped after CalcSizes, so the given cell is judged against the new size; past the end it
    // falls back to the last position the cursor may take.
    const int32_t p = col >= 0 ? FCursor.GetPositionAtCursor(col, row) : FCursor.CursorPosition();
    if (newSize > 0 && p >= newSize) {
        FCursor.SetCursorCell(FGeo.CellAt(FCursor.LastCursorPosition(), inChar));
    } else if (col >= 0) {
        FCursor.SetCursorCell({col, row});
    }
    // Runs after the branches above and overrides them: an empty document puts the cursor on the
    // first data cell of its field.
    if (newSize == 0) {
        FCursor.SetCursorCell({inChar ? FGeo.FirstCharCol() : kFirstDataCol, kFirstDataRow});
    }
    // No repaint of its own; the full repaint below covers the old selection.
    FCursor.ResetSelection(false);
    View().InvalidateAll();
}

void TVIDEditing::DeleteSelection(std::string_view desc) {
    // An empty document raises instead of returning quietly.
    if (FDoc.GetDataSize() <= 0) {
        throw EVIDarOdurir(kMsgCannotUndo);
    }
    TVIDCurSel s = FCursor.InternalGetCurSel();
    // A cursor byte past the data gives Start equal to End and returns without an undo record.
    s.End = std::min(s.End, FDoc.GetDataSize());
    if (s.Start >= s.End) {
        return;
    }
    FHost.RecordUndo(ufKindByteRemoved, s.Start, s.End - s.Start, 0, desc);
    InternalDelete(s.Start, s.End, s.Col, s.Row);
    FDoc.Changed();
}

void TVIDEditing::InternalErase(bool keyWasBackspace, std::string_view desc) {
    const int32_t unit = FGeo.BytesPerUnit();
    const int32_t size = FDoc.GetDataSize();
    // Rounded down to its unit's start: unit 4, cursor 9 gives 8.
    int32_t p = FCursor.CursorPosition() / unit * unit;
    const int32_t p0 = p;
    if (keyWasBackspace) {
        int32_t n = unit;
        // In insert mode without a selection, the exact cursor is used: unit 4, size 10, cursor 10
        // removes only byte 9; any other cursor rounds down to its unit.
        if (FHost.InsertMode() && !FCursor.HasSelection()) {
            p = FCursor.CursorPosition();
            if (p == size && size % unit != 0) {
                n = 1; // an incomplete last unit shrinks one byte at a time
            } else {
                p = p / unit * unit;
            }
        }
        if (p == 0) {
            return;
        }
        // Keeps the removed range from starting below 0.
        n = std::min(n, p);
        const TVIDCell cur = FCursor.Cursor();
        FHost.RecordUndo(ufKindByteRemoved, p - n, n, 0, desc);
        InternalDelete(p - n, p, cur.Col, cur.Row);
        // When p is still the unit start, the cursor lands on the first removed byte; otherwise,
        // in the one-byte case, it steps one cell right if that cell still exists.
        if (p == p0) {
            FCursor.Seek(p - n, 0);
        } else if (FGeo.GetLastCharCol() >= FCursor.Cursor().Col + 1) {
            FCursor.MoveCursor(FCursor.Cursor().Col + 1, FCursor.Cursor().Row);
        }
        FDoc.Changed();
    } else {
        if (p >= size) {
            return;
        }
        int32_t n = unit;
        // The unit is shortened so it stops at the end: unit 4, p 8, size 10 removes 2 bytes.
        while (p + n > size) {
            --n;
        }
        FHost.RecordUndo(ufKindByteRemoved, p, n, 0, desc);
        InternalDelete(p, p + n, FCursor.Cursor().Col, FCursor.Cursor().Row);
        FDoc.Changed();
    }
}

int32_t TVIDEditing::Replace(const uint8_t* buffer, int32_t pos, int32_t oldCount, int32_t newCount,
                             std::string_view desc, bool moveCursor) {
    const int32_t size = FDoc.GetDataSize();
    if (pos < 0 || pos > size || oldCount < 0 || newCount < 0) {
        throw EVIDarOdurir(kMsgOutOfBounds);
    }
    // An old range past the end is cut to the tail, and an equal-count request is cut with it so
    // it stays an overwrite: size 10, pos 8, 4 and 4 become 2 and 2.
    if (oldCount > size - pos) {
        if (oldCount == newCount) {
            newCount = size - pos;
        }
        oldCount = size - pos;
    }
    if (FDoc.IsFileSizeFixed()) {
        // With a fixed size both counts become the smaller, so the size never changes; extra new
        // bytes are dropped and extra old bytes stay.
        oldCount = newCount = std::min(oldCount, newCount);
    }
    CheckGrowth(int64_t{newCount} - oldCount);
    const bool inChar = FCursor.CaretInCharField();
    FHost.RecordUndo(ufKindReplace, pos, newCount, oldCount, desc);
    if (!moveCursor) {
        // Without a cursor move, the replaced range is attached to the record for undo to
        // reselect.
        FHost.RecordSelection(pos, oldCount);
    }
    if (oldCount == newCount) {
        FHost.OverwriteBytes(buffer, pos, newCount);
        FDoc.ModifiedBytes().ClearRange(pos, newCount);
    } else {
        // Delete then insert; InternalDelete also moves the cursor and drops the selection.
        if (oldCount > 0) {
            InternalDelete(pos, pos + oldCount, FCursor.Cursor().Col, FCursor.Cursor().Row);
        }
        if (newCount > 0) {
            InternalInsertBuffer(buffer, newCount, pos);
        }
    }
    if (moveCursor) {
        FCursor.MoveCursor(FGeo.CellAt(pos, inChar));
    }
    View().InvalidateAll();
    FDoc.Changed();
    // The count after trimming, so the caller learns how much was written.
    return newCount;
}

void TVIDEditing::ReplaceSelection(const uint8_t* buffer, int32_t size, std::string_view desc,
                                   bool moveCursor) {
    const bool inChar = FCursor.CaretInCharField();
    if (!FCursor.HasSelection()) {
        // With no selection this is a plain insert at the selection start.
        InsertBuffer(buffer, size, FCursor.GetSelStart(), desc, moveCursor);
        return;
    }
    const int32_t length = FCursor.GetSelCount();
    if (FDoc.IsFileSizeFixed()) {
        if (size > length) {
            size = length;
        } else if (size < length) {
            const int32_t start = std::min(FCursor.GetSelStart(), FCursor.GetSelEnd());
            FCursor.SetSelection(start, start, start + size - 1);
        }
    }
    // Counted again, after any shrink above.
    CheckGrowth(int64_t{size} - FCursor.GetSelCount());
    FHost.RecordUndo(ufKindReplace, FCursor.SelLower(), size, FCursor.GetSelCount(), desc);
    const TVIDCurSel s = FCursor.InternalGetCurSel();
    InternalDelete(s.Start, s.End, s.Col, s.Row);
    InternalInsertBuffer(buffer, size, s.Start);
    if (moveCursor && size > 0) {
        FCursor.MoveCursor(FGeo.CellAt(s.Start + size - 1, inChar));
        // Anchored at the last new byte, reaching back to the first.
        FCursor.NewSelection(s.Start + size - 1, s.Start);
    }
    View().InvalidateAll();
    FDoc.Changed();
}

bool TVIDEditing::InternalInsertNibble(int32_t pos, bool highNibble) {
    const int32_t n = FDoc.GetDataSize();
    if (n == 0 || pos < 0 || pos >= n) {
        return false;
    }
    CheckGrowth(1);
    TVIDBusyGuard busy(View());
    // Saved because the shift overwrites d[pos].
    const uint8_t b = FDoc.Data().Memory()[pos];
    FDoc.Data().SetSize(int64_t{n} + 1);
    uint8_t* d = FDoc.Data().Memory();
    // Every half byte from pos on moves one place towards the end.
    d[n] = static_cast<uint8_t>(d[n - 1] << 4);
    ShiftNibblesRight(d + pos, n - pos);
    // For b = 0xCD, a high-nibble insert leaves 0x0C (a zero half before C), a low one leaves 0xC0
    // (a zero half after C).
    d[pos] = highNibble ? static_cast<uint8_t>(b >> 4) : static_cast<uint8_t>(b & 0xF0);
    FDoc.NoteDataChange(TVIDDataChangeKind::dcResize, pos, 0);
    return true;
}

bool TVIDEditing::InternalDeleteNibble(int32_t pos, bool highNibble) {
    const int32_t n = FDoc.GetDataSize();
    if (n == 0 || pos < 0 || pos >= n) {
        return false;
    }
    TVIDBusyGuard busy(View());
    uint8_t* d = FDoc.Data().Memory();
    const uint8_t b = d[pos];
    // Every half byte after pos moves one place towards the start.
    ShiftNibblesLeft(d + pos, n - pos);
    if (!highNibble) {
        // Only the low half was deleted, so the original high half is put back: b 0xCD followed by
        // 0xEF shifts d[pos] to 0xDE and ends as 0xCE.
        d[pos] = static_cast<uint8_t>((d[pos] & 0x0F) | (b & 0xF0));
    }
    // The size is unchanged, so the whole tail is noted as overwritten.
    FDoc.NoteDataChange(TVIDDataChangeKind::dcOverwrite, pos, n - pos);
    return true;
}

bool TVIDEditing::InsertNibble(int32_t pos, bool highNibble, std::string_view desc) {
    // An empty document gets one zero byte appended, with the cursor moved, instead of a shift.
    if (FDoc.GetDataSize() == 0) {
        FCursor.ResetSelection(false);
        const uint8_t zero = 0;
        AppendBuffer(&zero, 1, {}, true);
        return true;
    }
    if (pos < 0 || pos >= FDoc.GetDataSize()) {
        return false;
    }
    CheckGrowth(1);
    FHost.RecordUndo(ufKindNibbleInsert, pos, 0, 0, desc);
    FCursor.ResetSelection(false);
    if (InternalInsertNibble(pos, highNibble)) {
        FDoc.ModifiedBytes().CutAt(pos);
    }
    // Runs even when the shift did nothing.
    FDoc.CalcSizes();
    View().InvalidateAll();
    FDoc.Changed();
    return true;
}

bool TVIDEditing::DeleteNibble(int32_t pos, bool highNibble, std::string_view desc) {
    if (pos < 0 || pos >= FDoc.GetDataSize()) {
        return false;
    }
    FHost.RecordUndo(ufKindNibbleDelete, pos, 0, 0, desc);
    FCursor.ResetSelection(false);
    if (InternalDeleteNibble(pos, highNibble)) {
        FDoc.ModifiedBytes().CutAt(pos);
    }
    FDoc.CalcSizes();
    View().InvalidateAll();
    FDoc.Changed();
    return true;
}

void TVIDEditing::InternalConvertRange(int32_t from, int32_t to, TVIDTranslationKind transFrom,
                                       TVIDTranslationKind transTo) {
    TVIDBusyGuard busy(View());
    // Inclusive bounds: 5 to 9 converts 5 bytes, in place, through ANSI as the common step.
    const int32_t count = to - from + 1;
    uint8_t* p = FDoc.Data().Memory() + from;
    TranslateBufferToAnsi(transFrom, p, p, count);
    TranslateBufferFromAnsi(transTo, p, p, count);
    FDoc.NoteDataChange(TVIDDataChangeKind::dcOverwrite, from, count);
}

void TVIDEditing::ConvertRange(int32_t from, int32_t to, TVIDTranslationKind transFrom,
                               TVIDTranslationKind transTo, std::string_view desc) {
    // Reversed, out-of-range or same-kind requests return without an undo record.
    if (to < from || transFrom == transTo || to >= FDoc.GetDataSize() || from < 0) {
        return;
    }
    FHost.RecordUndo(ufKindConvert, from, to - from + 1, 0, desc);
    InternalConvertRange(from, to, transFrom, transTo);
    View().InvalidateAll();
    FDoc.Changed();
}

void TVIDEditing::SetDataSize(int32_t newSize) {
    const int32_t old = FDoc.GetDataSize();
    if (newSize == old) {
        return;
    }
    FDoc.CheckNewDataSize(newSize);
    const int32_t cursor = FCursor.CursorPosition();
    {
        // The gate sees a resizable document while this runs.
        const bool fixed = FDoc.NoSizeChange;
        // The destructor below restores the flag even when RecordUndo or SetDataSize raises.
        FDoc.NoSizeChange = false;
        struct Restore {
            bool& flag;
            bool value;
            ~Restore() { flag = value; }
        } restore{FDoc.NoSizeChange, fixed};
        // A shrink is recorded as removal of bytes newSize..old-1, growth as an append at the old
        // size.
        if (newSize < old) {
            FHost.RecordUndo(ufKindByteRemoved, newSize, old - newSize, 0, {});
        } else {
            FHost.RecordUndo(ufKindAppendBuffer, old, newSize - old, 0, {});
        }
        FDoc.SetDataSize(newSize);
    }
    FDoc.CalcSizes();
    // Only a cursor now past the data moves: 100 bytes cut to 50 in overwrite mode sends cursor 80
    // to 49.
    if (FDoc.GetDataSize() < cursor) {
        FCursor.ResetSelection(false);
        if (FDoc.GetDataSize() == 0 && !FHost.InsertMode()) {
            FCursor.SetCursorCell(
                {FCursor.CaretInCharField() ? FGeo.FirstCharCol() : kFirstDataCol, kFirstDataRow});
        } else {
            FCursor.SetCursorCell(
                FGeo.CellAt(FCursor.LastCursorPosition(), FCursor.CaretInCharField()));
        }
    }
}

std::vector<uint8_t> TVIDEditing::BufferFromFile(int32_t pos, int32_t& count) const {
    const int32_t size = FDoc.GetDataSize();
    if (pos < 0 || pos >= size) {
        throw EVIDarOdurir("Invalid buffer from file argument");
    }
    // A negative or overlong count becomes the tail length: size 10, pos 7, count 5 gives 3.
    if (count < 0 || int64_t{pos} + count > size) {
        count = size - pos;
    }
    std::vector<uint8_t> out(static_cast<size_t>(count));
    try {
        FDoc.Data().ReadBufferAt(out.data(), pos, count);
    } catch (const EVIDarOdurir&) {
        // A failed read reports nothing copied rather than raising.
        count = 0;
        return {};
    }
    return out;
}

} // namespace vid
