/*
 * Stores margins by one-based index and converts millimetre margins into device pixels. MarginRect
 * converts each margin with the resolution of its own axis. It then subtracts the right and bottom
 * margins from the page size.
 */
#include "hexeditor/core/print/vid_print_options.h"

namespace vid {

int32_t TVIDPrintOptions::GetMargin(int index) const {
    return index >= 1 && index <= 4 ? FMargins[static_cast<size_t>(index - 1)] : 0;
}

void TVIDPrintOptions::SetMargin(int index, int32_t millimetres) {
    if (index >= 1 && index <= 4) {
        FMargins[static_cast<size_t>(index - 1)] = millimetres;
    }
}

int32_t MillimetresToPixels(int32_t millimetres, int32_t dpi) {
    // In tenths of a millimetre the conversion is an exact fraction over 254.
    const int64_t num = int64_t{millimetres} * dpi * 10;
    const int64_t den = 254;
    // Division truncates toward zero, so a negative remainder is moved into 0..253 and the
    // quotient is lowered to make q the floor.
    int64_t q = num / den;
    int64_t r = num % den;
    if (r < 0) {
        r += den;
        --q;
    }
    // Rounds up past a half, and on exactly a half only when q is odd. For example, 20 mm at 300
    // dpi gives 60000 / 254 = 236 remainder 56, which stays 236.
    if (2 * r > den || (2 * r == den && (q & 1) != 0)) {
        ++q;
    }
    return static_cast<int32_t>(q);
}

TVIDPrintRect MarginRect(const TVIDPrintOptions& options, int32_t dpiX, int32_t dpiY,
                         int32_t pageWidth, int32_t pageHeight) {
    return {MillimetresToPixels(options.MarginLeft(), dpiX),
            MillimetresToPixels(options.MarginTop(), dpiY),
            pageWidth - MillimetresToPixels(options.MarginRight(), dpiX),
            pageHeight - MillimetresToPixels(options.MarginBottom(), dpiY)};
}

} // namespace vid
