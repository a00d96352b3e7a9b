// The extended editor's chords: Ctrl+A selects all, Ctrl+Z undoes, Ctrl+Shift+Z
// redoes. The modifiers must match exactly.
#pragma once

#include "hexeditor/input/vid_key_chain.h"

namespace korvane {

class TVIDKeyChords : public TVIDKeyController {
public:
    bool Handle(TVIDKeyContext& ctx, int key, Qt::KeyboardModifiers modifiers) override;
};

} // namespace korvane
