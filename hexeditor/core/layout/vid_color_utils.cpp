/*
 * Each function first turns a colour number into plain 24-bit RGB, handing a system colour to the
 * view's resolver. It then works on that value, giving a brightness grey or the bitwise inverse.
 */
#include "hexeditor/core/layout/vid_color_utils.h"

namespace vid {

namespace {

constexpr uint32_t kSysColorFlag = 0x80000000u;

} // namespace

uint32_t ColorToRGB(uint32_t Color, const TVIDSysColorResolver& resolve) {
    if ((Color & kSysColorFlag) != 0 && resolve) {
        Color = resolve(Color);
    }
    return Color & 0xFFFFFFu;
}

uint32_t FadeToGray(uint32_t Color, const TVIDSysColorResolver& resolve) {
    const uint32_t rgb = ColorToRGB(Color, resolve);
    const uint32_t r = rgb & 0xFF;
    const uint32_t g = (rgb >> 8) & 0xFF;
    const uint32_t b = (rgb >> 16) & 0xFF;
    // The weights add up to 256, so the shift divides by it; white (255, 255, 255) stays 255 in
    // every channel.
    const uint32_t grey = (r * 74 + g * 146 + b * 36) >> 8;
    return grey | (grey << 8) | (grey << 16);
}

uint32_t InvertColor(uint32_t Color, const TVIDSysColorResolver& resolve) {
    return ColorToRGB(Color, resolve) ^ 0xFFFFFFu;
}

} // namespace vid
