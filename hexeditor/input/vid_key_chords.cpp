/*
 * Handles Ctrl+A, Ctrl+Z and Ctrl+Shift+Z by exact modifier match, calling the core's select all,
 * undo or redo. Undo and redo are skipped when the core reports none available, yet the chord is
 * still claimed.
 */
#include "hexeditor/input/vid_key_chords.h"

#include "hexeditor/core/edit/vid_editor_core.h"

namespace korvane {

bool TVIDKeyChords::Handle(TVIDKeyContext& ctx, int key, Qt::KeyboardModifiers modifiers) {
    vid::TVIDEditorCore& core = ctx.Core();
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    if (key == Qt::Key_A && modifiers == Qt::ControlModifier) {
        core.SelectAll();
    } else if (key == Qt::Key_Z && modifiers == Qt::ControlModifier) {
        if (core.GetCanUndo()) {
            core.Undo();
        }
    } else if (key == Qt::Key_Z && modifiers == ctrlShift) {
        if (core.GetCanRedo()) {
            core.Redo();
        }
    } else {
        return false;
    }
    return true;
}

} // namespace korvane
