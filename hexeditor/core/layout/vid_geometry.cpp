/*
 * Validates layout settings and maps between byte positions and grid cells. Each byte has two
 * digit columns from kFirstDataCol on. After the separator, each character column shows one byte,
 * or two in unicode mode. Data rows start at kFirstDataRow and hold BytesPerRow bytes each. The
 * Check methods raise EVIDarOdurir before a value is stored, and the conversions divide by
 * BytesPerRow, so it must be above 0.
 */
#include "hexeditor/core/layout/vid_geometry.h"

#include "hexeditor/core/bytes/vid_errors.h"
#include "hexeditor/core/text/vid_unicode_mode.h"

#include <algorithm>
#include <string>

namespace vid {

void TVIDGeometry::CheckBytesPerRow(int32_t value) const {
    // Unicode mode needs whole two-byte characters in a row, so odd counts are refused along with
    // 0 and anything above 256.
    if (value <= 0 || value > 256 || (FUnicodeChars && value % 2 != 0)) {
        throw EVIDarOdurir(kMsgUnicodeOddBytesPerLine);
    }
}

void TVIDGeometry::CheckBytesPerColumn(int32_t value) const {
    if (value < 1 || value > 256 || (FUnicodeChars && value % 2 != 0)) {
        throw EVIDarOdurir(kMsgUnicodeOddBytesPerColumn);
    }
}

void TVIDGeometry::CheckBytesPerUnit(int32_t value) const {
    if (FUnicodeChars && value != 2) {
        throw EVIDarOdurir(kMsgUnicodeBytesPerUnit);
    }
    if (value != 1 && value != 2 && value != 4 && value != 8) {
        throw EVIDarOdurir(FormatMessage("Invalid bytes per unit value %s, allowed: 1,2,4,8",
                                         {std::to_string(value)}));
    }
}

void TVIDGeometry::CheckRulerBytesPerUnit(int32_t value) {
    if (value != -1 && value != 1 && value != 2 && value != 4 && value != 8) {
        throw EVIDarOdurir(FormatMessage(
            "Invalid ruler bytes per unit value %s, allowed: -1,1,2,4,8", {std::to_string(value)}));
    }
}

int32_t TVIDGeometry::CalcColCount() const {
    // 16 bytes per row give 51 columns: offset, spacer, 32 digits, separator and 16 characters. In
    // unicode mode they give 43, with 8 character columns.
    return FUnicodeChars ? 2 * FBytesPerRow + FBytesPerRow / 2 + 3 : 3 * FBytesPerRow + 3;
}

int64_t TVIDGeometry::RowCount(int32_t dataSize, bool insertMode) const {
    if (dataSize <= 0) {
        return kFirstDataRow + 1; // one empty data row
    }
    int64_t rows = (int64_t{dataSize} + FBytesPerRow - 1) / FBytesPerRow + kFirstDataRow;
    // A full last row gets one more empty row in insert mode, so the caret can sit just past the
    // end: 32 bytes at 16 per row count 5 rows instead of 4.
    if (insertMode && dataSize % FBytesPerRow == 0) {
        ++rows;
    }
    return rows;
}

int32_t TVIDGeometry::PositionAt(int32_t col, int64_t row, bool& inCharField) const {
    inCharField = GetIsCharFieldCol(col);
    // Two digit columns share one byte, hence the halving; in unicode mode each character column
    // steps two bytes.
    int64_t p = inCharField ? int64_t{col - FirstCharCol()} * (FUnicodeChars ? 2 : 1)
                            : (col - kFirstDataCol) / 2;
    p += (row - kFirstDataRow) * FBytesPerRow;
    // Rows far below the data would wrap a 32-bit position.
    return static_cast<int32_t>(std::clamp<int64_t>(p, 0, INT32_MAX));
}

TVIDCell TVIDGeometry::CellAt(int32_t pos, bool inCharField) const {
    if (pos < 0) {
        return {kFirstDataCol, kFirstDataRow};
    }
    const int64_t row = GetRow(pos);
    const int32_t k = pos % FBytesPerRow;
    if (inCharField) {
        return {FirstCharCol() + (FUnicodeChars ? k / 2 : k), row};
    }
    return {kFirstDataCol + 2 * k, row};
}

int32_t TVIDGeometry::OtherFieldCol(int32_t col) const {
    if (!GetIsCharFieldCol(col)) {
        // With 16 bytes per row the first character column is 35, so digit column 7 (byte 2) maps
        // to column 37.
        return (col - kFirstDataCol) / (FUnicodeChars ? 4 : 2) + FirstCharCol();
    }
    return (col - FirstCharCol()) * (FUnicodeChars ? 4 : 2) + kFirstDataCol;
}

} // namespace vid
