/*
 * Shifts a byte run by four bits as one big-endian number. The bulk of the run goes through 64-bit
 * loads that are byte-swapped so byte 0 is most significant; the remaining bytes are done one at a
 * time.
 */
#include "hexeditor/core/edit/vid_nibble_shift.h"

#include <cstring>

namespace vid {

namespace {

inline uint64_t LoadBig(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return __builtin_bswap64(v);
}

inline void StoreBig(uint8_t* p, uint64_t v) {
    v = __builtin_bswap64(v);
    std::memcpy(p, &v, 8);
}

} // namespace

// Eight bytes per step, from the end, so every read sees bytes not yet rewritten.
void ShiftNibblesRight(uint8_t* d, int32_t n) {
    int32_t i = n;
    while (i - 8 >= 1) {
        i -= 8;
        // The nibble entering at the top is the low half of d[i - 1], which a later step still has
        // to rewrite. For n = 10, one 8-byte step covers d[2..9], then d[1] and d[0] follow.
        StoreBig(d + i, (LoadBig(d + i) >> 4) | (uint64_t{d[i - 1]} << 60));
    }
    while (i > 1) {
        --i;
        d[i] = static_cast<uint8_t>((d[i] >> 4) | (d[i - 1] << 4));
    }
    if (n > 0) {
        d[0] = static_cast<uint8_t>(d[0] >> 4);
    }
}

void ShiftNibblesLeft(uint8_t* d, int32_t n) {
    int32_t i = 0;
    while (i + 9 <= n) {
        // The low half is filled from the high half of d[i + 8], which is not yet rewritten. The
        // condition i + 9 <= n keeps that byte inside the run.
        StoreBig(d + i, (LoadBig(d + i) << 4) | (d[i + 8] >> 4));
        i += 8;
    }
    for (; i + 1 < n; ++i) {
        d[i] = static_cast<uint8_t>((d[i] << 4) | (d[i + 1] >> 4));
    }
    if (n > 0) {
        d[n - 1] = static_cast<uint8_t>(d[n - 1] << 4);
    }
}

} // namespace vid
