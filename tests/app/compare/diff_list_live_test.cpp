// Live updates of the difference list against a full rebuild: after every one
// of thousands of random edits in either side the list must hold exactly what
// a rebuild of the new bytes holds, with small capacities too.
#include "app/compare/diff_list.h"

#include <gtest/gtest.h>

#include <random>

using korvane::TDiffList;

namespace {

using Bytes = std::vector<uint8_t>;
using Runs = std::vector<std::pair<int32_t, int32_t>>;

// Reads the list only through DiffCount, DiffStart and DiffLength, so two lists compare by what
// they show.
Runs RunsOf(const TDiffList& l) {
    Runs r;
    for (int32_t i = 0; i < l.DiffCount(); ++i) {
        r.emplace_back(l.DiffStart(i), l.DiffLength(i));
    }
    return r;
}

class LiveRun {
public:
    // Every random choice comes from FGen, so a seed replays the whole edit sequence. FLast names
    // the last edit for failure messages.
    LiveRun(uint64_t seed, int32_t capacity) : FGen(seed), FLive(capacity), FCapacity(capacity) {
        // Two sides that mostly agree, so that runs are many and short.
        FSide[0] = RandomBytes(Pick(0, 600));
        // The copy has the low bit flipped in about one byte in four. Byte values come from 0..3,
        // so random overwrites often restore equality, and runs join and vanish as well as appear.
        FSide[1] = FSide[0];
        for (auto& v : FSide[1]) {
            if (Pick(0, 3) == 0) {
                v = static_cast<uint8_t>(v ^ 1);
            }
        }
        FLive.Build(FSide[0], FSide[1]);
    }

    // After each edit, a list of the same capacity is built from scratch and compared with the
    // live one: the runs, the overflow flag, and whether DiffIndex stays in range. An ASSERT ends
    // Run at the first mismatch.
    void Run(int edits) {
        for (FStep = 0; FStep < edits; ++FStep) {
            Edit();
            TDiffList rebuilt(FCapacity);
            rebuilt.Build(FSide[0], FSide[1]);
            ASSERT_EQ(RunsOf(FLive), RunsOf(rebuilt)) << "edit " << FStep << ": " << FLast;
            ASSERT_EQ(FLive.Overflowed(), rebuilt.Overflowed())
                << "edit " << FStep << ": " << FLast;
            ASSERT_TRUE(FLive.DiffCount() == 0 ? FLive.DiffIndex() == 0
                                               : FLive.DiffIndex() < FLive.DiffCount())
                << "edit " << FStep;
        }
    }

private:
    int32_t Pick(int32_t lo, int32_t hi) {
        return std::uniform_int_distribution<int32_t>(lo, hi)(FGen);
    }
    Bytes RandomBytes(int32_t n) {
        Bytes b(static_cast<size_t>(n));
        for (auto& v : b) {
            v = static_cast<uint8_t>(Pick(0, 3));
        }
        return b;
    }

    // Mostly next to a run's edge, where runs join and split; else anywhere,
    // the ends included.
    int32_t Place(int32_t size) {
        // Half the time, when runs exist, the place is a random run's start or end shifted by
        // -2..+1 and clamped to 0..size. For example, run (10,3) with its end picked and -2 gives
        // 11.
        if (FLive.DiffCount() > 0 && Pick(0, 1) == 0) {
            const int32_t i = Pick(0, FLive.DiffCount() - 1);
            const int32_t edge =
                FLive.DiffStart(i) + (Pick(0, 1) ? FLive.DiffLength(i) : 0) + Pick(-2, 1);
            return std::clamp(edge, 0, size);
        }
        // Otherwise, one place in five is an end of the side (0 or size); the rest are uniform
        // over 0..size.
        return Pick(0, 4) == 0 ? (Pick(0, 1) ? 0 : size) : Pick(0, size);
    }

