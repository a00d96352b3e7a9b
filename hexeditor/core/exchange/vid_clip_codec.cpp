/*
 * Converts between the editor's bytes and the block layouts that the clipboard and drag and drop
 * carry. Each decoder reads the length or count stored in the block and checks it against the
 * block's real size before taking a subspan, so its result is a view into the input. Converters
 * that must reshape the data build a new vector instead. ClipDataToBytes picks a converter by
 * format and wraps the result as a view or as owned TVIDClipBytes, and a failed decode becomes
 * empty bytes. The little-endian helpers make the integer layout the same on any host.
 */
#include "hexeditor/core/exchange/vid_clip_codec.h"

#include "hexeditor/core/text/vid_hex_text.h"

#include <algorithm>
#include <cstring>

namespace vid {

namespace {

constexpr uint8_t kMagic[4] = {'V', 'I', 'D', 'H'};

// Builds the value from single bytes, so the result does not depend on the host's byte order;
// {0x78, 0x56, 0x34, 0x12} gives 0x12345678.
uint32_t ReadLE32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

void WriteLE32(uint32_t v, uint8_t* p) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

// Both bytes are promoted to int before the shift, so the high byte keeps its bits; {0x34, 0x12}
// gives 0x1234.
uint16_t ReadLE16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

} // namespace

// Lays out the 12-byte header with the magic at offset 0, the version at 4 and the byte count at
// 8; out must have room for kPrivateHeaderSize bytes.
void WritePrivateHeader(uint32_t count, uint8_t* out) {
    std::memcpy(out, kMagic, 4);
    WriteLE32(kPrivateVersion, out + 4);
    WriteLE32(count, out + 8);
}

std::vector<uint8_t> EncodePrivatePayload(TBytesView bytes) {
    std::vector<uint8_t> block(kPrivateHeaderSize + bytes.size());
    WritePrivateHeader(static_cast<uint32_t>(bytes.size()), block.data());
    // The copy is skipped for empty input because an empty span's data pointer may be null.
    if (!bytes.empty()) {
        std::memcpy(block.data() + kPrivateHeaderSize, bytes.data(), bytes.size());
    }
    return block;
}

std::optional<TBytesView> DecodePrivatePayload(TBytesView block) {
    // The size check comes first, so the magic and version reads stay inside the block and the
    // subtraction below cannot wrap.
    if (block.size() < kPrivateHeaderSize || std::memcmp(block.data(), kMagic, 4) != 0 ||
        ReadLE32(block.data() + 4) != kPrivateVersion) {
        return std::nullopt;
    }
    const uint32_t count = ReadLE32(block.data() + 8);
    // Bytes past the counted ones are ignored. A 20-byte block with count 8 yields bytes 12 to 19,
    // and count 9 yields nothing.
    if (count > block.size() - kPrivateHeaderSize) {
        return std::nullopt;
    }
    return block.subspan(kPrivateHeaderSize, count);
}

TBytesView TextUpToZero(TBytesView block) {
    if (block.empty()) {
        return block; // an empty block may have no memory at all
    }
    const auto* zero = static_cast<const uint8_t*>(std::memchr(block.data(), 0, block.size()));
    return zero == nullptr ? block : block.first(static_cast<size_t>(zero - block.data()));
}

size_t TextRenderLength(TBytesView bytes, bool hexText) {
    return hexText ? 2 * bytes.size() : TextUpToZero(bytes).size();
}

void RenderText(TBytesView bytes, bool hexText, bool swapNibbles, char* out) {
    if (hexText) {
        RenderHexText(bytes.data(), bytes.size(), swapNibbles, out);
        return;
    }
    const TBytesView text = TextUpToZero(bytes);
    if (!text.empty()) {
        std::memcpy(out, text.data(), text.size());
    }
}

std::string TextBlock(TBytesView bytes, bool hexText, bool swapNibbles) {
    // The string has one more zero character than RenderText writes, so the block always ends with
    // its terminating zero.
    std::string block(TextRenderLength(bytes, hexText) + 1, '\0');
    RenderText(bytes, hexText, swapNibbles, block.data());
    return block;
}

std::vector<uint8_t> UnicodeTextToBytes(TBytesView block, bool bigEndian) {
    size_t chars = 0;
    const size_t whole = block.size() / 2;
    // Counts whole two-byte characters until a pair of zero bytes. For example, {41 00 42 00 00
    // 00} stops at 2 characters and gives {41 00 42 00}, or {00 41 00 42} with bigEndian.
    while (chars < whole && (block[2 * chars] | block[2 * chars + 1]) != 0) {
        ++chars;
    }
    std::vector<uint8_t> bytes(block.begin(), block.begin() + static_cast<ptrdiff_t>(2 * chars));
    if (bigEndian) {
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            std::swap(bytes[i], bytes[i + 1]);
        }
    }
    return bytes;
}

std::optional<TBytesView> DecodeRegEditHexData(TBytesView block) {
    if (block.size() < 4) {
        return std::nullopt;
    }
    const uint32_t length = ReadLE32(block.data());
    // The same bound as the private payload: a 10-byte block may claim at most 6 bytes.
    if (length > block.size() - 4) {
        return std::nullopt;
    }
    return block.subspan(4, length);
}

