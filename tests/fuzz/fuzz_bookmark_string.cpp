// Any text either reads as ten bookmarks or is refused as a whole; what it
// reads writes to a string that reads back to the same string.
#include "hexeditor/core/bytes/vid_errors.h"
#include "hexeditor/core/strings/vid_bookmark_string.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const bool inChar = data[0] & 1;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    vid::TVIDBookmarks marks;
    try {
        marks = vid::BookmarksFromString(text, inChar);
    } catch (const vid::EVIDarOdurir&) {
        return 0;
    }
    const std::string once = vid::BookmarksToString(marks);
    const std::string twice = vid::BookmarksToString(vid::BookmarksFromString(once, inChar));
    if (once != twice) {
        std::abort();
    }
    return 0;
}
