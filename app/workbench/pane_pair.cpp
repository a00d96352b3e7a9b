/*
 * Both sync methods share the FSyncing guard, so any sync a moved pane triggers while one runs
 * returns at once.
 */
#include "app/workbench/pane_pair.h"

namespace korvane {

namespace {

// Sets the flag while it lives and clears it on every exit, exceptions included.
struct TGuard {
    bool& flag;
    explicit TGuard(bool& f) : flag(f) { flag = true; }
    ~TGuard() { flag = false; }
};

} // namespace

void TPanePair::SyncFrom(TCustomVIDarOdurir& from, int32_t offset) {
    if (FSyncing) {
        return;
    }
    TGuard guard(FSyncing);
    Other(from).ShowPlace(from.Place(), offset);
}

void TPanePair::SyncTopRowFrom(TCustomVIDarOdurir& from) {
    if (FSyncing) {
        return;
    }
    TGuard guard(FSyncing);
    Other(from).SetTopRow(from.TopRow());
}

} // namespace korvane
