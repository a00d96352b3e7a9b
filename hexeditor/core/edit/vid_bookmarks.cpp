/*
 * Checks bookmark indexes, toggles bookmarks and shifts their positions after bytes are inserted
 * or removed.
 */
#include "hexeditor/core/edit/vid_bookmarks.h"

#include "hexeditor/core/bytes/vid_errors.h"

namespace vid {

void CheckBookmarkIndex(int32_t index) {
    // Negative indexes are refused as well, matching the array's 0..9.
    if (index < 0 || index > 9) {
        throw EVIDarOdurir("Invalid bookmark index");
    }
}

void ToggleBookmark(TVIDBookmark& bookmark, int32_t position, bool inCharField) {
    if (bookmark.Position == position && bookmark.InCharField == inCharField) {
        bookmark.Position = -1;
    } else {
        bookmark.Position = position;
    }
    bookmark.InCharField = inCharField;
}

bool AdjustBookmarkPositions(TVIDBookmarks& bookmarks, int32_t from, int32_t offset,
                             int32_t dataSize) {
    if (from < 0) {
        return false;
    }
    bool touched = false;
    for (TVIDBookmark& b : bookmarks) {
        if (b.Position >= from) {
            const int64_t moved = int64_t{b.Position} + offset;
            // The sum is taken in 64 bits. A shifted position equal to dataSize is kept, but with
            // dataSize 100 a bookmark at 98 shifted by 5 is cleared and still counts as touched.
            b.Position = moved > dataSize || moved < 0 ? -1 : static_cast<int32_t>(moved);
            touched = true;
        }
    }
    return touched;
}

} // namespace vid
