// What the undo storage sees of the editor: the state a record carries, and
// the byte primitives that change data without recording anything (undo and
// redo replay them).
#pragma once

#include "hexeditor/core/bytes/vid_change_map.h"
#include "hexeditor/core/edit/vid_bookmarks.h"
#include "hexeditor/core/text/vid_translation.h"

#include <cstdint>

namespace vid {

// The editor's state as a record stores it and puts it back.
struct TVIDEditState {
    int32_t CursorPos = 0; // clamped to the data
    bool InCharField = false;
    bool SecondDigit = false; // on the second hex digit of its byte
    bool InsertMode = false;  // the mode as set, whether possible or not
    bool Unicode = false;
    bool BigEndian = false;
    bool Modified = false;
    TVIDTranslationKind Translation = TVIDTranslationKind::tkAsIs;
    int32_t BytesPerUnit = 1;
};

struct TVIDSelectionState {
    int32_t Anchor = -1, Start = -1, End = -1;
};

class TVIDUndoHost {
public:
    virtual TVIDEditState State() const = 0;
    // Settings, mode, cursor cell and modified flag; the settings are stored
    // without the setters' checks, as they held together when recorded.
    virtual void RestoreState(const TVIDEditState& state) = 0;
    virtual TVIDSelectionState Selection() const = 0;
    virtual void RestoreSelection(const TVIDSelectionState& selection) = 0;
    virtual void SetInCharField(bool value) = 0;
    virtual void CursorToRowStart() = 0;

    virtual const TVIDBookmarks& Bookmarks() const = 0;
    virtual void RestoreBookmarks(const TVIDBookmarks& bookmarks) = 0;
    virtual void AdjustBookmarks(int32_t from, int32_t offset) = 0;

    virtual int32_t DataSize() const = 0;
    virtual const uint8_t* Bytes() const = 0;
    // As painted: never in insert mode.
    virtual bool HasChanged(int32_t pos) const = 0;
    virtual void SetChanged(int32_t pos, bool value) = 0;
    virtual TVIDChangeMap& ChangeMap() = 0;

    virtual void WriteBuffer(const void* buffer, int32_t pos, int32_t count) = 0;
    virtual void SetDataAt(int32_t pos, uint8_t value) = 0;
    virtual void InternalInsertBuffer(const uint8_t* buffer, int32_t size, int32_t pos) = 0;
    virtual void InternalAppendBuffer(const uint8_t* buffer, int32_t size) = 0;
    // col < 0: the cursor stays on its position.
    virtual void InternalDelete(int32_t start, int32_t end, int32_t col, int64_t row) = 0;
    virtual bool InternalInsertNibble(int32_t pos, bool highNibble) = 0;
    virtual bool InternalDeleteNibble(int32_t pos, bool highNibble) = 0;
    // The data cut or grown to size, and counted again.
    virtual void ResizeData(int32_t size) = 0;
    // The data replaced by size bytes from bytes, and counted again.
    virtual void ReplaceData(const uint8_t* bytes, int32_t size) = 0;

    virtual void RedrawPos(int32_t from, int32_t to) = 0;
    virtual void InvalidateAll() = 0;
    virtual void Changed() = 0;
    virtual void BookmarkChanged() = 0;

protected:
    ~TVIDUndoHost() = default;
};

} // namespace vid
