/*
 * Converts colour numbers to RGB values and QColors. A system colour is resolved by reading one
 * role from the Active group of the palette, and the low byte of the number selects the role.
 */
#include "hexeditor/render/vid_qt_colors.h"

#include "hexeditor/core/layout/vid_color_utils.h"

namespace korvane {

TColor ColorToRGB(TColor color, const QPalette& palette) {
    return vid::ColorToRGB(color, [&](uint32_t sys) { return SystemColor(sys, palette); });
}

TColor SystemColor(TColor color, const QPalette& palette) {
    QPalette::ColorRole role = QPalette::Base;
    // Only the low byte picks the role; any value not listed reads the Window role.
    switch (color & 0xFF) {
    case 5:
        role = QPalette::Base;
        break;
    case 8:
        role = QPalette::Text;
        break;
    case 15:
        role = QPalette::Button;
        break;
    case 16:
        role = QPalette::Dark;
        break;
    case 20:
        role = QPalette::Light;
        break;
    default:
        role = QPalette::Window;
        break;
    }
    const QColor c = palette.color(QPalette::Active, role);
    // Red goes in the low byte, then green, then blue: RGB (1, 2, 3) packs to 0x030201.
    return static_cast<TColor>(c.red()) | static_cast<TColor>(c.green()) << 8 |
           static_cast<TColor>(c.blue()) << 16;
}

QColor ToQColor(TColor color, const QPalette& palette) {
    const TColor rgb = ColorToRGB(color, palette);
    // Unpacks the same byte layout that SystemColor packs.
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

} // namespace korvane
