/*
 * Checks how TDiffList builds runs from two byte sides, its capacity and overflow flag, and its
 * navigation and status text. A run is a maximal stretch of differing positions below the shorter
 * size, and any surplus forms one more run. ReferenceRuns applies that rule byte by byte, and
 * Build must match it on edge cases, random data and 17 to 20 MiB inputs. The navigation tests
 * follow one list across several Builds, since the current index survives a rebuild.
 */
#include "app/compare/diff_list.h"

#include <gtest/gtest.h>

#include <random>

using korvane::TDiffList;

namespace {

using Bytes = std::vector<uint8_t>;
using Runs = std::vector<std::pair<int32_t, int32_t>>;

Runs RunsOf(const TDiffList& l) {
    Runs r;
    for (int32_t i = 0; i < l.DiffCount(); ++i) {
        r.emplace_back(l.DiffStart(i), l.DiffLength(i));
    }
    return r;
}

// Byte-by-byte reading of the rule: maximal runs of differing positions below
// the shorter size, then the surplus as a run of its own.
Runs ReferenceRuns(const Bytes& a, const Bytes& b) {
    Runs r;
    const size_t n = std::min(a.size(), b.size());
    for (size_t j = 0; j < n; ++j) {
        if (a[j] != b[j]) {
            // A run starts at 0 or after an equal byte; any other differing byte lengthens the
            // last run.
            if (j == 0 || a[j - 1] == b[j - 1]) {
                r.emplace_back(static_cast<int32_t>(j), 0);
            }
            ++r.back().second;
        }
    }
    // The surplus stays a separate run even when the last common byte differs. For example, sizes
    // 10 and 14 with byte 9 differing give (9,1) and (10,4).
    if (a.size() != b.size()) {
        r.emplace_back(static_cast<int32_t>(n),
                       static_cast<int32_t>(std::max(a.size(), b.size()) - n));
    }
    return r;
}

// Bytes 0, 1, 2 and so on, wrapping at 256.
Bytes Range(size_t n) {
    Bytes v(n);
    for (size_t i = 0; i < n; ++i) {
        v[i] = static_cast<uint8_t>(i);
    }
    return v;
}

} // namespace

