/*
 * Three handlers for keys that change state rather than move: switching the cursor to the other
 * field, starting a Shift selection, and toggling insert mode.
 */
#include "hexeditor/input/vid_key_modes.h"

#include "hexeditor/core/edit/vid_editor_core.h"

#include <algorithm>

namespace korvane {

bool TVIDKeyFieldSwitch::Handle(TVIDKeyContext& ctx, int key, Qt::KeyboardModifiers modifiers) {
    bool wanted = false;
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        // Shift+Tab arrives as Backtab; any other modifier leaves Tab alone.
        wanted = ctx.WantTabs() &&
                 (modifiers & ~Qt::KeyboardModifiers(Qt::ShiftModifier)) == Qt::NoModifier;
    } else if (key == Qt::Key_T) {
        wanted = HasCtrl(modifiers);
    }
    if (!wanted) {
        return false;
    }
    vid::TVIDEditorCore& core = ctx.Core();
    const vid::TVIDCell cur = core.Cursor();
    // The other field's column is raised to at least the first data column, so the cursor always
    // lands on a data cell.
    core.MoveCursor(std::max(vid::kFirstDataCol, core.GetOtherFieldCol(cur.Col)), cur.Row,
                    KeyMoveIntent(modifiers));
    return true;
}

bool TVIDKeyShift::Handle(TVIDKeyContext& ctx, int key, Qt::KeyboardModifiers modifiers) {
    if (key != Qt::Key_Shift) {
        return false;
    }
    // Shift with Alt or other extra modifiers is still claimed, but it does not start selecting.
    if (modifiers == Qt::ShiftModifier || modifiers == (Qt::ShiftModifier | Qt::ControlModifier)) {
        ctx.Core().SetSelecting(true);
    }
    return true;
}

bool TVIDKeyInsert::Handle(TVIDKeyContext& ctx, int key, Qt::KeyboardModifiers) {
    if (key != Qt::Key_Insert) {
        return false;
    }
    vid::TVIDEditorCore& core = ctx.Core();
    // Insert is claimed whatever the modifiers.
    core.SetInsertMode(!core.GetInsertMode());
    return true;
}

} // namespace korvane
