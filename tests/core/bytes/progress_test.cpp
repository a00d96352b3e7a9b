/*
 * Checks that ProgressPercent rounds done * 100 / total to the nearest whole number, halves to
 * even: 3/200 = 1.5 gives 2, 5/200 = 2.5 gives 2, and 7/200 = 3.5 gives 4.
 */
#include "hexeditor/core/bytes/vid_progress.h"

#include <gtest/gtest.h>

TEST(ProgressPercent, RoundsHalfToEven) {
    struct Case {
        int64_t done, total;
        int expected;
    };
    for (Case c :
         {Case{0, 10, 0}, Case{1, 200, 0}, Case{3, 200, 2}, Case{5, 200, 2}, Case{7, 200, 4},
          Case{1, 3, 33}, Case{2, 3, 67}, Case{199, 200, 100}, Case{61440, 61441, 100}}) {
        EXPECT_EQ(c.expected, vid::ProgressPercent(c.done, c.total)) << c.done << "/" << c.total;
    }
}
