// Ten numbered bookmarks, each a byte position and the field the caret was in.
#pragma once

#include <array>
#include <cstdint>

namespace vid {

struct TVIDBookmark {
    int32_t Position = -1; // negative: not set
    bool InCharField = false;
    bool operator==(const TVIDBookmark&) const = default;
};

using TVIDBookmarks = std::array<TVIDBookmark, 10>;

// Raises "Invalid bookmark index" for an index above 9.
void CheckBookmarkIndex(int32_t index);

// Setting a bookmark where it already is (same position and field) clears it.
void ToggleBookmark(TVIDBookmark& bookmark, int32_t position, bool inCharField);

// Shifts the bookmarks at or after from by offset; those pushed beyond
// dataSize are cleared. Returns whether any bookmark was touched.
bool AdjustBookmarkPositions(TVIDBookmarks& bookmarks, int32_t from, int32_t offset,
                             int32_t dataSize);

} // namespace vid
