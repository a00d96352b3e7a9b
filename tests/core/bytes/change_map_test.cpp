#include "hexeditor/core/bytes/vid_change_map.h"

#include <gtest/gtest.h>

using vid::TVIDChangeMap;

TEST(ChangeMap, BitsGrowOnDemandAndReadFalseBeyondTheSize) {
    TVIDChangeMap m;
    EXPECT_FALSE(m.Get(5));
    m.Set(130, true);
    EXPECT_EQ(131, m.Size());
    EXPECT_TRUE(m.Get(130));
    EXPECT_FALSE(m.Get(129));
    EXPECT_FALSE(m.Get(1000));
    EXPECT_FALSE(m.Get(-1));
}

TEST(ChangeMap, CuttingForgetsMarksSoGrowingAgainReadsUnchanged) {
    TVIDChangeMap m;
    for (int p : {3, 64, 65, 100}) {
        m.Set(p, true);
    }
    m.CutAt(65);
    EXPECT_EQ(65, m.Size());
    EXPECT_TRUE(m.Get(64));
    m.SetSize(200);
    EXPECT_FALSE(m.Get(65));
    EXPECT_FALSE(m.Get(100));
    EXPECT_TRUE(m.Get(3));
    m.CutAt(500); // beyond the size: nothing to cut
    EXPECT_EQ(200, m.Size());
    m.CutAt(-4);
    EXPECT_EQ(0, m.Size());
}
