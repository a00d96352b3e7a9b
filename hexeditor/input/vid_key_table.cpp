#include "hexeditor/input/vid_key_table.h"

#include "hexeditor/input/vid_key_bookmarks.h"
#include "hexeditor/input/vid_key_editing.h"
#include "hexeditor/input/vid_key_modes.h"
#include "hexeditor/input/vid_key_navigation.h"

namespace korvane {

// Builds the editor's key chain in the order the keys are tried: navigation, erasing, field and
// mode keys, then bookmarks. Because the first handler that claims a key wins, a key two handlers
// could take goes to the one added earlier.
TVIDKeyChain MakeEditorKeyTable() {
    TVIDKeyChain chain;
    chain.Add(std::make_unique<TVIDKeyArrows>());
    chain.Add(std::make_unique<TVIDKeyHomeEnd>());
    chain.Add(std::make_unique<TVIDKeyPaging>());
    chain.Add(std::make_unique<TVIDKeyErase>());
    chain.Add(std::make_unique<TVIDKeyFieldSwitch>());
    chain.Add(std::make_unique<TVIDKeyShift>());
    chain.Add(std::make_unique<TVIDKeyInsert>());
    chain.Add(std::make_unique<TVIDKeyBookmarks>());
    return chain;
}

} // namespace korvane
