// Maps a run of bytes through a 256-entry table.
#pragma once

#include <array>
#include <cstdint>

namespace vid {

using TVIDByteMap = std::array<uint8_t, 256>;

// Source and Dest may be the same buffer or overlap: the walk runs backwards
// when Dest lies inside the source run, so no byte is read after it was
// overwritten. Count <= 0 maps nothing.
inline void MapBytes(const TVIDByteMap& table, const void* Source, void* Dest, int32_t Count) {
    if (Count <= 0) {
        return;
    }
    const auto* src = static_cast<const uint8_t*>(Source);
    auto* dst = static_cast<uint8_t*>(Dest);
    if (dst > src && dst < src + Count) {
        for (int32_t i = Count; i-- > 0;) {
            dst[i] = table[src[i]];
        }
    } else {
        for (int32_t i = 0; i < Count; ++i) {
            dst[i] = table[src[i]];
        }
    }
}

} // namespace vid