TEST(DiffList, BuildsRunsOfTheEdgeCases) {
    Bytes ten = Range(10), fourteen = Range(14);
    Bytes tenLastDiffers = ten;
    tenLastDiffers[9] ^= 0xFF;
    Bytes firstDiffers = ten;
    firstDiffers[0] = 0x77;
    struct Case {
        const char* what;
        Bytes a, b;
        Runs runs;
    };
    const Case cases[] = {
        {"identical", ten, ten, {}},
        {"both empty", {}, {}, {}},
        {"41 41 41 41 / 41 42 42 41", {0x41, 0x41, 0x41, 0x41}, {0x41, 0x42, 0x42, 0x41}, {{1, 2}}},
        {"sizes 10 and 14", ten, fourteen, {{10, 4}}},
        {"sizes 14 and 10", fourteen, ten, {{10, 4}}},
        {"sizes 10 and 14, last byte differs", tenLastDiffers, fourteen, {{9, 1}, {10, 4}}},
        {"difference at 0", firstDiffers, ten, {{0, 1}}},
        {"one file empty", {}, {1, 2, 3}, {{0, 3}}},
        {"alternating", {1, 2, 3, 4, 5}, {0, 2, 0, 4, 0}, {{0, 1}, {2, 1}, {4, 1}}},
        {"all differ", {1, 2, 3}, {4, 5, 6}, {{0, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TDiffList l;
        l.Build(c.a, c.b);
        EXPECT_EQ(c.runs, RunsOf(l));
    }
}

// Sizes of 0..299 put the surplus on either side, and the density runs from 0 to 99 percent.
TEST(DiffList, BlockScanAgreesWithTheByteRuleOnRandomData) {
    std::mt19937 gen(12345);
    for (int round = 0; round < 300; ++round) {
        const size_t n1 = gen() % 300, n2 = gen() % 300;
        Bytes a(n1), b(n2);
        const unsigned density = gen() % 100;
        for (size_t i = 0; i < std::max(n1, n2); ++i) {
            const uint8_t v = static_cast<uint8_t>(gen());
            const bool differ = gen() % 100 < density;
            if (i < n1) {
                a[i] = v;
            }
            if (i < n2) {
                // Adding 1..255 modulo 256 never gives v back, so a chosen byte really differs.
                b[i] = differ ? static_cast<uint8_t>(v + 1 + gen() % 255) : v;
            }
        }
        TDiffList l;
        l.Build(a, b);
        ASSERT_EQ(ReferenceRuns(a, b), RunsOf(l)) << "round " << round;
    }
}

TEST(DiffList, LargeInputsScannedInHalvesGiveTheSameRuns) {
    const size_t n = size_t{20} << 20;
    // mid is half the size rounded down to a multiple of 64; for 20 MiB it stays 10485760.
    const size_t mid = n / 2 & ~size_t{63};
    struct Case {
        const char* what;
        std::vector<size_t> diffs;
    };
    // 70000 one-byte runs spaced two apart above mid, then one run at mid + 500000.
    std::vector<size_t> dense; // more runs in the upper half than it collects alone
    for (size_t i = mid + 1000; i < mid + 1000 + 2 * 70000; i += 2) {
        dense.push_back(i);
    }
    dense.push_back(mid + 500000); // then a run the first half picks up again
    const Case cases[] = {
        {"run across the middle", {5, mid - 2, mid - 1, mid, mid + 1, n - 1}},
        {"run ending at the middle", {mid - 1, mid + 1}},
        {"run starting at the middle", {mid, mid + 7}},
        {"dense upper half", dense},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes a(n, 0x33), b(n, 0x33);
        for (size_t p : c.diffs) {
            b[p] = 0x44;
        }
        // A one-byte surplus on b adds a final run at n.
        b.push_back(1);
        TDiffList l;
        l.Build(a, b);
        EXPECT_EQ(ReferenceRuns(a, b), RunsOf(l));
    }
}

// Holds only with a capacity of 999,999: the last stored run starts at from + 2 * (Capacity - 1),
// and reading past the count gives a start of -1 and a length of 0.
TEST(DiffList, StopsRecordingAtCapacity) {
    // Alternating differences, one run per second byte, more than fit; in
    // small inputs, in the first half of a large one, and across its middle.
    const size_t many = 2 * (TDiffList::Capacity + 5);
    const size_t large = size_t{17} << 20;
    const size_t mid = large / 2 & ~size_t{63};
    struct Case {
        size_t size, from;
    };
    for (Case c : {Case{many, 0}, Case{large, 0}, Case{large, mid - 1000000}}) {
        SCOPED_TRACE(c.size);
        Bytes a(c.size, 0), b(c.size, 0);
        for (size_t i = c.from; i < c.from + many; i += 2) {
            b[i] = 1;
        }
        b.push_back(9); // a surplus run that no longer fits either
        TDiffList l;
        l.Build(a, b);
        EXPECT_EQ(TDiffList::Capacity, l.DiffCount());
        EXPECT_EQ(static_cast<int32_t>(c.from + 2 * (TDiffList::Capacity - 1)),
                  l.DiffStart(TDiffList::Capacity - 1));
        EXPECT_EQ(1, l.DiffLength(TDiffList::Capacity - 1));
        EXPECT_EQ(-1, l.DiffStart(TDiffList::Capacity));
        EXPECT_EQ(0, l.DiffLength(TDiffList::Capacity));
        EXPECT_TRUE(l.Overflowed());
    }
}

TEST(DiffList, OverflowIsKnownOnlyWhenSomethingWasLeftOut) {
    // Runs every 16 bytes over a large input reach both scanning halves.
    const size_t large = size_t{17} << 20;
    struct Case {
        size_t size, runs, step;
        bool surplus, overflow;
    };
    // 999999 runs fill the list exactly, with no overflow. One run more, or a surplus on top,
    // overflows. 999998 runs plus a surplus fit. Runs every 16 bytes span about 16 million bytes,
    // across the middle of a 17 MiB input.
    for (Case c :
         {Case{2 * 999999, 999999, 2, false, false}, Case{2 * 999999, 999999, 2, true, true},
          Case{2 * 999998, 999998, 2, true, false}, Case{large, 999999, 16, false, false},
          Case{large, 1000000, 16, false, true}, Case{large, 999999, 16, true, true}}) {
        SCOPED_TRACE(std::to_string(c.size) + " bytes, " + std::to_string(c.runs) + " runs" +
                     (c.surplus ? " and a surplus" : ""));
        Bytes a(c.size, 0), b(c.size, 0);
        for (size_t i = 0; i < c.runs; ++i) {
            b[i * c.step] = 1;
        }
        if (c.surplus) {
            b.push_back(9);
        }
        TDiffList l;
        l.Build(a, b);
        EXPECT_EQ(c.overflow, l.Overflowed());
        EXPECT_EQ(std::min<int32_t>(TDiffList::Capacity,
                                    static_cast<int32_t>(c.runs) + (c.surplus ? 1 : 0)),
                  l.DiffCount());
        // Clear resets the overflow flag.
        l.Clear();
        EXPECT_FALSE(l.Overflowed());
    }
}

// Previous at the first run and Next at the last both return the current index. SpinTo accepts
// 1..SpinMax and refuses 0 or count + 1 without moving.
TEST(DiffList, NavigationAndSpinnerRules) {
    TDiffList l;
    l.Build(Bytes{0, 0, 0, 0, 0, 0}, Bytes{1, 0, 1, 0, 1, 0}); // three runs
    EXPECT_EQ(0, l.DiffIndex());
    EXPECT_FALSE(l.FirstEnabled());
    EXPECT_FALSE(l.PreviousEnabled());
    EXPECT_TRUE(l.NextEnabled());
    EXPECT_TRUE(l.LastEnabled());
    EXPECT_EQ(0, l.Previous()) << "Previous from the first run shows it again";
    EXPECT_EQ(1, l.Next());
    EXPECT_TRUE(l.PreviousEnabled());
    EXPECT_EQ(2, l.Last());
    EXPECT_EQ(2, l.Next()) << "Next from the last run shows it again";
    EXPECT_FALSE(l.NextEnabled());
    EXPECT_EQ(0, l.First());

    EXPECT_TRUE(l.SpinEnabled());
    EXPECT_EQ(3, l.SpinMax());
    EXPECT_FALSE(l.SpinTo(0));
    EXPECT_FALSE(l.SpinTo(4));
    EXPECT_EQ(0, l.DiffIndex());
    EXPECT_TRUE(l.SpinTo(3));
    EXPECT_EQ(2, l.DiffIndex());

    // A rebuild keeps the index; the rules follow the new count at once.
    l.Build(Bytes{0, 0}, Bytes{1, 0});
    EXPECT_EQ(2, l.DiffIndex());
    EXPECT_FALSE(l.NextEnabled());
    EXPECT_TRUE(l.PreviousEnabled());
    EXPECT_EQ(2, l.DiffStart(1)) << "entries past the count keep the earlier build's values";

    l.Build(Bytes{7}, Bytes{7});
    EXPECT_FALSE(l.SpinEnabled());
    EXPECT_EQ(0, l.SpinMax());
    l.First();
    EXPECT_FALSE(l.FirstEnabled() || l.PreviousEnabled() || l.NextEnabled() || l.LastEnabled());

    // With one run, all four buttons are off, since the run is already current.
    l.Build(Bytes{7}, Bytes{8});
    EXPECT_FALSE(l.FirstEnabled() || l.PreviousEnabled() || l.NextEnabled() || l.LastEnabled())
        << "with one run only the spinner reaches it";
}

// Runs at 3, 5 and 41392..41395; StatusText(2) shows the third run as 3/3, with position and
// length in eight hex digits and then in decimal.
TEST(DiffList, StatusText) {
    Bytes a(41400, 0), b(41400, 0);
    for (int i = 0; i < 4; ++i) {
        b[41392 + i] = 1;
    }
    b[3] = 1;
    b[5] = 1;
    TDiffList l;
    l.Build(a, b);
    EXPECT_EQ("The 3/3 different. Position: 0X0000A1B0 Length: 0X00000004 Decimal(41392;4)",
              l.StatusText(2));
}
