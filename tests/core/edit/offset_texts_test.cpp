// The offset and ruler texts on a layout they do not own: they follow it when
// told, for the row count they are given, and say which setters changed
// anything (their holder repaints on that).
#include "hexeditor/core/edit/vid_editor_core.h"
#include "hexeditor/core/edit/vid_offset_texts.h"

#include <gtest/gtest.h>

using namespace vid;

TEST(OffsetTexts, FollowTheLayoutAndRowCountTheyAreGiven) {
    TVIDGeometry geo;
    geo.StoreBytesPerRow(8);
    TVIDOffsetTexts t(geo);
    t.Measure(3, {});
    EXPECT_EQ(4, t.DisplayLength()) << "\"0x0\": the one data row of an empty grid";
    ASSERT_TRUE(t.SetFormat("r%-!10:|", 2 + 0x100, {}));
    EXPECT_EQ(8, t.Format().Divisor);
    EXPECT_EQ(3, t.DisplayLength()) << "rows 0..FF";

    geo.StoreBytesPerRow(4);
    geo.StoreRulerBytesPerUnit(2);
    EXPECT_EQ(8, t.Format().Divisor) << "nothing moves until told";
    t.LayoutChanged(2 + 0x1000, {});
    EXPECT_EQ(4, t.Format().Divisor);
    EXPECT_EQ("00000001", t.HexRuler());
    EXPECT_EQ(" 0 1", t.CharRuler());
    EXPECT_EQ(4, t.DisplayLength()) << "rows 0..FFF";
    EXPECT_EQ("FFF", t.OffsetText(0xFFF * 4, {}));
}

TEST(OffsetTexts, SettersSayWhetherAnythingChanged) {
    TVIDGeometry geo;
    TVIDOffsetTexts t(geo);
    EXPECT_FALSE(t.SetFormat("-!10:0x|", 3, {}));
    EXPECT_FALSE(t.SetLowerCase(false));
    EXPECT_TRUE(t.SetLowerCase(true));
    EXPECT_EQ("0a", t.HexRuler().substr(20, 2));
    EXPECT_FALSE(t.SetRulerBase(16));
    EXPECT_TRUE(t.SetRulerBase(99));
    EXPECT_EQ(16, t.RulerBase());
    EXPECT_FALSE(t.SetRulerBase(16));
}

namespace {

// An editor whose offsets carry a prefix of its own.
class PrefixedOffsets : public TVIDEditorCore {
public:
    std::string GetOffsetString(uint32_t position) override {
        return "row " + TVIDEditorCore::GetOffsetString(position);
    }
};

} // namespace

TEST(OffsetTexts, ColumnZeroIsMeasuredWithTheEditorsOwnOffsetText) {
    PrefixedOffsets core;
    core.SetOffsetDisplayWidth();
    EXPECT_EQ(8, core.OffsetDisplayLength()) << "\"row 0x0\" and one more";
    core.SetOffsetFormat("-!10:|");
    EXPECT_EQ(6, core.OffsetDisplayLength()) << "\"row 0\" and one more";
}
