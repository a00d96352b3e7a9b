#include "hexeditor/core/edit/vid_undo_storage.h"

#include "hexeditor/core/edit/vid_editor_core.h"

#include <algorithm>
#include <cstring>

namespace vid {

namespace {

int32_t ReadInt(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

void WriteInt(uint8_t* p, int32_t v) {
    std::memcpy(p, &v, 4);
}

// Thrown inside the storage when a record's lengths do not add up.
struct TCorrupt {};

} // namespace

TVIDUndoFlags TVIDUndoStorage::StateFlags(TVIDUndoFlag kind) const {
    const TVIDEditorCore& e = FEditor;
    TVIDUndoFlags f = Flag(kind);
    const bool inChar = e.CaretInCharField();
    if (!inChar && e.FCur.Col != e.FGeo.CellAt(e.GetCursorPos(), false).Col) {
        f |= Flag(ufFlag2ndByteCol);
    }
    if (inChar) {
        f |= Flag(ufFlagInCharField);
    }
    if (e.FInsertMode) {
        f |= Flag(ufFlagInsertMode);
    }
    if (e.UnicodeChars()) {
        f |= Flag(ufFlagIsUnicode);
    }
    if (e.UnicodeBigEndian()) {
        f |= Flag(ufFlagIsUnicodeBigEndian);
    }
    if (e.RawModified()) {
        f |= Flag(ufFlagModified);
    }
    return f;
}

TVIDUndoRec TVIDUndoStorage::MakeHead(TVIDUndoFlag kind, int32_t pos, int32_t count,
                                      int32_t replCount) const {
    TVIDUndoRec r;
    r.Flags = StateFlags(kind);
    r.CursorPos = FEditor.GetCursorPos();
    r.Pos = pos;
    r.Count = count;
    r.ReplCount = replCount;
    r.SavedTranslation = static_cast<uint8_t>(FEditor.Translation());
    r.SavedBytesPerUnit = FEditor.BytesPerUnit();
    return r;
}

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

void TVIDUndoStorage::DropOldest() {
    const int64_t size = FStream.GetSize();
    const int32_t rs = size >= 4 ? ReadInt(FStream.Memory()) : 0;
    // A length that does not fit the stream cannot be trusted: start afresh.
    if (rs > 29 && rs <= size) {
        std::memmove(FStream.Memory(), FStream.Memory() + rs, static_cast<size_t>(size - rs));
        FStream.SetSize(size - rs);
        --FCount;
    } else {
        FStream.SetSize(0);
        FCount = 0;
    }
}

void TVIDUndoStorage::CreateUndo(TVIDUndoFlag kind, int32_t pos, int32_t count, int32_t replCount,
                                 std::string_view desc) {
    if (FUpdateCount >= 1) {
        return;
    }
    ResetRedo();
    FDescription = desc.empty() ? std::string(UndoKindDescription(kind)) : std::string(desc);
    while (MaxUndo > 0 && FCount > 0 && MaxUndo < FStream.GetSize()) {
        DropOldest();
    }

    TVIDEditorCore& e = FEditor;
    TVIDUndoRec head = MakeHead(kind, pos, count, replCount);
    const bool withSelection = e.FSelAnchor > -1;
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
        saved = e.GetFastPointer() + pos;
        savedCount = count;
        if (e.HasChanged(pos)) {
            head.Flags |= Flag(ufFlagByte1Changed);
        }
        if (count == 2 && e.HasChanged(pos + 1)) {
            head.Flags |= Flag(ufFlagByte2Changed);
        }
        break;
    case ufKindByteRemoved:
        saved = e.GetFastPointer() + pos;
        savedCount = count;
        e.AdjustBookmarks(pos + count, -count);
        break;
    case ufKindInsertBuffer:
        e.AdjustBookmarks(pos, count);
        break;
    case ufKindReplace:
        saved = e.GetFastPointer() + pos;
        savedCount = replCount;
        e.AdjustBookmarks(pos + count, count - replCount);
        break;
    case ufKindNibbleInsert:
    case ufKindNibbleDelete:
        saved = e.GetFastPointer() + pos;
        savedCount = 1;
        if (e.HasChanged(pos)) {
            head.Flags |= Flag(ufFlagByte1Changed);
        }
        break;
    case ufKindConvert:
        saved = e.GetFastPointer() + pos;
        savedCount = count;
        break;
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
        head.Count = e.GetDataSize();
        saved = e.GetFastPointer();
        savedCount = e.GetDataSize();
        break;
    default: // ufKindAppendBuffer, ufKindSelection: nothing saved
        break;
    }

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
    std::memset(p, 0, static_cast<size_t>(kUndoHead + e1));
    std::memcpy(p, &head, kUndoHead);
    if (savedCount > 0) {
        std::memcpy(p + 29, saved, static_cast<size_t>(savedCount));
    }
    p += kUndoHead + e1;
    if (!desc.empty()) {
        std::memcpy(p, desc.data(), desc.size());
        p += desc.size();
        WriteInt(p, static_cast<int32_t>(desc.size()));
        p += 4;
    }
    if (withSelection) {
        WriteInt(p, e.FSelStart);
        WriteInt(p + 4, e.FSelEnd);
        WriteInt(p + 8, e.FSelAnchor);
        p += 12;
    }
    WriteInt(p, head.RecordSize);
    ++FCount;

