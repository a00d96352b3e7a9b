// The undo storage: every edit's record packed into one memory stream, oldest
// first, bounded by MaxUndo bytes, plus one redo step. It reaches the editor
// only through TVIDUndoHost.
#pragma once

#include "hexeditor/core/bytes/vid_memory_stream.h"
#include "hexeditor/core/edit/vid_bookmarks.h"
#include "hexeditor/core/edit/vid_undo_host.h"
#include "hexeditor/core/edit/vid_undo_marks.h"
#include "hexeditor/core/edit/vid_undo_record.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vid {

class TVIDUndoStorage {
public:
    explicit TVIDUndoStorage(TVIDUndoHost& editor) : FEditor(editor) {}
    TVIDUndoStorage(const TVIDUndoStorage&) = delete;
    TVIDUndoStorage& operator=(const TVIDUndoStorage&) = delete;

    // Bytes the stream may hold before old records are dropped; 0 or less: unbounded.
    int32_t MaxUndo = 1048576;

    void CreateUndo(TVIDUndoFlag kind, int32_t pos, int32_t count, int32_t replCount,
                    std::string_view desc);
    void Undo();
    bool Redo();
    bool CanUndo() const { return FCount > 0 && FUpdateCount < 1 && FStream.GetSize() > 0; }
    bool CanRedo() const { return FHasRedo; }
    int32_t BeginUpdate() { return ++FUpdateCount; }
    int32_t EndUpdate() {
        if (FUpdateCount > 0) {
            --FUpdateCount;
        }
        return FUpdateCount;
    }
    int32_t UpdateCount() const { return FUpdateCount; }
    void Reset(bool resetRedo);
    void ResetRedo();
    void RemoveLastUndo();
    void AddSelection(int32_t pos, int32_t count);
    // The newest record's head and description; nothing when there is none or
    // the stream is inconsistent (then it is reset).
    std::optional<TVIDUndoFlag> ReadUndoRecord(TVIDUndoRec& rec, std::string& desc);
    std::optional<TVIDUndoFlag> GetLastUndoKind();

    int32_t Count() const { return FCount; }
    const std::string& Description() const { return FDescription; }
    // The records exactly as stored.
    std::span<const uint8_t> Image() const {
        return {FStream.Memory(), static_cast<size_t>(FStream.GetSize())};
    }
    int64_t Size() const { return FStream.GetSize(); }
    // Writable access to the records, for repair tools and for checking that
    // damaged records are refused.
    std::span<uint8_t> MutableImage() {
        return {FStream.Memory(), static_cast<size_t>(FStream.GetSize())};
    }

private:
    struct TRedo {
        TVIDUndoRec Head;
        std::vector<uint8_t> Bytes;
        TVIDBookmarks Bookmarks;
        TVIDSelectionState Selection;
        // The marks from Head.Pos on, for the steps that rewrite all bytes
        // from there (nibble shifts, whole data).
        bool HasTail = false;
        TVIDMarkSpan Tail;
    };

    TVIDUndoRec MakeHead(TVIDUndoFlag kind, int32_t pos, int32_t count, int32_t replCount) const;
    // Numbers records from the oldest ever kept, so side data can follow them.
    int64_t NewestSerial() const { return FDropped + FCount - 1; }
    void CaptureMarks(TVIDUndoFlag kind, int32_t pos, int32_t count, int32_t replCount);
    // After an undo replayed the bytes: the marks the record's step took away.
    void RestoreMarks(TVIDUndoFlag kind, int32_t pos);
    void DropOldest();
    int32_t TrailingLength() const;
    // Saved bytes of the newest record (the record starts at recStart).
    const uint8_t* SavedBytes(int64_t recStart) const { return FStream.Memory() + recStart + 29; }
    void CreateRedo(const TVIDUndoRec& rec);
    void Restore(const TVIDUndoRec& rec, int64_t recStart, int64_t recEnd);
    void RestoreState(TVIDUndoFlags flags, int32_t cursorPos, uint8_t translation,
                      int32_t bytesPerUnit);

    TVIDUndoHost& FEditor;
    TVIDMemoryStream FStream;
    int32_t FCount = 0;
    int32_t FUpdateCount = 0;
    std::string FDescription;
    bool FHasRedo = false;
    TRedo FRedo;
    bool FHasLastRemoved = false;
    std::vector<uint8_t> FLastRemoved;
    std::string FLastRemovedDesc;
    std::optional<TVIDMarkSpan> FLastRemovedMarks;
    TVIDUndoMarks FMarks;
    int64_t FDropped = 0; // records dropped from the front since the last reset
};

} // namespace vid
