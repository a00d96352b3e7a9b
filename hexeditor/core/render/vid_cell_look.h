// What every grid cell shows, decided without a toolkit: its text and the
// colours of its fill, text and text background, with the reasons (selected,
// changed, active field, ...) as flags. Screen painting and printing draw the
// same looks; the view only supplies its state as plain values.
#pragma once

#include "hexeditor/core/edit/vid_editor_core.h"
#include "hexeditor/core/layout/vid_color_utils.h"
#include "hexeditor/core/render/vid_color_set.h"

#include <cstdint>
#include <string>

namespace vid {

enum class TVIDCellKind : uint8_t {
    Blank,  // nothing to draw: spacer, separator, or past the last byte
    Corner, // the ruler row above the offsets
    Ruler,
    Offset,
    Data,
};

enum class TVIDFrameKind : uint8_t {
    None,
    Cursor,         // the cursor's byte in the other field, while focused
    NonFocusCursor, // the cursor cell while unfocused (ShowPositionIfNotFocused)
};

struct TVIDCellLook {
    TVIDCellKind Kind = TVIDCellKind::Blank;
    std::u16string Text;
    TVIDColor Fill = 0;
    TVIDColor TextColor = 0;
    TVIDColor TextBackground = 0;
    int32_t Position = -1;     // byte of a data cell, else -1
    bool Selected = false;     // the byte lies in the selection, shown or not
    bool Inverted = false;     // drawn inverted as selected
    bool Changed = false;      // the byte (or its unicode pair) was changed
    bool ActiveField = false;  // the cell is in the field holding the caret
    bool Current = false;      // ruler or offset cell of the cursor's column or row
    bool RightAligned = false; // the text ends at the cell's right edge (offsets)
    TVIDFrameKind Frame = TVIDFrameKind::None;
    TVIDColor FrameColor = 0;
    // Grid lines along the cell's edges; the right one stops a pixel short.
    bool GridBottom = false, GridLeft = false, GridRight = false;
};

// The view's state the looks depend on.
struct TVIDPaintState {
    TVIDColorSet Colors;
    // Resolves system colours before they are inverted or greyed.
    TVIDSysColorResolver Resolve;
    bool Focused = true;
    bool CaretInCharField = false;
    bool HideSelection = false;
    bool GraySelectionIfNotFocused = false;
    bool ShowPositionIfNotFocused = false;
    bool DrawGridLines = false;
    TVIDCell Current; // the cursor cell as the view shows it
};

// Looks of one paint: built once per paint, asked per cell.
class TVIDCellLooks {
public:
    // Offset texts may come from the core's handler, hence a mutable core.
    TVIDCellLooks(TVIDEditorCore& core, const TVIDPaintState& state);

    // Any cell of the grid; look is overwritten (its text storage is reused).
    void Look(int32_t col, int64_t row, TVIDCellLook& look) const;
    void CornerCell(TVIDCellLook& look) const;
    void RulerCell(int32_t col, TVIDCellLook& look) const;
    void OffsetCell(int64_t row, TVIDCellLook& look) const;
    // The offset area's spacer column.
    void SpacerCell(TVIDCellLook& look) const;
    void DataCell(int32_t col, int64_t row, TVIDCellLook& look) const;

private:
    TVIDEditorCore& FCore;
    const TVIDPaintState& FState;
};

} // namespace vid
