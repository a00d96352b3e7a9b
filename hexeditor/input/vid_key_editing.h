// Backspace and Delete: erasing units or the selection.
#pragma once

#include "hexeditor/input/vid_key_chain.h"

namespace korvane {

class TVIDKeyErase : public TVIDKeyController {
public:
    bool Handle(TVIDKeyContext& ctx, int key, Qt::KeyboardModifiers modifiers) override;
};

} // namespace korvane
