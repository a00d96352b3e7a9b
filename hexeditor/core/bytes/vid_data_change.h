// What a change to a document's bytes touched, for listeners that keep
// something derived from the bytes (a comparison against another document)
// and want to redo only the part that changed.
#pragma once

#include <cstdint>
#include <functional>

namespace vid {

enum class TVIDDataChangeKind {
    // Count bytes from Pos were written in place; the size is unchanged.
    dcOverwrite,
    // Count bytes were inserted at Pos; everything after moved up.
    dcInsert,
    // Count bytes at Pos were removed; everything after moved down.
    dcDelete,
    // Every byte from Pos on, and the size, may have changed (loads, resizes,
    // nibble shifts, whole-buffer restores).
    dcResize,
};

struct TVIDDataChange {
    TVIDDataChangeKind Kind;
    int32_t Pos;
    int32_t Count;
};

// Called after the bytes changed, before the edit's own notice.
using TVIDDataChangeEvent = std::function<void(const TVIDDataChange&)>;

} // namespace vid
