/*
 * Records undo steps back to back in one byte stream, newest at the end, each starting and ending
 * with its total length so the newest can be found from the tail. CreateUndo runs before an edit:
 * it copies the bytes the edit will overwrite, shifts bookmarks and captures change marks into
 * FMarks. RemoveLastUndo pops the newest record and keeps it so that Redo can append it back.
 * Lengths that do not add up throw TCorrupt, which each reader handles by resetting the storage.
 */
#include "hexeditor/core/edit/vid_undo_storage.h"

#include <algorithm>
#include <cstring>

#include "hexeditor/core/edit/vid_undo_io.h"

namespace vid {

// Builds flags and fields from the editor's current state; the second-digit flag is recorded only
// in the hex field.
TVIDUndoRec TVIDUndoStorage::MakeHead(TVIDUndoFlag kind, int32_t pos, int32_t count,
                                      int32_t replCount) const {
    const TVIDEditState s = FEditor.State();
    TVIDUndoRec r;
    r.Flags = Flag(kind);
    if (!s.InCharField && s.SecondDigit) {
        r.Flags |= Flag(ufFlag2ndByteCol);
    }
    if (s.InCharField) {
        r.Flags |= Flag(ufFlagInCharField);
    }
    if (s.InsertMode) {
        r.Flags |= Flag(ufFlagInsertMode);
    }
    if (s.Unicode) {
        r.Flags |= Flag(ufFlagIsUnicode);
    }
    if (s.BigEndian) {
        r.Flags |= Flag(ufFlagIsUnicodeBigEndian);
    }
    if (s.Modified) {
        r.Flags |= Flag(ufFlagModified);
    }
    r.CursorPos = s.CursorPos;
    r.Pos = pos;
    r.Count = count;
    r.ReplCount = replCount;
    r.SavedTranslation = static_cast<uint8_t>(s.Translation);
    r.SavedBytesPerUnit = s.BytesPerUnit;
    return r;
}

// Returns the newest record's length. It is accepted only when the trailing copy lies in 34 ..
// size and matches the leading copy: a 100-byte stream ending in 40 needs 40 at offset 60.
int32_t TVIDUndoStorage::TrailingLength() const {
    const int64_t size = FStream.GetSize();
    if (size < kUndoMinRecord) {
        throw TCorrupt{};
    }
    const int32_t t = ReadInt(FStream.Memory() + size - 4);
    if (t < kUndoMinRecord || t > size || ReadInt(FStream.Memory() + size - t) != t) {
        throw TCorrupt{};
    }
    return t;
}

// Removes the oldest record by shifting the rest down; FDropped counts the records removed, and
// marks are dropped by that count.
void TVIDUndoStorage::DropOldest() {
    const int64_t size = FStream.GetSize();
    const int32_t rs = size >= 4 ? ReadInt(FStream.Memory()) : 0;
    // A length that does not fit the stream cannot be trusted: start afresh.
    if (rs > 29 && rs <= size) {
        std::memmove(FStream.Memory(), FStream.Memory() + rs, static_cast<size_t>(size - rs));
        FStream.SetSize(size - rs);
        --FCount;
        ++FDropped;
        FMarks.DropBefore(FDropped);
    } else {
        FStream.SetSize(0);
        FCount = 0;
        FDropped = 0;
        FMarks.Clear();
    }
}

// Runs after ++FCount and before the edit, so it takes the marks the edit will remove or rewrite.
// Those are the removed bytes, a replace's ReplCount old bytes, everything from pos for a nibble
// shift, and the whole map for all data.
void TVIDUndoStorage::CaptureMarks(TVIDUndoFlag kind, int32_t pos, int32_t count,
                                   int32_t replCount) {
    // Only the steps whose undo cannot tell the marks from the record; an
    // overwrite carries its byte's mark in the flags.
    const TVIDChangeMap& map = FEditor.ChangeMap();
    switch (kind) {
    case ufKindByteRemoved:
        FMarks.Capture(NewestSerial(), map, pos, count);
        break;
    case ufKindReplace:
        FMarks.Capture(NewestSerial(), map, pos, replCount);
        break;
    case ufKindNibbleInsert:
    case ufKindNibbleDelete:
        FMarks.Capture(NewestSerial(), map, pos, map.Size() - pos);
        break;
    case ufKindAllData:
        FMarks.Capture(NewestSerial(), map, 0, map.Size());
        break;
    default:
        break;
    }
}

void TVIDUndoStorage::CreateUndo(TVIDUndoFlag kind, int32_t pos, int32_t count, int32_t replCount,
                                 std::string_view desc) {
    // Nested updates record nothing.
    if (FUpdateCount >= 1) {
        return;
    }
    // A new step ends any pending redo.
    ResetRedo();
    FDescription = desc.empty() ? std::string(UndoKindDescription(kind)) : std::string(desc);
    // Trims oldest records while the stream exceeds MaxUndo bytes; 0 or less means no limit. The
    // check runs before the new record is added, so the stream can exceed MaxUndo by that record.
    while (MaxUndo > 0 && FCount > 0 && MaxUndo < FStream.GetSize()) {
        DropOldest();
    }

    TVIDUndoHost& e = FEditor;
    TVIDUndoRec head = MakeHead(kind, pos, count, replCount);
    const TVIDSelectionState selection = e.Selection();
    // An anchor of -1 means there is no selection.
    const bool withSelection = selection.Anchor > -1;
    if (withSelection) {
        head.Flags |= Flag(ufFlagHasSelection);
    }
    if (!desc.empty()) {
        head.Flags |= Flag(ufFlagHasDescription);
    }

    // The saved bytes: where they come from and how many.
    const uint8_t* saved = nullptr;
    int64_t savedCount = 0;
    std::string combined;
    switch (kind) {
    case ufKindBytesChanged:
        saved = e.Bytes() + pos;
        savedCount = count;
        if (e.HasChanged(pos)) {
            head.Flags |= Flag(ufFlagByte1Changed);
        }
        if (count == 2 && e.HasChanged(pos + 1)) {
            head.Flags |= Flag(ufFlagByte2Changed);
        }
        break;
    case ufKindByteRemoved:
        saved = e.Bytes() + pos;
        savedCount = count;
        // Bookmarks move here, when the step is recorded; those past a removal shift back by
        // count.
        e.AdjustBookmarks(pos + count, -count);
        break;
    case ufKindInsertBuffer:
        // Bookmarks from pos on move up by the inserted count.
        e.AdjustBookmarks(pos, count);
        break;
    case ufKindReplace:
        saved = e.Bytes() + pos;
        savedCount = replCount;
        // Bookmarks shift by the length difference: replacing 2 bytes with 5 moves them by 3.
        e.AdjustBookmarks(pos + count, count - replCount);
        break;
    case ufKindNibbleInsert:
    case ufKindNibbleDelete:
        // Only the byte at pos is saved; the undo recovers the rest by the reverse shift.
        saved = e.Bytes() + pos;
        savedCount = 1;
        if (e.HasChanged(pos)) {
            head.Flags |= Flag(ufFlagByte1Changed);
        }
        break;
    case ufKindConvert:
        saved = e.Bytes() + pos;
        savedCount = count;
        break;
    // The saved bytes are a length byte (at most 255) followed by the text, so Buffer0 holds the
    // length RemoveLastUndo reads back.
    case ufKindCombined: {
        const size_t n = std::min<size_t>(desc.size(), 255);
        combined.push_back(static_cast<char>(n));
        combined.append(desc.substr(0, n));
        saved = reinterpret_cast<const uint8_t*>(combined.data());
        savedCount = static_cast<int64_t>(combined.size());
        if (e.HasChanged(pos)) {
            head.Flags |= Flag(ufFlagByte1Changed);
        }
        break;
    }
    case ufKindAllData:
        // Count becomes the data size, which Undo checks the snapshot against.
        head.Count = e.DataSize();
        saved = e.Bytes();
        savedCount = e.DataSize();
        break;
    default: // ufKindAppendBuffer, ufKindSelection: nothing saved
        break;
    }

    // Counts the saved bytes beyond Buffer0; with nothing saved, Buffer0 still takes a zero byte.
    // Example: five saved bytes, description "ab" and a selection give 30 + 4 + 4 + 2 + 4 + 12 =
    // 56.
    const int64_t e1 = savedCount > 0 ? savedCount - 1 : 0;
    int64_t total = kUndoHead + e1 + 4;
    if (!desc.empty()) {
        total += static_cast<int64_t>(desc.size()) + 4;
    }
    if (withSelection) {
        total += 12;
    }
    head.RecordSize = static_cast<int32_t>(total);

    const int64_t start = FStream.GetSize();
    FStream.SetSize(start + total);
    uint8_t* p = FStream.Memory() + start;
    // Zeroed first, so Buffer0 stays 0 when nothing is saved.
    std::memset(p, 0, static_cast<size_t>(kUndoHead + e1));
    std::memcpy(p, &head, kUndoHead);
    if (savedCount > 0) {
        // Offset 29 is Buffer0, the head's last byte.
        std::memcpy(p + 29, saved, static_cast<size_t>(savedCount));
    }
    p += kUndoHead + e1;
    // The layout is description text, its length, the selection, then the trailing length, which
    // is the order ReadUndoRecord walks back from the end.
    if (!desc.empty()) {
        std::memcpy(p, desc.data(), desc.size());
        p += desc.size();
        WriteInt(p, static_cast<int32_t>(desc.size()));
        p += 4;
    }
    if (withSelection) {
        WriteInt(p, selection.Start);
        WriteInt(p + 4, selection.End);
        WriteInt(p + 8, selection.Anchor);
        p += 12;
    }
    WriteInt(p, head.RecordSize);
    ++FCount;
    // Called after ++FCount, so the marks go under this record's serial.
    CaptureMarks(kind, pos, count, replCount);

    // A selection step stores pos .. pos + count - 1 as the record's selection.
    if (kind == ufKindSelection) {
        AddSelection(pos, count);
    }
}

// Makes the newest record carry the selection pos .. pos + count - 1 with anchor pos, and sets its
// CursorPos (offset 8) to pos.
void TVIDUndoStorage::AddSelection(int32_t pos, int32_t count) {
    if (!CanUndo()) {
        return;
    }
    try {
        int32_t t = TrailingLength();
        int64_t size = FStream.GetSize();
        int64_t recStart = size - t;
        TVIDUndoFlags flags;
        std::memcpy(&flags, FStream.Memory() + recStart + 4, 4);
        // With no room yet, the stream grows by 12 and the selection takes the old trailing
        // length's place; both length copies and the flag are updated. A description's length then
        // sits 20 bytes from the end, where ReadUndoRecord looks for it.
        if (!Has(flags, ufFlagHasSelection)) {
            FStream.SetSize(size + 12);
            size += 12;
            t += 12;
            flags |= Flag(ufFlagHasSelection);
            std::memcpy(FStream.Memory() + recStart + 4, &flags, 4);
            WriteInt(FStream.Memory() + recStart, t);
            WriteInt(FStream.Memory() + size - 4, t);
        }
        uint8_t* rec = FStream.Memory() + recStart;
        WriteInt(rec + 8, pos);
        uint8_t* sel = FStream.Memory() + size - 16;
        WriteInt(sel, pos);
        WriteInt(sel + 4, pos + count - 1);
        WriteInt(sel + 8, pos);
    } catch (const TCorrupt&) {
        Reset(true);
    }
}

// Copies the newest record's head and its description. The description's length sits just before
// the trailing length, or before the selection when there is one: 8 or 20 bytes from the end.
std::optional<TVIDUndoFlag> TVIDUndoStorage::ReadUndoRecord(TVIDUndoRec& rec, std::string& desc) {
    try {
        const int32_t t = TrailingLength();
        const int64_t size = FStream.GetSize();
        const uint8_t* start = FStream.Memory() + size - t;
        std::memcpy(&rec, start, kUndoHead);
        desc.clear();
        if (Has(rec.Flags, ufFlagHasDescription)) {
            const int32_t back = Has(rec.Flags, ufFlagHasSelection) ? 20 : 8;
            if (t < kUndoHead + back) {
                throw TCorrupt{};
            }
            const int32_t len = ReadInt(FStream.Memory() + size - back);
            // The description lies between the saved bytes and its length.
            if (len < 0 || len > t - kUndoHead - back) {
                throw TCorrupt{};
            }
            const uint8_t* text = FStream.Memory() + size - back - len;
            desc.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(len));
        }
        const TVIDUndoFlag kind = GetUndoKind(rec.Flags);
        // No kind bit is set in the flags.
        if (kind > ufKindAllData) {
            throw TCorrupt{};
        }
        return kind;
    } catch (const TCorrupt&) {
        Reset(true);
        return std::nullopt;
    }
}

