/*
 * Holds the out-of-line members of the undo link. State snapshots the caret, the field, the insert
 * mode and the encoding settings from the core. RestoreState puts them back, settings first.
 * ResizeData and ReplaceData change the data buffer, recompute the core's sizes and report a
 * resize to the document.
 */
#include "hexeditor/core/edit/vid_editor_undo_link.h"

#include <algorithm>
#include <cstring>

namespace vid {

TVIDEditState TVIDEditorCore::TUndoLink::State() const {
    const TVIDEditorCore& e = FCore;
    TVIDEditState s;
    s.CursorPos = e.GetCursorPos();
    s.InCharField = e.CaretInCharField();
    // SecondDigit is true when the caret column differs from the column of the byte's first hex
    // cell, that is, when the caret is on the byte's second digit.
    s.SecondDigit = e.Cursor().Col != e.FGeo.CellAt(s.CursorPos, false).Col;
    s.InsertMode = e.FInsertMode;
    s.Unicode = e.UnicodeChars();
    s.BigEndian = e.UnicodeBigEndian();
    s.Modified = e.RawModified();
    s.Translation = e.FTranslation;
    s.BytesPerUnit = e.BytesPerUnit();
    return s;
}

void TVIDEditorCore::TUndoLink::RestoreState(const TVIDEditState& s) {
    TVIDEditorCore& e = FCore;
    // The settings are restored before the cursor because they shape the layout that
    // GetCursorAtPos maps the position into.
    e.RestoreSettings(s.Translation, s.Unicode, s.BigEndian, s.BytesPerUnit);
    e.SetInsertMode(s.InsertMode);
    TVIDCell cell = e.GetCursorAtPos(s.CursorPos, s.InCharField);
    // Stepping one column right onto the second digit only applies in the hex field and when there
    // is data.
    if (!s.InCharField && e.GetDataSize() > 0 && s.SecondDigit) {
        ++cell.Col;
    }
    e.MoveCursor(cell);
    e.StoreModified(s.Modified);
}

void TVIDEditorCore::TUndoLink::ResizeData(int32_t size) {
    const int32_t old = FCore.GetDataSize();
    FCore.Data().SetSize(size);
    FCore.CalcSizes();
    // The change is reported from the smaller of the old and new sizes, the first offset that was
    // either removed or added.
    FCore.Document().NoteDataChange(TVIDDataChangeKind::dcResize, std::min(old, size), 0);
}

void TVIDEditorCore::TUndoLink::ReplaceData(const uint8_t* bytes, int32_t size) {
    FCore.Data().SetSize(size);
    if (size > 0) {
        std::memcpy(FCore.Data().Memory(), bytes, static_cast<size_t>(size));
    }
    FCore.CalcSizes();
    FCore.Document().NoteDataChange(TVIDDataChangeKind::dcResize, 0, 0);
}

} // namespace vid
