#include "hexeditor/core/text/vid_hex_text.h"

#include <limits>
#include <stdexcept>

namespace vid {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

} // namespace

int HexDigitValue(char16_t c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

void* ConvertHexToBin(const char* Source, void* Dest, int32_t Count, bool SwapNibbles,
                      int32_t& Converted) {
    Converted = 0;
    auto* dst = static_cast<uint8_t*>(Dest);
    bool secondDigit = false;
    unsigned pending = 0;
    for (int32_t i = 0; i < Count; ++i) {
        const int v = HexDigitValue(Source[i]);
        if (v < 0) {
            continue;
        }
        if (!secondDigit) {
            pending = static_cast<unsigned>(v) << 4;
        } else {
            pending |= static_cast<unsigned>(v);
            if (SwapNibbles) {
                pending = ((pending & 0x0F) << 4) | (pending >> 4);
            }
            // Written at most at index i / 2, behind the reading position, so
            // converting in place is safe.
            dst[Converted++] = static_cast<uint8_t>(pending);
        }
        secondDigit = !secondDigit;
    }
    return Dest;
}

char* ConvertBinToHex(const void* Source, char* Dest, int32_t Count, bool SwapNibbles) {
    const auto* src = static_cast<const uint8_t*>(Source);
    char* out = Dest;
    for (int32_t i = 0; i < Count; ++i) {
        const char high = kHexDigits[src[i] >> 4];
        const char low = kHexDigits[src[i] & 0x0F];
        *out++ = SwapNibbles ? low : high;
        *out++ = SwapNibbles ? high : low;
    }
    *out = '\0';
    return Dest;
}

std::vector<uint8_t> ConvertHexToBin(std::string_view Source, bool SwapNibbles) {
    if (Source.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        throw std::length_error("hex text too long");
    }
    std::vector<uint8_t> bytes(Source.size() / 2);
    int32_t converted = 0;
    ConvertHexToBin(Source.data(), bytes.data(), static_cast<int32_t>(Source.size()), SwapNibbles,
                    converted);
    bytes.resize(static_cast<size_t>(converted));
    return bytes;
}

std::string ConvertBinToHex(const void* Source, int32_t Count, bool SwapNibbles) {
    if (Count <= 0) {
        return {};
    }
    std::string text(2 * static_cast<size_t>(Count), '\0');
    // The string keeps room for the terminating NUL beyond its size.
    ConvertBinToHex(Source, text.data(), Count, SwapNibbles);
    return text;
}

} // namespace vid
