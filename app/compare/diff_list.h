// The list of difference runs between two byte sequences, the current run's
// index, and the rules of the four navigation commands and the spinner.
#pragma once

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
    // Live updates keep a gap of free entries in the arrays where runs were
    // last added or removed, so that a change of the run count moves only the
    // entries between that place and the new one. Logical run i sits at
    // physical index Phys(i); Build works without a gap.
    size_t Phys(int32_t i) const { return static_cast<size_t>(i < FGapAt ? i : i + FGapLen); }
    int32_t StartAt(int32_t i) const { return FStarts[Phys(i)]; }
    int32_t EndAt(int32_t i) const { return FStarts[Phys(i)] + FLengths[Phys(i)]; }
    void MoveGapTo(int32_t i);
    // Makes the gap at least need entries long.
    void GrowGap(int32_t need);
    void CloseGap();
    // Drops the runs from count on.
    void Truncate(int32_t count);
    // Appends a run after the last one.
    void Record(int32_t start, int32_t length);
    // First run (below limit) whose end is at or after pos.
    int32_t FirstEndingAtOrAfter(int32_t pos, int32_t limit) const;
    // Scans from pos (the runs before it already in place, a run ending at
    // pos extended) to the end of the shorter side, then the surplus run.
    void ScanTail(std::span<const uint8_t> a, std::span<const uint8_t> b, int32_t pos);
    // DiffIndex onto the run that covers pos, or the next one, within the list.
    void IndexToRunAt(int32_t pos);

    std::vector<int32_t> FStarts;
    std::vector<int32_t> FLengths;
    int32_t FCount = 0;
    int32_t FIndex = 0;
    bool FOverflowed = false;
    // The last run recorded is the longer side's surplus.
    bool FHasSurplus = false;
    int32_t FCapacity;
    int32_t FGapAt = 0;
    int32_t FGapLen = 0;
    // Reused by live updates, so that typing allocates nothing.
    std::vector<std::pair<int32_t, int32_t>> FScratch;
};

// Position of the first byte at or after from where a and b differ, or n.
size_t FindFirstDifference(const uint8_t* a, const uint8_t* b, size_t from, size_t n);
// Position of the first byte at or after from where a and b agree, or n.
size_t FindFirstEqual(const uint8_t* a, const uint8_t* b, size_t from, size_t n);

} // namespace korvane
