// The editing primitives: overwrites, inserts, appends, replacements,
// deletions, nibble shifts and conversions, each recorded for undo before the
// bytes change, then followed by the change map, cursor, selection, repaints
// and the change notice. The Internal... primitives change bytes without
// recording anything; undo and redo replay them. The unit works on the
// document, the layout and the cursor and selection it is given, and asks its
// holder, through TVIDEditingHost, for the mode, overwrites and undo records.
#pragma once

#include "hexeditor/core/bytes/vid_document.h"
#include "hexeditor/core/edit/vid_cursor_selection.h"
#include "hexeditor/core/edit/vid_undo_record.h"
#include "hexeditor/core/layout/vid_geometry.h"
#include "hexeditor/core/text/vid_translation.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace vid {

// What the editing primitives ask of the editor that holds them.
class TVIDEditingHost {
public:
    // The insert mode in force (set and possible).
    virtual bool InsertMode() const = 0;
    // Overwrites bytes in place, through whatever the holder adds to that.
    virtual void OverwriteBytes(const void* buffer, int32_t pos, int32_t count) = 0;
    // Gates and records an edit about to be made; raises when refused.
    virtual void RecordUndo(TVIDUndoFlag kind, int32_t pos, int32_t count, int32_t replCount,
                            std::string_view desc) = 0;
    // Attaches a selection to the record just made, for undo to restore.
    virtual void RecordSelection(int32_t pos, int32_t count) = 0;

protected:
    ~TVIDEditingHost() = default;
};

class TVIDEditing {
public:
    TVIDEditing(TVIDDocument& doc, const TVIDGeometry& geo, TVIDCursorSelection& cursor,
                TVIDEditingHost& host)
        : FDoc(doc), FGeo(geo), FCursor(cursor), FHost(host) {}
    TVIDEditing(const TVIDEditing&) = delete;
    TVIDEditing& operator=(const TVIDEditing&) = delete;

    // --- change map, as painted: never marked in insert mode ---
    bool HasChanged(int32_t pos) const;
    void SetChanged(int32_t pos, bool value);

    // --- recorded edits ---
    void IntChangeByte(uint8_t oldValue, uint8_t newValue, int32_t pos, int64_t row,
                       std::string_view desc);
    void IntChangeWideChar(uint16_t oldValue, uint16_t newValue, int32_t pos, int64_t row,
                           std::string_view desc);
    void InsertBuffer(const uint8_t* buffer, int32_t size, int32_t pos, std::string_view desc,
                      bool moveCursor);
    void AppendBuffer(const uint8_t* buffer, int32_t size, std::string_view desc, bool moveCursor);
    void ReplaceSelection(const uint8_t* buffer, int32_t size, std::string_view desc,
                          bool moveCursor);
    int32_t Replace(const uint8_t* buffer, int32_t pos, int32_t oldCount, int32_t newCount,
                    std::string_view desc, bool moveCursor);
    void DeleteSelection(std::string_view desc);
    void InternalErase(bool keyWasBackspace, std::string_view desc);
    bool InsertNibble(int32_t pos, bool highNibble, std::string_view desc);
    bool DeleteNibble(int32_t pos, bool highNibble, std::string_view desc);
    void ConvertRange(int32_t from, int32_t to, TVIDTranslationKind transFrom,
                      TVIDTranslationKind transTo, std::string_view desc);
    // Resizing records undo; new bytes take the document's fill byte.
    void SetDataSize(int32_t newSize);
    // A copy of up to count bytes from pos; count receives what was copied.
    std::vector<uint8_t> BufferFromFile(int32_t pos, int32_t& count) const;

    // --- byte changes without records, replayed by undo and redo ---
    void InternalInsertBuffer(const uint8_t* buffer, int32_t size, int32_t pos);
    void InternalAppendBuffer(const uint8_t* buffer, int32_t size);
    // col < 0: the cursor stays on its position.
    void InternalDelete(int32_t start, int32_t end, int32_t col, int64_t row);
    bool InternalInsertNibble(int32_t pos, bool highNibble);
    bool InternalDeleteNibble(int32_t pos, bool highNibble);
    void InternalConvertRange(int32_t from, int32_t to, TVIDTranslationKind transFrom,
                              TVIDTranslationKind transTo);

private:
    // Positions are signed 32-bit: a larger document would wrap them.
    void CheckGrowth(int64_t added) const;
    TVIDViewHooks& View() { return FDoc.Hooks(); }

    TVIDDocument& FDoc;
    const TVIDGeometry& FGeo;
    TVIDCursorSelection& FCursor;
    TVIDEditingHost& FHost;
};

} // namespace vid
