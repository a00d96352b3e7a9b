// Bytes as text of hexadecimal digits and back, as the clipboard, the text
// properties and the hex search use them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vid {

// The value of a hexadecimal digit of either case, -1 for any other character.
int HexDigitValue(char16_t c);

// Reads Count characters of Source: every character that is not a hex digit
// (either case) is skipped, each two digits make one byte (its halves
// exchanged with SwapNibbles), and an odd last digit is dropped. Dest must
// hold Count / 2 bytes and may be Source itself. Converted receives the
// number of bytes; returns Dest.
void* ConvertHexToBin(const char* Source, void* Dest, int32_t Count, bool SwapNibbles,
                      int32_t& Converted);

// Writes two upper-case digits per byte, high digit first (low first with
// SwapNibbles), no separators, and a NUL after the last digit. Dest must hold
// 2 * Count + 1 characters; Count <= 0 writes only the NUL. Returns Dest.
char* ConvertBinToHex(const void* Source, char* Dest, int32_t Count, bool SwapNibbles);

// Two upper-case hex digits per byte (low digit first with swapNibbles), no
// terminating NUL; out holds 2 * count characters. Sixteen bytes at a time.
void RenderHexText(const uint8_t* bytes, size_t count, bool swapNibbles, char* out);

// The same on strings.
std::vector<uint8_t> ConvertHexToBin(std::string_view Source, bool SwapNibbles);
std::string ConvertBinToHex(const void* Source, int32_t Count, bool SwapNibbles);

} // namespace vid
