// The cursor and selection on a host that is only a data size, a mode and a
// grid: in insert mode the cursor stands between bytes, so a held Shift
// selects the bytes between the anchor and the cursor, in whole units.
#include "hexeditor/core/edit/vid_cursor_selection.h"

#include <gtest/gtest.h>

using namespace vid;

namespace {

struct Host : TVIDCursorHost, TVIDViewHooks {
    explicit Host(const TVIDGeometry& g) : geo(g) {}
    const TVIDGeometry& geo;
    int32_t size = 20;
    bool insert = true;
    int32_t DataSize() const override { return size; }
    bool InsertMode() const override { return insert; }
    int64_t GridRows() const override { return geo.RowCount(size, insert); }
    TVIDViewHooks& View() override { return *this; }
};

} // namespace

TEST(CursorSelection, ExtendingInInsertModeSelectsTheBytesBetween) {
    struct Case {
        int32_t unit, from, to;
        int32_t anchor, lower, upper; // -1: nothing selected
    } cases[] = {
        {1, 5, 8, 5, 5, 7},    {1, 5, 2, 4, 2, 4},
        {1, 5, 5, -1, -1, -1}, {1, 5, 20, 5, 5, 19},  // to the position past the last byte
        {2, 5, 9, 4, 4, 7},    {2, 5, 4, -1, -1, -1}, // still within the anchor's unit
        {2, 5, 1, 3, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "unit " << c.unit << ", from " << c.from << " to " << c.to);
        TVIDGeometry geo;
        geo.StoreBytesPerUnit(c.unit);
        Host host(geo);
        TVIDCursorSelection cs(geo, host);
        cs.MoveCursor(geo.CellAt(c.from, false));
        cs.SetSelecting(true);
        cs.MoveCursor(geo.CellAt(c.to, false), {.Extend = true});
        EXPECT_EQ(c.to, cs.CursorPosition());
        EXPECT_EQ(c.anchor, cs.SelAnchor());
        EXPECT_EQ(c.lower, cs.SelLower());
        EXPECT_EQ(c.upper, cs.SelUpper());
        EXPECT_TRUE(cs.Selecting()) << "the selection goes on";
    }
}
