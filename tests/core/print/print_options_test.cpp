/*
 * Tests print options: default margins and flags, indexed access to margins (1..4 as left, top,
 * right, bottom) and to headers (0 header, 1 footer), copying with Assign, and turning millimetre
 * margins into a device rectangle. MarginRect converts the left and right margins at the
 * horizontal dpi and the top and bottom margins at the vertical dpi. It then subtracts the right
 * and bottom margins from the page size.
 */
#include "hexeditor/core/print/vid_print_macros.h"
#include "hexeditor/core/print/vid_print_options.h"

#include <gtest/gtest.h>

using namespace vid;

TEST(PrintOptions, DefaultsAndIndexedAccess) {
    TVIDPrintOptions o;
    EXPECT_EQ(o.GetMargin(1), 20);
    EXPECT_EQ(o.GetMargin(2), 15);
    EXPECT_EQ(o.GetMargin(3), 25);
    EXPECT_EQ(o.GetMargin(4), 25);
    EXPECT_EQ(o.Flags(), (TVIDPrintFlags{pfSelectionBold, pfMonochrome}));
    // The default flags combine into the bit values 2 and 4.
    EXPECT_EQ(o.Flags().Bits, 2 | 4);
    EXPECT_TRUE(o.PageHeader().empty());
    o.SetMargin(3, 7);
    o.SetHeader(0, "h");
    o.SetHeader(1, "f");
    EXPECT_EQ(o.MarginRight(), 7);
    EXPECT_EQ(o.PageFooter(), "f");
    TVIDPrintOptions copy;
    copy.Assign(o);
    EXPECT_EQ(copy, o);
}

TEST(PrintOptions, MarginRectangle) {
    struct Case {
        int32_t left, top, right, bottom, dpiX, dpiY, width, height;
        TVIDPrintRect rect;
    };
    // In the mixed 600 by 300 dpi case, 20 mm becomes 472 across and 15 mm becomes 177 down.
    // Margins of 254 mm give 3000 px at 300 dpi and 6000 px at 600 dpi. Nothing is clamped, so the
    // bottom edge of 10000 - 6000 = 4000 comes out above the top edge of 6000.
    const Case cases[] = {
        // 20 mm at 300 dpi is 236.22..., 15 mm 177.16..., 25 mm 295.27...
        {20, 15, 25, 25, 300, 300, 2480, 3508, {236, 177, 2480 - 295, 3508 - 295}},
        {20, 15, 25, 25, 600, 600, 4960, 7016, {472, 354, 4960 - 591, 7016 - 591}},
        {20, 15, 25, 25, 600, 300, 4960, 3508, {472, 177, 4960 - 591, 3508 - 295}},
        {0, 0, 0, 0, 300, 300, 100, 200, {0, 0, 100, 200}},
        // Exactly 1 inch.
        {254, 254, 254, 254, 300, 600, 10000, 10000, {3000, 6000, 7000, 4000}},
    };
    for (const Case& c : cases) {
        TVIDPrintOptions o;
        o.SetMarginLeft(c.left);
        o.SetMarginTop(c.top);
        o.SetMarginRight(c.right);
        o.SetMarginBottom(c.bottom);
        EXPECT_EQ(MarginRect(o, c.dpiX, c.dpiY, c.width, c.height), c.rect) << c.dpiX;
    }
}

TEST(PrintOptions, MillimetresRoundToNearest) {
    // Whole millimetres at whole dpi never land on a half pixel (10 x mm x dpi
    // is even, 254 / 2 odd), so the conversion is exact integer rounding.
    struct Case {
        int32_t mm, dpi, pixels;
    };
    // Negative millimetres round to the negated magnitude: -20 mm gives -236, just as 20 mm gives
    // 236. The product 2000000 x 1200 is beyond int32, yet the result must be exact: 94488188.97
    // rounds to 94488189.
    const Case cases[] = {
        {1, 300, 12},                                // 11.81
        {3, 300, 35},                                // 35.43
        {1, 600, 24},                                // 23.62
        {127, 3, 15},                                // exactly 5 inches at 3 dpi
        {-20, 300, -236}, {2000000, 1200, 94488189}, // no overflow in the intermediate product
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MillimetresToPixels(c.mm, c.dpi), c.pixels) << c.mm << " " << c.dpi;
    }
}
