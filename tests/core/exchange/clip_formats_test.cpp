// The accepted formats, their order and the chooser's labels.
#include "hexeditor/core/exchange/vid_clip_formats.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace vid;

TEST(ClipFormats, AcceptedOrderAndWhatOtherFormatsOffAllows) {
    const TClipFormats all = GetMyOLEFormats(true);
    const TClipFormats expected{cfPrivate,     cfHDrop,       cfText,    cfRichText,
                                cfUnicodeText, cfBitmap,      cfPalette, cfMetafilePict,
                                cfTiff,        cfOemText,     cfDib,     cfRiff,
                                cfWave,        cfEnhMetafile, cfLocale,  cfRegEditHexData};
    EXPECT_EQ(expected, all);
    // With other formats off, only the private format and file lists are accepted.
    EXPECT_EQ((TClipFormats{cfPrivate, cfHDrop}), GetMyOLEFormats(false));

    // Builds a predicate that reports whether a data source offers a format, standing in for a
    // real clipboard or drag source.
    const auto offers = [](std::initializer_list<TVIDClipFormat> fs) {
        return [v = TClipFormats(fs)](TVIDClipFormat f) {
            return std::find(v.begin(), v.end(), f) != v.end();
        };
    };
    // The first accepted format that the source offers wins, in accepted order, so cfPrivate beats
    // cfHDrop when both are there; with none in common the result is nullopt.
    EXPECT_EQ(std::nullopt, OLEHasSupportedFormat(offers({cfText}), GetMyOLEFormats(false)));
    EXPECT_EQ(cfHDrop, OLEHasSupportedFormat(offers({cfText, cfHDrop}), all));
    EXPECT_EQ(cfPrivate, OLEHasSupportedFormat(offers({cfText, cfHDrop, cfPrivate}), all));
}

TEST(ClipFormats, ChooserListsOfferedTextFormatsInAcceptedOrder) {
    // Offered in another order than accepted.
    const TClipFormats source{cfLocale, cfOemText, cfUnicodeText, cfText};
    const auto offered = [&](TVIDClipFormat f) {
        return std::find(source.begin(), source.end(), f) != source.end();
    };
    // The chooser keeps the accepted order, not the source's, and lists only offered formats.
    const TClipFormats list = OfferedFormats(offered, GetMyOLEFormats(true));
    std::vector<std::string> labels;
    for (TVIDClipFormat f : list) {
        labels.push_back(FormatLabel(f));
    }
    EXPECT_EQ((std::vector<std::string>{"Text", "Unicode Text", "OEM Text", "Text Locale"}),
              labels);
}

TEST(ClipFormats, Labels) {
    struct Case {
        uint32_t format;
        const char* label;
    };
    // A format with no known label, including 0, is shown as its number in parentheses.
    const Case cases[] = {{cfText, "Text"},
                          {cfPalette, "Color Palete"},
                          {cfHDrop, "File List"},
                          {cfSylk, "Microsoft Symbolic Link (SYLK) data"},
                          {cfRichText, "Rich Text Format"},
                          {cfRegEditHexData, "RegEdit_HexData"},
                          {49321, "(49321)"},
                          {0, "(0)"}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.label, FormatLabel(c.format));
    }
}
