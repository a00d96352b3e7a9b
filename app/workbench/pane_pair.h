// The two hex panes of the comparison window and what concerns them as a
// pair: showing one pane's place in the other. More of the pair's state (the
// difference list, the current difference, the colouring) comes here with
// the window.
#pragma once

#include "hexeditor/vid_custom_editor.h"

#include <cstdint>

namespace korvane {

class TPanePair {
public:
    TPanePair(TCustomVIDarOdurir& first, TCustomVIDarOdurir& second)
        : FFirst(first), FSecond(second) {}

    TCustomVIDarOdurir& First() { return FFirst; }
    TCustomVIDarOdurir& Second() { return FSecond; }
    // The pane that is not this one.
    TCustomVIDarOdurir& Other(const TCustomVIDarOdurir& pane) {
        return &pane == &FFirst ? FSecond : FFirst;
    }

    // Shows the place of pane `from` in the other pane, shifted by offset
    // bytes. Moving the other pane makes it report changes of its own, which
    // must not sync back: a sync started during a sync does nothing.
    void SyncFrom(TCustomVIDarOdurir& from, int32_t offset);
    bool Syncing() const { return FSyncing; }

private:
    TCustomVIDarOdurir& FFirst;
    TCustomVIDarOdurir& FSecond;
    bool FSyncing = false;
};

} // namespace korvane
