// The two hex panes of the comparison window and what concerns them as a
// pair: showing one pane's place or top row in the other, behind one
// re-entry guard. The comparison window's pair (TComparePair) builds on it.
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
    // Gives the other pane this pane's top row (rows by number, whatever
    // each pane's row length), under the same guard.
    void SyncTopRowFrom(TCustomVIDarOdurir& from);

private:
    TCustomVIDarOdurir& FFirst;
    TCustomVIDarOdurir& FSecond;
    bool FSyncing = false;
};

} // namespace korvane
