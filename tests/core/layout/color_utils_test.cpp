/*
 * Tests the colour helpers on colours whose low byte is red: grey fading with weighted channels,
 * inversion of the 24 colour bits, and resolving system colours through a resolver callback before
 * either runs.
 */
#include "hexeditor/core/layout/vid_color_utils.h"

#include <gtest/gtest.h>

using namespace vid;

TEST(ColorUtils, FadeToGrayWeighsRedGreenAndBlue) {
    struct Case {
        uint32_t color, grey;
    };
    // Red is the low byte.
    for (Case c : {Case{0x000000, 0x000000}, Case{0xFFFFFF, 0xFFFFFF}, Case{0x0000FF, 0x494949},
                   Case{0x00FF00, 0x919191}, Case{0xFF0000, 0x232323}, Case{0x804020, 0x3F3F3F},
                   Case{0x02FFFFFF, 0xFFFFFF}}) {
        EXPECT_EQ(c.grey, FadeToGray(c.color)) << std::hex << c.color;
    }
}

TEST(ColorUtils, SystemColoursAreResolvedFirst) {
    uint32_t asked = 0;
    // The resolver records the value it was asked about and answers pure green, so the test can
    // see both whether it was called and that its answer was used.
    const TVIDSysColorResolver resolve = [&](uint32_t sys) {
        asked = sys;
        return 0x00FF00u;
    };
    // A value with the high bit set is passed to the resolver, and its answer, green, fades to
    // 0x919191.
    EXPECT_EQ(0x919191u, FadeToGray(0x8000000F, resolve));
    EXPECT_EQ(0x8000000Fu, asked);
    EXPECT_EQ(0xFF00FFu, InvertColor(0x80000005, resolve));
    EXPECT_EQ(0x80000005u, asked);
    asked = 0;
    // A plain RGB value must come back unchanged without the resolver being asked.
    EXPECT_EQ(0x0000FFu, ColorToRGB(0x0000FF, resolve));
    EXPECT_EQ(0u, asked);
}

TEST(ColorUtils, InvertFlipsAllTwentyFourColourBits) {
    EXPECT_EQ(0xEDCBA9u, InvertColor(0x123456));
    EXPECT_EQ(0xFFFFFFu, InvertColor(0x000000));
    // The high byte is dropped, not inverted: 0x01FFFFFF gives black.
    EXPECT_EQ(0x000000u, InvertColor(0x01FFFFFF));
}
