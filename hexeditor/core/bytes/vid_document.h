// The data side of the hex editor: the document buffer, its change map and
// modified state, undo storage, and loading and saving.
//
// The editor core holds a document (it does not derive from it): the
// document reaches its view only through TVIDViewHooks and its holder only
// through TVIDDocumentOwner, so every rule here runs and is tested without a
// display.
#pragma once

#include "hexeditor/core/bytes/vid_change_map.h"
#include "hexeditor/core/bytes/vid_data_change.h"
#include "hexeditor/core/bytes/vid_document_owner.h"
#include "hexeditor/core/bytes/vid_file_ops.h"
#include "hexeditor/core/bytes/vid_memory_stream.h"
#include "hexeditor/core/bytes/vid_progress.h"
#include "hexeditor/core/bytes/vid_view_hooks.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vid {

inline constexpr int64_t kMaxDataSize = 2147483647;
inline constexpr int64_t kCopyChunk = 61440;

class TVIDDocument final {
public:
    explicit TVIDDocument(TVIDViewHooks* hooks = nullptr, TVIDDocumentOwner* owner = nullptr);
    TVIDDocument(const TVIDDocument&) = delete;
    TVIDDocument& operator=(const TVIDDocument&) = delete;

    // --- bytes ---
    int32_t GetDataSize() const { return static_cast<int32_t>(FData.GetSize()); }
    // Resizes; new bytes take FillByte. Raises "Cannot change fixed filesize"
    // when NoSizeChange is on and both sizes are non-zero.
    void SetDataSize(int32_t newSize);
    // No checks: callers guarantee 0 <= pos and pos + count <= size.
    uint8_t GetDataAt(int32_t pos) const { return *FData.PointerAt(pos); }
    void SetDataAt(int32_t pos, uint8_t value) {
        *FData.PointerAt(pos) = value;
        NoteDataChange(TVIDDataChangeKind::dcOverwrite, pos, 1);
    }
    void ReadBuffer(void* buffer, int32_t pos, int32_t count) const;
    void WriteBuffer(const void* buffer, int32_t pos, int32_t count);
    // Address of byte 0, valid until the next size change.
    const uint8_t* GetFastPointer() const { return FData.Memory(); }
    TVIDMemoryStream& Data() { return FData; }
    const TVIDMemoryStream& Data() const { return FData; }

    uint8_t FillByte = 0;
    bool NoSizeChange = false;
    bool IsFileSizeFixed() const { return NoSizeChange && !FResizing; }

    // --- state ---
    // The flag, and only while there is data or a file of that name exists.
    bool GetModified() const;
    // False also resets the undo storage and empties the change map.
    void SetModified(bool value);
    // The flag alone, and setting it without the side effects of SetModified.
    bool RawModified() const { return FModified; }
    void StoreModified(bool value) { FModified = value; }
    TVIDChangeMap& ModifiedBytes() { return FModifiedBytes; }
    const TVIDChangeMap& ModifiedBytes() const { return FModifiedBytes; }

    const std::string& FileName() const { return FFileName; }
    bool HasFile() const { return FHasFile; }
    bool ReadOnlyFile() const { return FReadOnlyFile; }
    // Only switches the flag on; loads and saves clear it.
    void SetReadOnlyFile(bool value);
    const std::string& ProcessingFileName() const { return FProcessingFileName; }

    TVIDProgressEvent OnProgress;
    std::function<void()> OnChange;
    // Every change of the bytes, as it happens, with the range it touched.
    TVIDDataChangeEvent OnDataChange;
    // Tells OnDataChange; the primitives that write the buffer directly call it.
    void NoteDataChange(TVIDDataChangeKind kind, int32_t pos, int32_t count) {
        if (OnDataChange) {
            OnDataChange({kind, pos, count});
        }
    }
    // Asked when saving over the loaded file that another program changed
    // since it was loaded or saved: true overwrites it. Without a handler such
    // a save is refused.
    std::function<bool(const std::string& fileName)> OnConfirmOverwriteChanged;
    // The loaded file on disk is no longer the one that was loaded or saved.
    bool FileChangedOnDisk() const;

    // --- files ---
    void LoadFromFile(const std::string& fileName);
    void LoadFromStream(TVIDStream& stream);
    void SaveToFile(const std::string& fileName, bool unModify);
    void SaveToStream(TVIDStream& stream);
    // count -1: to the end of the data.
    void SaveRangeToStream(TVIDStream& stream, int32_t pos, int32_t count);
    void CreateEmptyFile(const std::string& name);
    // Empties the data buffer (undo false) or the undo storage (undo true).
    void FreeStorage(bool undo);

    // Recounts after a size change; the change map never outgrows the data.
    void CalcSizes();
    void Changed();
    // Raises what a resize to newSize is refused with.
    void CheckNewDataSize(int32_t newSize) const;
    TVIDViewHooks& Hooks() { return *FHooks; }

private:
    // Called before a save replaces the current file: refuses a read-only file.
    void PrepareOverwriteDiskFile();
    // Chunked copy with progress; count -1 copies to the source's end. toEnd
    // (into a memory stream): the source may end early or hold more than
    // count; the destination gets what there was.
    void Stream2Stream(TVIDStream& source, TVIDStream& dest, TVIDProgressKind kind, int64_t count,
                       bool toEnd = false);
    static void ReadRestOfStream(TVIDStream& source, TVIDMemoryStream& dest);

    TVIDViewHooks FNoView;
    TVIDViewHooks* FHooks;
    TVIDDocumentOwner FNoOwner;
    TVIDDocumentOwner* FOwner;
    TVIDMemoryStream FData;
    TVIDChangeMap FModifiedBytes;
    bool FModified = false;
    bool FResizing = false;
    std::string FFileName = "---";
    bool FHasFile = false;
    bool FReadOnlyFile = true;
    std::string FProcessingFileName;
    TVIDFileStamp FLoadedStamp;
};

} // namespace vid
