// The cursor cell and the selection, with their rules: which cells may become
// current, how a held Shift or a drag extends a selection (in whole units,
// between bytes in insert mode), and the repaints and notices each change asks
// of the view. They read the layout and, through TVIDCursorHost, the data size,
// the mode and the grid of the editor that holds them.
#pragma once

#include "hexeditor/core/bytes/vid_view_hooks.h"
#include "hexeditor/core/edit/vid_move_intent.h"
#include "hexeditor/core/layout/vid_geometry.h"

#include <cstdint>

namespace vid {

// What the cursor and selection read of the editor that holds them.
class TVIDCursorHost {
public:
    virtual int32_t DataSize() const = 0;
    // The insert mode in force (set and possible).
    virtual bool InsertMode() const = 0;
    // The grid's rows as last counted: the ruler, the spacer and the data rows.
    virtual int64_t GridRows() const = 0;
    virtual TVIDViewHooks& View() = 0;

protected:
    ~TVIDCursorHost() = default;
};

// The bytes an edit at the cursor covers: the selection, else the cursor's byte.
struct TVIDCurSel {
    int32_t Start, End; // End exclusive
    int32_t Col;
    int64_t Row;
};

class TVIDCursorSelection {
public:
    TVIDCursorSelection(const TVIDGeometry& geo, TVIDCursorHost& host) : FGeo(geo), FHost(host) {}
    TVIDCursorSelection(const TVIDCursorSelection&) = delete;
    TVIDCursorSelection& operator=(const TVIDCursorSelection&) = delete;

    // --- cell mapping ---
    // Position of a cell; remembers the cell's field for GetInCharField.
    int32_t GetPosAtCursor(int32_t col, int64_t row);
    int32_t GetPositionAtCursor(int32_t col, int64_t row) const;
    int32_t GetOtherFieldCol(int32_t col);
    bool GetInCharField();

    // --- cursor ---
    TVIDCell Cursor() const { return FCur; }
    bool CaretInCharField() const { return FGeo.GetIsCharFieldCol(FCur.Col); }
    // Moves the cursor without admission or selection, repainting both cells.
    void SetCursorCell(TVIDCell cell);
    // Admission, then selection extension; a plain move ends a selection.
    void MoveCursor(int32_t col, int64_t row, TVIDMoveIntent intent = {});
    void MoveCursor(TVIDCell cell, TVIDMoveIntent intent = {}) {
        MoveCursor(cell.Col, cell.Row, intent);
    }
    // Whether a cell may become current; may move the cursor elsewhere instead.
    bool CheckSelectCell(int32_t col, int64_t row, TVIDMoveIntent intent = {});
    bool Selecting() const { return FSelecting; }
    void SetSelecting(bool value) { FSelecting = value; }
    // The first data cell, no selection.
    void ResetCursor();
    int32_t CursorPosition() const; // unclamped
    int32_t GetCursorPos() const;   // clamped to the data
    // The last position the cursor may take: size in insert mode, else size - 1.
    int32_t LastCursorPosition() const;
    void SetInCharField(bool value);
    int32_t Seek(int32_t offset, int origin);
    void SeekToEOF();

    // --- selection ---
    int32_t SelAnchor() const { return FSelAnchor; }
    int32_t SelLower() const { return FSelStart; }
    int32_t SelUpper() const { return FSelEnd; }
    bool HasSelection() const { return FSelAnchor != -1; }
    int32_t GetSelCount() const { return FSelAnchor == -1 ? 0 : FSelEnd - FSelStart + 1; }
    // Stores the three values clamped to the data, without repaints.
    void SetSelection(int32_t anchor, int32_t start, int32_t end);
    int32_t GetSelStart() const;
    int32_t GetSelEnd() const;
    void SetSelStart(int32_t pos);
    void SetSelEnd(int32_t pos);
    void Select(int32_t fromCol, int64_t fromRow, int32_t toCol, int64_t toRow);
    void NewSelection(int32_t anchor, int32_t otherEnd);
    void ResetSelection(bool repaint);
    void SelectAll();
    void RedrawPos(int32_t from, int32_t to);
    TVIDCurSel InternalGetCurSel() const;
    void CheckUnit(int32_t& pos) const;
    void CheckSelectUnit(int32_t& a, int32_t& b) const;

private:
    void ExtendSelection(TVIDCell target);
    void InvalidateCursorCells(TVIDCell cell);

    const TVIDGeometry& FGeo;
    TVIDCursorHost& FHost;
    TVIDCell FCur;
    bool FFieldFlag = false; // field of the last cell mapped by GetPosAtCursor
    bool FInAdmission = false;
    int32_t FSelAnchor = -1, FSelStart = -1, FSelEnd = -1;
    int32_t FExtendAnchor = -1;
    bool FSelecting = false;
};

} // namespace vid
