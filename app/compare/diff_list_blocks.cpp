// Storage of the difference runs in blocks with a counted index over them, so
// that a live update finds run i and adds or removes runs anywhere in the list
// in O(log n + kBlock), whatever its length.
#include "app/compare/diff_list.h"

#include <algorithm>
#include <bit>

namespace korvane {

namespace {

// Block index in the high 32 bits, index of its first run in the low 32; first goes through
// uint32_t so a negative value cannot spread over the block bits.
uint64_t PackCursor(int32_t block, int32_t first) {
    return uint64_t{static_cast<uint32_t>(block)} << 32 | static_cast<uint32_t>(first);
}

} // namespace

void TDiffList::ResetBlocks() {
    // The pool's entries stay: they are what an earlier build left there.
    FOrder.clear();
    FSize.clear();
    FTree.clear();
    FFree.clear();
    // With FHigh at 0, AllocBlock hands out ids from 0 again and so reuses the pool's slots in
    // place.
    FHigh = 0;
    FUniform = true;
    FFlat = true;
    FCursor.Reset();
}

// Builds the index over FCount runs already stored in the pool in order: every block full but the
// last, logical block k at physical id k. With a kBlock of 4, 10 runs give sizes 4, 4, 2, and the
// tree gets nodes for the first two.
void TDiffList::LayOutInOrder() {
    const int32_t blocks = (FCount + kBlock - 1) / kBlock;
    FOrder.resize(static_cast<size_t>(blocks));
    FSize.assign(static_cast<size_t>(blocks), kBlock);
    for (int32_t k = 0; k < blocks; ++k) {
        FOrder[static_cast<size_t>(k)] = k;
    }
    // With no runs FSize is empty, so back() is not touched.
    if (blocks > 0) {
        FSize.back() = FCount - (blocks - 1) * kBlock;
    }
    FHigh = blocks;
    const auto need = static_cast<size_t>(blocks) * kBlock;
    // Here the pool only grows; added slots hold -1 and 0.
    if (FStarts.size() < need) {
        FStarts.resize(need, -1);
        FLengths.resize(need, 0);
    }
    RebuildTree();
}

// Freed ids are reused, last freed first; otherwise a new id follows the highest one used. The
// pool is grown so that the id's kBlock slots exist.
int32_t TDiffList::AllocBlock() {
    int32_t id;
    if (!FFree.empty()) {
        id = FFree.back();
        FFree.pop_back();
    } else {
        id = FHigh++;
    }
    const size_t need = (static_cast<size_t>(id) + 1) * kBlock;
    if (FStarts.size() < need) {
        FStarts.resize(need, -1);
        FLengths.resize(need, 0);
    }
    return id;
}

// Opens an empty tail block. The old tail had no tree node while it was the tail; its Fenwick node
// is appended here, so the tree keeps one node per block before the tail.
void TDiffList::NewTail() {
    if (!FOrder.empty()) {
        // The tail joins the tree: node j covers blocks (j - lowbit(j), j].
        const size_t j = FOrder.size();
        int32_t v = FSize.back();
        if (v != kBlock) {
            FUniform = false;
            FFlat = false;
        }
        // low is j's lowest set bit; the node adds nodes j - 1, j - 2, j - 4 and so on below it.
        // For j = 4 the value is the old tail's size plus nodes 3 and 2, covering blocks 1 to 4
        // counted from one.
        const size_t low = j & (~j + 1);
        for (size_t c = 1; c < low; c <<= 1) {
            v += FTree[j - c - 1];
        }
        FTree.push_back(v);
    }
    FOrder.push_back(AllocBlock());
    FSize.push_back(0);
    // FFlat needs logical block k at physical id k; a reused freed id breaks that.
    if (FOrder.back() != BlockCount() - 1) {
        FFlat = false;
    }
}

// Appends a run at the end. The tail has no tree node, so only FSize and FCount change.
void TDiffList::Record(int32_t start, int32_t length) {
    if (FOrder.empty() || FSize.back() == kBlock) {
        NewTail();
    }
    const size_t i = SlotIndex(BlockCount() - 1, FSize.back());
    FStarts[i] = start;
    FLengths[i] = length;
    ++FSize.back();
    ++FCount;
}

// Fenwick update for a size change of block k. The cursor is dropped because the index of each
// later block's first run moves.
void TDiffList::TreeAdd(int32_t k, int32_t delta) {
    FCursor.Reset();
    if (k >= BlockCount() - 1) {
        return; // the tail is outside the tree
    }
    // A block before the tail that no longer holds exactly kBlock runs rules out the
    // shift-and-mask arithmetic.
    FUniform = false;
    FFlat = false;
    for (auto j = static_cast<size_t>(k) + 1; j <= FTree.size(); j += j & (~j + 1)) {
        FTree[j - 1] += delta;
    }
}

// Builds the tree over every block but the tail in O(blocks): each node, once complete, is added
// into its parent j + lowbit(j).
void TDiffList::RebuildTree() {
    FCursor.Reset();
    const size_t n = FOrder.empty() ? 0 : FOrder.size() - 1;
    FTree.assign(FSize.begin(), FSize.begin() + static_cast<long>(n));
    for (size_t j = 1; j <= n; ++j) {
        const size_t parent = j + (j & (~j + 1));
        if (parent <= n) {
            FTree[parent - 1] += FTree[j - 1];
        }
    }
    FUniform = std::all_of(FSize.begin(), FSize.begin() + static_cast<long>(n),
                           [](int32_t size) { return size == kBlock; });
    FFlat = FUniform;
    // FFlat also needs the identity order, which is checked only while FFlat still holds.
    for (size_t k = 0; FFlat && k < FOrder.size(); ++k) {
        FFlat = FOrder[k] == static_cast<int32_t>(k);
    }
}

// Index of block k's first run. For the tail it comes from FCount, since the tail has no node;
// otherwise it is a Fenwick prefix sum over blocks 0 to k - 1.
int32_t TDiffList::FirstOfBlock(int32_t k) const {
    if (k == BlockCount() - 1) {
        return FCount - FSize.back();
    }
    if (FUniform) {
        return k << kBlockShift;
    }
    int32_t sum = 0;
    for (auto j = static_cast<size_t>(k); j > 0; j -= j & (~j + 1)) {
        sum += FTree[j - 1];
    }
    return sum;
}

// Maps run index i, 0 <= i < FCount, to a block and an offset. It tries shift and mask, then the
// cached block and its successor, then the tail, then a descent of the tree.
TDiffList::TSlot TDiffList::Locate(int32_t i) const {
    if (FUniform) {
        return {i >> kBlockShift, i & (kBlock - 1)};
    }
    // The block read last, or the one after it, answers reads in order. It
    // stays right while no block before it changes (each such change resets it).
    const uint64_t c = FCursor.Value.load(std::memory_order_relaxed);
    auto k = static_cast<int32_t>(c >> 32);
    const auto first = static_cast<int32_t>(static_cast<uint32_t>(c));
    if (i >= first) {
        const int32_t end = first + FSize[static_cast<size_t>(k)];
        if (i < end) {
            return {k, i - first};
        }
        // The next block also holds i: the cursor moves on, so a forward sweep costs O(1) per run.
        if (k + 1 < BlockCount() && i < end + FSize[static_cast<size_t>(k) + 1]) {
            FCursor.Value.store(PackCursor(k + 1, end), std::memory_order_relaxed);
            return {k + 1, i - end};
        }
    }
    // The tail has no tree node, so the descent could not reach it.
    const int32_t tail = BlockCount() - 1;
    const int32_t tailFirst = FCount - FSize.back();
    if (i >= tailFirst) {
        return {tail, i - tailFirst};
    }
    // Descends the tree: the largest k whose blocks before it hold <= i runs.
    size_t pos = 0;
    int32_t rest = i;
    // With sizes 3, 5, 2 before the tail (nodes 3, 8, 2) and i = 4: step 2 is skipped since 8 > 4,
    // step 1 takes node 1, leaving pos 1 and rest 1, so block 1, offset 1, with the cursor at
    // block 1 starting at run 3.
    for (size_t step = std::bit_floor(FTree.size()); step != 0; step >>= 1) {
        if (pos + step <= FTree.size() && FTree[pos + step - 1] <= rest) {
            pos += step;
            rest -= FTree[pos - 1];
        }
    }
    k = static_cast<int32_t>(pos);
    FCursor.Value.store(PackCursor(k, i - rest), std::memory_order_relaxed);
    return {k, rest};
}

// The first min(m, removed) runs from lo are overwritten in place, which leaves sizes and the tree
// alone; only the difference is inserted or erased.
void TDiffList::Replace(int32_t lo, int32_t removed,
                        std::span<const std::pair<int32_t, int32_t>> pieces) {
    const auto m = static_cast<int32_t>(pieces.size());
    const int32_t same = std::min(m, removed);
    if (same > 0) {
        TSlot s = Locate(lo);
        for (int32_t t = 0; t < same; ++t) {
            // An offset equal to the block's size means the next run is the first of the following
            // block.
            if (s.Offset == FSize[static_cast<size_t>(s.Block)]) {
                ++s.Block;
                s.Offset = 0;
            }
            const size_t x = SlotIndex(s.Block, s.Offset++);
            FStarts[x] = pieces[static_cast<size_t>(t)].first;
            FLengths[x] = pieces[static_cast<size_t>(t)].second;
        }
    }
    if (m > removed) {
        InsertRuns(lo + removed, pieces.subspan(static_cast<size_t>(removed)));
    } else if (m < removed) {
        EraseRuns(lo + m, removed - m);
    }
}

// Appends one by one at or past the end; otherwise inserts into pos's block, shifting its later
// runs right, or splits that block when it would overflow.
void TDiffList::InsertRuns(int32_t pos, std::span<const std::pair<int32_t, int32_t>> pieces) {
    if (pos >= FCount) {
        for (const auto& [start, length] : pieces) {
            Record(start, length);
        }
        return;
    }
    const auto c = static_cast<int32_t>(pieces.size());
    const TSlot s = Locate(pos);
    const int32_t size = FSize[static_cast<size_t>(s.Block)];
    const size_t base = SlotIndex(s.Block, 0);
    const auto at = static_cast<long>(base) + s.Offset;
    const auto end = static_cast<long>(base) + size;
    if (size + c <= kBlock) {
        // copy_backward, because source and target overlap with the target to the right.
        std::copy_backward(FStarts.begin() + at, FStarts.begin() + end, FStarts.begin() + end + c);
        std::copy_backward(FLengths.begin() + at, FLengths.begin() + end,
                           FLengths.begin() + end + c);
        for (int32_t t = 0; t < c; ++t) {
            FStarts[static_cast<size_t>(at + t)] = pieces[static_cast<size_t>(t)].first;
            FLengths[static_cast<size_t>(at + t)] = pieces[static_cast<size_t>(t)].second;
        }
        FSize[static_cast<size_t>(s.Block)] += c;
        FCount += c;
        // When s.Block is the tail, TreeAdd returns early: the tail's size lives only in FSize.
        TreeAdd(s.Block, c);
        return;
    }
    // The block overflows: its runs and the new ones are dealt into as many
    // blocks as keep each about three quarters full.
    FSplit.clear();
    for (long x = static_cast<long>(base); x < at; ++x) {
        FSplit.emplace_back(FStarts[static_cast<size_t>(x)], FLengths[static_cast<size_t>(x)]);
    }
    FSplit.insert(FSplit.end(), pieces.begin(), pieces.end());
    for (long x = at; x < end; ++x) {
        FSplit.emplace_back(FStarts[static_cast<size_t>(x)], FLengths[static_cast<size_t>(x)]);
    }
    const auto total = static_cast<int64_t>(FSplit.size());
    // The ceiling of total / kSplitFill; parts - 1 new blocks go right after s.Block.
    const int64_t parts = (total + kSplitFill - 1) / kSplitFill;
    for (int64_t p = 1; p < parts; ++p) {
        const int32_t id = AllocBlock();
        FOrder.insert(FOrder.begin() + s.Block + p, id);
        FSize.insert(FSize.begin() + s.Block + p, 0);
    }
    int64_t from = 0;
    for (int64_t p = 0; p < parts; ++p) {
        // Even split by integer division: 10 runs in 3 parts go 3, 3, 4. int64_t keeps total * (p
        // + 1) from overflowing.
        const int64_t to = total * (p + 1) / parts;
        const auto k = static_cast<int32_t>(s.Block + p);
        const size_t b = SlotIndex(k, 0);
        for (int64_t x = from; x < to; ++x) {
            FStarts[b + static_cast<size_t>(x - from)] = FSplit[static_cast<size_t>(x)].first;
            FLengths[b + static_cast<size_t>(x - from)] = FSplit[static_cast<size_t>(x)].second;
        }
        FSize[static_cast<size_t>(k)] = static_cast<int32_t>(to - from);
        from = to;
    }
    FCount += c;
    // The positions of the blocks after s.Block have shifted, so the whole tree is rebuilt.
    RebuildTree();
}

// Expects [pos, pos + count) inside the list. Each touched block is shifted left and its node
// updated, then the touched range is rebalanced.
void TDiffList::EraseRuns(int32_t pos, int32_t count) {
    TSlot s = Locate(pos);
    const int32_t first = s.Block;
    FCount -= count;
    while (count > 0) {
        const int32_t size = FSize[static_cast<size_t>(s.Block)];
        const int32_t t = std::min(count, size - s.Offset);
        const auto base = static_cast<long>(SlotIndex(s.Block, 0));
        // std::copy suits this overlap, with the target to the left.
        std::copy(FStarts.begin() + base + s.Offset + t, FStarts.begin() + base + size,
                  FStarts.begin() + base + s.Offset);
        std::copy(FLengths.begin() + base + s.Offset + t, FLengths.begin() + base + size,
                  FLengths.begin() + base + s.Offset);
        FSize[static_cast<size_t>(s.Block)] = size - t;
        TreeAdd(s.Block, -t);
        count -= t;
        ++s.Block;
        s.Offset = 0;
    }
    // The loop leaves s.Block one past the last touched block.
    Rebalance(first, s.Block - 1);
}

// Looks one block beyond each end of [k0, k1], so a touched block can merge with an untouched
// neighbour.
void TDiffList::Rebalance(int32_t k0, int32_t k1) {
    bool changed = false;
    int32_t k = std::max(k0 - 1, 0);
    int32_t last = k1 + 1;
    // Gives block j's physical id back to AllocBlock and pulls the range end in to match.
    auto drop = [&](int32_t j) {
        FFree.push_back(FOrder[static_cast<size_t>(j)]);
        FOrder.erase(FOrder.begin() + j);
        FSize.erase(FSize.begin() + j);
        --last;
        changed = true;
    };
    while (k <= last && k < BlockCount()) {
        const auto kk = static_cast<size_t>(k);
        if (FSize[kk] == 0 && BlockCount() > 1) {
            drop(k);
            continue;
        }
        if (k + 1 < BlockCount() && FSize[kk] + FSize[kk + 1] <= kBlock / 2) {
            // Thin neighbours merge, so that blocks stay at least a quarter
            // full on average and their count stays O(n / kBlock).
            const size_t to = SlotIndex(k, FSize[kk]);
            const size_t from = SlotIndex(k + 1, 0);
            std::copy_n(FStarts.begin() + static_cast<long>(from), FSize[kk + 1],
                        FStarts.begin() + static_cast<long>(to));
            std::copy_n(FLengths.begin() + static_cast<long>(from), FSize[kk + 1],
                        FLengths.begin() + static_cast<long>(to));
            FSize[kk] += FSize[kk + 1];
            drop(k + 1);
            // k is checked again, so it can take in its next neighbour too.
            continue;
        }
        ++k;
    }
    // An empty list keeps no block; the next Record opens one.
    if (BlockCount() == 1 && FSize[0] == 0) {
        FFree.push_back(FOrder[0]);
        FOrder.clear();
        FSize.clear();
        changed = true;
    }
    if (changed) {
        // Drops and merges move later blocks and change sizes without TreeAdd, so the tree is
        // rebuilt once here.
        RebuildTree();
    }
}

void TDiffList::Truncate(int32_t count) {
    if (count >= FCount) {
        return;
    }
    FCursor.Reset();
    if (count <= 0) {
        // Pushed last block first, so AllocBlock, popping from the back, hands the ids out again
        // in their old logical order.
        for (auto it = FOrder.rbegin(); it != FOrder.rend(); ++it) {
            FFree.push_back(*it);
        }
        FOrder.clear();
        FSize.clear();
        FTree.clear();
        FUniform = true;
        FFlat = true;
        FCount = 0;
        return;
    }
    const TSlot s = Locate(count - 1);
    for (int32_t j = BlockCount() - 1; j > s.Block; --j) {
        FFree.push_back(FOrder[static_cast<size_t>(j)]);
    }
    // Block s.Block becomes the tail; the tree's nodes below it stay valid.
    FOrder.resize(static_cast<size_t>(s.Block) + 1);
    FSize.resize(static_cast<size_t>(s.Block) + 1);
    FSize[static_cast<size_t>(s.Block)] = s.Offset + 1;
    // A Fenwick node covers only blocks at or below it, so the first s.Block nodes keep their
    // sums.
    FTree.resize(static_cast<size_t>(s.Block));
    FCount = count;
}

// Index of the first run ending (start plus length) at or after pos, capped at limit; a run ending
// exactly at pos counts. With runs (2, 3) and (10, 1), ending at 5 and 11: pos 5 gives 0, pos 6
// gives 1, pos 12 gives FCount. Each block must hold at least one run.
int32_t TDiffList::FirstEndingAtOrAfter(int32_t pos, int32_t limit) const {
    if (FCount == 0) {
        return 0;
    }
    // Runs are sorted and disjoint, so their ends ascend as their starts do:
    // first the block, by its last run, then the run within it.
    int32_t lo = 0;
    int32_t hi = BlockCount();
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        const size_t x = SlotIndex(mid, FSize[static_cast<size_t>(mid)] - 1);
        if (FStarts[x] + FLengths[x] >= pos) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    if (lo == BlockCount()) {
        return std::min(FCount, limit);
    }
    const size_t base = SlotIndex(lo, 0);
    int32_t a = 0;
    int32_t b = FSize[static_cast<size_t>(lo)];
    while (a < b) {
        const int32_t mid = a + (b - a) / 2;
        if (FStarts[base + static_cast<size_t>(mid)] + FLengths[base + static_cast<size_t>(mid)] >=
            pos) {
            b = mid;
        } else {
            a = mid + 1;
        }
    }
    return std::min(FirstOfBlock(lo) + a, limit);
}

// Index of the first run starting after pos, or FCount when there is none; the same two-level
// binary search, on starts.
int32_t TDiffList::FirstStartingAfter(int32_t pos) const {
    if (FCount == 0) {
        return 0;
    }
    int32_t lo = 0;
    int32_t hi = BlockCount();
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        if (FStarts[SlotIndex(mid, FSize[static_cast<size_t>(mid)] - 1)] > pos) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    if (lo == BlockCount()) {
        return FCount;
    }
    const size_t base = SlotIndex(lo, 0);
    int32_t a = 0;
    int32_t b = FSize[static_cast<size_t>(lo)];
    while (a < b) {
        const int32_t mid = a + (b - a) / 2;
        if (FStarts[base + static_cast<size_t>(mid)] > pos) {
            b = mid;
        } else {
            a = mid + 1;
        }
    }
    return FirstOfBlock(lo) + a;
}

} // namespace korvane
