// The plain restart scan that the search engine must agree with: compare one
// byte at a time through the map and, after a mismatch, start again one byte
// after the start of the failed attempt. Slow on purpose; kept literal.
#pragma once

#include "hexeditor/core/edit/vid_find.h"

#include <cstdint>
#include <optional>

namespace vid_test {

inline int32_t ReferenceFind(const uint8_t* data, int32_t size, const uint8_t* pattern,
                             int32_t patLength, int32_t searchFrom, int32_t searchUntil,
                             const vid::TVIDFindTable& map, std::optional<uint8_t> wildcard) {
    int64_t last = searchUntil;
    if (last >= size) {
        last = size - 1;
    }
    // A negative start would read before the data: it counts as 0.
    const int64_t from = searchFrom < 0 ? 0 : searchFrom;
    if (patLength < 1 || from + patLength > last + 1) {
        return -1;
    }
    int64_t p = from;
    int64_t i = 0;
    int64_t restart = from + 1;
    for (;;) {
        if (p > last) {
            return -1;
        }
        const uint8_t pb = pattern[i];
        if (!(wildcard && pb == *wildcard) && map[data[p]] != pb) {
            p = restart;
            i = 0;
            restart = p + 1;
        } else if (i == patLength - 1) {
            return static_cast<int32_t>(p - patLength + 1);
        } else {
            if (i == 0) {
                restart = p + 1;
            }
            ++p;
            ++i;
        }
    }
}

} // namespace vid_test
