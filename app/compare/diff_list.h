// The list of difference runs between two byte sequences, the current run's
// index, and the rules of the four navigation commands and the spinner.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace korvane {

class TDiffList {
public:
    // Runs beyond this count are not recorded.
    static constexpr int32_t Capacity = 999999;

    // capacity: how many runs the list records (tests use small ones).
    explicit TDiffList(int32_t capacity = Capacity) : FCapacity(capacity < 1 ? 1 : capacity) {}
    int32_t CapacityLimit() const { return FCapacity; }

    // Every start -1, every length 0, no runs.
    void Clear();
    // Rebuilds the runs of a against b. DiffIndex is kept. Throws
    // std::bad_alloc (from any thread it uses) when memory runs out.
    void Build(std::span<const uint8_t> a, std::span<const uint8_t> b);

    // --- live updates ---
    // Each keeps the list equal to a Build of the new bytes, provided it was
    // equal to a Build of the old ones, and keeps DiffIndex on the same run
    // where that run still exists (else on the run now at or after its start).
    //
    // Bytes [pos, pos + count) of a or b were overwritten, sizes unchanged:
    // touches only the runs around that range and scans only those bytes.
    void UpdateOverwrite(std::span<const uint8_t> a, std::span<const uint8_t> b, int32_t pos,
                         int32_t count);
    // Bytes were inserted or removed at pos, or everything from pos on may
    // differ: the runs before pos stay, the rest is scanned again.
    void UpdateFrom(std::span<const uint8_t> a, std::span<const uint8_t> b, int32_t pos);

    int32_t DiffCount() const { return FCount; }
    // The last build found more runs (or surplus bytes) than the list holds.
    bool Overflowed() const { return FOverflowed; }
    int32_t DiffIndex() const { return FIndex; }
    // Entries at and beyond DiffCount keep what an earlier build left there.
    int32_t DiffStart(int32_t i) const;
    int32_t DiffLength(int32_t i) const;

    // The commands move DiffIndex and return the run to show.
    int32_t First();
    int32_t Previous();
    int32_t Next();
    int32_t Last();
    bool FirstEnabled() const { return FIndex > 0; }
    bool PreviousEnabled() const { return FIndex > 0; }
    bool NextEnabled() const { return FIndex < FCount - 1; }
    bool LastEnabled() const { return FIndex < FCount - 1; }

    // The spinner's bounds follow the list.
    int32_t SpinMin() const { return 1; }
    int32_t SpinMax() const { return FCount; }
    bool SpinEnabled() const { return FCount != 0; }
    // The spinner shows one-based run v: false (nothing happens) when out of range.
    bool SpinTo(int32_t v);

    // Status panel text for run i.
    std::string StatusText(int32_t i) const;

private:
    // The runs live in blocks of up to kBlock entries, in logical order in
    // FOrder (physical block numbers) and FSize; a Fenwick tree over the
    // sizes of all blocks but the last (the tail, where runs are appended)
    // finds logical run i in O(log n), and a change of the run count moves at
    // most one block's entries. While every block before the tail is full
    // (after a build) run i is found by a shift instead.
    static constexpr int32_t kBlockShift = 9;
    static constexpr int32_t kBlock = 1 << kBlockShift;
    // Blocks that overflow are dealt into blocks this full, so that the next
    // split is far off; neighbours holding no more than kBlock / 2 together merge.
    static constexpr int32_t kSplitFill = kBlock * 3 / 4;

