// Growable bit set marking the positions whose bytes were overwritten.
#pragma once

#include <cstddef>
#include <cstdint>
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

private:
    std::vector<uint64_t> FWords;
    int32_t FSize = 0;
};

} // namespace vid
