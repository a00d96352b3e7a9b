// Keys that switch a state rather than move: Tab and Ctrl+T change the field,
// Shift starts extending the selection, Insert toggles insert mode.
#pragma once

#include "hexeditor/input/vid_key_chain.h"

namespace korvane {

class TVIDKeyFieldSwitch : public TVIDKeyController {
public:
    bool Handle(TVIDKeyContext& ctx, int key, Qt::KeyboardModifiers modifiers) override;
};

class TVIDKeyShift : public TVIDKeyController {
public:
    bool Handle(TVIDKeyContext& ctx, int key, Qt::KeyboardModifiers modifiers) override;
};

class TVIDKeyInsert : public TVIDKeyController {
public:
    bool Handle(TVIDKeyContext& ctx, int key, Qt::KeyboardModifiers modifiers) override;
};

} // namespace korvane
