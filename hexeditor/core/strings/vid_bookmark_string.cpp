/*
 * Encodes the bookmark array as hex text and back. BookmarksToString skips unset entries (position
 * -1), writes a 20-digit record for each set one, and puts an 8-digit sum of the record bytes in
 * front. BookmarksFromString starts from cleared entries, checks that sum against the rest of the
 * text, then reads records until none is left. TakeHex consumes from the front of a view held by
 * reference, so its successive calls step through the fields in order.
 */
#include "hexeditor/core/strings/vid_bookmark_string.h"

#include "hexeditor/core/bytes/vid_errors.h"
#include "hexeditor/core/text/vid_hex_text.h"

#include <cstdint>

namespace vid {

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

// Keeps only the low 4 * width bits, high digit first: value 0x1A3 with width 2 gives "A3".
void AppendHex(std::string& out, uint64_t value, int width) {
    for (int i = width - 1; i >= 0; --i) {
        out.push_back(kDigits[(value >> (4 * i)) & 15]);
    }
}

// Wraps modulo 2^32 and ignores order, so records that are only reordered still match.
uint32_t CharSum(std::string_view text) {
    uint32_t sum = 0;
    for (const char c : text) {
        sum += static_cast<unsigned char>(c);
    }
    return sum;
}

// Takes up to width characters off the front of text as a hex number; what is
// missing reads as nothing (an empty field is 0).
uint64_t TakeHex(std::string_view& text, size_t width) {
    const std::string_view field = text.substr(0, width);
    text.remove_prefix(field.size());
    uint64_t value = 0;
    for (const char c : field) {
        const int d = HexDigitValue(static_cast<unsigned char>(c));
        if (d < 0) {
            throw EVIDarOdurir(kMsgInvalidBookmarkFormat);
        }
        value = (value << 4) | static_cast<uint64_t>(d);
    }
    return value;
}

} // namespace

std::string BookmarksToString(const TVIDBookmarks& bookmarks) {
    std::string body;
    for (size_t i = 0; i < bookmarks.size(); ++i) {
        const TVIDBookmark& b = bookmarks[i];
        if (b.Position == -1) {
            continue;
        }
        // Example: bookmark 3 at position 0x100 in the hex field adds "03", "0000000000000100" and
        // "00".
        AppendHex(body, i, 2);
        AppendHex(body, static_cast<uint32_t>(b.Position), 16);
        AppendHex(body, b.InCharField ? 1 : 0, 2);
    }
    // With no records the result is empty rather than a lone checksum; reading empty text gives
    // all entries cleared.
    if (body.empty()) {
        return body;
    }
    std::string text;
    text.reserve(8 + body.size());
    AppendHex(text, CharSum(body), 8);
    return text + body;
}

TVIDBookmarks BookmarksFromString(std::string_view text, bool clearedInCharField) {
    TVIDBookmarks result;
    for (TVIDBookmark& b : result) {
        b = TVIDBookmark{-1, clearedInCharField};
    }
    if (text.empty()) {
        return result;
    }
    const uint64_t checksum = TakeHex(text, 8);
    // The 8 digits were already removed, so the sum covers exactly the records.
    if (checksum != CharSum(text)) {
        throw EVIDarOdurir(kMsgInvalidBookmarkFormat);
    }
    while (!text.empty()) {
        const uint64_t index = TakeHex(text, 2);
        // Only the low 32 bits count, read as signed: FFFFFFFF gives -1, which clears the slot.
        const auto position = static_cast<int32_t>(static_cast<uint32_t>(TakeHex(text, 16)));
        const bool inChar = (TakeHex(text, 2) & 0xFF) != 0;
        if (index > 9) {
            throw EVIDarOdurir(kMsgInvalidBookmarkFormat);
        }
        result[index] =
            position < 0 ? TVIDBookmark{-1, clearedInCharField} : TVIDBookmark{position, inChar};
    }
    return result;
}

} // namespace vid
