// Every foreign format converts any block without reading past it; text,
// hex text, Unicode text and palettes convert back as they were written.
#include "hexeditor/core/exchange/vid_clip_codec.h"
#include "hexeditor/core/text/vid_hex_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const uint8_t selector = data[0];
    const std::vector<uint8_t> block(data + 1, data + size);
    const vid::TBytesView view(block);
    const bool flag = selector & 0x80;

    for (uint32_t format : vid::GetMyOLEFormats(true)) {
        const vid::TVIDClipBytes bytes = vid::ClipDataToBytes(format, view, flag);
        if (bytes.size() > block.size() + vid::kBitmapFileHeaderSize) {
            std::abort();
        }
    }

    // Text: the rendering stops at the first zero; hex text reads back whole.
    const std::string text = vid::TextBlock(view, false, flag);
    if (text.back() != '\0' || std::memchr(text.data(), 0, text.size() - 1) != nullptr) {
        std::abort();
    }
    const std::string hex = vid::TextBlock(view, true, flag);
    if (vid::ConvertHexToBin(std::string_view(hex.data(), hex.size() - 1), flag) != block) {
        std::abort();
    }

    // Unicode text decoded twice with the same byte order is unchanged.
    const std::vector<uint8_t> once = vid::UnicodeTextToBytes(view, false);
    if (vid::UnicodeTextToBytes(once, false) != once || once.size() % 2 != 0) {
        std::abort();
    }

    // Palette entries written and read back.
    const std::vector<uint8_t> palette = vid::EncodePalette(view);
    const std::vector<uint8_t> back = vid::PaletteToBytes(palette);
    if (block.size() >= 4 && back != palette) {
        std::abort();
    }
    return 0;
}
