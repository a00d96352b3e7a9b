// The four comparison colours and the rule that picks one for a digit cell
// from the bytes both panes hold at its position.
#pragma once

#include "hexeditor/render/vid_qt_colors.h"

#include <cstdint>
#include <span>

namespace korvane {

struct TCompareColors {
    TColor defc = clLime;       // both files hold a byte here and the bytes differ
    TColor defsc = clYellow;    // the first byte of the current difference run
    TColor exdc = clMoneyGreen; // only one file holds a byte here
    TColor samec = clWhite;     // equal bytes: the panes' own background

    bool operator==(const TCompareColors&) const = default;
};

// The colour of a digit cell of a pane showing bytesPerRow bytes per row, or
// false when the cell keeps the pane's own colour (equal bytes, a cell that is
// not a digit cell). currentStart is the first byte of the current run (-1:
// none).
bool DigitCellColor(const TCompareColors& colors, int32_t col, int64_t row, int32_t bytesPerRow,
                    std::span<const uint8_t> data1, std::span<const uint8_t> data2,
                    int32_t currentStart, TColor& color);

} // namespace korvane
