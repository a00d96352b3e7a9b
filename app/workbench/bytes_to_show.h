// Row length and grouping of a pane as one plain value: what the
// Bytes-to-show dialog edits and the workbench applies to both panes.
#pragma once

#include "hexeditor/core/edit/vid_editor_core.h"

#include <cstdint>

namespace korvane {

// The defaults stand for a box that holds no number.
struct TBytesToShow {
    int32_t BytesPerRow = 16;
    int32_t BytesPerColumn = 2;
    int32_t BytesPerBlock = -1;
    int32_t BytesPerUnit = 1;

    bool operator==(const TBytesToShow&) const = default;
};

TBytesToShow ReadBytesToShow(const vid::TVIDEditorCore& pane);

// Sets row, column, block and unit in this order. A value the pane refuses
// raises its error; what was set before it stays.
void ApplyBytesToShow(vid::TVIDEditorCore& pane, const TBytesToShow& value);

} // namespace korvane
