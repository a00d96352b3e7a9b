/*
 * Holds a document's bytes in a memory stream, together with the change map, the modified flag,
 * the file name and a stamp of the loaded file. Every change of the bytes is reported through
 * NoteDataChange. Every size change goes through CalcSizes, which tells the owner, trims the
 * change map and then tells the view. Loading copies a file into the buffer through Stream2Stream,
 * with progress and cancel. Saving writes the buffer to a temporary file that replaces the target
 * only once it is complete.
 */
#include "hexeditor/core/bytes/vid_document.h"

#include "hexeditor/core/bytes/vid_errors.h"
#include "hexeditor/core/bytes/vid_file_ops.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace vid {

// A null hooks or owner pointer falls back to the document's own do-nothing members, so FHooks and
// FOwner are never null.
TVIDDocument::TVIDDocument(TVIDViewHooks* hooks, TVIDDocumentOwner* owner)
    : FHooks(hooks ? hooks : &FNoView), FOwner(owner ? owner : &FNoOwner) {}

void TVIDDocument::SetDataSize(int32_t newSize) {
    const int32_t old = GetDataSize();
    if (newSize == old) {
        return;
    }
    // Checked before anything changes, so a refused size leaves the buffer as it was.
    CheckNewDataSize(newSize);
    // While this guard lives, IsFileSizeFixed reads false; its destructor clears FResizing even
    // when a step throws.
    struct ResizeFlag {
        bool& flag;
        explicit ResizeFlag(bool& f) : flag(f) { flag = true; }
        ~ResizeFlag() { flag = false; }
    } resizing(FResizing);
    FData.SetSize(newSize);
    if (newSize > old) {
        std::memset(FData.Memory() + old, FillByte, static_cast<size_t>(newSize - old));
    }
    FModified = true;
    CalcSizes();
    // Reported from the smaller size: 100 to 80 and 80 to 100 both report from 80.
    NoteDataChange(TVIDDataChangeKind::dcResize, std::min(old, newSize), 0);
}

// Going to or from an empty buffer passes even with NoSizeChange on; only a change between two
// non-zero sizes is refused.
void TVIDDocument::CheckNewDataSize(int32_t newSize) const {
    if (newSize < 0) {
        throw EVIDarOdurir(kMsgOutOfBounds);
    }
    if (newSize != 0 && GetDataSize() != 0 && IsFileSizeFixed()) {
        throw EVIDarOdurir(kMsgFixedSize);
    }
}

void TVIDDocument::ReadBuffer(void* buffer, int32_t pos, int32_t count) const {
    if (count > 0) {
        std::memcpy(buffer, FData.PointerAt(pos), static_cast<size_t>(count));
    }
}

void TVIDDocument::WriteBuffer(const void* buffer, int32_t pos, int32_t count) {
    if (count > 0) {
        std::memcpy(FData.PointerAt(pos), buffer, static_cast<size_t>(count));
        NoteDataChange(TVIDDataChangeKind::dcOverwrite, pos, count);
    }
}

bool TVIDDocument::GetModified() const {
    return FModified && (GetDataSize() > 0 || FileExists(FFileName));
}

// Only clearing the flag has side effects: the undo storage is reset, the marks are dropped and
// the view is repainted.
void TVIDDocument::SetModified(bool value) {
    FModified = value;
    if (!value) {
        FOwner->ResetUndoStorage();
        FModifiedBytes.Clear();
        FHooks->InvalidateAll();
    }
}

void TVIDDocument::SetReadOnlyFile(bool value) {
    if (value) {
        FReadOnlyFile = true;
    }
}

// The owner hears first, then the change map is cut to the data size, then the view is told.
void TVIDDocument::CalcSizes() {
    FOwner->DataSizeChanged();
    if (FModifiedBytes.Size() > GetDataSize()) {
        FModifiedBytes.SetSize(GetDataSize());
    }
    FHooks->SizesChanged();
}

