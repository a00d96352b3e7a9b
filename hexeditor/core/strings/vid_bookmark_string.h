// The ten bookmarks as a compact checksummed hex text, for settings stores:
// an 8-digit checksum (the sum of the byte values of everything after it),
// then per set bookmark its index (2 digits), position (16) and field flag (2).
#pragma once

#include "hexeditor/core/edit/vid_bookmarks.h"

#include <string>
#include <string_view>

namespace vid {

inline constexpr const char* kMsgInvalidBookmarkFormat = "Invalid Bookmark Format";

// Empty when no bookmark is set.
std::string BookmarksToString(const TVIDBookmarks& bookmarks);

// The bookmarks a text describes, starting from ten cleared ones whose field
// flag is clearedInCharField. The whole text is checked before anything is
// returned: a checksum mismatch, a non-hex character or an index above 9
// raises EVIDarOdurir "Invalid Bookmark Format". A negative position reads as
// not set.
TVIDBookmarks BookmarksFromString(std::string_view text, bool clearedInCharField);

} // namespace vid
