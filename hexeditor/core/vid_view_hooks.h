// What the data core asks of the view that shows it. The core calls these and
// nothing else of the toolkit; the default implementations do nothing, which
// is what a document without a view (the silent comparison, tests) wants.
#pragma once

namespace vid {

class TVIDViewHooks {
public:
    virtual ~TVIDViewHooks() = default;

    // Repaint everything.
    virtual void InvalidateAll() {}
    // Show the busy cursor; calls nest, each EndBusy restores the previous one.
    virtual void BeginBusy() {}
    virtual void EndBusy() {}
    // The data size changed: recount rows and columns.
    virtual void SizesChanged() {}
    // A new document: caret to the first data cell, no selection in progress.
    virtual void ResetCaret() {}
    // The document changed (after OnChange).
    virtual void SelectionChanged() {}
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
