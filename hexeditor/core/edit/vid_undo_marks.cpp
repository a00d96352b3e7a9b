/*
 * Keeps each undo record's change-mark snapshot in a vector ordered oldest first and keyed by the
 * record's serial. Capture stores a span after a record is written. Find and Take look only at the
 * newest entry, because undo pops records newest first. Put hands a span back when redo re-adds a
 * record, and DropBefore trims the front as old records fall off.
 */
#include "hexeditor/core/edit/vid_undo_marks.h"

#include <algorithm>

namespace vid {

void TVIDUndoMarks::Capture(int64_t serial, const TVIDChangeMap& map, int32_t pos, int32_t count) {
    // Clipped to the map's end: size 10, pos 8, count 5 gives 2, and a pos at or past the end
    // stores nothing.
    count = std::min(count, map.Size() - pos);
    if (pos < 0 || count <= 0) {
        return;
    }
    std::vector<uint64_t> bits = map.Extract(pos, count);
    if (std::all_of(bits.begin(), bits.end(), [](uint64_t w) { return w == 0; })) {
        return;
    }
    FEntries.push_back({serial, {pos, count, std::move(bits)}});
}

const TVIDMarkSpan* TVIDUndoMarks::Find(int64_t serial) const {
    if (!FEntries.empty() && FEntries.back().Serial == serial) {
        return &FEntries.back().Span;
    }
    return nullptr;
}

std::optional<TVIDMarkSpan> TVIDUndoMarks::Take(int64_t serial) {
    if (FEntries.empty() || FEntries.back().Serial != serial) {
        return std::nullopt;
    }
    TVIDMarkSpan span = std::move(FEntries.back().Span);
    FEntries.pop_back();
    return span;
}

void TVIDUndoMarks::Put(int64_t serial, TVIDMarkSpan span) {
    FEntries.push_back({serial, std::move(span)});
}

void TVIDUndoMarks::DropBefore(int64_t serial) {
    const auto keep = std::find_if(FEntries.begin(), FEntries.end(),
                                   [serial](const TEntry& e) { return e.Serial >= serial; });
    FEntries.erase(FEntries.begin(), keep);
}

void TVIDUndoMarks::Apply(const TVIDMarkSpan& span, TVIDChangeMap& map) {
    map.MarkFrom(span.Pos, span.Count, span.Bits);
}

TVIDMarkSpan TVIDUndoMarks::Tail(const TVIDChangeMap& map, int32_t pos) {
    const int32_t count = std::max(0, map.Size() - pos);
    return {pos, count, map.Extract(pos, count)};
}

} // namespace vid
