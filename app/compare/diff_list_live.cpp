// Live updates of the difference list: after an edit only the runs the edit
// can have touched are redone, so typing stays cheap whatever the run count.
#include "app/compare/diff_list.h"

#include <algorithm>

namespace korvane {

namespace {

int32_t MinSize(std::span<const uint8_t> a, std::span<const uint8_t> b) {
    return static_cast<int32_t>(std::min(a.size(), b.size()));
}

} // namespace

void TDiffList::IndexToRunAt(int32_t pos) {
    FIndex = FirstEndingAtOrAfter(pos + 1, FCount);
}

void TDiffList::ScanTail(std::span<const uint8_t> a, std::span<const uint8_t> b, int32_t pos) {
    const auto n = static_cast<size_t>(MinSize(a, b));
    const uint8_t* pa = a.data();
    const uint8_t* pb = b.data();
    size_t j = static_cast<size_t>(pos);
    for (;;) {
        j = FindFirstDifference(pa, pb, j, n);
        if (j >= n) {
            break;
        }
        const size_t end = FindFirstEqual(pa, pb, j + 1, n);
        if (FCount > 0 && static_cast<size_t>(EndAt(FCount - 1)) == j) {
            // The run before pos goes on.
            FLengths[LastIndex()] += static_cast<int32_t>(end - j);
        } else if (FCount >= FCapacity) {
            // The rest (and the surplus) is not recorded; the scan can stop.
            FOverflowed = true;
            return;
        } else {
            Record(static_cast<int32_t>(j), static_cast<int32_t>(end - j));
        }
        j = end;
    }
    if (a.size() != b.size()) {
        if (FCount < FCapacity) {
            Record(static_cast<int32_t>(n), static_cast<int32_t>(std::max(a.size(), b.size()) - n));
            FHasSurplus = true;
        } else {
            FOverflowed = true;
        }
    }
}

void TDiffList::UpdateFrom(std::span<const uint8_t> a, std::span<const uint8_t> b, int32_t pos) {
    const bool hadCurrent = FIndex >= 0 && FIndex < FCount;
    const int32_t currentStart = hadCurrent ? StartAt(FIndex) : -1;
    if (FHasSurplus) {
        Truncate(FCount - 1);
        FHasSurplus = false;
    }
    int32_t from = std::clamp(pos, 0, MinSize(a, b));
    if (FOverflowed && FCount > 0) {
        // The list is exact only up to its last run: what lies beyond was
        // never recorded and has to be looked at again.
        from = std::min(from, EndAt(FCount - 1));
    }
    FOverflowed = false;
    const int32_t k = FirstEndingAtOrAfter(from, FCount);
    if (k < FCount && StartAt(k) < from) {
        // The run across pos keeps what lies before pos.
        FLengths[Phys(k)] = from - StartAt(k);
        Truncate(k + 1);
    } else {
        Truncate(k);
    }
    ScanTail(a, b, from);
    if (hadCurrent && currentStart >= from) {
        IndexToRunAt(currentStart);
    }
    FIndex = FCount == 0 ? 0 : std::clamp(FIndex, 0, FCount - 1);
}

void TDiffList::UpdateOverwrite(std::span<const uint8_t> a, std::span<const uint8_t> b, int32_t pos,
                                int32_t count) {
    const int32_t n = MinSize(a, b);
    const auto p = static_cast<int32_t>(std::clamp<int64_t>(pos, 0, n));
    const auto q = static_cast<int32_t>(std::clamp<int64_t>(int64_t{pos} + count, 0, n));
    if (p >= q) {
        // Only surplus bytes changed: that run stays as it is.
        return;
    }
    const int32_t normal = FCount - (FHasSurplus ? 1 : 0);
    if (FOverflowed) {
        const int32_t lastEnd = normal > 0 ? EndAt(normal - 1) : 0;
        if (q >= lastEnd) {
            // Reaches beyond the recorded runs: scan on until the list is full.
            UpdateFrom(a, b, p);
            return;
        }
    }

    // The runs [lo, hiEnd) touch [p, q]: a run ending at p or starting at q
    // may join what the edit made.
    const int32_t lo = FirstEndingAtOrAfter(p, normal);
    const int32_t hiEnd = std::clamp(FirstStartingAfter(q), lo, normal);

    // The new runs of [start of lo, end of the last touched run): the old
    // runs' parts outside [p, q) still differ, [p, q) is scanned.
    std::vector<std::pair<int32_t, int32_t>>& pieces = FScratch;
    pieces.clear();
    auto add = [&](int32_t start, int32_t end) {
        if (!pieces.empty() && pieces.back().first + pieces.back().second == start) {
            pieces.back().second += end - start;
        } else {
            pieces.emplace_back(start, end - start);
        }
    };
    if (lo < hiEnd && StartAt(lo) < p) {
        add(StartAt(lo), p);
    }
    {
        const uint8_t* pa = a.data();
        const uint8_t* pb = b.data();
        size_t j = static_cast<size_t>(p);
        const auto end = static_cast<size_t>(q);
        for (;;) {
            j = FindFirstDifference(pa, pb, j, end);
            if (j >= end) {
                break;
            }
            const size_t e = FindFirstEqual(pa, pb, j + 1, end);
            add(static_cast<int32_t>(j), static_cast<int32_t>(e));
            j = e;
        }
    }
    if (lo < hiEnd) {
        const int32_t hEnd = EndAt(hiEnd - 1);
        if (hEnd > q) {
            add(q, hEnd);
        }
    }

    const bool hadCurrent = FIndex >= 0 && FIndex < FCount;
    const int32_t currentStart = hadCurrent ? StartAt(FIndex) : -1;
    const auto m = static_cast<int32_t>(pieces.size());
    const int32_t delta = m - (hiEnd - lo);
    Replace(lo, hiEnd - lo, pieces);

    if (hadCurrent) {
        if (FIndex >= hiEnd) {
            FIndex += delta;
        } else if (FIndex >= lo) {
            // The current run was touched: the piece now at or after its start.
            int32_t i = 0;
            while (i < m &&
                   pieces[static_cast<size_t>(i)].first + pieces[static_cast<size_t>(i)].second <=
                       currentStart) {
                ++i;
            }
            FIndex = lo + i;
        }
    }

    if (FCount > FCapacity) {
        // More runs than room: the last ones (and the surplus) drop out.
        Truncate(FCapacity);
        FHasSurplus = false;
        FOverflowed = true;
    } else if (FOverflowed && delta < 0) {
        // Room again: runs beyond the last recorded one move up into it.
        FOverflowed = false;
        ScanTail(a, b, FCount > 0 ? EndAt(FCount - 1) : 0);
    }
    FIndex = FCount == 0 ? 0 : std::clamp(FIndex, 0, FCount - 1);
}

} // namespace korvane
