/*
 * Handles Backspace and Delete. Each erases the selection if there is one, and otherwise one unit
 * before or at the cursor. Both keys are claimed even when nothing changes.
 */
#include "hexeditor/input/vid_key_editing.h"

#include "hexeditor/core/edit/vid_editor_core.h"
#include "hexeditor/input/vid_key_navigation.h"

namespace korvane {

namespace {

void EraseAtCursor(vid::TVIDEditorCore& core, bool backspace) {
    if (core.HasSelection()) {
        core.DeleteSelection();
    } else {
        core.InternalErase(backspace);
    }
}

} // namespace

bool TVIDKeyErase::Handle(TVIDKeyContext& ctx, int key, Qt::KeyboardModifiers modifiers) {
    vid::TVIDEditorCore& core = ctx.Core();
    const bool mayErase = !core.ReadOnlyView;
    if (key == Qt::Key_Backspace) {
        // In overwrite mode or a read-only view, Backspace only moves left, and with Ctrl held it
        // does nothing.
        if (mayErase && core.GetInsertMode()) {
            EraseAtCursor(core, true);
        } else if (!HasCtrl(modifiers)) {
            CursorLeft(core, false, KeyMoveIntent(modifiers));
        }
        return true;
    }
    if (key == Qt::Key_Delete) {
        // Overwrite mode keeps the size unless Ctrl asks for it.
        if (mayErase && (core.GetInsertMode() || modifiers == Qt::ControlModifier)) {
            EraseAtCursor(core, false);
        }
        return true;
    }
    return false;
}

} // namespace korvane
