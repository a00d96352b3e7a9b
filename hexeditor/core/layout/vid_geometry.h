// The grid's layout properties and the pure arithmetic between byte positions
// and grid cells: column 0 offsets, column 1 a spacer, two digit columns per
// byte, a separator, then one character column per byte (per two bytes in
// unicode mode); row 0 the ruler, row 1 empty, rows 2.. the data.
#pragma once

#include <cstdint>

namespace vid {

// The first hexadecimal digit column and the first data row: columns 0 and 1
// hold the offsets and a spacer, rows 0 and 1 the ruler and a spacer.
inline constexpr int32_t kFirstDataCol = 2;
inline constexpr int64_t kFirstDataRow = 2;

struct TVIDCell {
    int32_t Col = kFirstDataCol;
    int64_t Row = kFirstDataRow;
    bool operator==(const TVIDCell&) const = default;
};

class TVIDGeometry {
public:
    int32_t BytesPerRow() const { return FBytesPerRow; }
    int32_t BytesPerColumn() const { return FDigitsPerColumn / 2; }
    int32_t BytesPerUnit() const { return FBytesPerUnit; }
    int32_t RulerBytesPerUnit() const { return FRulerBytesPerUnit; }
    // The effective ruler unit.
    int32_t RU() const { return FRulerBytesPerUnit == -1 ? FBytesPerUnit : FRulerBytesPerUnit; }
    int32_t BytesPerBlock() const { return FBytesPerBlock; }
    bool UnicodeChars() const { return FUnicodeChars; }
    bool UnicodeBigEndian() const { return FUnicodeBigEndian; }
    // Number of hexadecimal digit columns.
    int32_t H() const { return 2 * FBytesPerRow; }

    // Validation of new values; each raises EVIDarOdurir with the fixed text.
    void CheckBytesPerRow(int32_t value) const;
    void CheckBytesPerColumn(int32_t value) const;
    void CheckBytesPerUnit(int32_t value) const;
    static void CheckRulerBytesPerUnit(int32_t value);

    // Stores without validation (the editor validates and keeps the cursor).
    void StoreBytesPerRow(int32_t value) { FBytesPerRow = value; }
    void StoreBytesPerColumn(int32_t value) { FDigitsPerColumn = 2 * value; }
    void StoreBytesPerUnit(int32_t value) { FBytesPerUnit = value; }
    void StoreRulerBytesPerUnit(int32_t value) { FRulerBytesPerUnit = value; }
    void StoreBytesPerBlock(int32_t value) { FBytesPerBlock = value; }
    void StoreUnicodeChars(bool value) { FUnicodeChars = value; }
    void StoreUnicodeBigEndian(bool value) { FUnicodeBigEndian = value; }

    int32_t CalcColCount() const;
    int32_t GetLastCharCol() const { return CalcColCount() - 1; }
    int32_t SeparatorCol() const { return kFirstDataCol + H(); }
    int32_t FirstCharCol() const { return SeparatorCol() + 1; }
    // Rows for a data size; the position just past the end gets a cell in insert mode.
    int64_t RowCount(int32_t dataSize, bool insertMode) const;

    bool GetIsCharFieldCol(int32_t col) const { return col > SeparatorCol(); }
    // Byte position of a cell, never below 0; inCharField receives the cell's field.
    int32_t PositionAt(int32_t col, int64_t row, bool& inCharField) const;
    TVIDCell CellAt(int32_t pos, bool inCharField) const;
    int64_t GetRow(int32_t pos) const { return pos / FBytesPerRow + kFirstDataRow; }
    // The column showing the same byte in the other field.
    int32_t OtherFieldCol(int32_t col) const;
    // First digit column of the byte that a hex column belongs to.
    int32_t FirstDigitCol(int32_t col) const { return col - ((col - kFirstDataCol) & 1); }

private:
    int32_t FBytesPerRow = 16;
    int32_t FDigitsPerColumn = 4;
    int32_t FBytesPerUnit = 1;
    int32_t FRulerBytesPerUnit = -1;
    int32_t FBytesPerBlock = -1;
    bool FUnicodeChars = false;
    bool FUnicodeBigEndian = false;
};

} // namespace vid
