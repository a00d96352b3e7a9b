// The hex editor's key table as a chain of handlers.
#pragma once

#include "hexeditor/input/vid_key_chain.h"

namespace korvane {

// Cursor keys, field and mode keys, Backspace and Delete, bookmarks.
TVIDKeyChain MakeEditorKeyTable();

} // namespace korvane
