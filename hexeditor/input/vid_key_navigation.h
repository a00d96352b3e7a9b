// Cursor keys: arrows, Home and End, Page Up and Page Down. Every move goes
// through the core's cell move, so admission and Shift extension apply.
#pragma once

#include "hexeditor/input/vid_key_chain.h"

namespace korvane {

// The Left and Right keys, also used by Backspace in overwrite mode and
// after typing.
void CursorLeft(vid::TVIDEditorCore& core, bool ctrl, vid::TVIDMoveIntent intent = {});
void CursorRight(vid::TVIDEditorCore& core, bool ctrl, vid::TVIDMoveIntent intent = {});

class TVIDKeyArrows : public TVIDKeyController {
public:
    bool Handle(TVIDKeyContext& ctx, int key, Qt::KeyboardModifiers modifiers) override;
};

class TVIDKeyHomeEnd : public TVIDKeyController {
public:
    bool Handle(TVIDKeyContext& ctx, int key, Qt::KeyboardModifiers modifiers) override;
};

class TVIDKeyPaging : public TVIDKeyController {
public:
    bool Handle(TVIDKeyContext& ctx, int key, Qt::KeyboardModifiers modifiers) override;
};

} // namespace korvane
