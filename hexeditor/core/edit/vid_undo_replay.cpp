// Undo and redo: replaying a record, or the one redo step, through the
// editor's primitives that record nothing.
#include "hexeditor/core/edit/vid_undo_io.h"
#include "hexeditor/core/edit/vid_undo_storage.h"

#include "hexeditor/core/bytes/vid_document.h"

#include <algorithm>
#include <cstring>

namespace vid {

// Snapshots what undoing rec is about to overwrite, so Redo can apply the step again. MakeHead
// fills the head from the editor's state as it is now; Pos, Count and ReplCount come from the
// record. ResetRedo runs first, so a combined kind, which returns early, leaves no redo at all.
void TVIDUndoStorage::CreateRedo(const TVIDUndoRec& rec) {
    ResetRedo();
    TVIDUndoHost& e = FEditor;
    const TVIDUndoFlag kind = GetUndoKind(rec.Flags);
    const int32_t p = rec.Pos, c = rec.Count, size = e.DataSize();
    TRedo& r = FRedo;
    r.Bytes.clear();
    // Clamped to the data: with size 10, save(8, 5) copies two bytes and save(12, 3) copies none.
    auto save = [&](int32_t from, int64_t n) {
        // Never beyond the data, whatever the record claims.
        from = std::clamp(from, 0, size);
        n = std::clamp<int64_t>(n, 0, size - from);
        r.Bytes.assign(e.Bytes() + from, e.Bytes() + from + n);
    };
    r.Head = MakeHead(kind, rec.Pos, rec.Count, rec.ReplCount);
    switch (kind) {
    // The current bytes and their marks, which the undo is about to replace with the old ones.
    case ufKindBytesChanged:
        save(p, c);
        if (e.HasChanged(p)) {
            r.Head.Flags |= Flag(ufFlagByte1Changed);
        }
        if (c == 2 && e.HasChanged(p + 1)) {
            r.Head.Flags |= Flag(ufFlagByte2Changed);
        }
        break;
    // Nothing to save: redoing a removal deletes p .. p + c again, and a selection step only
    // restores state.
    case ufKindByteRemoved:
    case ufKindSelection:
        break;
    // p is the size before the append, so this keeps the appended tail that the undo will cut.
    case ufKindAppendBuffer:
        save(p, int64_t{size} - p);
        break;
    case ufKindNibbleInsert:
    case ufKindNibbleDelete:
    // A whole-data snapshot; Count becomes the size so that Redo's replacement matches it.
    case ufKindAllData:
        save(0, size);
        r.Head.Count = size;
        break;
    // The bytes now at p: the inserted ones, a replace's Count new bytes, or the converted ones.
    case ufKindInsertBuffer:
    case ufKindReplace:
    case ufKindConvert:
        save(p, c);
        break;
    default:
        return; // a combined group cannot be redone
    }
    // Redo replaces the whole data for these kinds, so the marks from p (from 0 for all data) are
    // kept too, and Redo cuts and reapplies them.
    if (kind == ufKindNibbleInsert || kind == ufKindNibbleDelete || kind == ufKindAllData) {
        r.HasTail = true;
        r.Tail = TVIDUndoMarks::Tail(e.ChangeMap(), kind == ufKindAllData ? 0 : p);
    }
    r.Bookmarks = e.Bookmarks();
    r.Selection = e.Selection();
    FHasRedo = true;
}

// Turns a record's flag bits and saved fields back into a TVIDEditState for the editor; the
// modified flag comes back with it.
void TVIDUndoStorage::RestoreState(TVIDUndoFlags flags, int32_t cursorPos, uint8_t translation,
                                   int32_t bytesPerUnit) {
    TVIDEditState s;
    s.CursorPos = cursorPos;
    s.InCharField = Has(flags, ufFlagInCharField);
    s.SecondDigit = Has(flags, ufFlag2ndByteCol);
    s.InsertMode = Has(flags, ufFlagInsertMode);
    s.Unicode = Has(flags, ufFlagIsUnicode);
    s.BigEndian = Has(flags, ufFlagIsUnicodeBigEndian);
    s.Modified = Has(flags, ufFlagModified);
    s.Translation = static_cast<TVIDTranslationKind>(translation);
    s.BytesPerUnit = bytesPerUnit;
    FEditor.RestoreState(s);
}

void TVIDUndoStorage::RestoreMarks(TVIDUndoFlag kind, int32_t pos) {
    TVIDChangeMap& map = FEditor.ChangeMap();
    // Looked up under the newest serial, so this must run before RemoveLastUndo pops the record
    // these marks belong to.
    const TVIDMarkSpan* span = FMarks.Find(NewestSerial());
    switch (kind) {
    case ufKindNibbleInsert:
    case ufKindNibbleDelete:
    case ufKindAllData:
        // The step rewrote every byte from pos on (all of them).
        map.CutAt(kind == ufKindAllData ? 0 : pos);
        break;
    default:
        // The replayed insert opened the positions unmarked.
        break;
    }
    // There is no span when none of the captured bytes were marked.
    if (span) {
        TVIDUndoMarks::Apply(*span, map);
    }
}

void TVIDUndoStorage::Restore(const TVIDUndoRec& rec, int64_t /*recStart*/, int64_t recEnd) {
    RestoreState(rec.Flags, rec.CursorPos, rec.SavedTranslation, rec.SavedBytesPerUnit);
    // A selection is stored as start, end and anchor in the 12 bytes before the trailing length,
    // hence recEnd - 16.
    if (Has(rec.Flags, ufFlagHasSelection) && recEnd >= 16) {
        const uint8_t* sel = FStream.Memory() + recEnd - 16;
        FEditor.RestoreSelection({ReadInt(sel + 8), ReadInt(sel), ReadInt(sel + 4)});
    }
    FEditor.InvalidateAll();
    FEditor.Changed();
}

// Replays the newest record in reverse, then pops it with RemoveLastUndo, which keeps its bytes so
// Redo can add them back. Any position or count that does not fit the data or the record wipes the
// whole storage, redo included.
void TVIDUndoStorage::Undo() {
    if (!CanUndo()) {
        // An empty stack keeps the pending redo.
        Reset(false);
        return;
    }
    if (FStream.GetSize() < kUndoHead) {
        Reset(true);
        return;
    }
    TVIDUndoRec rec;
    std::string desc;
    const auto kind = ReadUndoRecord(rec, desc);
    if (!kind) {
        return;
    }
    TVIDUndoHost& e = FEditor;
    const int64_t recEnd = FStream.GetSize();
    const int64_t recStart = recEnd - rec.RecordSize;
    const int32_t p = rec.Pos, c = rec.Count, r = rec.ReplCount;
    const int32_t size = e.DataSize();
    // Saved bytes available in this record, so no count can reach past it.
    const int64_t savedRoom = rec.RecordSize - kUndoHead + 1 - 4;
    auto fits = [&](int64_t pos, int64_t n, int64_t limit) {
        return pos >= 0 && n >= 0 && n <= savedRoom && pos + n <= limit;
    };
    // Runs before the replay so the snapshot sees the data as it is now. Its ResetRedo also runs
    // before RemoveLastUndo, so the record kept for Redo survives.
    CreateRedo(rec);
    // Copied out: replaying a primitive may touch the editor, never this stream,
    // but the record is popped before some replays finish.
    const uint8_t* saved = SavedBytes(recStart);
    switch (*kind) {
    // Puts the old bytes back and restores their marks from the flags; only a two-byte record
    // carries the second byte's mark.
    case ufKindBytesChanged:
        if (!fits(p, c, size)) {
            Reset(true);
            return;
        }
        e.WriteBuffer(saved, p, c);
        e.SetChanged(p, Has(rec.Flags, ufFlagByte1Changed));
        if (c == 2) {
            e.SetChanged(p + 1, Has(rec.Flags, ufFlagByte2Changed));
        }
        Restore(rec, recStart, recEnd);
        e.RedrawPos(p, p + c - 1);
        RemoveLastUndo();
        break;
    case ufKindByteRemoved: {
        // p may equal size (a removal at the end), and the restored data must stay within
        // kMaxDataSize.
        if (!fits(p, c, kMaxDataSize) || p > size || int64_t{size} + c > kMaxDataSize) {
            Reset(true);
            return;
        }
        // Reinserts the removed bytes at p and shifts bookmarks from p up by c, undoing the shift
        // CreateUndo made.
        std::vector<uint8_t> bytes(saved, saved + c);
        e.InternalInsertBuffer(bytes.data(), c, p);
        Restore(rec, recStart, recEnd);
        e.AdjustBookmarks(p, c);
        RestoreMarks(*kind, p);
        e.InvalidateAll();
        RemoveLastUndo();
        break;
    }
    case ufKindInsertBuffer:
        // Takes out the c bytes the insert added, then moves bookmarks from p back by c.
        if (!fits(p, 0, size) || c < 0 || int64_t{p} + c > size) {
            Reset(true);
            return;
        }
        e.InternalDelete(p, p + c, -1, -1);
        Restore(rec, recStart, recEnd);
        e.AdjustBookmarks(p, -c);
        e.InvalidateAll();
        RemoveLastUndo();
        break;
    case ufKindReplace: {
        // Count is the new length and ReplCount the old one. Example: replacing 2 bytes at 4 with
        // 5 gives p 4, c 5, r 2. Bytes 4 .. 8 are deleted, the two saved bytes come back, and
        // bookmarks from 6 move by -3.
        if (!fits(p, r, kMaxDataSize) || c < 0 || int64_t{p} + c > size) {
            Reset(true);
            return;
        }
        std::vector<uint8_t> bytes(saved, saved + r);
        e.InternalDelete(p, p + c, -1, -1);
        e.InternalInsertBuffer(bytes.data(), r, p);
        Restore(rec, recStart, recEnd);
        e.AdjustBookmarks(r + p, r - c);
        RestoreMarks(*kind, p);
        e.InvalidateAll();
        RemoveLastUndo();
        break;
    }
    case ufKindAppendBuffer:
        // p is the size before the append; the cursor moves to its row start, then the data is cut
        // back to p.
        if (p < 0 || p > size) {
            Reset(true);
            return;
        }
        e.CursorToRowStart();
        e.ResizeData(p);
        Restore(rec, recStart, recEnd);
        e.InvalidateAll();
        RemoveLastUndo();
        break;
    // Applies the opposite nibble shift at p, puts the saved byte and its mark back at p, and
    // drops the last byte. The marks from p on are then replaced by the captured span.
    case ufKindNibbleInsert:
    case ufKindNibbleDelete:
        if (!fits(p, 1, size)) {
            Reset(true);
            return;
        }
        if (*kind == ufKindNibbleInsert) {
            e.InternalDeleteNibble(p, false);
        } else {
            e.InternalInsertNibble(p, false);
        }
        e.SetDataAt(p, *SavedBytes(recStart));
        e.SetChanged(p, Has(rec.Flags, ufFlagByte1Changed));
        Restore(rec, recStart, recEnd);
        e.ResizeData(e.DataSize() - 1);
        RestoreMarks(*kind, p);
        e.InvalidateAll();
        RemoveLastUndo();
        break;
    // Rewritten in place, so marks and bookmarks stay where they are.
    case ufKindConvert:
        if (!fits(p, c, size)) {
            Reset(true);
            return;
        }
        e.WriteBuffer(saved, p, c);
        Restore(rec, recStart, recEnd);
        e.InvalidateAll();
        RemoveLastUndo();
        break;
    case ufKindSelection:
        // Only the state and the stored selection go back.
        Restore(rec, recStart, recEnd);
        RemoveLastUndo();
        break;
    case ufKindCombined: {
        // Count holds how many records the group covers. Its own record is popped first, then each
        // one is undone in turn, stopping early if the stack runs out. Each inner undo left a
        // one-step redo, which is dropped here, because a group cannot be redone.
        RemoveLastUndo();
        for (int32_t i = 0; i < c && CanUndo(); ++i) {
            Undo();
        }
        ResetRedo();
        break;
    }
    case ufKindAllData: {
        // Count is the size when recorded. An empty snapshot still occupies the Buffer0 byte, so
        // the room is at least 1.
        if (!fits(0, c, kMaxDataSize) || (c == 0 ? 1 : c) > savedRoom) {
            Reset(true);
            return;
        }
        e.ReplaceData(saved, c);
        Restore(rec, recStart, recEnd);
        RestoreMarks(*kind, 0);
        RemoveLastUndo();
        break;
    }
    default:
        Reset(true);
        break;
    }
}

// Applies again the step the last Undo took back, using the snapshot CreateRedo made, then appends
// the popped record so it can be undone once more. Only one redo step exists.
bool TVIDUndoStorage::Redo() {
    if (!CanRedo()) {
        return false;
    }
    TVIDUndoHost& e = FEditor;
    // Taken out first: replaying resets nothing of it, but keeps it simple.
    TRedo r = std::move(FRedo);
    FRedo = TRedo{};
    FHasRedo = false;
    const TVIDUndoFlag kind = GetUndoKind(r.Head.Flags);
    const int32_t p = r.Head.Pos, c = r.Head.Count, rc = r.Head.ReplCount;
    // n can be smaller than Count when CreateRedo clamped its copy, which is why the min calls are
    // there.
    const int32_t n = static_cast<int32_t>(r.Bytes.size());
    switch (kind) {
    case ufKindBytesChanged:
        e.WriteBuffer(r.Bytes.data(), p, std::min(c, n));
        break;
    // Deletes again what the undo reinserted.
    case ufKindByteRemoved:
        e.InternalDelete(p, std::min(p + c, e.DataSize()), -1, -1);
        break;
    case ufKindSelection:
        break;
    // After the undo, the ReplCount old bytes stand at p. They are deleted, and the Count new
    // bytes saved by CreateRedo are inserted in their place.
    case ufKindReplace:
        e.InternalDelete(p, std::min(p + rc, e.DataSize()), -1, -1);
        e.InternalInsertBuffer(r.Bytes.data(), std::min(c, n), p);
        break;
    case ufKindInsertBuffer:
        e.InternalInsertBuffer(r.Bytes.data(), std::min(c, n), p);
        break;
    // Appends the tail CreateRedo kept from the old size on.
    case ufKindAppendBuffer:
        e.InternalAppendBuffer(r.Bytes.data(), std::min(c, n));
        break;
    case ufKindNibbleInsert:
    case ufKindNibbleDelete:
    case ufKindAllData:
        // The whole-data snapshot taken before the undo.
        e.ReplaceData(r.Bytes.data(), n);
        break;
    case ufKindConvert:
        // In place, so the marks stay on their bytes.
        e.WriteBuffer(r.Bytes.data(), p, std::min({c, n, e.DataSize() - p}));
        break;
    default:
        return false;
    }
    // Finish.
    e.RestoreBookmarks(r.Bookmarks);
    RestoreState(r.Head.Flags, r.Head.CursorPos, r.Head.SavedTranslation, r.Head.SavedBytesPerUnit);
    e.RestoreSelection(r.Selection);
    e.SetInCharField(Has(r.Head.Flags, ufFlagInCharField));
    if (kind == ufKindBytesChanged) {
        // The other steps' marks moved with their bytes during the replay.
        e.SetChanged(p, Has(r.Head.Flags, ufFlagByte1Changed));
        // The second byte's mark is only ever set here, never cleared.
        if (Has(r.Head.Flags, ufFlagByte2Changed)) {
            e.SetChanged(p + 1, true);
        }
    }
    if (r.HasTail) {
        e.ChangeMap().CutAt(r.Tail.Pos);
        TVIDUndoMarks::Apply(r.Tail, e.ChangeMap());
    }
    // The record RemoveLastUndo kept is appended back with its description and marks. Put follows
    // ++FCount just as Capture follows it in CreateUndo, so the marks land under the same serial.
    if (FHasLastRemoved) {
        const int64_t size = FStream.GetSize();
        FStream.SetSize(size + static_cast<int64_t>(FLastRemoved.size()));
        std::memcpy(FStream.Memory() + size, FLastRemoved.data(), FLastRemoved.size());
        ++FCount;
        FDescription = FLastRemovedDesc;
        if (FLastRemovedMarks) {
            FMarks.Put(NewestSerial(), std::move(*FLastRemovedMarks));
            FLastRemovedMarks.reset();
        }
    }
    e.InvalidateAll();
    e.BookmarkChanged();
    // This also clears the record just re-added, so the same redo cannot run twice.
    ResetRedo();
    e.Changed();
    return true;
}

} // namespace vid
