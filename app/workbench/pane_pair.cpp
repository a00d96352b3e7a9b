#include "app/workbench/pane_pair.h"

namespace korvane {

void TPanePair::SyncFrom(TCustomVIDarOdurir& from, int32_t offset) {
    if (FSyncing) {
        return;
    }
    FSyncing = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{FSyncing};
    Other(from).ShowPlace(from.Place(), offset);
}

} // namespace korvane
