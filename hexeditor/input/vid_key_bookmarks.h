// Ctrl+Shift+digit sets (or clears) a bookmark at the cursor, Ctrl+digit
// goes to it. The digit is the one on the physical key where the platform
// reports it, so the ten bookmarks work on every keyboard layout (on a German
// one Shift+2 gives ", on a French one the unshifted 3 key gives ").
#pragma once

#include "hexeditor/input/vid_key_chain.h"

namespace korvane {

// The digit of a digit key, or -1, when the physical key is not known. With
// Shift the platform may report the shifted character instead (US layout:
// Shift+3 is #), which counts as the digit.
int BookmarkDigit(int key, bool shift);

class TVIDKeyBookmarks : public TVIDKeyController {
public:
    bool Handle(TVIDKeyContext& ctx, int key, Qt::KeyboardModifiers modifiers) override;
};

} // namespace korvane
