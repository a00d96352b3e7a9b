// Where a hex view is: its cursor, its visible corner and its selection, with
// the layout they are measured in. One view's place can be shown in another,
// which is how a pair of panes keeps them in step.
#pragma once

#include <cstdint>

namespace korvane {

struct TVIDViewPlace {
    int32_t Col = 0;
    int64_t Row = 0;
    int32_t LeftCol = 0;
    int64_t TopRow = 0;
    bool CursorShown = false; // the cursor cell is inside the visible part
    bool InCharField = false;
    int32_t CursorPos = 0;  // byte of the cursor cell
    int32_t TopLeftPos = 0; // byte of the top-left visible cell
    bool HasSelection = false;
    int32_t SelLower = -1, SelUpper = -1;
    int32_t BytesPerRow = 16, BytesPerColumn = 2, BytesPerUnit = 1;
    int32_t DataSize = 0;
};

} // namespace korvane
