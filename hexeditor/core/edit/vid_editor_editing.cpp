// The editor's editing primitives and the text forms of its data.
#include "hexeditor/core/edit/vid_editor_core.h"

#include "hexeditor/core/bytes/vid_errors.h"
#include "hexeditor/core/edit/vid_nibble_shift.h"
#include "hexeditor/core/text/vid_hex_text.h"

#include <algorithm>
#include <cstring>

namespace vid {

namespace {

// Raised when a selection delete finds no data at all.
constexpr const char* kMsgCannotUndo = "Cannot update undo storage";

} // namespace

// ---------------------------------------------------------------- primitives

void TVIDEditorCore::IntChangeByte(uint8_t oldValue, uint8_t newValue, int32_t pos, int32_t /*col*/,
                                   int64_t row, std::string_view desc) {
    // Equal values change nothing, so no undo step is recorded.
    if (oldValue == newValue) {
        return;
    }
    // Undo is recorded before the data changes, as in each primitive here.
    CreateUndo(ufKindBytesChanged, pos, 1, 0, desc);
    SetDataAt(pos, newValue);
    // Modified marks are kept only in overwrite mode.
    if (!GetInsertMode()) {
        ModifiedBytes().Set(pos, true);
    }
    // Repaints both hex digits and the character cell of the byte in the given row; the col
    // argument is not used.
    const TVIDCell hex = FGeo.CellAt(pos, false);
    Hooks().InvalidateCell(hex.Col, row);
    Hooks().InvalidateCell(hex.Col + 1, row);
    Hooks().InvalidateCell(FGeo.CellAt(pos, true).Col, row);
    Changed();
}

void TVIDEditorCore::IntChangeWideChar(uint16_t oldValue, uint16_t newValue, int32_t pos,
                                       int32_t /*col*/, int64_t row, std::string_view desc) {
    if (oldValue == newValue) {
        return;
    }
    CreateUndo(ufKindBytesChanged, pos, 2, 0, desc);
    // Written low byte first: 0x1234 is stored as 0x34 then 0x12.
    const uint8_t bytes[2] = {static_cast<uint8_t>(newValue & 0xFF),
                              static_cast<uint8_t>(newValue >> 8)};
    WriteBuffer(bytes, pos, 2);
    if (!GetInsertMode()) {
        // Each byte is marked only when its half changed: 0x1234 to 0x1299 marks pos but not
        // pos+1.
        ModifiedBytes().Set(pos, (oldValue & 0xFF) != (newValue & 0xFF));
        ModifiedBytes().Set(pos + 1, (oldValue >> 8) != (newValue >> 8));
    }
    const TVIDCell hex = FGeo.CellAt(pos, false);
    // Four hex cells hold the two bytes' digits.
    for (int32_t i = 0; i < 4; ++i) {
        Hooks().InvalidateCell(hex.Col + i, row);
    }
    Hooks().InvalidateCell(FGeo.CellAt(pos, true).Col, row);
    Changed();
}

void TVIDEditorCore::InternalInsertBuffer(const uint8_t* buffer, int32_t size, int32_t pos) {
    if (size <= 0) {
        return;
    }
    // The first bytes put into an empty document reset the stream position and the marks.
    if (GetDataSize() == 0) {
        Data().SetPosition(0);
        ModifiedBytes().Clear();
    }
    const int32_t old = GetDataSize();
    // The size grows first, then the tail from pos moves up by size bytes so the new bytes fill
    // the gap: old 10, pos 4, size 3 move bytes 4..9 to 7..12.
    Data().SetSize(int64_t{old} + size);
    if (pos < old) {
        Data().Move(pos, pos + size, old - pos);
    }
    std::memcpy(Data().Memory() + pos, buffer, static_cast<size_t>(size));
    ModifiedBytes().Insert(pos, size);
    CalcSizes();
}

void TVIDEditorCore::InsertBuffer(const uint8_t* buffer, int32_t size, int32_t pos,
                                  std::string_view desc, bool moveCursor) {
    // pos may equal the size, which appends.
    if (pos < 0 || pos > GetDataSize() || size < 0) {
        throw EVIDarOdurir(kMsgOutOfBounds);
    }
    // The growth check and undo record come before any data changes.
    CheckGrowth(size);
    CreateUndo(ufKindInsertBuffer, pos, size, 0, desc);
    InternalInsertBuffer(buffer, size, pos);
    // Selection and cursor follow only while hooks are enabled. The inserted range is selected;
    // with moveCursor the cursor goes to its last byte and the selection is set again, anchored at
    // pos, after the move.
    if (Hooks().Enabled() && size > 0) {
        const bool inChar = CaretInCharField();
        NewSelection(pos, pos + size - 1);
        if (moveCursor) {
            MoveCursor(FGeo.CellAt(pos + size - 1, inChar));
            SetSelection(pos, pos, pos + size - 1);
        }
        Hooks().InvalidateAll();
    }
    Changed();
}

void TVIDEditorCore::InternalAppendBuffer(const uint8_t* buffer, int32_t size) {
    InternalInsertBuffer(buffer, size, GetDataSize());
}

void TVIDEditorCore::AppendBuffer(const uint8_t* buffer, int32_t size, std::string_view desc,
                                  bool moveCursor) {
    // A null or empty buffer is ignored without raising.
    if (buffer == nullptr || size <= 0) {
        return;
    }
    CheckGrowth(size);
    const int32_t old = GetDataSize();
    CreateUndo(ufKindAppendBuffer, old, size, 0, desc);
    InternalAppendBuffer(buffer, size);
    if (moveCursor) {
        MoveCursor(FGeo.CellAt(old, CaretInCharField()));
    }
    NewSelection(old, old + size - 1);
    Hooks().InvalidateAll();
    Changed();
}

void TVIDEditorCore::InternalDelete(int32_t start, int32_t end, int32_t col, int64_t row) {
    const int32_t size = GetDataSize();
    // start and end are clamped into 0..size with end not below start, so a range past the data
    // shrinks to what exists.
    start = std::clamp(start, 0, size);
    end = std::clamp(end, start, size);
    // The bytes after the range move down to start; a range that ends at the data's end has
    // nothing after it.
    if (end <= size - 1) {
        Data().Move(end, start, size - end);
    }
    Data().SetSize(size - (end - start));
    ModifiedBytes().Remove(start, end - start);
    const int32_t newSize = GetDataSize();
    const bool inChar = CaretInCharField();
    CalcSizes();
    // The position checked is the given cell's, or the cursor's when col is negative.
    const int32_t p = col >= 0 ? GetPositionAtCursor(col, row) : CursorPosition();
    // A cursor left beyond the shrunken data goes to the last cursor position in the field it was
    // in.
    if (newSize > 0 && p >= newSize) {
        SetCursorCell(FGeo.CellAt(LastCursorPosition(), inChar));
    } else if (col >= 0) {
        SetCursorCell({col, row});
    }
    // On empty data the cursor goes to the first cell of its field.
    if (newSize == 0) {
        SetCursorCell({inChar ? FGeo.FirstCharCol() : kFirstDataCol, kFirstDataRow});
    }
    ResetSelection(false);
    Hooks().InvalidateAll();
}

void TVIDEditorCore::DeleteSelection(std::string_view desc) {
    if (GetDataSize() <= 0) {
        throw EVIDarOdurir(kMsgCannotUndo);
    }
    TCurSel s = InternalGetCurSel();
    // Without a selection this is one byte; End is clipped, so the insert position after the last
    // byte deletes nothing.
    s.End = std::min(s.End, GetDataSize());
    if (s.Start >= s.End) {
        return;
    }
    CreateUndo(ufKindByteRemoved, s.Start, s.End - s.Start, 0, desc);
    InternalDelete(s.Start, s.End, s.Col, s.Row);
    Changed();
}

void TVIDEditorCore::InternalErase(bool keyWasBackspace, std::string_view desc) {
    const int32_t unit = FGeo.BytesPerUnit();
    const int32_t size = GetDataSize();
    int32_t p = CursorPosition() / unit * unit;
    const int32_t p0 = p;
    if (keyWasBackspace) {
        // Backspace removes the unit before the cursor's unit start. In insert mode without a
        // selection it counts from the cursor gap, and at the end of data with an incomplete last
        // unit it removes one byte: size 7, unit 2, cursor 7 delete byte 6.
        int32_t n = unit;
        if (GetInsertMode() && !HasSelection()) {
            p = CursorPosition();
            if (p == size && size % unit != 0) {
                n = 1; // an incomplete last unit shrinks one byte at a time
            } else {
                p = p / unit * unit;
            }
        }
        if (p == 0) {
            return;
        }
        // n never exceeds p, so a deletion near the start stops at byte 0.
        n = std::min(n, p);
        const TVIDCell cur = Cursor();
        CreateUndo(ufKindByteRemoved, p - n, n, 0, desc);
        InternalDelete(p - n, p, cur.Col, cur.Row);
        // When p is the rounded cursor position, the cursor seeks to the first removed byte;
        // otherwise it moves one column right while that column is within the row.
        if (p == p0) {
            Seek(p - n, 0);
        } else if (FGeo.GetLastCharCol() >= Cursor().Col + 1) {
            MoveCursor(Cursor().Col + 1, Cursor().Row);
        }
        Changed();
    } else {
        // Delete does nothing at or past the end of data.
        if (p >= size) {
            return;
        }
        int32_t n = unit;
        // The unit is cut short at the end of data: size 7, unit 4, p 4 delete 3 bytes.
        while (p + n > size) {
            --n;
        }
        CreateUndo(ufKindByteRemoved, p, n, 0, desc);
        InternalDelete(p, p + n, Cursor().Col, Cursor().Row);
        Changed();
    }
}

int32_t TVIDEditorCore::Replace(const uint8_t* buffer, int32_t pos, int32_t oldCount,
                                int32_t newCount, std::string_view desc, bool moveCursor) {
    const int32_t size = GetDataSize();
    if (pos < 0 || pos > size || oldCount < 0 || newCount < 0) {
        throw EVIDarOdurir(kMsgOutOfBounds);
    }
    // A range running past the end is cut to the end, and a same-size replace stays same-size:
    // size 10, pos 8, old 5, new 5 become 2 and 2.
    if (oldCount > size - pos) {
        if (oldCount == newCount) {
            newCount = size - pos;
        }
        oldCount = size - pos;
    }
    if (IsFileSizeFixed()) {
        // A fixed size takes the smaller count for both: old 4 and new 6 become 4 and 4.
        oldCount = newCount = std::min(oldCount, newCount);
    }
    CheckGrowth(int64_t{newCount} - oldCount);
    const bool inChar = CaretInCharField();
    CreateUndo(ufKindReplace, pos, newCount, oldCount, desc);
    if (!moveCursor) {
        // Without moveCursor, pos and the old count are added to the undo step.
        FUndo->AddSelection(pos, oldCount);
    }
    // Equal lengths overwrite in place and clear the range's modified marks; other lengths delete
    // the old bytes and insert the new ones at pos.
    if (oldCount == newCount) {
        WriteBuffer(buffer, pos, newCount);
        ModifiedBytes().ClearRange(pos, newCount);
    } else {
        if (oldCount > 0) {
            InternalDelete(pos, pos + oldCount, Cursor().Col, Cursor().Row);
        }
        if (newCount > 0) {
            InternalInsertBuffer(buffer, newCount, pos);
        }
    }
    if (moveCursor) {
        MoveCursor(FGeo.CellAt(pos, inChar));
    }
    Hooks().InvalidateAll();
    Changed();
    return newCount;
}

void TVIDEditorCore::ReplaceSelection(const uint8_t* buffer, int32_t size, std::string_view desc,
                                      bool moveCursor) {
    const bool inChar = CaretInCharField();
    if (!HasSelection()) {
        // Without a selection the buffer is inserted at the cursor.
        InsertBuffer(buffer, size, GetSelStart(), desc, moveCursor);
        return;
    }
    const int32_t length = GetSelCount();
    // A fixed size cuts the buffer to the selection length, or shrinks the selection from its
    // lower end to the buffer length: selection 4..11 with 3 bytes becomes 4..6.
    if (IsFileSizeFixed()) {
        if (size > length) {
            size = length;
        } else if (size < length) {
            const int32_t start = std::min(GetSelStart(), GetSelEnd());
            SetSelection(start, start, start + size - 1);
        }
    }
    // The growth is checked after the fixed-size adjustment, against the possibly shrunken
    // selection.
    CheckGrowth(int64_t{size} - GetSelCount());
    CreateUndo(ufKindReplace, SelLower(), size, GetSelCount(), desc);
    const TCurSel s = InternalGetCurSel();
    InternalDelete(s.Start, s.End, s.Col, s.Row);
    InternalInsertBuffer(buffer, size, s.Start);
    if (moveCursor && size > 0) {
        MoveCursor(FGeo.CellAt(s.Start + size - 1, inChar));
        // The new bytes are selected with the anchor at their last byte.
        NewSelection(s.Start + size - 1, s.Start);
    }
    Hooks().InvalidateAll();
    Changed();
}

bool TVIDEditorCore::InternalInsertNibble(int32_t pos, bool highNibble) {
    const int32_t n = GetDataSize();
    // Refuses empty data and positions outside it.
    if (n == 0 || pos < 0 || pos >= n) {
        return false;
    }
    CheckGrowth(1);
    TVIDBusyGuard busy(Hooks());
    const uint8_t b = Data().Memory()[pos];
    // One byte more holds the half byte pushed out of the old last byte, which becomes the new
    // last byte's high nibble.
    Data().SetSize(int64_t{n} + 1);
    uint8_t* d = Data().Memory();
    // Every half byte from pos on moves one place towards the end.
    d[n] = static_cast<uint8_t>(d[n - 1] << 4);
    ShiftNibblesRight(d + pos, n - pos);
    // The first byte becomes b's high nibble under a zero high nibble when inserting before the
    // high half (0xAB gives 0x0A), or keeps b's high nibble with a zero low one otherwise (0xA0).
    d[pos] = highNibble ? static_cast<uint8_t>(b >> 4) : static_cast<uint8_t>(b & 0xF0);
    return true;
}

bool TVIDEditorCore::InternalDeleteNibble(int32_t pos, bool highNibble) {
    const int32_t n = GetDataSize();
    if (n == 0 || pos < 0 || pos >= n) {
        return false;
    }
    TVIDBusyGuard busy(Hooks());
    uint8_t* d = Data().Memory();
    const uint8_t b = d[pos];
    // Every half byte after pos moves one place towards the start.
    ShiftNibblesLeft(d + pos, n - pos);
    // Deleting the low half keeps the byte's original high nibble and only takes the shifted low
    // nibble.
    if (!highNibble) {
        d[pos] = static_cast<uint8_t>((d[pos] & 0x0F) | (b & 0xF0));
    }
    return true;
}

bool TVIDEditorCore::InsertNibble(int32_t pos, bool highNibble, std::string_view desc) {
    // On empty data a single zero byte is appended instead, with its own undo step, and the cursor
    // moves to it.
    if (GetDataSize() == 0) {
        ResetSelection(false);
        const uint8_t zero = 0;
        AppendBuffer(&zero, 1, {}, true);
        return true;
    }
    if (pos < 0 || pos >= GetDataSize()) {
        return false;
    }
    CheckGrowth(1);
    CreateUndo(ufKindNibbleInsert, pos, 0, 0, desc);
    ResetSelection(false);
    if (InternalInsertNibble(pos, highNibble)) {
        // Modified marks are cut at pos, since the bytes from there on have shifted.
        ModifiedBytes().CutAt(pos);
    }
    CalcSizes();
    Hooks().InvalidateAll();
    Changed();
    return true;
}

bool TVIDEditorCore::DeleteNibble(int32_t pos, bool highNibble, std::string_view desc) {
    if (pos < 0 || pos >= GetDataSize()) {
        return false;
    }
    CreateUndo(ufKindNibbleDelete, pos, 0, 0, desc);
    ResetSelection(false);
    if (InternalDeleteNibble(pos, highNibble)) {
        ModifiedBytes().CutAt(pos);
    }
    CalcSizes();
    Hooks().InvalidateAll();
    Changed();
    return true;
}

void TVIDEditorCore::InternalConvertRange(int32_t from, int32_t to, TVIDTranslationKind transFrom,
                                          TVIDTranslationKind transTo) {
    TVIDBusyGuard busy(Hooks());
    // The range is inclusive: from 4 to 7 converts 4 bytes.
    const int32_t count = to - from + 1;
    uint8_t* p = Data().Memory() + from;
    // Each byte goes from transFrom to the ANSI form and then on to transTo, in place.
    TranslateBufferToAnsi(transFrom, p, p, count);
    TranslateBufferFromAnsi(transTo, p, p, count);
}

void TVIDEditorCore::ConvertRange(int32_t from, int32_t to, TVIDTranslationKind transFrom,
                                  TVIDTranslationKind transTo, std::string_view desc) {
    // Reversed ranges, equal translations and ranges outside the data are ignored.
    if (to < from || transFrom == transTo || to >= GetDataSize() || from < 0) {
        return;
    }
    CreateUndo(ufKindConvert, from, to - from + 1, 0, desc);
    InternalConvertRange(from, to, transFrom, transTo);
    Hooks().InvalidateAll();
    Changed();
}

void TVIDEditorCore::SetDataSize(int32_t newSize) {
    const int32_t old = GetDataSize();
    if (newSize == old) {
        return;
    }
    // The new size is checked before any undo or change.
    FDoc.CheckNewDataSize(newSize);
    const int32_t cursor = CursorPosition();
    {
        // The gate sees a resizable document while this runs.
        const bool fixed = NoSizeChange;
        NoSizeChange = false;
        struct Restore {
            bool& flag;
            bool value;
            ~Restore() { flag = value; }
        } restore{NoSizeChange, fixed};
        // Shrinking records the removed tail; growing records an append at the old end.
        if (newSize < old) {
            CreateUndo(ufKindByteRemoved, newSize, old - newSize, 0, {});
        } else {
            CreateUndo(ufKindAppendBuffer, old, newSize - old, 0, {});
        }
        FDoc.SetDataSize(newSize);
    }
    CalcSizes();
    // If the cursor was beyond the new size, the selection is dropped and the cursor goes to the
    // first cell of its field on empty overwrite-mode data, else to the last cursor position.
    if (GetDataSize() < cursor) {
        ResetSelection(false);
        if (GetDataSize() == 0 && !GetInsertMode()) {
            SetCursorCell(
                {CaretInCharField() ? FGeo.FirstCharCol() : kFirstDataCol, kFirstDataRow});
        } else {
            SetCursorCell(FGeo.CellAt(LastCursorPosition(), CaretInCharField()));
        }
    }
}

std::vector<uint8_t> TVIDEditorCore::BufferFromFile(int32_t pos, int32_t& count) const {
    const int32_t size = GetDataSize();
    // pos must be a byte position; a negative or too large count is cut to the bytes left: size
    // 10, pos 7, count 5 give 3.
    if (pos < 0 || pos >= size) {
        throw EVIDarOdurir("Invalid buffer from file argument");
    }
    if (count < 0 || int64_t{pos} + count > size) {
        count = size - pos;
    }
    std::vector<uint8_t> out(static_cast<size_t>(count));
    try {
        Data().ReadBufferAt(out.data(), pos, count);
    } catch (const EVIDarOdurir&) {
        count = 0;
        return {};
    }
    return out;
}

} // namespace vid
