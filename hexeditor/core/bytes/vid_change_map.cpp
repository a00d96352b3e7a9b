#include "hexeditor/core/bytes/vid_change_map.h"

namespace vid {

void TVIDChangeMap::Set(int32_t pos, bool value) {
    if (pos < 0) {
        return;
    }
    if (pos >= FSize) {
        SetSize(pos + 1);
    }
    uint64_t bit = uint64_t{1} << (pos & 63);
    uint64_t& word = FWords[static_cast<size_t>(pos) >> 6];
    word = value ? (word | bit) : (word & ~bit);
}

void TVIDChangeMap::SetSize(int32_t size) {
    if (size < 0) {
        size = 0;
    }
    if (size < FSize) {
        // Clear the bits past the new end so that growing again reads them as unchanged.
        size_t words = (static_cast<size_t>(size) + 63) >> 6;
        FWords.resize(words);
        if (size & 63) {
            FWords.back() &= (uint64_t{1} << (size & 63)) - 1;
        }
    } else {
        FWords.resize((static_cast<size_t>(size) + 63) >> 6, 0);
    }
    FSize = size;
}

void TVIDChangeMap::CutAt(int32_t pos) {
    if (pos < 0) {
        pos = 0;
    }
    if (FSize >= pos) {
        SetSize(pos);
    }
}

void TVIDChangeMap::Clear() {
    FWords.clear();
    FWords.shrink_to_fit();
    FSize = 0;
}

} // namespace vid
