/*
 * Turns a typed character into an edit at the cursor. TypeCharacter rejects read-only views,
 * characters outside the ANSI code page, masked codes and overwriting past the end, then hands off
 * to the char or hex field. Each path chooses between appending, inserting a unit, replacing the
 * selection or changing bytes in place, and after an edit it moves one step right.
 */
#include "hexeditor/input/vid_typing.h"

#include "hexeditor/core/edit/vid_editor_core.h"
#include "hexeditor/core/text/vid_code_pages.h"
#include "hexeditor/core/text/vid_hex_text.h"
#include "hexeditor/core/text/vid_translation.h"
#include "hexeditor/core/text/vid_unicode_mode.h"
#include "hexeditor/input/vid_key_navigation.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace korvane {

namespace {

void TypeInCharField(TVIDKeyContext& ctx, char16_t k, uint8_t ansi, int32_t p) {
    vid::TVIDEditorCore& core = ctx.Core();
    // 0 means the translation has no code for the character.
    const uint8_t b = vid::TranslateFromAnsiChar(core.Translation(), ansi, core.MaskedChars());
    // A code the mask hides is refused as well, so typing in this field does not write a masked
    // byte.
    if (b == 0 || core.MaskedChars()[b]) {
        ctx.WrongKey();
        return;
    }
    const bool insert = core.GetInsertMode();
    if (!insert) {
        core.ResetSelection(true);
    }
    const bool unicode = core.UnicodeChars();
    const bool bigEndian = core.UnicodeBigEndian();
    // A unit is BytesPerUnit zero-filled bytes. In byte mode only the first byte carries the code;
    // in Unicode mode it holds the UTF-16 value in the chosen byte order.
    std::vector<uint8_t> unit(static_cast<size_t>(core.BytesPerUnit()), 0);
    if (unicode) {
        vid::WriteWideChar(k, bigEndian, unit.data());
    } else {
        unit[0] = b;
    }
    const auto unitSize = static_cast<int32_t>(unit.size());
    const int32_t size = core.GetDataSize();
    const vid::TVIDCell cur = core.Cursor();
    if (insert && !core.HasSelection()) {
        // At the end of the data the whole unit is appended. Inside a unit (p 5 with 2-byte units)
        // only byte p changes, and at a unit start the unit is inserted.
        if (p == size) {
            core.AppendBuffer(unit.data(), unitSize);
        } else if (p % unitSize != 0) {
            // Inside a unit the character replaces one byte.
            core.IntChangeByte(core.GetDataAt(p), b, p, cur.Col, cur.Row);
        } else {
            core.InsertBuffer(unit.data(), unitSize, p, {}, false);
        }
        core.SetSelecting(false);
    } else if (insert) {
        core.ReplaceSelection(unit.data(), unitSize);
    } else if (unicode) {
        // IntChangeWideChar takes the value in storage order, low byte first.
        const char16_t old =
            size - p >= 2 ? vid::ReadWideChar(core.GetFastPointer() + p, 2, false) : 0;
        const char16_t now = vid::ReadWideChar(unit.data(), 2, false);
        core.IntChangeWideChar(old, now, p, cur.Col, cur.Row);
    } else {
        core.IntChangeByte(core.GetDataAt(p), b, p, cur.Col, cur.Row);
    }
    CursorRight(core, false);
}

void TypeInHexField(TVIDKeyContext& ctx, uint8_t ansi, int32_t p) {
    vid::TVIDEditorCore& core = ctx.Core();
    const int d = vid::HexDigitValue(ansi);
    if (d < 0) {
        ctx.WrongKey();
        return;
    }
    const bool insert = core.GetInsertMode();
    if (!insert) {
        core.ResetSelection(true);
    }
    const vid::TVIDCell cur = core.Cursor();
    const int32_t size = core.GetDataSize();
    const int32_t unitSize = core.BytesPerUnit();
    // Past the end, in insert mode, the old byte counts as 0.
    const uint8_t old = p < size ? core.GetDataAt(p) : 0;
    const bool firstDigit = (cur.Col - vid::kFirstDataCol) % 2 == 0;
    // The digit goes into the nibble shown in the cursor's column, or into the
    // one shown first when a selection is replaced.
    const bool high = core.HasSelection() ? !core.SwapNibbles : firstDigit != core.SwapNibbles;
    const auto v = static_cast<uint8_t>(high ? (old & 0x0F) | (d << 4)
                                             : (old & 0xF0) | static_cast<uint8_t>(d));
    // This is true only on the first digit of a unit's first byte: with 2-byte units, that is
    // every fourth column from the first data column.
    const bool unitStart = (cur.Col - vid::kFirstDataCol) % (2 * unitSize) == 0;
    // Overwrite, or insert inside a unit, edits the byte in place; past the data nothing happens.
    if (!insert || (!unitStart && !core.HasSelection())) {
        if (p >= size) {
            return;
        }
        core.IntChangeByte(old, v, p, cur.Col, cur.Row);
    } else {
        std::vector<uint8_t> unit(static_cast<size_t>(unitSize), 0);
        // A new unit starts with the digit in the nibble shown first, and its other bytes are
        // zero.
        unit[0] = static_cast<uint8_t>(core.SwapNibbles ? d : d << 4);
        if (size == 0) {
            core.AppendBuffer(unit.data(), unitSize, {}, false);
        } else if (core.HasSelection()) {
            core.ReplaceSelection(unit.data(), unitSize);
        } else {
            core.InsertBuffer(unit.data(), unitSize, p, {}, false);
        }
    }
    core.SetSelecting(false);
    CursorRight(core, false);
}

} // namespace

void TypeCharacter(TVIDKeyContext& ctx, char16_t k) {
    vid::TVIDEditorCore& core = ctx.Core();
    if (core.ReadOnlyView) {
        return;
    }
    // The keyboard types in the ANSI code page; other characters cannot be typed.
    const std::optional<uint8_t> ansi = vid::UnicodeToAnsi(k);
    if (!ansi) {
        ctx.WrongKey();
        return;
    }
    // Masked characters are dropped silently, unlike unmapped ones, which signal WrongKey.
    if (core.MaskedChars()[*ansi]) {
        return;
    }
    const vid::TVIDCell cur = core.Cursor();
    const int32_t p = core.GetPositionAtCursor(cur.Col, cur.Row);
    // Overwrite mode has no byte to change past the end of the data.
    if (p >= core.GetDataSize() && !core.GetInsertMode()) {
        return;
    }
    if (core.CaretInCharField()) {
        TypeInCharField(ctx, k, *ansi, p);
    } else {
        TypeInHexField(ctx, *ansi, p);
    }
}

} // namespace korvane