// As with any read, a corrupt record resets the storage.
std::optional<TVIDUndoFlag> TVIDUndoStorage::GetLastUndoKind() {
    TVIDUndoRec rec;
    std::string desc;
    return ReadUndoRecord(rec, desc);
}

// resetRedo false keeps the pending redo step, as when undo finds nothing to do.
void TVIDUndoStorage::Reset(bool resetRedo) {
    FStream.SetSize(0);
    FCount = 0;
    FDropped = 0;
    FMarks.Clear();
    FUpdateCount = 0;
    FDescription.clear();
    if (resetRedo) {
        ResetRedo();
    }
}

void TVIDUndoStorage::ResetRedo() {
    // Keep the blocks' capacity: recording steady-state edits allocates nothing.
    FHasRedo = false;
    FRedo.Bytes.clear();
    FRedo.HasTail = false;
    FHasLastRemoved = false;
    FLastRemoved.clear();
    FLastRemovedDesc.clear();
    FLastRemovedMarks.reset();
}

// Pops the newest record and keeps its bytes, the current description and its marks for Redo. The
// description shown next is then taken from the record that is now newest.
void TVIDUndoStorage::RemoveLastUndo() {
    if (FStream.GetSize() < kUndoHead) {
        // With no record left, this resets without touching redo.
        Reset(false);
        return;
    }
    int32_t t;
    try {
        t = TrailingLength();
    } catch (const TCorrupt&) {
        Reset(true);
        return;
    }
    const int64_t size = FStream.GetSize();
    FLastRemoved.assign(FStream.Memory() + size - t, FStream.Memory() + size);
    FLastRemovedDesc = FDescription;
    FHasLastRemoved = true;
    FLastRemovedMarks = FMarks.Take(NewestSerial());
    FStream.SetSize(size - t);
    --FCount;
    if (FStream.GetSize() >= kUndoHead) {
        TVIDUndoRec rec;
        std::string desc;
        const auto kind = ReadUndoRecord(rec, desc);
        if (!kind) {
            return;
        }
        // A group's text is the length-prefixed copy in its saved bytes, read only when the record
        // is long enough to hold it.
        if (*kind == ufKindCombined) {
            const int64_t recStart = FStream.GetSize() - rec.RecordSize;
            const uint8_t len = rec.Buffer0;
            if (len > 0 && 29 + 1 + len <= rec.RecordSize) {
                desc.assign(reinterpret_cast<const char*>(SavedBytes(recStart) + 1), len);
            }
        }
        FDescription = desc.empty() ? std::string(UndoKindDescription(*kind)) : desc;
    } else {
        Reset(false);
    }
}

} // namespace vid
