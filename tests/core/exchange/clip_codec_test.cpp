// The blocks of the clipboard and of drag and drop: what each decoder takes
// from well-formed, short and lying blocks, and what the encoders write.
#include "hexeditor/core/exchange/vid_clip_codec.h"
#include "hexeditor/core/text/vid_hex_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace vid;
using Bytes = std::vector<uint8_t>;

namespace {

// Turns a decoder result into bytes; a refused block becomes the single byte 0xEE so the case
// tables can compare it like any other result.
Bytes ToBytes(std::optional<TBytesView> view) {
    return view ? Bytes(view->begin(), view->end()) : Bytes{0xEE}; // 0xEE: refused
}

Bytes ToBytes(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

} // namespace

// The private block is the four-byte tag "VIDH", four version bytes, a little-endian 32-bit count
// and the payload, so three bytes give a 15-byte block.
TEST(ClipCodec, PrivatePayloadRoundTripsAndRefusesWrongOrLyingBlocks) {
    const Bytes bytes{0x00, 0x41, 0xFF};
    const Bytes block = EncodePrivatePayload(bytes);
    EXPECT_EQ((Bytes{'V', 'I', 'D', 'H', 0x01, 0x00, 0x01, 0x00, 3, 0, 0, 0, 0x00, 0x41, 0xFF}),
              block);
    EXPECT_EQ(bytes, ToBytes(DecodePrivatePayload(block)));

    struct Case {
        const char* what;
        Bytes block;
        Bytes expected;
    };
    auto with = [&](size_t at, uint8_t value) {
        Bytes b = block;
        b[at] = value;
        return b;
    };
    // A count larger than the bytes present, including the largest 32-bit value, is refused. A
    // smaller count is honoured and takes only the leading bytes. A block shorter than the 12-byte
    // header is refused.
    const Case cases[] = {
        {"wrong magic", with(0, 'X'), {0xEE}},
        {"wrong version", with(4, 0x02), {0xEE}},
        {"count beyond the block", with(8, 4), {0xEE}},
        {"count of 2^32-1", with(11, 0xFF), {0xEE}},
        {"shorter count takes the first bytes", with(8, 2), {0x00, 0x41}},
        {"header only", Bytes(block.begin(), block.begin() + 11), {0xEE}},
        {"empty", {}, {0xEE}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, ToBytes(DecodePrivatePayload(c.block))) << c.what;
    }
}

// Plain text is cut at the first zero byte and always gets one terminating zero. Hex text writes
// two uppercase digits per byte, and with swap the two digits of each byte trade places (01 AB
// becomes 10 BA).
TEST(ClipCodec, TextStopsAtTheFirstZeroAndHexTextEndsWithOne) {
    struct Case {
        Bytes bytes;
        bool hex, swap;
        std::string block;
    };
    const Case cases[] = {
        {{'a', 'b', 0, 'c'}, false, false, std::string("ab\0", 3)},
        {{0, 'c'}, false, false, std::string("\0", 1)},
        {{'x', 'y'}, false, false, std::string("xy\0", 3)},
        {{0x01, 0xAB}, true, false, std::string("01AB\0", 5)},
        {{0x01, 0xAB}, true, true, std::string("10BA\0", 5)},
        {{}, true, false, std::string("\0", 1)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.block, TextBlock(c.bytes, c.hex, c.swap));
    }
}

TEST(ClipCodec, EveryFormatConvertsByItsRule) {
    struct Case {
        const char* what;
        uint32_t format;
        Bytes block;
        bool bigEndian;
        Bytes expected;
    };
    // RegEdit blocks carry a little-endian 32-bit count before the data, and a count beyond the
    // data gives nothing. Dib data gets a 14-byte header starting with "BM" in front. A palette
    // keeps its 4-byte header plus 4 bytes per entry and gives nothing when empty or when the
    // count overruns. Locale keeps its first two bytes. Wave and rich text pass through whole.
    const Case cases[] = {
        {"text", cfText, {'h', 'i', 0, 'x'}, false, {'h', 'i'}},
        {"OEM text", cfOemText, {0xB0, 0}, false, {0xB0}},
        {"rich text", cfRichText, ToBytes("{\\rtf1}"), false, ToBytes("{\\rtf1}")},
        {"unicode to the zero character",
         cfUnicodeText,
         {'A', 0, 0x20, 0xAC, 0, 0, 'B', 0},
         false,
         {'A', 0, 0x20, 0xAC}},
        {"unicode big-endian swaps",
         cfUnicodeText,
         {'A', 0, 0x20, 0xAC},
         true,
         {0, 'A', 0xAC, 0x20}},
        {"unicode odd byte dropped", cfUnicodeText, {'A', 0, 'B'}, false, {'A', 0}},
        {"regedit", cfRegEditHexData, {2, 0, 0, 0, 7, 8, 9}, false, {7, 8}},
        {"regedit lying", cfRegEditHexData, {9, 0, 0, 0, 7, 8}, false, {}},
        {"regedit short", cfRegEditHexData, {1, 0}, false, {}},
        {"dib", cfDib, {1, 2}, false, {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2}},
        {"dib empty", cfDib, {}, false, {}},
        {"palette", cfPalette, {0, 3, 1, 0, 10, 20, 30, 0}, false, {0, 3, 1, 0, 10, 20, 30, 0}},
        {"palette no entries", cfPalette, {0, 3, 0, 0}, false, {}},
        {"palette lying count", cfPalette, {0, 3, 2, 0, 10, 20, 30, 0}, false, {}},
        {"locale", cfLocale, {0x09, 0x04, 0, 0}, false, {0x09, 0x04}},
        {"locale short", cfLocale, {0x09}, false, {}},
        {"wave whole", cfWave, {'R', 'I', 0}, false, {'R', 'I', 0}},
        {"private", cfPrivate, EncodePrivatePayload(Bytes{5, 0}), false, {5, 0}},
    };
    for (const Case& c : cases) {
        const TVIDClipBytes converted = ClipDataToBytes(c.format, c.block, c.bigEndian);
        const TBytesView got = converted.Bytes();
        EXPECT_EQ(c.expected, Bytes(got.begin(), got.end())) << c.what;
    }
    // Five bytes encode one palette entry: the trailing partial entry is dropped and the header
    // count becomes 1.
    EXPECT_EQ((Bytes{0, 3, 1, 0, 1, 2, 3, 4}), EncodePalette(Bytes{1, 2, 3, 4, 5}));
    EXPECT_EQ((Bytes{1, 0, 0, 0, 9}), EncodeRegEditHexData(Bytes{9}));
}

// The result is "Dump of ", the file name without folder and without its last extension only, then
// ".bin".
TEST(ClipCodec, VirtualFileNameDropsFolderAndExtension) {
    struct Case {
        std::string fileName, expected;
    };
    const Case cases[] = {
        {"/dir/data.txt", "Dump of data.bin"},
        {"Untitled", "Dump of Untitled.bin"},
        {"/a.b/archive.tar.gz", "Dump of archive.tar.bin"},
        {"/dir/noext", "Dump of noext.bin"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, VirtualFileName(c.fileName));
    }
    // Cut to 255 bytes without splitting a character; the extension stays.
    const std::string longName =
        VirtualFileName("/d/" + std::string(120, 'a') + "\xC3\xA9" + std::string(200, 'b'));
    EXPECT_LE(longName.size(), 255u);
    EXPECT_EQ(".bin", longName.substr(longName.size() - 4));
    // "Dump of " and 242 letters reach byte 250, where the two bytes of "é"
    // start: the cut falls before it.
    const std::string cut = VirtualFileName(std::string(242, 'x') + "\xC3\xA9zz");
    EXPECT_EQ("Dump of " + std::string(242, 'x') + ".bin", cut);
}

TEST(ClipCodec, FileGroupDescriptorHoldsOneFile) {
    // The descriptor is 336 bytes: an item count of 1, a flags word at 4, two 32-bit halves of the
    // 64-bit value at 60 (low) and 64 (high), a zero at 68, the 32-bit value at 72 and the
    // zero-terminated name at 76.
    const auto d = FileGroupDescriptor("Dump of x.bin", 0x01020304, 0x1122334455667788ULL);
    EXPECT_EQ(336u, d.size());
    const auto le32 = [&](size_t at) {
        return uint32_t{d[at]} | uint32_t{d[at + 1]} << 8 | uint32_t{d[at + 2]} << 16 |
               uint32_t{d[at + 3]} << 24;
    };
    EXPECT_EQ(1u, le32(0));
    EXPECT_EQ(0x60u, le32(4));
    EXPECT_EQ(0x55667788u, le32(60));
    EXPECT_EQ(0x11223344u, le32(64));
    EXPECT_EQ(0u, le32(68));
    EXPECT_EQ(0x01020304u, le32(72));
    EXPECT_EQ("Dump of x.bin", std::string(reinterpret_cast<const char*>(d.data() + 76)));
}

TEST(ClipCodec, HexTextOfEveryByteValueMatchesTheDigitConversion) {
    // 259 bytes: whole blocks of sixteen and a tail, every value once or more.
    Bytes bytes(259);
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    }
    for (bool swap : {false, true}) {
        // RenderHexText writes exactly two characters per byte and no terminator, so a buffer
        // prefilled with '?' shows any gap or overrun when compared with ConvertBinToHex.
        std::string text(2 * bytes.size(), '?');
        RenderHexText(bytes.data(), bytes.size(), swap, text.data());
        EXPECT_EQ(ConvertBinToHex(bytes.data(), static_cast<int32_t>(bytes.size()), swap), text);
    }
}
