// Progress reporting of long copies (load, save, find).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vid {

enum class TVIDProgressKind { pkLoad, pkSave, pkFind };

// (kind, file name, percent 0..100, cancel): setting cancel stops the operation.
using TVIDProgressEvent = std::function<void(TVIDProgressKind kind, const std::string& name,
                                             uint8_t percent, bool& cancel)>;

// done / total × 100 rounded to the nearest integer, ties to even, computed exactly.
inline uint8_t ProgressPercent(int64_t done, int64_t total) {
    if (total <= 0) {
        return 0;
    }
    const int64_t scaled = done * 100;
    int64_t q = scaled / total;
    const int64_t twiceRest = (scaled % total) * 2;
    if (twiceRest > total || (twiceRest == total && (q & 1))) {
        ++q;
    }
    return static_cast<uint8_t>(q);
}

} // namespace vid
