/*
 * Turns Ctrl plus a digit key into bookmark actions. The digit comes from the physical key when
 * the context reports one, and otherwise from the key code. Shift decides between storing the
 * cursor's position and field in that slot and jumping to it.
 */
#include "hexeditor/input/vid_key_bookmarks.h"

#include "hexeditor/core/edit/vid_editor_core.h"

#include <array>

namespace korvane {

int BookmarkDigit(int key, bool shift) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        return key - Qt::Key_0;
    }
    if (shift) {
        // Index d holds the US-layout Shift character of digit d, so ) maps to 0 and # maps to 3.
        static constexpr std::array<int, 10> shifted = {
            Qt::Key_ParenRight, Qt::Key_Exclam,   Qt::Key_At,          Qt::Key_NumberSign,
            Qt::Key_Dollar,     Qt::Key_Percent,  Qt::Key_AsciiCircum, Qt::Key_Ampersand,
            Qt::Key_Asterisk,   Qt::Key_ParenLeft};
        for (size_t d = 0; d < shifted.size(); ++d) {
            if (shifted[d] == key) {
                return static_cast<int>(d);
            }
        }
    }
    return -1;
}

bool TVIDKeyBookmarks::Handle(TVIDKeyContext& ctx, int key, Qt::KeyboardModifiers modifiers) {
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    if (!HasCtrl(modifiers)) {
        return false;
    }
    // The physical digit wins, so on a layout where Shift+2 reports some other character the slot
    // is still 2.
    const int digit = ctx.PhysicalDigit() >= 0 ? ctx.PhysicalDigit() : BookmarkDigit(key, shift);
    if (digit < 0) {
        return false;
    }
    vid::TVIDEditorCore& core = ctx.Core();
    if (shift) {
        const vid::TVIDCell cur = core.Cursor();
        core.SetBookmarkVals(digit, core.GetPositionAtCursor(cur.Col, cur.Row),
                             core.CaretInCharField());
    } else {
        core.GotoBookmark(digit);
    }
    return true;
}

} // namespace korvane
