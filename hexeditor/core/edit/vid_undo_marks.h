// The change marks an undo step takes away, kept beside the records (whose
// layout has no room for them) and dropped together with them.
#pragma once

#include "hexeditor/core/bytes/vid_change_map.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vid {

struct TVIDMarkSpan {
    int32_t Pos = 0;
    int32_t Count = 0;
    std::vector<uint64_t> Bits; // as TVIDChangeMap::Extract returns them
};

class TVIDUndoMarks {
public:
    // Keeps the marks of pos .. pos + count - 1 for record serial; nothing
    // when none of them is marked (most records).
    void Capture(int64_t serial, const TVIDChangeMap& map, int32_t pos, int32_t count);
    const TVIDMarkSpan* Find(int64_t serial) const;
    // Removes serial's marks (the newest record's), handing them back.
    std::optional<TVIDMarkSpan> Take(int64_t serial);
    void Put(int64_t serial, TVIDMarkSpan span);
    // Forgets the marks of records older than serial.
    void DropBefore(int64_t serial);
    void Clear() { FEntries.clear(); }
    size_t Count() const { return FEntries.size(); }

    // Marks of span over the positions it covers; the caller cleared them.
    static void Apply(const TVIDMarkSpan& span, TVIDChangeMap& map);
    // The map's marks from pos on (all of them from 0).
    static TVIDMarkSpan Tail(const TVIDChangeMap& map, int32_t pos);

private:
    struct TEntry {
        int64_t Serial;
        TVIDMarkSpan Span;
    };
    std::vector<TEntry> FEntries; // oldest first
};

} // namespace vid
