// The editor core as its undo storage sees it: the narrow interface, each
// member a forward to the core's own.
#pragma once

#include "hexeditor/core/edit/vid_editor_core.h"
#include "hexeditor/core/edit/vid_undo_host.h"

namespace vid {

// Gives the undo storage a TVIDUndoHost view of one editor core. It holds only a reference, so the
// core must outlive it. Being nested, it can reach core members such as FBookmarks, FGeo and
// FInsertMode directly.
class TVIDEditorCore::TUndoLink final : public TVIDUndoHost {
public:
    explicit TUndoLink(TVIDEditorCore& core) : FCore(core) {}

    TVIDEditState State() const override;
    void RestoreState(const TVIDEditState& state) override;
    TVIDSelectionState Selection() const override {
        // The selection is kept as its anchor plus its lower and upper bounds, so a restore also
        // keeps the end the selection grows from.
        return {FCore.SelAnchor(), FCore.SelLower(), FCore.SelUpper()};
    }
    void RestoreSelection(const TVIDSelectionState& s) override {
        FCore.SetSelection(s.Anchor, s.Start, s.End);
    }
    void SetInCharField(bool value) override { FCore.SetInCharField(value); }
    // Moves the cursor to the first data column of its current row; the row itself is not changed.
    void CursorToRowStart() override { FCore.MoveCursor(kFirstDataCol, FCore.Cursor().Row); }

    const TVIDBookmarks& Bookmarks() const override { return FCore.FBookmarks; }
    // Replaces the whole bookmark set by assignment, with no notification; notifying is the
    // separate BookmarkChanged member.
    void RestoreBookmarks(const TVIDBookmarks& bookmarks) override { FCore.FBookmarks = bookmarks; }
    void AdjustBookmarks(int32_t from, int32_t offset) override {
        FCore.AdjustBookmarks(from, offset);
    }

    int32_t DataSize() const override { return FCore.GetDataSize(); }
    // Together with DataSize, gives the undo storage read access to the current bytes.
    const uint8_t* Bytes() const override { return FCore.GetFastPointer(); }
    bool HasChanged(int32_t pos) const override { return FCore.HasChanged(pos); }
    void SetChanged(int32_t pos, bool value) override { FCore.SetChanged(pos, value); }
    // Returns a mutable reference, so the storage can save and restore the per-byte modified marks
    // in the core's own map.
    TVIDChangeMap& ChangeMap() override { return FCore.ModifiedBytes(); }

    void WriteBuffer(const void* buffer, int32_t pos, int32_t count) override {
        FCore.WriteBuffer(buffer, pos, count);
    }
    void SetDataAt(int32_t pos, uint8_t value) override { FCore.SetDataAt(pos, value); }
    void InternalInsertBuffer(const uint8_t* buffer, int32_t size, int32_t pos) override {
        FCore.InternalInsertBuffer(buffer, size, pos);
    }
    void InternalAppendBuffer(const uint8_t* buffer, int32_t size) override {
        FCore.InternalAppendBuffer(buffer, size);
    }
    void InternalDelete(int32_t start, int32_t end, int32_t col, int64_t row) override {
        FCore.InternalDelete(start, end, col, row);
    }
    // The nibble edits report success as a bool, which is passed back unchanged.
    bool InternalInsertNibble(int32_t pos, bool highNibble) override {
        return FCore.InternalInsertNibble(pos, highNibble);
    }
    bool InternalDeleteNibble(int32_t pos, bool highNibble) override {
        return FCore.InternalDeleteNibble(pos, highNibble);
    }
    void ResizeData(int32_t size) override;
    void ReplaceData(const uint8_t* bytes, int32_t size) override;

    void RedrawPos(int32_t from, int32_t to) override { FCore.RedrawPos(from, to); }
    // Invalidation goes to the core's hooks, not to the core itself.
    void InvalidateAll() override { FCore.Hooks().InvalidateAll(); }
    void Changed() override { FCore.Changed(); }
    void BookmarkChanged() override { FCore.BookmarkChanged(); }

private:
    // Bound once in the constructor and never reseated.
    TVIDEditorCore& FCore;
};

} // namespace vid
