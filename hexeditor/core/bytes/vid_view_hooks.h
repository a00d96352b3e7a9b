// What the data core asks of the view that shows it. The core calls these and
// nothing else of the toolkit; the default implementations do nothing (or
// answer as a view without a window would), which is what a document without
// a view (the silent comparison, tests) wants.
#pragma once

#include <cstdint>

namespace vid {

class TVIDViewHooks {
public:
    virtual ~TVIDViewHooks() = default;

    // Repaint everything.
    virtual void InvalidateAll() {}
    // Repaint one cell.
    virtual void InvalidateCell(int32_t /*col*/, int32_t /*row*/) {}
    // Repaint the data columns of rows fromRow .. toRow.
    virtual void InvalidateRows(int32_t /*fromRow*/, int32_t /*toRow*/) {}
    // Show the busy cursor; calls nest, each EndBusy restores the previous one.
    virtual void BeginBusy() {}
    virtual void EndBusy() {}
    // Row or column counts changed.
    virtual void SizesChanged() {}
    // The cursor cell changed: place the caret there and scroll it into view.
    virtual void CursorMoved(int32_t /*col*/, int32_t /*row*/) {}
    // The selection changed; the view coalesces these into one notification.
    virtual void SelectionChanged() {}
    virtual bool Enabled() const { return true; }
    // The visible part of the grid.
    virtual int32_t VisibleRowCount() const { return 1; }
    virtual int64_t TopRow() const { return 2; }
};

// Shows the busy cursor for the lifetime of the guard.
class TVIDBusyGuard {
public:
    explicit TVIDBusyGuard(TVIDViewHooks& hooks) : FHooks(hooks) { FHooks.BeginBusy(); }
    ~TVIDBusyGuard() { FHooks.EndBusy(); }
    TVIDBusyGuard(const TVIDBusyGuard&) = delete;
    TVIDBusyGuard& operator=(const TVIDBusyGuard&) = delete;

private:
    TVIDViewHooks& FHooks;
};

} // namespace vid