void TVIDDocument::Changed() {
    if (OnChange) {
        OnChange();
    }
    FHooks->SelectionChanged();
}

void TVIDDocument::Stream2Stream(TVIDStream& source, TVIDStream& dest, TVIDProgressKind kind,
                                 int64_t count, bool toEnd) {
    // Count -1 means the rest of the source from its current position.
    if (count == -1) {
        count = source.GetSize() - source.GetPosition();
    }
    const std::string& name = FProcessingFileName.empty() ? FFileName : FProcessingFileName;
    // 255 is outside 0..100, so the first pass always reports. After that a report comes when the
    // percent changes or for the final chunk, which always reports 100.
    int last = 255;
    bool cancel = false;
    // A memory stream on either side is read or written in place, which saves
    // a copy through the chunk buffer; the chunking and progress stay the same.
    auto* memDest = dynamic_cast<TVIDMemoryStream*>(&dest);
    // When both sides are memory streams, only the destination path is taken.
    auto* memSource = memDest ? nullptr : dynamic_cast<TVIDMemoryStream*>(&source);
    std::unique_ptr<uint8_t[]> chunk;
    if (!memDest && !memSource) {
        chunk.reset(new uint8_t[kCopyChunk]);
    }
    int64_t remaining = count;
    while (remaining > 0) {
        const int p = ProgressPercent(count - remaining, count);
        if (p != last || remaining <= kCopyChunk) {
            last = remaining > kCopyChunk ? p : 100;
            if (OnProgress) {
                OnProgress(kind, name, static_cast<uint8_t>(last), cancel);
                if (cancel) {
                    throw EVIDarOdurir(kMsgCancelled);
                }
            }
        }
        const int64_t n = std::min(remaining, kCopyChunk);
        if (memDest) {
            const int64_t pos = memDest->GetPosition();
            // The destination is grown first so the source can read straight into its memory.
            if (pos + n > memDest->GetSize()) {
                memDest->SetSize(pos + n);
            }
            const int64_t got = source.Read(memDest->Memory() + pos, n);
            memDest->SetPosition(pos + got);
            if (got < n) {
                if (!toEnd) {
                    throw EStreamError("Stream read error");
                }
                // The source said it held more than it had (a file shortened
                // meanwhile, or a kernel file with a nominal size).
                memDest->SetSize(pos + got);
                return;
            }
        } else if (memSource) {
            const int64_t pos = memSource->GetPosition();
            // Reading past the memory source's size is refused before any bytes are written.
            if (pos < 0 || pos + n > memSource->GetSize()) {
                throw EStreamError("Stream read error");
            }
            dest.Write(memSource->Memory() + pos, n);
            memSource->SetPosition(pos + n);
        } else {
            source.ReadExact(chunk.get(), n);
            dest.Write(chunk.get(), n);
        }
        remaining -= n;
    }
    // This runs only when all count bytes arrived; the early return on a short read skips it.
    if (toEnd && memDest) {
        ReadRestOfStream(source, *memDest);
    }
}

void TVIDDocument::ReadRestOfStream(TVIDStream& source, TVIDMemoryStream& dest) {
    // Whatever follows the announced size (files under /proc announce 0) is
    // appended, up to the most a document holds. Usually there is nothing.
    uint8_t first[512];
    // The first read goes into a stack buffer, so an empty tail allocates nothing; the chunk
    // vector is made only once data arrives.
    int64_t got = source.Read(first, sizeof first);
    std::vector<uint8_t> chunk;
    const uint8_t* from = first;
    while (got > 0) {
        const int64_t pos = dest.GetPosition();
        // Checked before the buffer grows, so the data never exceeds kMaxDataSize.
        if (pos + got > kMaxDataSize) {
            throw EVIDarOdurir(kMsgTooLarge);
        }
        dest.SetSize(pos + got);
        std::memcpy(dest.Memory() + pos, from, static_cast<size_t>(got));
        dest.SetPosition(pos + got);
        if (chunk.empty()) {
            chunk.resize(static_cast<size_t>(kCopyChunk));
            from = chunk.data();
        }
        got = source.Read(chunk.data(), kCopyChunk);
    }
}

