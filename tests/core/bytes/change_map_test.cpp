/*
 * Tests a growable map of one flag per position. Reads beyond its size give false, and setting a
 * position past the end grows the size to that position plus one. CutAt drops every flag at and
 * after a position, so growing again reads them as unset. Insert and Remove shift the flags behind
 * the position and are checked against a std::vector<bool> over many random rounds.
 */
#include "hexeditor/core/bytes/vid_change_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using vid::TVIDChangeMap;

TEST(ChangeMap, BitsGrowOnDemandAndReadFalseBeyondTheSize) {
    TVIDChangeMap m;
    EXPECT_FALSE(m.Get(5));
    // Setting 130 grows the size to 131. 129 is inside the map but unset, and −1 and 1000 are
    // outside.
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
    // Cutting at 65 keeps 0..64. The flags at 65 and 100 are gone, so SetSize(200) brings them
    // back unset.
    m.CutAt(65);
    EXPECT_EQ(65, m.Size());
    EXPECT_TRUE(m.Get(64));
    m.SetSize(200);
    EXPECT_FALSE(m.Get(65));
    EXPECT_FALSE(m.Get(100));
    EXPECT_TRUE(m.Get(3));
    m.CutAt(500); // beyond the size: nothing to cut
    EXPECT_EQ(200, m.Size());
    // A negative cut position empties the map.
    m.CutAt(-4);
    EXPECT_EQ(0, m.Size());
}

TEST(ChangeMap, InsertAndRemoveShiftTheMarksBehind) {
    // Against a plain vector of flags, across word boundaries and with gaps
    // shorter and longer than a word.
    std::mt19937 gen(7);
    for (int round = 0; round < 400; ++round) {
        TVIDChangeMap m;
        std::vector<bool> ref(static_cast<size_t>(gen() % 300));
        for (size_t i = 0; i < ref.size(); ++i) {
            ref[i] = gen() % 3 == 0;
            // The last index is set even when it is false, so the map's size matches ref.size().
            if (ref[i] || i + 1 == ref.size()) {
                m.Set(static_cast<int32_t>(i), ref[i]);
            }
        }
        // pos runs up to size + 1. At or past the end, the reference stays unchanged, so an Insert
        // or Remove there must leave the map's size alone too.
        const auto pos = static_cast<int32_t>(gen() % (ref.size() + 2));
        const auto count = static_cast<int32_t>(gen() % 150);
        if (gen() % 2) {
            m.Insert(pos, count);
            if (static_cast<size_t>(pos) < ref.size()) {
                ref.insert(ref.begin() + pos, static_cast<size_t>(count), false);
            }
        } else {
            m.Remove(pos, count);
            if (static_cast<size_t>(pos) < ref.size()) {
                // A removal reaching past the end only cuts up to the end.
                const size_t end = std::min(ref.size(), static_cast<size_t>(pos) + count);
                ref.erase(ref.begin() + pos, ref.begin() + static_cast<long>(end));
            }
        }
        ASSERT_EQ(static_cast<int32_t>(ref.size()), m.Size()) << round;
        // Reading 70 positions beyond the size checks that no shifted flag survives past the end.
        for (size_t i = 0; i < ref.size() + 70; ++i) {
            ASSERT_EQ(i < ref.size() && ref[i], m.Get(static_cast<int32_t>(i)))
                << "round " << round << " bit " << i;
        }
    }
}