std::vector<uint8_t> EncodeRegEditHexData(TBytesView bytes) {
    std::vector<uint8_t> block(4 + bytes.size());
    WriteLE32(static_cast<uint32_t>(bytes.size()), block.data());
    std::copy(bytes.begin(), bytes.end(), block.begin() + 4);
    return block;
}

std::vector<uint8_t> DibToBitmapFile(TBytesView dib) {
    if (dib.empty()) {
        return {};
    }
    // Only the "BM" signature is filled in. The other twelve header bytes stay zero, and the DIB
    // follows at offset 14.
    std::vector<uint8_t> file(kBitmapFileHeaderSize + dib.size(), 0);
    file[0] = 'B';
    file[1] = 'M';
    std::memcpy(file.data() + kBitmapFileHeaderSize, dib.data(), dib.size());
    return file;
}

std::vector<uint8_t> PaletteToBytes(TBytesView block) {
    if (block.size() < 4) {
        return {};
    }
    // The block's version bytes at offset 0 are not read. A count of 2 needs at least 12 bytes and
    // yields a 12-byte result.
    const uint16_t count = ReadLE16(block.data() + 2);
    if (count == 0 || size_t{count} * 4 > block.size() - 4) {
        return {};
    }
    std::vector<uint8_t> bytes(4 + size_t{count} * 4);
    bytes[0] = 0x00;
    bytes[1] = 0x03;
    bytes[2] = static_cast<uint8_t>(count);
    bytes[3] = static_cast<uint8_t>(count >> 8);
    std::memcpy(bytes.data() + 4, block.data() + 4, size_t{count} * 4);
    return bytes;
}

std::vector<uint8_t> EncodePalette(TBytesView entries) {
    // A trailing partial entry is dropped, so 10 bytes of entries give 2 entries and a 12-byte
    // block.
    const size_t count = std::min<size_t>(entries.size() / 4, 0xFFFF);
    std::vector<uint8_t> block(4 + count * 4);
    block[0] = 0x00;
    block[1] = 0x03;
    block[2] = static_cast<uint8_t>(count);
    block[3] = static_cast<uint8_t>(count >> 8);
    std::copy_n(entries.begin(), count * 4, block.begin() + 4);
    return block;
}

std::optional<TBytesView> LocaleToBytes(TBytesView block) {
    if (block.size() < 2) {
        return std::nullopt;
    }
    return block.first(2);
}

TVIDClipBytes ClipDataToBytes(uint32_t format, TBytesView block, bool unicodeBigEndian) {
    switch (format) {
    case cfPrivate:
        // For the cases that return a View, the result points into block, so block must stay alive
        // for as long as the returned bytes are used.
        return TVIDClipBytes::View(DecodePrivatePayload(block).value_or(TBytesView{}));
    case cfRegEditHexData:
        return TVIDClipBytes::View(DecodeRegEditHexData(block).value_or(TBytesView{}));
    case cfText:
    case cfOemText:
    case cfRichText:
        return TVIDClipBytes::View(TextUpToZero(block));
    case cfUnicodeText:
        return TVIDClipBytes::Own(UnicodeTextToBytes(block, unicodeBigEndian));
    case cfDib:
        return TVIDClipBytes::Own(DibToBitmapFile(block));
    case cfPalette:
        return TVIDClipBytes::Own(PaletteToBytes(block));
    case cfLocale:
        return TVIDClipBytes::View(LocaleToBytes(block).value_or(TBytesView{}));
    default:
        // Bitmaps and metafiles arrive as file images already; TIFF, RIFF
        // and wave audio are taken whole.
        return TVIDClipBytes::View(block);
    }
}

std::string VirtualFileName(const std::string& fileName) {
    // When there is no slash, npos + 1 wraps to 0 and the whole string is kept; "/a/data.img"
    // becomes "data", then "Dump of data.bin".
    std::string name = fileName.substr(fileName.find_last_of('/') + 1);
    const auto dot = name.find_last_of('.');
    if (dot != std::string::npos) {
        name.erase(dot);
    }
    std::string result = "Dump of " + name + ".bin";
    if (result.size() > 255) {
        // Cut at a character boundary, then keep the extension.
        size_t keep = 255 - 4;
        // Steps back over UTF-8 continuation bytes (10xxxxxx), so the cut falls at the start of a
        // character. The four bytes of ".bin" then keep the result at 255 or fewer.
        while (keep > 0 && (static_cast<uint8_t>(result[keep]) & 0xC0) == 0x80) {
            --keep;
        }
        result = result.substr(0, keep) + ".bin";
    }
    return result;
}

std::array<uint8_t, kFileGroupDescriptorSize>
FileGroupDescriptor(const std::string& name, uint32_t size, uint64_t writeTime) {
    std::array<uint8_t, kFileGroupDescriptorSize> block{};
    WriteLE32(1, block.data());        // one item
    WriteLE32(0x60, block.data() + 4); // size and write time valid
    // The 64-bit time is stored as its low half at offset 60 and its high half at 64.
    WriteLE32(static_cast<uint32_t>(writeTime), block.data() + 60);
    WriteLE32(static_cast<uint32_t>(writeTime >> 32), block.data() + 64);
    WriteLE32(size, block.data() + 72); // low part of the size
    // The name field runs from offset 76 to the end, which is 260 bytes, so copying at most 259
    // always leaves a zero after the name.
    const size_t n = std::min<size_t>(name.size(), 259);
    std::memcpy(block.data() + 76, name.data(), n); // zero terminated by the fill
    return block;
}

} // namespace vid
