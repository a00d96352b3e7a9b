// The list of difference runs between two byte sequences, the current run's
// index, and the rules of the four navigation commands and the spinner.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace korvane {

class TDiffList {
public:
    // Runs beyond this count are not recorded.
    static constexpr int32_t Capacity = 999999;

    // Every start -1, every length 0, no runs.
    void Clear();
    // Rebuilds the runs of a against b. DiffIndex is kept. Throws
    // std::bad_alloc (from any thread it uses) when memory runs out.
    void Build(std::span<const uint8_t> a, std::span<const uint8_t> b);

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
    void Record(int32_t start, int32_t length);

    std::vector<int32_t> FStarts;
    std::vector<int32_t> FLengths;
    int32_t FCount = 0;
    int32_t FIndex = 0;
    bool FOverflowed = false;
};

// Position of the first byte at or after from where a and b differ, or n.
size_t FindFirstDifference(const uint8_t* a, const uint8_t* b, size_t from, size_t n);
// Position of the first byte at or after from where a and b agree, or n.
size_t FindFirstEqual(const uint8_t* a, const uint8_t* b, size_t from, size_t n);

} // namespace korvane