    struct TSlot {
        int32_t Block;
        int32_t Offset;
    };
    // The block and place of logical run i, 0 <= i < FCount.
    TSlot Locate(int32_t i) const;
    size_t SlotIndex(int32_t block, int32_t offset) const {
        return static_cast<size_t>(FOrder[static_cast<size_t>(block)]) * kBlock +
               static_cast<size_t>(offset);
    }
    size_t Phys(int32_t i) const {
        const TSlot s = Locate(i);
        return SlotIndex(s.Block, s.Offset);
    }
    int32_t StartAt(int32_t i) const { return FStarts[Phys(i)]; }
    int32_t EndAt(int32_t i) const {
        const size_t p = Phys(i);
        return FStarts[p] + FLengths[p];
    }
    size_t LastIndex() const {
        return SlotIndex(static_cast<int32_t>(FOrder.size()) - 1, FSize.back() - 1);
    }
    int32_t BlockCount() const { return static_cast<int32_t>(FOrder.size()); }
    // Logical index of the first run of block k.
    int32_t FirstOfBlock(int32_t k) const;
    int32_t AllocBlock();
    void ResetBlocks();
    // Seals the full tail into the tree and opens a new one.
    void NewTail();
    void TreeAdd(int32_t k, int32_t delta);
    // After blocks were added, removed or resized out of the tree's sight.
    void RebuildTree();
    // Runs [lo, lo + removed) become pieces.
    void Replace(int32_t lo, int32_t removed, std::span<const std::pair<int32_t, int32_t>> pieces);
    void InsertRuns(int32_t pos, std::span<const std::pair<int32_t, int32_t>> pieces);
    void EraseRuns(int32_t pos, int32_t count);
    // Drops empty blocks and merges thin neighbours among blocks [k0, k1].
    void Rebalance(int32_t k0, int32_t k1);
    // Drops the runs from count on.
    void Truncate(int32_t count);
    // Appends a run after the last one.
    void Record(int32_t start, int32_t length);
    // A build appends run i at entry i and lays the blocks out afterwards.
    void ScanAll(std::span<const uint8_t> a, std::span<const uint8_t> b);
    void RecordInOrder(int32_t start, int32_t length) {
        const auto i = static_cast<size_t>(FCount);
        if (i < FStarts.size()) {
            FStarts[i] = start;
            FLengths[i] = length;
        } else {
            FStarts.push_back(start);
            FLengths.push_back(length);
        }
        ++FCount;
    }
    void LayOutInOrder();
    // First run (below limit) whose end is at or after pos.
    int32_t FirstEndingAtOrAfter(int32_t pos, int32_t limit) const;
    // First run whose start is after pos, or DiffCount.
    int32_t FirstStartingAfter(int32_t pos) const;
    // Scans from pos (the runs before it already in place, a run ending at
    // pos extended) to the end of the shorter side, then the surplus run.
    void ScanTail(std::span<const uint8_t> a, std::span<const uint8_t> b, int32_t pos);
    // DiffIndex onto the run that covers pos, or the next one, within the list.
    void IndexToRunAt(int32_t pos);

    // The block last found by Locate and its first run, so that reading the
    // runs in order costs no tree walk; atomic because readers share it.
    struct TCursor {
        TCursor() = default;
        TCursor(const TCursor&) {}
        TCursor& operator=(const TCursor&) {
            Reset();
            return *this;
        }
        void Reset() { Value.store(0, std::memory_order_relaxed); }
        std::atomic<uint64_t> Value{0};
    };

    // Entries of block b are [b * kBlock, (b + 1) * kBlock).
    std::vector<int32_t> FStarts;
    std::vector<int32_t> FLengths;
    std::vector<int32_t> FOrder;
    std::vector<int32_t> FSize;
    std::vector<int32_t> FTree;
    std::vector<int32_t> FFree;
    int32_t FHigh = 0;
    // Every block before the tail is full.
    bool FUniform = true;
    // Besides, block k is the k-th in the pool: run i is entry i.
    bool FFlat = true;
    mutable TCursor FCursor;
    int32_t FCount = 0;
    int32_t FIndex = 0;
    bool FOverflowed = false;
    // The last run recorded is the longer side's surplus.
    bool FHasSurplus = false;
    int32_t FCapacity;
    // Reused by live updates, so that typing allocates nothing.
    std::vector<std::pair<int32_t, int32_t>> FScratch;
    std::vector<std::pair<int32_t, int32_t>> FSplit;
};

// Position of the first byte at or after from where a and b differ, or n.
size_t FindFirstDifference(const uint8_t* a, const uint8_t* b, size_t from, size_t n);
// Position of the first byte at or after from where a and b agree, or n.
size_t FindFirstEqual(const uint8_t* a, const uint8_t* b, size_t from, size_t n);

} // namespace korvane
