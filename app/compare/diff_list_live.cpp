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

int32_t TDiffList::FirstEndingAtOrAfter(int32_t pos, int32_t limit) const {
    // Runs are sorted and disjoint, so their ends ascend as their starts do.
    int32_t lo = 0;
    int32_t hi = limit;
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        const auto i = static_cast<size_t>(mid);
        if (int64_t{FStarts[i]} + FLengths[i] >= pos) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    return lo;
}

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
        const auto last = static_cast<size_t>(FCount - 1);
        if (FCount > 0 && static_cast<size_t>(FStarts[last]) + FLengths[last] == j) {
            // The run before pos goes on.
            FLengths[last] += static_cast<int32_t>(end - j);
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
    const int32_t currentStart = hadCurrent ? FStarts[static_cast<size_t>(FIndex)] : -1;
    if (FHasSurplus) {
        --FCount;
        FHasSurplus = false;
    }
    int32_t from = std::clamp(pos, 0, MinSize(a, b));
    if (FOverflowed && FCount > 0) {
        // The list is exact only up to its last run: what lies beyond was
        // never recorded and has to be looked at again.
        const auto last = static_cast<size_t>(FCount - 1);
        from = std::min(from, FStarts[last] + FLengths[last]);
    }
    FOverflowed = false;
    const int32_t k = FirstEndingAtOrAfter(from, FCount);
    if (k < FCount && FStarts[static_cast<size_t>(k)] < from) {
        // The run across pos keeps what lies before pos.
        FLengths[static_cast<size_t>(k)] = from - FStarts[static_cast<size_t>(k)];
        FCount = k + 1;
    } else {
        FCount = k;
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
        const auto last = static_cast<size_t>(normal - 1);
        const int32_t lastEnd = normal > 0 ? FStarts[last] + FLengths[last] : 0;
        if (q >= lastEnd) {
            // Reaches beyond the recorded runs: scan on until the list is full.
            UpdateFrom(a, b, p);
            return;
        }
    }

    // The runs [lo, hiEnd) touch [p, q]: a run ending at p or starting at q
    // may join what the edit made.
    const int32_t lo = FirstEndingAtOrAfter(p, normal);
    int32_t hiEnd = lo;
    {
        int32_t l = lo;
        int32_t h = normal;
        while (l < h) {
            const int32_t mid = l + (h - l) / 2;
            if (FStarts[static_cast<size_t>(mid)] <= q) {
                l = mid + 1;
            } else {
                h = mid;
            }
        }
        hiEnd = l;
    }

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
    if (lo < hiEnd && FStarts[static_cast<size_t>(lo)] < p) {
        add(FStarts[static_cast<size_t>(lo)], p);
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
        const auto h = static_cast<size_t>(hiEnd - 1);
        const int32_t hEnd = FStarts[h] + FLengths[h];
        if (hEnd > q) {
            add(q, hEnd);
        }
    }

    const bool hadCurrent = FIndex >= 0 && FIndex < FCount;
    const int32_t currentStart = hadCurrent ? FStarts[static_cast<size_t>(FIndex)] : -1;
    const auto m = static_cast<int32_t>(pieces.size());
    const int32_t delta = m - (hiEnd - lo);
    if (delta != 0) {
        // Splice: the runs after the edit move by delta places.
        const auto needed = static_cast<size_t>(FCount + std::max(delta, 0));
        if (FStarts.size() < needed) {
            FStarts.resize(needed, -1);
            FLengths.resize(needed, 0);
        }
        const auto from = static_cast<long>(hiEnd);
        const auto to = static_cast<long>(FCount);
        const long shift = delta;
        if (delta > 0) {
            std::copy_backward(FStarts.begin() + from, FStarts.begin() + to,
                               FStarts.begin() + to + shift);
            std::copy_backward(FLengths.begin() + from, FLengths.begin() + to,
                               FLengths.begin() + to + shift);
        } else {
            std::copy(FStarts.begin() + from, FStarts.begin() + to, FStarts.begin() + from + shift);
            std::copy(FLengths.begin() + from, FLengths.begin() + to,
                      FLengths.begin() + from + shift);
        }
    }
    for (int32_t i = 0; i < m; ++i) {
        FStarts[static_cast<size_t>(lo + i)] = pieces[static_cast<size_t>(i)].first;
        FLengths[static_cast<size_t>(lo + i)] = pieces[static_cast<size_t>(i)].second;
    }
    FCount += delta;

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
        FCount = FCapacity;
        FHasSurplus = false;
        FOverflowed = true;
    } else if (FOverflowed && delta < 0) {
        // Room again: runs beyond the last recorded one move up into it.
        FOverflowed = false;
        const auto last = static_cast<size_t>(FCount - 1);
        ScanTail(a, b, FCount > 0 ? FStarts[last] + FLengths[last] : 0);
    }
    FIndex = FCount == 0 ? 0 : std::clamp(FIndex, 0, FCount - 1);
}

} // namespace korvane