void TVIDDocument::LoadFromStream(TVIDStream& stream) {
    auto finish = [this] {
        // Undo storage is reset only when the owner reports an undo update count below 1.
        if (FOwner->UndoUpdateCount() < 1) {
            FOwner->ResetUndoStorage();
        }
        FModifiedBytes.Clear();
        CalcSizes();
        FModified = false;
        FOwner->ResetCursor();
        NoteDataChange(TVIDDataChangeKind::dcResize, 0, 0);
        Changed();
    };
    // On an inner failure, finish still runs so the owner and view are brought up to date. The
    // outer handler then empties the buffer, drops undo and the file flag, and reports a resize
    // from 0.
    try {
        FData.Clear();
        CalcSizes();
        TVIDBusyGuard busy(*FHooks);
        try {
            stream.SetPosition(0);
            const int64_t size = stream.GetSize();
            if (size > kMaxDataSize) {
                throw EVIDarOdurir(kMsgTooLarge);
            }
            FData.SetSize(size);
            FData.SetPosition(0);
            // With toEnd set, a source shorter or longer than its announced size still loads what
            // it actually holds.
            Stream2Stream(stream, FData, TVIDProgressKind::pkLoad, size, true);
            FData.SetPosition(0);
        } catch (...) {
            finish();
            throw;
        }
        finish();
    } catch (...) {
        FData.Clear();
        FOwner->ResetUndoStorage();
        FHasFile = false;
        CalcSizes();
        NoteDataChange(TVIDDataChangeKind::dcResize, 0, 0);
        throw;
    }
}

void TVIDDocument::LoadFromFile(const std::string& fileName) {
    TVIDProbeResult probe;
    const int fd = OpenRegularFile(fileName, probe);
    // Set from the probe even when opening failed.
    FReadOnlyFile = probe.ReadOnly;
    if (fd < 0) {
        throw EFOpenError(FormatMessage("Cannot open %s.\r\n(%s.)", {fileName, probe.Reason}));
    }
    TVIDFileStream file(fd, fileName);
    // Refused before the document is touched: a size that does not fit a
    // signed 32-bit position would wrap everywhere.
    if (file.GetSize() > kMaxDataSize) {
        throw EFOpenError(FormatMessage("Cannot open %s.\r\n(%s.)", {fileName, kMsgTooLarge}));
    }
    // Stamped on the open descriptor before reading, so a change on disk during or after the load
    // shows up in FileChangedOnDisk.
    const TVIDFileStamp stamp = StampOfDescriptor(fd);
    FProcessingFileName = fileName;
    try {
        LoadFromStream(file);
    } catch (const EStreamError& e) {
        FHasFile = false;
        FProcessingFileName.clear();
        // Stream errors do not know which file they came from.
        throw EStreamError(FormatMessage("Cannot read %s.\r\n(%s.)", {fileName, e.what()}));
    } catch (...) {
        FHasFile = false;
        FProcessingFileName.clear();
        throw;
    }
    // The name, the file flag and the stamp are taken over only after a complete load.
    FFileName = fileName;
    FHasFile = true;
    FLoadedStamp = stamp;
    FProcessingFileName.clear();
}

bool TVIDDocument::FileChangedOnDisk() const {
    if (!FHasFile || !FLoadedStamp.Valid) {
        return false;
    }
    // A file that can no longer be stat'ed gives an invalid stamp and counts as unchanged.
    const TVIDFileStamp now = StampOfFile(FFileName);
    return now.Valid && now != FLoadedStamp;
}

void TVIDDocument::SaveToStream(TVIDStream& stream) {
    TVIDBusyGuard busy(*FHooks);
    struct Repaint {
        TVIDViewHooks& hooks;
        ~Repaint() { hooks.InvalidateAll(); }
    } repaint{*FHooks};
    // Saving starts from byte 0 regardless of where the buffer's position was left.
    FData.SetPosition(0);
    Stream2Stream(FData, stream, TVIDProgressKind::pkSave, -1);
}