    void Edit() {
        const int side = Pick(0, 1);
        Bytes& d = FSide[side];
        const Bytes& other = FSide[1 - side];
        const auto size = static_cast<int32_t>(d.size());
        const int kind = size > 2000 ? Pick(0, 2) * 2 % 3 : Pick(0, 2);
        // One edit in seven spans 1..200 bytes; the rest span 1..4.
        const int32_t count = Pick(0, 6) == 0 ? Pick(1, 200) : Pick(1, 4);
        // On an empty side, an overwrite or a delete changes nothing, and the comparison in Run
        // still takes place.
        if (kind == 0 && size > 0) { // overwrite, with the other side's bytes or new ones
            // The start is kept inside the side and the count cut at its end. A copied byte comes
            // from the other side only where that side has one.
            const int32_t p = std::min(Place(size), size - 1);
            const int32_t n = std::min(count, size - p);
            const bool copy = Pick(0, 1);
            for (int32_t i = p; i < p + n; ++i) {
                const auto k = static_cast<size_t>(i);
                d[k] = copy && k < other.size() ? other[k] : static_cast<uint8_t>(Pick(0, 3));
            }
            FLast = "overwrite " + std::to_string(side) + " @" + std::to_string(p) + "+" +
                    std::to_string(n);
            // An overwrite keeps both sizes, so the list gets the exact range; an insert or a
            // delete shifts every later byte, so it gets only the place from which to rescan.
            FLive.UpdateOverwrite(FSide[0], FSide[1], p, n);
        } else if (kind == 1) { // insert
            const int32_t p = Place(size);
            const Bytes ins = RandomBytes(count);
            // p may equal size, which appends.
            d.insert(d.begin() + p, ins.begin(), ins.end());
            FLast = "insert " + std::to_string(side) + " @" + std::to_string(p);
            FLive.UpdateFrom(FSide[0], FSide[1], p);
        } else if (size > 0) { // delete
            const int32_t p = std::min(Place(size), size - 1);
            const int32_t n = std::min(count, size - p);
            d.erase(d.begin() + p, d.begin() + p + n);
            FLast = "delete " + std::to_string(side) + " @" + std::to_string(p);
            FLive.UpdateFrom(FSide[0], FSide[1], p);
        }
    }

    std::mt19937_64 FGen;
    Bytes FSide[2];
    TDiffList FLive;
    int32_t FCapacity;
    int FStep = 0;
    std::string FLast;
};

} // namespace

// Full capacity with two seeds, 10000 edits each.
TEST(DiffListLive, RandomEditsEqualAFullRebuild) {
    for (uint64_t seed : {11u, 12u}) {
        SCOPED_TRACE(seed);
        LiveRun(seed, TDiffList::Capacity).Run(10000);
    }
}

// These capacities are below the number of runs a side of up to 600 bytes can hold, so updates
// must also truncate and flag overflow the way a rebuild does. Each capacity doubles as the seed.
TEST(DiffListLive, RandomEditsEqualAFullRebuildAtASmallCapacity) {
    for (int32_t capacity : {1, 2, 7, 40}) {
        SCOPED_TRACE(capacity);
        LiveRun(static_cast<uint64_t>(capacity), capacity).Run(10000);
    }
}

namespace {

// One edit on a pair of 40-byte sides with a chosen current run, and the index that must be
// current afterwards.
struct IndexCase {
    const char* name;
    int32_t index;             // current run before the edit
    std::vector<int32_t> diff; // positions where b differs, before
    int side;                  // side edited
    char kind;                 // 'o' overwrite (flip), 'i' insert one byte, 'd' delete one byte
    int32_t pos;
    int32_t count;
    int32_t expectedIndex;
};

} // namespace

TEST(DiffListLive, TheCurrentRunStaysCurrentWhereItStillExists) {
    // Runs before the edit: (2,1) (10,3) (20,2) (30,1).
    const std::vector<int32_t> diff = {2, 10, 11, 12, 20, 21, 30};
    // For example, with run 1 (10,3) current, flipping b at 3..9 joins it with (2,1) into one run
    // at 2..12, so index 0 is current. Flipping 10..12 removes it, and index 1 then names the next
    // run, (20,2).
    const std::vector<IndexCase> cases = {
        {"new run before it", 1, diff, 1, 'o', 5, 1, 2},
        {"run before it removed", 1, diff, 1, 'o', 2, 1, 0},
        {"split: its first part", 1, diff, 1, 'o', 11, 1, 1},
        {"joined with the run before", 1, diff, 1, 'o', 3, 7, 0},
        {"removed: the next run", 1, diff, 1, 'o', 10, 3, 1},
        {"edit after it", 1, diff, 0, 'o', 25, 1, 1},
        {"insert after it", 1, diff, 0, 'i', 25, 1, 1},
        {"delete after it", 1, diff, 1, 'd', 20, 1, 1},
        {"last run removed: the one before", 3, diff, 1, 'o', 30, 1, 2},
    };
    for (const IndexCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes sides[2] = {Bytes(40, 0), Bytes(40, 0)};
        for (int32_t p : c.diff) {
            sides[1][static_cast<size_t>(p)] = 1;
        }
        TDiffList l;
        l.Build(sides[0], sides[1]);
        ASSERT_EQ(l.DiffCount(), 4);
        // SpinTo counts from 1, so c.index + 1 makes run c.index current.
        ASSERT_TRUE(l.SpinTo(c.index + 1));
        Bytes& d = sides[c.side];
        if (c.kind == 'o') {
            for (int32_t i = c.pos; i < c.pos + c.count; ++i) {
                d[static_cast<size_t>(i)] ^= 1;
            }
            l.UpdateOverwrite(sides[0], sides[1], c.pos, c.count);
        } else {
            if (c.kind == 'i') {
                d.insert(d.begin() + c.pos, 0);
            } else {
                d.erase(d.begin() + c.pos);
            }
            l.UpdateFrom(sides[0], sides[1], c.pos);
        }
        EXPECT_EQ(l.DiffIndex(), c.expectedIndex) << "runs " << l.DiffCount();
    }
}