    if (kind == ufKindSelection) {
        AddSelection(pos, count);
    }
}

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
        if (kind > ufKindAllData) {
            throw TCorrupt{};
        }
        return kind;
    } catch (const TCorrupt&) {
        Reset(true);
        return std::nullopt;
    }
}

std::optional<TVIDUndoFlag> TVIDUndoStorage::GetLastUndoKind() {
    TVIDUndoRec rec;
    std::string desc;
    return ReadUndoRecord(rec, desc);
}

void TVIDUndoStorage::Reset(bool resetRedo) {
    FStream.SetSize(0);
    FCount = 0;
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
    FHasLastRemoved = false;
    FLastRemoved.clear();
    FLastRemovedDesc.clear();
}

void TVIDUndoStorage::RemoveLastUndo() {
    if (FStream.GetSize() < kUndoHead) {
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
    FStream.SetSize(size - t);
    --FCount;
    if (FStream.GetSize() >= kUndoHead) {
        TVIDUndoRec rec;
        std::string desc;
        const auto kind = ReadUndoRecord(rec, desc);
        if (!kind) {
            return;
        }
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

void TVIDUndoStorage::CreateRedo(const TVIDUndoRec& rec) {
    ResetRedo();
    TVIDEditorCore& e = FEditor;
    const TVIDUndoFlag kind = GetUndoKind(rec.Flags);
    const int32_t p = rec.Pos, c = rec.Count, size = e.GetDataSize();
    TRedo& r = FRedo;
    r.Bytes.clear();
    auto save = [&](int32_t from, int64_t n) {
        // Never beyond the data, whatever the record claims.
        from = std::clamp(from, 0, size);
        n = std::clamp<int64_t>(n, 0, size - from);
        r.Bytes.assign(e.GetFastPointer() + from, e.GetFastPointer() + from + n);
    };
    r.Head = MakeHead(kind, rec.Pos, rec.Count, rec.ReplCount);
    switch (kind) {
    case ufKindBytesChanged:
        save(p, c);
        if (e.HasChanged(p)) {
            r.Head.Flags |= Flag(ufFlagByte1Changed);
        }
        if (c == 2 && e.HasChanged(p + 1)) {
            r.Head.Flags |= Flag(ufFlagByte2Changed);
        }
        break;
    case ufKindByteRemoved:
    case ufKindSelection:
        break;
    case ufKindAppendBuffer:
        save(p, int64_t{size} - p);
        break;
    case ufKindNibbleInsert:
    case ufKindNibbleDelete:
    case ufKindAllData:
        save(0, size);
        r.Head.Count = size;
        break;
    case ufKindInsertBuffer:
    case ufKindReplace:
    case ufKindConvert:
        save(p, c);
        break;
    default:
        return; // a combined group cannot be redone
    }
    r.Bookmarks = e.FBookmarks;
    r.SelLower = e.FSelStart;
    r.SelUpper = e.FSelEnd;
    r.SelAnchor = e.FSelAnchor;
    FHasRedo = true;
}

void TVIDUndoStorage::RestoreState(TVIDUndoFlags flags, int32_t cursorPos, uint8_t translation,
                                   int32_t bytesPerUnit) {
    TVIDEditorCore& e = FEditor;
    e.RestoreSettings(static_cast<TVIDTranslationKind>(translation), Has(flags, ufFlagIsUnicode),
                      Has(flags, ufFlagIsUnicodeBigEndian), bytesPerUnit);
    e.SetInsertMode(Has(flags, ufFlagInsertMode));
    const bool inChar = Has(flags, ufFlagInCharField);
    TVIDCell cell = e.GetCursorAtPos(cursorPos, inChar);
    if (!inChar && e.GetDataSize() > 0 && Has(flags, ufFlag2ndByteCol)) {
        ++cell.Col;
    }
    e.MoveCursor(cell);
    e.StoreModified(Has(flags, ufFlagModified));
}

void TVIDUndoStorage::Restore(const TVIDUndoRec& rec, int64_t /*recStart*/, int64_t recEnd) {
    RestoreState(rec.Flags, rec.CursorPos, rec.SavedTranslation, rec.SavedBytesPerUnit);
    if (Has(rec.Flags, ufFlagHasSelection) && recEnd >= 16) {
        const uint8_t* sel = FStream.Memory() + recEnd - 16;
        FEditor.SetSelection(ReadInt(sel + 8), ReadInt(sel), ReadInt(sel + 4));
    }
    FEditor.Hooks().InvalidateAll();
    FEditor.Changed();
}

void TVIDUndoStorage::Undo() {
    if (!CanUndo()) {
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
    TVIDEditorCore& e = FEditor;
    const int64_t recEnd = FStream.GetSize();
    const int64_t recStart = recEnd - rec.RecordSize;
    const int32_t p = rec.Pos, c = rec.Count, r = rec.ReplCount;
    const int32_t size = e.GetDataSize();
    // Saved bytes available in this record, so no count can reach past it.
    const int64_t savedRoom = rec.RecordSize - kUndoHead + 1 - 4;
    auto fits = [&](int64_t pos, int64_t n, int64_t limit) {
        return pos >= 0 && n >= 0 && n <= savedRoom && pos + n <= limit;
    };
    CreateRedo(rec);
    // Copied out: replaying a primitive may touch the editor, never this stream,
    // but the record is popped before some replays finish.
    const uint8_t* saved = SavedBytes(recStart);
    switch (*kind) {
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
        if (!fits(p, c, kMaxDataSize) || p > size || int64_t{size} + c > kMaxDataSize) {
            Reset(true);
            return;
        }
        std::vector<uint8_t> bytes(saved, saved + c);
        e.InternalInsertBuffer(bytes.data(), c, p);
        Restore(rec, recStart, recEnd);
        e.AdjustBookmarks(p, c);
        e.ModifiedBytes().CutAt(p);
        e.Hooks().InvalidateAll();
        RemoveLastUndo();
        break;
    }
    case ufKindInsertBuffer:
        if (!fits(p, 0, size) || c < 0 || int64_t{p} + c > size) {
            Reset(true);
            return;
        }
        e.InternalDelete(p, p + c, -1, -1);
        Restore(rec, recStart, recEnd);
        e.AdjustBookmarks(p, -c);
        e.ModifiedBytes().CutAt(p);
        e.Hooks().InvalidateAll();
        RemoveLastUndo();
        break;
    case ufKindReplace: {
        if (!fits(p, r, kMaxDataSize) || c < 0 || int64_t{p} + c > size) {
            Reset(true);
            return;
        }
        std::vector<uint8_t> bytes(saved, saved + r);
        e.InternalDelete(p, p + c, -1, -1);
        e.InternalInsertBuffer(bytes.data(), r, p);
        Restore(rec, recStart, recEnd);
        e.AdjustBookmarks(r + p, r - c);
        e.ModifiedBytes().CutAt(std::max(0, p - 1));
        e.Hooks().InvalidateAll();
        RemoveLastUndo();
        break;
    }
    case ufKindAppendBuffer:
        if (p < 0 || p > size) {
            Reset(true);
            return;
        }
        e.MoveCursor(2, e.Cursor().Row);
        e.Data().SetSize(p);
        e.CalcSizes();
        e.ModifiedBytes().CutAt(p);
        Restore(rec, recStart, recEnd);
        e.Hooks().InvalidateAll();
        RemoveLastUndo();
        break;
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
        e.ModifiedBytes().CutAt(p);
        e.Data().SetSize(e.GetDataSize() - 1);
        e.CalcSizes();
        e.Hooks().InvalidateAll();
        RemoveLastUndo();
        break;
    case ufKindConvert:
        if (!fits(p, c, size)) {
            Reset(true);
            return;
        }
        e.WriteBuffer(saved, p, c);
        Restore(rec, recStart, recEnd);
        e.ModifiedBytes().CutAt(p);
        e.Hooks().InvalidateAll();
        RemoveLastUndo();
        break;
    case ufKindSelection:
        Restore(rec, recStart, recEnd);
        RemoveLastUndo();
        break;
    case ufKindCombined: {
        RemoveLastUndo();
        for (int32_t i = 0; i < c && CanUndo(); ++i) {
            Undo();
        }
        ResetRedo();
        break;
    }
    case ufKindAllData: {
        if (!fits(0, c, kMaxDataSize) || (c == 0 ? 1 : c) > savedRoom) {
            Reset(true);
            return;
        }
        e.Data().SetSize(c);
        if (c > 0) {
            std::memcpy(e.Data().Memory(), saved, static_cast<size_t>(c));
        }
        e.CalcSizes();
        Restore(rec, recStart, recEnd);
        RemoveLastUndo();
        break;
    }
    default:
        Reset(true);
        break;
    }
}

bool TVIDUndoStorage::Redo() {
    if (!CanRedo()) {
        return false;
    }
    TVIDEditorCore& e = FEditor;
    // Taken out first: replaying resets nothing of it, but keeps it simple.
    TRedo r = std::move(FRedo);
    FRedo = TRedo{};
    FHasRedo = false;
    const TVIDUndoFlag kind = GetUndoKind(r.Head.Flags);
    const int32_t p = r.Head.Pos, c = r.Head.Count, rc = r.Head.ReplCount;
    const int32_t n = static_cast<int32_t>(r.Bytes.size());
    switch (kind) {
    case ufKindBytesChanged:
        e.WriteBuffer(r.Bytes.data(), p, std::min(c, n));
        break;
    case ufKindByteRemoved:
        e.InternalDelete(p, std::min(p + c, e.GetDataSize()), -1, -1);
        break;
    case ufKindSelection:
        break;
    case ufKindReplace:
        e.InternalDelete(p, std::min(p + rc, e.GetDataSize()), -1, -1);
        e.InternalInsertBuffer(r.Bytes.data(), std::min(c, n), p);
        break;
    case ufKindInsertBuffer:
        e.InternalInsertBuffer(r.Bytes.data(), std::min(c, n), p);
        break;
    case ufKindAppendBuffer:
        e.InternalAppendBuffer(r.Bytes.data(), std::min(c, n));
        break;
    case ufKindNibbleInsert:
    case ufKindNibbleDelete:
    case ufKindAllData:
        e.Data().SetSize(n);
        if (n > 0) {
            std::memcpy(e.Data().Memory(), r.Bytes.data(), static_cast<size_t>(n));
        }
        e.CalcSizes();
        break;
    case ufKindConvert:
        e.InternalDelete(p, std::min(p + c, e.GetDataSize()), -1, -1);
        e.InternalInsertBuffer(r.Bytes.data(), std::min(c, n), p);
        break;
    default:
        return false;
    }
    // Finish.
    e.FBookmarks = r.Bookmarks;
    RestoreState(r.Head.Flags, r.Head.CursorPos, r.Head.SavedTranslation, r.Head.SavedBytesPerUnit);
    e.SetSelection(r.SelAnchor, r.SelLower, r.SelUpper);
    e.SetInCharField(Has(r.Head.Flags, ufFlagInCharField));
    e.SetChanged(p, Has(r.Head.Flags, ufFlagByte1Changed));
    if (Has(r.Head.Flags, ufFlagByte2Changed)) {
        e.SetChanged(p + 1, true);
    }
    if (FHasLastRemoved) {
        const int64_t size = FStream.GetSize();
        FStream.SetSize(size + static_cast<int64_t>(FLastRemoved.size()));
        std::memcpy(FStream.Memory() + size, FLastRemoved.data(), FLastRemoved.size());
        ++FCount;
        FDescription = FLastRemovedDesc;
    }
    e.Hooks().InvalidateAll();
    e.BookmarkChanged();
    ResetRedo();
    e.Changed();
    return true;
}

} // namespace vid
