// Reading and writing the undo stream's fields, shared by recording and replay.
#pragma once

#include <cstdint>
#include <cstring>

namespace vid {

inline int32_t ReadInt(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline void WriteInt(uint8_t* p, int32_t v) {
    std::memcpy(p, &v, 4);
}

// Thrown inside the storage when a record's lengths do not add up.
struct TCorrupt {};

} // namespace vid
