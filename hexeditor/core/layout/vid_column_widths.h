// Pixel sizes of the grid's columns and rows. Everything derives from the
// width of one character (cw) and the height of a line of text, which the view
// measures on its font; these functions only do the arithmetic, so the layout
// is checked without a display.
#pragma once

#include "hexeditor/core/layout/vid_geometry.h"

#include <cstdint>
#include <vector>

namespace vid {

inline constexpr int32_t kSpacerColumnWidth = 6;

// Column 0: gutterWidth when it is not -1 (a negative one counts as 0), else
// room for offsetDisplayLength characters plus 21 pixels for the bookmark icons.
int32_t OffsetColumnWidth(int32_t gutterWidth, int32_t offsetDisplayLength, int32_t cw);

// Width of column col from 1 to the last character column; 0 outside the
// grid and for column 0, whose width OffsetColumnWidth gives. Digit columns
// ending a column group or block carry one character of gap, and so do
// character columns ending a ruler unit (half a character) or, with
// separateBlocksInCharField, a block.
int32_t ColumnWidth(const TVIDGeometry& geo, int32_t col, int32_t cw,
                    bool separateBlocksInCharField);

// Every column's width, column 0 first.
std::vector<int32_t> ColumnWidths(const TVIDGeometry& geo, int32_t cw,
                                  bool separateBlocksInCharField, int32_t gutterWidth,
                                  int32_t offsetDisplayLength);

// Data row height for the measured height of a line of text.
inline int32_t DataRowHeight(int32_t textHeight) {
    return textHeight + 2;
}

// Height of row row: the ruler row is 3 pixels taller than a data row, or
// hidden; row 1 is always empty.
int32_t RowHeight(int64_t row, int32_t dataRowHeight, bool showRuler);

} // namespace vid
