/*
 * Picks a digit cell's comparison colour from the byte offset it shows and the bytes both panes
 * hold there.
 */
#include "app/workbench/compare_colors.h"

namespace korvane {

bool DigitCellColor(const TCompareColors& colors, int32_t col, int64_t row, int32_t bytesPerRow,
                    std::span<const uint8_t> data1, std::span<const uint8_t> data2,
                    int32_t currentStart, TColor& color) {
    // Each byte takes two digit columns starting at column 2; with 16 bytes per row, columns 2 to
    // 33 are digit cells.
    if (col < 2 || col > 2 * int64_t{bytesPerRow} + 1) {
        return false;
    }
    // 64-bit: a row far down a one-byte-per-row view passes 2^31 bytes.
    const int64_t p = (row - 2) * bytesPerRow + (col - 2) / 2;
    if (p < 0) {
        return false;
    }
    const bool current = p == currentStart;
    if (p < static_cast<int64_t>(data1.size()) && p < static_cast<int64_t>(data2.size())) {
        const auto i = static_cast<size_t>(p);
        if (data1[i] == data2[i]) {
            return false;
        }
        color = current ? colors.defsc : colors.defc;
        return true;
    }
    // Here at least one file is shorter than p + 1, so the cell takes the only-one-file colour
    // unless it starts the current run.
    color = current ? colors.defsc : colors.exdc;
    return true;
}

} // namespace korvane
