/*
 * Converts bytes to hexadecimal digit text and back. RenderHexText is the encoder: with SSE2 it
 * turns 16 bytes into 32 characters per step, then finishes the remaining bytes (or all of them
 * without SSE2) from a table of digit pairs built on first use. ConvertBinToHex adds the
 * terminating NUL, and the string overloads size their buffers around the pointer versions.
 * ConvertHexToBin walks the characters, skipping non-digits and pairing digits into bytes.
 */
#include "hexeditor/core/text/vid_hex_text.h"

#include <cstddef>
#include <cstring>
#include <limits>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vid {

namespace {

// Two digits per byte value, in the order they are written.
struct THexPairs {
    // Example: byte 0x3C has Plain "3C" and Swapped "C3".
    char Plain[256][2];
    char Swapped[256][2];
    THexPairs() {
        constexpr char digits[] = "0123456789ABCDEF";
        for (int b = 0; b < 256; ++b) {
            Plain[b][0] = Swapped[b][1] = digits[b >> 4];
            Plain[b][1] = Swapped[b][0] = digits[b & 0x0F];
        }
    }
};

const THexPairs& HexPairs() {
    // Built once, on the first call.
    static const THexPairs pairs;
    return pairs;
}

} // namespace

void RenderHexText(const uint8_t* bytes, size_t count, bool swapNibbles, char* out) {
    size_t i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time: split into halves, interleave them in writing
    // order, and turn each half into its digit ('0'-'9', then 'A'-'F').
    const __m128i low4 = _mm_set1_epi8(0x0F);
    const __m128i nine = _mm_set1_epi8(9);
    const __m128i zero = _mm_set1_epi8('0');
    // The gap is 7: nibble 11 becomes '0' + 11 + 7, which is 'B'.
    const __m128i letterGap = _mm_set1_epi8('A' - '0' - 10);
    const auto digits = [&](__m128i n) {
        // The signed compare is enough because every nibble lies in 0..15.
        const __m128i letters = _mm_and_si128(_mm_cmpgt_epi8(n, nine), letterGap);
        return _mm_add_epi8(_mm_add_epi8(n, zero), letters);
    };
    for (; i + 16 <= count; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        // The 16-bit shift lets the neighbouring byte's low bits into each high nibble; the mask
        // with 0x0F clears them again.
        const __m128i hi = _mm_and_si128(_mm_srli_epi16(v, 4), low4);
        const __m128i lo = _mm_and_si128(v, low4);
        const __m128i first = swapNibbles ? lo : hi;
        const __m128i second = swapNibbles ? hi : lo;
        // unpacklo interleaves the digits of bytes 0..7 into the first 16 characters, and unpackhi
        // those of bytes 8..15 into the next 16.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i),
                         digits(_mm_unpacklo_epi8(first, second)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i + 16),
                         digits(_mm_unpackhi_epi8(first, second)));
    }
#endif
    // Handles the count % 16 bytes left after the vector loop.
    const auto& table = swapNibbles ? HexPairs().Swapped : HexPairs().Plain;
    for (; i < count; ++i) {
        std::memcpy(out + 2 * i, table[bytes[i]], 2);
    }
}

// Example: 'b' and 'B' both give 11, while 'g' gives -1.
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
        // Example: "1 a-F" gives the digits 1, a and F; 1 and a make 0x1A (0xA1 with SwapNibbles),
        // and the odd F is dropped.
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
    // A negative Count is treated as 0, so only the NUL is written.
    const size_t n = Count > 0 ? static_cast<size_t>(Count) : 0;
    RenderHexText(static_cast<const uint8_t*>(Source), n, SwapNibbles, Dest);
    Dest[2 * n] = '\0';
    return Dest;
}

std::vector<uint8_t> ConvertHexToBin(std::string_view Source, bool SwapNibbles) {
    // The length has to fit the int32_t Count of the pointer version.
    if (Source.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        throw std::length_error("hex text too long");
    }
    // Half the length is an upper bound; skipped characters make the result shorter, hence the
    // resize afterwards.
    std::vector<uint8_t> bytes(Source.size() / 2);
    int32_t converted = 0;
    ConvertHexToBin(Source.data(), bytes.data(), static_cast<int32_t>(Source.size()), SwapNibbles,
                    converted);
    bytes.resize(static_cast<size_t>(converted));
    return bytes;
}

std::string ConvertBinToHex(const void* Source, int32_t Count, bool SwapNibbles) {
    // Returns early without reading Source.
    if (Count <= 0) {
        return {};
    }
    std::string text(2 * static_cast<size_t>(Count), '\0');
    // The string keeps room for the terminating NUL beyond its size.
    ConvertBinToHex(Source, text.data(), Count, SwapNibbles);
    return text;
}

} // namespace vid
