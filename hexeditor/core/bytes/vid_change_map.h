// Growable bit set marking the positions whose bytes were overwritten. The
// marks shift with the data, so each stays on its byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vid {

class TVIDChangeMap {
public:
    // Positions at or beyond the size read as unchanged.
    bool Get(int32_t pos) const {
        return pos >= 0 && pos < FSize && (FWords[static_cast<size_t>(pos) >> 6] >> (pos & 63)) & 1;
    }
    // Grows the set as needed.
    void Set(int32_t pos, bool value);
    int32_t Size() const { return FSize; }
    // Cuts or extends the set; new positions read as unchanged.
    void SetSize(int32_t size);
    // Cuts the set at pos when it reaches that far (negative counts as 0).
    void CutAt(int32_t pos);
    void Clear();

    // count unmarked positions opened at pos; nothing when pos is past the marks.
    void Insert(int32_t pos, int32_t count);
    // Positions pos .. pos + count - 1 taken out; later marks move down.
    void Remove(int32_t pos, int32_t count);
    void ClearRange(int32_t pos, int32_t count);
    // The marks of pos .. pos + count - 1, bit i of the result for pos + i.
    std::vector<uint64_t> Extract(int32_t pos, int32_t count) const;
    // Sets the marks that bits (as Extract returns them) holds over pos ..
    // pos + count - 1; the unset ones are left as they are.
    void MarkFrom(int32_t pos, int32_t count, std::span<const uint64_t> bits);
    // Whether any position is marked.
    bool Any() const;

private:
    // The 64 bits from bit on, zero beyond the words.
    uint64_t Bits64(int64_t bit) const;

    std::vector<uint64_t> FWords;
    int32_t FSize = 0;
};

} // namespace vid
