/*
 * Cursor movement for the arrows, Home/End and paging. Positions are byte offsets, and in the hex
 * field each byte has two columns, one per digit. The char field moves by bytes, or by whole units
 * when selecting or in Unicode mode. CursorLeft and CursorRight are shared with erasing and
 * typing, and each move ends in the core's MoveCursor with the Shift intent.
 */
#include "hexeditor/input/vid_key_navigation.h"

#include "hexeditor/core/edit/vid_editor_core.h"

#include <algorithm>

namespace korvane {

namespace {

bool OnSecondDigit(int32_t col) {
    // Counting from the first data column, even offsets are a byte's first digit and odd offsets
    // its second. For example, offset 5 is the second digit of byte 2.
    return (col - vid::kFirstDataCol) % 2 == 1;
}

int32_t CursorPosition(const vid::TVIDEditorCore& core) {
    return core.GetPositionAtCursor(core.Cursor().Col, core.Cursor().Row);
}

// A target past the data stops on the last cell the cursor may take.
int32_t TruncMaxPosition(const vid::TVIDEditorCore& core, int64_t target) {
    return static_cast<int32_t>(std::min<int64_t>(target, core.LastCursorPosition()));
}

} // namespace

void CursorLeft(vid::TVIDEditorCore& core, bool ctrl, vid::TVIDMoveIntent intent) {
    const vid::TVIDCell cur = core.Cursor();
    if (ctrl) {
        core.MoveCursor(vid::kFirstDataCol, cur.Row, intent);
        return;
    }
    const int32_t p = CursorPosition(core);
    const int32_t unit = core.BytesPerUnit();
    if (core.CaretInCharField()) {
        // Without selection or Unicode the step is 1, so the inner bytes of a unit can be reached.
        const int32_t step = core.Selecting() || core.UnicodeChars() ? unit : 1;
        core.MoveCursor(core.GetCursorAtPos(std::max(0, p - step), true), intent);
    } else if (core.Selecting()) {
        // Extending goes by whole units; a negative target is the first cell.
        int32_t target = p - unit;
        core.CheckUnit(target);
        core.MoveCursor(core.GetCursorAtPos(target, false), intent);
    } else if (OnSecondDigit(cur.Col)) {
        core.MoveCursor(cur.Col - 1, cur.Row, intent);
    } else if (p > 0) {
        const vid::TVIDCell prev = core.GetCursorAtPos(p - 1, false);
        core.MoveCursor(prev.Col + 1, prev.Row, intent);
    }
}

void CursorRight(vid::TVIDEditorCore& core, bool ctrl, vid::TVIDMoveIntent intent) {
    const vid::TVIDCell cur = core.Cursor();
    if (ctrl) {
        core.MoveCursor(core.ColCount() - 1, cur.Row, intent);
        return;
    }
    const int32_t p = CursorPosition(core);
    const int32_t size = core.GetDataSize();
    const int32_t unit = core.BytesPerUnit();
    if (core.CaretInCharField()) {
        const int32_t step = core.Selecting() || core.UnicodeChars() ? unit : 1;
        core.MoveCursor(core.GetCursorAtPos(TruncMaxPosition(core, int64_t{p} + step), true),
                        intent);
    } else if (core.Selecting()) {
        int32_t target = p + unit;
        core.CheckUnit(target);
        core.MoveCursor(core.GetCursorAtPos(TruncMaxPosition(core, target), false), intent);
    } else if (!OnSecondDigit(cur.Col) && p != size) {
        core.MoveCursor(cur.Col + 1, cur.Row, intent);
    } else if (p + 1 < size || (p + 1 == size && core.GetInsertMode())) {
        core.MoveCursor(core.GetCursorAtPos(p + 1, false), intent);
    }
}

bool TVIDKeyArrows::Handle(TVIDKeyContext& ctx, int key, Qt::KeyboardModifiers modifiers) {
    vid::TVIDEditorCore& core = ctx.Core();
    const vid::TVIDMoveIntent intent = KeyMoveIntent(modifiers);
    const bool ctrl = HasCtrl(modifiers);
    const vid::TVIDCell cur = core.Cursor();
    // Every arrow key is claimed even when it cannot move, such as Up on the first row or any
    // arrow with Ctrl.
    switch (key) {
    case Qt::Key_Left:
        CursorLeft(core, ctrl, intent);
        return true;
    case Qt::Key_Right:
        CursorRight(core, ctrl, intent);
        return true;
    case Qt::Key_Up:
        if (!ctrl && cur.Row - 1 >= vid::kFirstDataRow) {
            core.MoveCursor(cur.Col, cur.Row - 1, intent);
        }
        return true;
    case Qt::Key_Down:
        if (!ctrl && cur.Row + 1 < ctx.RowCount()) {
            core.MoveCursor(cur.Col, cur.Row + 1, intent);
        }
        return true;
    default:
        return false;
    }
}

bool TVIDKeyHomeEnd::Handle(TVIDKeyContext& ctx, int key, Qt::KeyboardModifiers modifiers) {
    if (key != Qt::Key_Home && key != Qt::Key_End) {
        return false;
    }
    vid::TVIDEditorCore& core = ctx.Core();
    const vid::TVIDMoveIntent intent = KeyMoveIntent(modifiers);
    const bool ctrl = HasCtrl(modifiers);
    const bool inChar = core.CaretInCharField();
    const vid::TVIDCell cur = core.Cursor();
    if (key == Qt::Key_Home) {
        // Home goes to the first column of the current field, and with Ctrl also to the first data
        // row.
        core.MoveCursor(inChar ? core.Geometry().FirstCharCol() : vid::kFirstDataCol,
                        ctrl ? vid::kFirstDataRow : cur.Row, intent);
    } else if (ctrl) {
        core.MoveCursor(core.GetCursorAtPos(core.LastCursorPosition(), inChar), intent);
    } else {
        // This is the last byte of the cursor's row: with 16 bytes per row and the cursor on the
        // third data row, rowEnd is 3*16-1 = 47.
        const int64_t rowEnd = (cur.Row - vid::kFirstDataRow + 1) * core.BytesPerRow() - 1;
        const vid::TVIDCell c = core.GetCursorAtPos(TruncMaxPosition(core, rowEnd), inChar);
        // In the hex field the row ends on the second digit of its last byte.
        core.MoveCursor(inChar ? c.Col : c.Col + 1, c.Row, intent);
    }
    return true;
}

bool TVIDKeyPaging::Handle(TVIDKeyContext& ctx, int key, Qt::KeyboardModifiers modifiers) {
    if (key != Qt::Key_PageUp && key != Qt::Key_PageDown) {
        return false;
    }
    vid::TVIDEditorCore& core = ctx.Core();
    const vid::TVIDMoveIntent intent = KeyMoveIntent(modifiers);
    const vid::TVIDCell cur = core.Cursor();
    const int64_t visible = ctx.VisibleRowCount();
    const int64_t top = ctx.TopRow();
    const int64_t last = ctx.RowCount() - 1;
    // Page Up moves the top row and the cursor back by one screen less one row, keeping one row of
    // overlap, and clamps at the first data row. Ctrl+Page Up goes to the top visible row instead.
    if (key == Qt::Key_PageUp) {
        if (HasCtrl(modifiers)) {
            core.MoveCursor(cur.Col, top, intent);
        } else {
            ctx.SetTopRow(std::max(vid::kFirstDataRow, top - visible + 1));
            core.MoveCursor(cur.Col, std::max(vid::kFirstDataRow, cur.Row - visible + 1), intent);
        }
    } else if (HasCtrl(modifiers)) {
        core.MoveCursor(cur.Col, std::min(last, top + visible - 1), intent);
    } else {
        // The top becomes the smaller of RowCount - visible (raised to the first data row) and top
        // + visible - 1, so the last page stays full. With 100 rows and 20 visible, top 10 becomes
        // 29 and top 90 becomes 80.
        ctx.SetTopRow(
            std::min(std::max(vid::kFirstDataRow, ctx.RowCount() - visible), top + visible - 1));
        core.MoveCursor(cur.Col, std::min(last, cur.Row + visible - 1), intent);
    }
    return true;
}

} // namespace korvane