void TVIDDocument::SaveRangeToStream(TVIDStream& stream, int32_t pos, int32_t count) {
    TVIDBusyGuard busy(*FHooks);
    struct Repaint {
        TVIDViewHooks& hooks;
        ~Repaint() { hooks.InvalidateAll(); }
    } repaint{*FHooks};
    // Count -1 passes through to Stream2Stream as "to the end of the data".
    if (pos < 0 || count < -1) {
        throw EStreamError("Stream read error");
    }
    FData.SetPosition(pos);
    Stream2Stream(FData, stream, TVIDProgressKind::pkSave, count);
}

void TVIDDocument::SaveToFile(const std::string& fileName, bool unModify) {
    // Overwriting is detected by comparing the names as strings.
    const bool overwrite = fileName == FFileName;
    if (overwrite) {
        PrepareOverwriteDiskFile();
        // Another program's change would be lost without a word.
        if (FileChangedOnDisk()) {
            if (!OnConfirmOverwriteChanged) {
                throw EFCreateError(FormatMessage(
                    "Cannot save %s. The file has been changed since it was loaded.", {fileName}));
            }
            if (!OnConfirmOverwriteChanged(fileName)) {
                throw EVIDarOdurir(kMsgCancelled);
            }
        }
    }
    struct Processing {
        std::string& name;
        ~Processing() { name.clear(); }
    } processing{FProcessingFileName};
    // The new contents go to a temporary file first, so a failure or a cancel
    // leaves the file on disk as it was.
    TVIDSafeFileWriter writer(fileName);
    FProcessingFileName = fileName;
    SaveToStream(writer.Stream());
    writer.Flush();
    // A backup is asked for only when overwriting, after the new contents are flushed and before
    // the rename.
    const std::string backup = overwrite ? FOwner->MakeBackup(writer.TargetPath()) : std::string();
    try {
        writer.Replace();
    } catch (...) {
        // If the rename failed and the target is gone, the backup is moved back under the target's
        // name.
        if (!backup.empty() && !FileExists(writer.TargetPath())) {
            ::rename(backup.c_str(), writer.TargetPath().c_str());
        }
        throw;
    }
    FHasFile = true;
    // A save under another name without unModify keeps the old stamp, since FFileName still names
    // the old file.
    if (overwrite || unModify) {
        FLoadedStamp = StampOfFile(fileName);
    }
    if (unModify) {
        FModifiedBytes.Clear();
        FModified = false;
        FReadOnlyFile = false;
        FFileName = fileName;
        FData.SetPosition(0);
        FOwner->ResetUndoStorage();
        FHooks->InvalidateAll();
    }
}

void TVIDDocument::PrepareOverwriteDiskFile() {
    if (FReadOnlyFile) {
        throw EFOpenError(FormatMessage("Cannot save readonly file %s.", {FFileName}));
    }
    FOwner->PrepareOverwriteDiskFile();
}

// A new empty document counts as read-only and without a file until it is saved; an empty name
// becomes Untitled.
void TVIDDocument::CreateEmptyFile(const std::string& name) {
    FData.Clear();
    FFileName = name.empty() ? "Untitled" : name;
    FOwner->ResetUndoStorage();
    FModifiedBytes.Clear();
    CalcSizes();
    FModified = false;
    FReadOnlyFile = true;
    FHasFile = false;
    FLoadedStamp = {};
    FOwner->ResetCursor();
    NoteDataChange(TVIDDataChangeKind::dcResize, 0, 0);
    Changed();
}

void TVIDDocument::FreeStorage(bool undo) {
    if (undo) {
        FOwner->ResetUndoStorage();
    } else {
        FData.Clear();
        CalcSizes();
        NoteDataChange(TVIDDataChangeKind::dcResize, 0, 0);
    }
}

} // namespace vid
