/*
 * Turns the grid geometry and a measured character width into pixel widths for each column and
 * heights for each row. ColumnWidths fills column 0 from OffsetColumnWidth and every later column
 * from ColumnWidth. Sums are taken in 64 bits and limited to 0..INT32_MAX by Clamp, so a huge cw
 * cannot wrap.
 */
#include "hexeditor/core/layout/vid_column_widths.h"

#include <algorithm>
#include <limits>

namespace vid {

namespace {

int32_t Clamp(int64_t px) {
    return static_cast<int32_t>(std::clamp<int64_t>(px, 0, std::numeric_limits<int32_t>::max()));
}

} // namespace

int32_t OffsetColumnWidth(int32_t gutterWidth, int32_t offsetDisplayLength, int32_t cw) {
    if (gutterWidth != -1) {
        return std::max(gutterWidth, 0);
    }
    return Clamp(int64_t{offsetDisplayLength} * cw + 21);
}

int32_t ColumnWidth(const TVIDGeometry& geo, int32_t col, int32_t cw,
                    bool separateBlocksInCharField) {
    const int64_t w = cw;
    const int64_t block = geo.BytesPerBlock(); // any value; 1 or less means none
    // Column 0 is answered here too, since its width comes from OffsetColumnWidth.
    if (col <= 0 || col > geo.GetLastCharCol()) {
        return 0;
    }
    if (col < kFirstDataCol) {
        return kSpacerColumnWidth;
    }
    const int64_t lastDigitCol = geo.SeparatorCol() - 1;
    // The last digit column and the last character column close their fields: the first adds one
    // character of gap (2 cw), the second one more pixel on top (2 cw + 1).
    if (col == lastDigitCol || col == geo.GetLastCharCol()) {
        return Clamp(col == lastDigitCol ? 2 * w : 2 * w + 1);
    }
    if (col < lastDigitCol) {
        // The last digit of a column group or block is followed by a gap.
        const int64_t digit = col - kFirstDataCol;
        const int64_t group = 2 * int64_t{geo.BytesPerColumn()};
        int64_t px = w;
        // With 2 bytes per column a group is 4 digits, so digits 3, 7, 11 (columns 5, 9, 13) get
        // the extra character.
        if (digit % group == group - 1) {
            px += w;
        }
        if (block > 1 && digit % (2 * block) == 2 * block - 1) {
            px += w;
        }
        return Clamp(px);
    }
    if (col == geo.SeparatorCol()) {
        return Clamp(w);
    }
    const int64_t k = col - geo.FirstCharCol();
    const int64_t unit = geo.RU();
    int64_t px = w + 1;
    // With a ruler unit of 4 bytes and cw 8, every fourth character column is 13 pixels instead of
    // 9; this widening is skipped in unicode mode.
    if (unit > 1 && !geo.UnicodeChars() && k % unit == unit - 1) {
        px = (3 * w) / 2 + 1;
    }
    if (block > 1 && separateBlocksInCharField) {
        // In unicode mode one character column shows two bytes, so a block spans half as many
        // columns.
        const int64_t perBlock = geo.UnicodeChars() ? block / 2 : block;
        if (k % perBlock == perBlock - 1) {
            px += w;
        }
    }
    return Clamp(px);
}

std::vector<int32_t> ColumnWidths(const TVIDGeometry& geo, int32_t cw,
                                  bool separateBlocksInCharField, int32_t gutterWidth,
                                  int32_t offsetDisplayLength) {
    std::vector<int32_t> widths(static_cast<size_t>(geo.CalcColCount()));
    widths[0] = OffsetColumnWidth(gutterWidth, offsetDisplayLength, cw);
    for (size_t c = 1; c < widths.size(); ++c) {
        widths[c] = ColumnWidth(geo, static_cast<int32_t>(c), cw, separateBlocksInCharField);
    }
    return widths;
}

int32_t RowHeight(int64_t row, int32_t dataRowHeight, bool showRuler) {
    if (row == 0) {
        // The ruler row is 3 pixels taller than a data row when shown. Row 1 and any negative row
        // get 0.
        return showRuler ? dataRowHeight + 3 : 0;
    }
    return row >= kFirstDataRow ? dataRowHeight : 0;
}

} // namespace vid
