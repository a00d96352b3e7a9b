/*
 * Reads and writes 16-bit characters as byte pairs, low byte first unless bigEndian, and raises
 * EVIDarOdurir when unicode mode clashes with a translation, an odd layout or data size, or a
 * bytes-per-unit other than 2.
 */
#include "hexeditor/core/text/vid_unicode_mode.h"

#include "hexeditor/core/bytes/vid_errors.h"

namespace vid {

char16_t ReadWideChar(const uint8_t* bytes, int32_t available, bool bigEndian) {
    // Missing bytes read as 0 before the swap: one byte 0x41 gives 0x0041 little endian, 0x4100
    // big endian.
    const unsigned lo = available > 0 ? bytes[0] : 0;
    const unsigned hi = available > 1 ? bytes[1] : 0;
    char16_t c = static_cast<char16_t>(lo | (hi << 8));
    if (bigEndian) {
        SwapWideChar(c);
    }
    return c;
}

void WriteWideChar(char16_t C, bool bigEndian, uint8_t* dest) {
    if (bigEndian) {
        SwapWideChar(C);
    }
    dest[0] = static_cast<uint8_t>(C & 0xFF);
    dest[1] = static_cast<uint8_t>(C >> 8);
}

void CheckTranslationForUnicode(TVIDTranslationKind kind, bool unicodeChars) {
    if (unicodeChars && kind != TVIDTranslationKind::tkAsIs) {
        throw EVIDarOdurir(kMsgTranslationInUnicodeMode);
    }
}

void CheckUnicodeModeAllowed(int32_t bytesPerRow, int32_t bytesPerColumn, int64_t dataSize) {
    // Tested in this order, so an odd row length is reported first.
    if (bytesPerRow % 2 != 0) {
        throw EVIDarOdurir(kMsgUnicodeOddBytesPerLine);
    }
    if (bytesPerColumn % 2 != 0) {
        throw EVIDarOdurir(kMsgUnicodeOddBytesPerColumn);
    }
    if (dataSize % 2 != 0) {
        throw EVIDarOdurir(kMsgUnicodeOddFileSize);
    }
}

void CheckBytesPerUnitForUnicode(int32_t bytesPerUnit, bool unicodeChars) {
    if (unicodeChars && bytesPerUnit != 2) {
        throw EVIDarOdurir(kMsgUnicodeBytesPerUnit);
    }
}

} // namespace vid
