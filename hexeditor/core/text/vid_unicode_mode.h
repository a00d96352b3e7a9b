// Unicode mode of the character field: pairs of bytes shown as 16-bit
// characters, and the rules that tie it to translations and the layout.
// The editor's setters call the checks before they store anything, so a
// refused value leaves the editor unchanged.
#pragma once

#include "hexeditor/core/text/vid_translation.h"

#include <cstdint>

namespace vid {

inline constexpr const char* kMsgTranslationInUnicodeMode =
    "Translations cannot be used in unicode mode";
inline constexpr const char* kMsgUnicodeOddBytesPerLine = "Invalid bytes per line argument";
inline constexpr const char* kMsgUnicodeOddBytesPerColumn = "Invalid bytes per column argument";
inline constexpr const char* kMsgUnicodeOddFileSize =
    "Cannot use unicode mode with odd-sized files";
inline constexpr const char* kMsgUnicodeBytesPerUnit =
    "BytesPerUnit must be set to 2 in unicode mode";

// Exchanges the two bytes of a 16-bit character.
constexpr void SwapWideChar(char16_t& C) {
    C = static_cast<char16_t>((C << 8) | (C >> 8));
}

// The 16-bit character stored at bytes: the first byte is the low one (the
// memory order of the platform the documents come from), exchanged for big
// endian. available < 2 reads the missing bytes as 0, as at the end of the data.
char16_t ReadWideChar(const uint8_t* bytes, int32_t available, bool bigEndian);

// Stores C as two bytes in the order ReadWideChar reads them.
void WriteWideChar(char16_t C, bool bigEndian, uint8_t* dest);

// maskChar in place of a character below 256 in the masked set; a NUL
// maskChar masks nothing, as in the 8-bit field.
constexpr char16_t MaskWideChar(char16_t c, uint8_t maskChar, const TVIDCharSet& masked) {
    return maskChar != 0 && c < 256 && masked[c] ? char16_t{maskChar} : c;
}

// Raises "Translations cannot be used in unicode mode" for any kind but tkAsIs
// while unicodeChars is on.
void CheckTranslationForUnicode(TVIDTranslationKind kind, bool unicodeChars);

// Switching unicode mode on needs whole characters on every line, in every
// column and in the data; raises the first failing of the three.
void CheckUnicodeModeAllowed(int32_t bytesPerRow, int32_t bytesPerColumn, int64_t dataSize);

// Raises "BytesPerUnit must be set to 2 in unicode mode".
void CheckBytesPerUnitForUnicode(int32_t bytesPerUnit, bool unicodeChars);

} // namespace vid
