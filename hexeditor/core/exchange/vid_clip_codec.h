// Bytes to and from the blocks the clipboard and drag and drop carry. Every
// decoder takes untrusted input: a short, truncated or lying block gives no
// bytes, and nothing is read past the block's end.
#pragma once

#include "hexeditor/core/exchange/vid_clip_formats.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vid {

using TBytesView = std::span<const uint8_t>;

// Bytes that are either a view into the block they came from (no copy) or
// converted bytes of their own.
class TVIDClipBytes {
public:
    TVIDClipBytes() = default;
    static TVIDClipBytes View(TBytesView view) {
        TVIDClipBytes b;
        b.FView = view;
        return b;
    }
    static TVIDClipBytes Own(std::vector<uint8_t> bytes) {
        TVIDClipBytes b;
        b.FOwned = std::move(bytes);
        b.FIsOwned = true;
        return b;
    }
    TBytesView Bytes() const& { return FIsOwned ? TBytesView(FOwned) : FView; }
    // The view would outlive owned bytes.
    TBytesView Bytes() const&& = delete;
    bool empty() const { return Bytes().empty(); }
    size_t size() const { return Bytes().size(); }

private:
    TBytesView FView;
    std::vector<uint8_t> FOwned;
    bool FIsOwned = false;
};

// --- the private payload: "VIDH", version 0x00010001, count, bytes (little-endian) ---
inline constexpr size_t kPrivateHeaderSize = 12;
inline constexpr uint32_t kPrivateVersion = 0x00010001;
void WritePrivateHeader(uint32_t count, uint8_t* out);
std::vector<uint8_t> EncodePrivatePayload(TBytesView bytes);
// The payload's bytes; nothing for a wrong magic or version, or a count
// beyond the block.
std::optional<TBytesView> DecodePrivatePayload(TBytesView block);

// --- text ---
// The characters before the first zero byte.
TBytesView TextUpToZero(TBytesView block);
// Length of the text rendering of bytes (without the terminating zero):
// up to the first zero byte, or two hex digits per byte.
size_t TextRenderLength(TBytesView bytes, bool hexText);
// Writes TextRenderLength characters to out (no terminating zero).
void RenderText(TBytesView bytes, bool hexText, bool swapNibbles, char* out);
// The text block: the rendering followed by a zero byte.
std::string TextBlock(TBytesView bytes, bool hexText, bool swapNibbles);

// 16-bit characters up to the first zero character, two bytes each in
// little-endian order; with bigEndian the two bytes of each are swapped.
// An odd last byte is not a character and is dropped.
std::vector<uint8_t> UnicodeTextToBytes(TBytesView block, bool bigEndian);

// "RegEdit_HexData": a little-endian length L, then L bytes. Nothing when
// the block is shorter than it says.
std::optional<TBytesView> DecodeRegEditHexData(TBytesView block);
std::vector<uint8_t> EncodeRegEditHexData(TBytesView bytes);

// A device-independent bitmap as a bitmap file: "BM", twelve zero bytes, the block.
inline constexpr size_t kBitmapFileHeaderSize = 14;
std::vector<uint8_t> DibToBitmapFile(TBytesView dib);

// A palette block (16-bit version, 16-bit entry count k, k four-byte entries)
// as version 0x0300, k and the entries. Nothing for no entries or a count
// beyond the block.
std::vector<uint8_t> PaletteToBytes(TBytesView block);
std::vector<uint8_t> EncodePalette(TBytesView entries);

// A locale block: its first two bytes (nothing when shorter).
std::optional<TBytesView> LocaleToBytes(TBytesView block);

// The bytes a block of a format converts to, as pasting takes them. File
// lists are read elsewhere; a format without a rule gives the whole block.
TVIDClipBytes ClipDataToBytes(uint32_t format, TBytesView block, bool unicodeBigEndian);

// --- the virtual file ---
// "Dump of NAME.bin", NAME the file name without folder and extension, at
// most 255 characters (cut on a character boundary).
std::string VirtualFileName(const std::string& fileName);
// A file group descriptor with one file: flags 0x60 (size and write time
// valid), the write time (100 ns units since 1601), the size, the name.
inline constexpr size_t kFileGroupDescriptorSize = 336;
std::array<uint8_t, kFileGroupDescriptorSize>
FileGroupDescriptor(const std::string& name, uint32_t size, uint64_t writeTime);

} // namespace vid