// Thousands of runs, so that the list spans many blocks: stretches are
// levelled (many runs go, thin blocks merge), roughened (blocks overflow and
// split) and single bytes flipped anywhere, with a few inserts between; after
// each edit the runs, read front to back and back to front, equal a rebuild.
TEST(DiffListLive, EditsAcrossManyBlocksEqualAFullRebuild) {
    // Even bytes differ and odd bytes agree, which gives 6000 runs of length 1. With a capacity of
    // 4000 the list starts overflowed.
    for (int32_t capacity : {TDiffList::Capacity, 4000}) {
        SCOPED_TRACE(capacity);
        std::mt19937_64 gen(static_cast<uint64_t>(capacity));
        auto pick = [&](int32_t lo, int32_t hi) {
            return std::uniform_int_distribution<int32_t>(lo, hi)(gen);
        };
        Bytes sides[2] = {Bytes(12000), Bytes(12000)};
        for (size_t i = 0; i < sides[0].size(); ++i) {
            sides[0][i] = static_cast<uint8_t>(i);
            sides[1][i] = static_cast<uint8_t>(i % 2 == 0 ? i + 1 : i);
        }
        TDiffList live(capacity);
        live.Build(sides[0], sides[1]);
        ASSERT_EQ(live.DiffCount(), std::min(6000, capacity));
        for (int step = 0; step < 3000; ++step) {
            Bytes& d = sides[1];
            const auto size = static_cast<int32_t>(d.size());
            // Out of 20 kinds: 0 inserts, 1 deletes, 2 levels up to 3000 bytes, 3 and 4 roughen up
            // to 3000 bytes with random flips, and 5..19 flip one byte.
            const int kind = pick(0, 19);
            const int32_t p = pick(0, size - 1);
            if (kind == 0) {
                d.insert(d.begin() + p, static_cast<uint8_t>(pick(0, 255)));
                live.UpdateFrom(sides[0], sides[1], p);
            } else if (kind == 1) {
                d.erase(d.begin() + p);
                live.UpdateFrom(sides[0], sides[1], p);
            } else {
                const int32_t n = kind < 5 ? std::min(pick(1, 3000), size - p) : 1;
                const bool level = kind < 3;
                for (int32_t i = p; i < p + n; ++i) {
                    const auto k = static_cast<size_t>(i);
                    // After deletions, side 1 can outrun side 0; bytes there are surplus anyway,
                    // and 0 stands in as the equal value.
                    const uint8_t same = k < sides[0].size() ? sides[0][k] : 0;
                    d[k] = level      ? same
                           : kind < 5 ? static_cast<uint8_t>(same ^ pick(0, 1))
                                      : static_cast<uint8_t>(d[k] ^ 1);
                }
                live.UpdateOverwrite(sides[0], sides[1], p, n);
            }
            TDiffList rebuilt(capacity);
            rebuilt.Build(sides[0], sides[1]);
            const Runs expected = RunsOf(rebuilt);
            ASSERT_EQ(RunsOf(live), expected) << "edit " << step;
            ASSERT_EQ(live.Overflowed(), rebuilt.Overflowed()) << "edit " << step;
            // Reads every seventh run from the last one backwards, so DiffStart is also checked
            // when access moves back to front.
            for (auto i = static_cast<int32_t>(expected.size()) - 1; i >= 0; i -= 7) {
                ASSERT_EQ(live.DiffStart(i), expected[static_cast<size_t>(i)].first)
                    << "edit " << step << " run " << i;
            }
        }
    }
}
