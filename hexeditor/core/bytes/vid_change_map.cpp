/*
 * Keeps one mark bit per byte position, packed into 64-bit words, with FSize as the number of
 * positions. SetSize keeps every bit at or past FSize at zero, so Bits64, Extract and the shift
 * loops can read past the end without masking. Insert and Remove shift the bits, first by leftover
 * bits and then by whole words, so each mark follows its byte. Extract and MarkFrom copy a range
 * out as packed words and mark it back in.
 */
#include "hexeditor/core/bytes/vid_change_map.h"

#include <algorithm>
#include <cstring>

namespace vid {

// Negative positions are ignored. A position past the end grows the map first: Set(100, true) on a
// 10-position map makes 101 positions. The mark is bit pos&63 of word pos>>6.
void TVIDChangeMap::Set(int32_t pos, bool value) {
    if (pos < 0) {
        return;
    }
    if (pos >= FSize) {
        SetSize(pos + 1);
    }
    uint64_t bit = uint64_t{1} << (pos & 63);
    uint64_t& word = FWords[static_cast<size_t>(pos) >> 6];
    word = value ? (word | bit) : (word & ~bit);
}

// Negative sizes become 0. Shrinking to 70 keeps (70+63)>>6 = 2 words and masks word 1 to its low
// 6 bits; growing appends zero words.
void TVIDChangeMap::SetSize(int32_t size) {
    if (size < 0) {
        size = 0;
    }
    if (size < FSize) {
        // Clear the bits past the new end so that growing again reads them as unchanged.
        size_t words = (static_cast<size_t>(size) + 63) >> 6;
        FWords.resize(words);
        if (size & 63) {
            FWords.back() &= (uint64_t{1} << (size & 63)) - 1;
        }
    } else {
        FWords.resize((static_cast<size_t>(size) + 63) >> 6, 0);
    }
    FSize = size;
}

// A pos beyond FSize leaves the map as it is, so unlike SetSize this never grows it.
void TVIDChangeMap::CutAt(int32_t pos) {
    if (pos < 0) {
        pos = 0;
    }
    if (FSize >= pos) {
        SetSize(pos);
    }
}

// For bit 70, w is 1 and s is 6, so the result is word 1 shifted down 6 with the low 6 bits of
// word 2 above it; missing words read as zero.
uint64_t TVIDChangeMap::Bits64(int64_t bit) const {
    const auto w = static_cast<size_t>(bit >> 6);
    const int s = static_cast<int>(bit & 63);
    const uint64_t lo = w < FWords.size() ? FWords[w] : 0;
    if (s == 0) {
        return lo;
    }
    const uint64_t hi = w + 1 < FWords.size() ? FWords[w + 1] : 0;
    return (lo >> s) | (hi << (64 - s));
}

// Only a pos inside the map is handled; growing first gives room for the bits shifted out at the
// top. Count 70 gives r = 6 and q = 1: one pass shifts by 6 bits, then memmove moves one whole
// word.
void TVIDChangeMap::Insert(int32_t pos, int32_t count) {
    if (pos < 0 || pos >= FSize || count <= 0) {
        return;
    }
    SetSize(FSize + count);
    // Everything from pos's word on moves up by count bits; the bits of that
    // word below pos are put back afterwards.
    const size_t first = static_cast<size_t>(pos) >> 6;
    const uint64_t below = (uint64_t{1} << (pos & 63)) - 1;
    const uint64_t keep = FWords[first] & below;
    FWords[first] &= ~below;
    const size_t n = FWords.size();
    const int r = count & 63;
    if (r != 0) {
        uint64_t carry = 0;
        for (size_t i = first; i < n; ++i) {
            const uint64_t w = FWords[i];
            FWords[i] = (w << r) | carry;
            carry = w >> (64 - r);
        }
    }
    const size_t q = static_cast<size_t>(count) >> 6;
    if (q != 0) {
        std::memmove(&FWords[first + q], &FWords[first], (n - first - q) * sizeof(uint64_t));
        std::fill(FWords.begin() + static_cast<long>(first),
                  FWords.begin() + static_cast<long>(first + q), 0);
    }
    FWords[first] |= keep;
}

void TVIDChangeMap::Remove(int32_t pos, int32_t count) {
    if (pos < 0 || pos >= FSize || count <= 0) {
        return;
    }
    // Count is clipped to the end: pos 5, count 3, size 20 gives end 8 and k 3; with fb 5, bits
    // 0..4 are copied to positions 3..7, and the shift down by 3 returns them to 0..4.
    const int32_t end = static_cast<int32_t>(std::min<int64_t>(int64_t{pos} + count, FSize));
    const int32_t k = end - pos;
    // The bits of pos's word below pos go just below end, so that moving
    // everything from that word on down by k bits brings them back.
    const size_t first = static_cast<size_t>(pos) >> 6;
    const int fb = pos & 63;
    const uint64_t keep = FWords[first];
    for (int i = 0; i < fb; ++i) {
        const int32_t to = end - fb + i;
        uint64_t& w = FWords[static_cast<size_t>(to) >> 6];
        const uint64_t bit = uint64_t{1} << (to & 63);
        w = (keep >> i) & 1 ? (w | bit) : (w & ~bit);
    }
    const size_t n = FWords.size();
    const size_t q = static_cast<size_t>(k) >> 6;
    if (q != 0) {
        std::memmove(&FWords[first], &FWords[first + q], (n - first - q) * sizeof(uint64_t));
        std::fill(FWords.end() - static_cast<long>(q), FWords.end(), 0);
    }
    const int r = k & 63;
    if (r != 0) {
        for (size_t i = first; i < n; ++i) {
            const uint64_t next = i + 1 < n ? FWords[i + 1] : 0;
            FWords[i] = (FWords[i] >> r) | (next << (64 - r));
        }
    }
    SetSize(FSize - k);
}

// Negative starts clamp to 0 and the end clamps to FSize. Pos 60, count 10 clears bits 60..63 of
// word 0, then bits 0..5 of word 1.
void TVIDChangeMap::ClearRange(int32_t pos, int32_t count) {
    const int64_t end = std::min<int64_t>(int64_t{pos} + count, FSize);
    for (int64_t i = std::max(0, pos); i < end;) {
        const int b = static_cast<int>(i & 63);
        const int64_t n = std::min<int64_t>(64 - b, end - i);
        const uint64_t mask = (n == 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1) << b;
        FWords[static_cast<size_t>(i >> 6)] &= ~mask;
        i += n;
    }
}

// Word i is Bits64 at pos + 64*i, so pos need not be word-aligned; count 70 keeps only the low 6
// bits of the last word.
std::vector<uint64_t> TVIDChangeMap::Extract(int32_t pos, int32_t count) const {
    std::vector<uint64_t> out(count > 0 ? (static_cast<size_t>(count) + 63) >> 6 : 0);
    for (size_t i = 0; i < out.size(); ++i) {
        const int64_t from = int64_t{pos} + static_cast<int64_t>(i) * 64;
        out[i] = from < FSize ? Bits64(from) : 0; // bits past the size are kept 0
    }
    if (!out.empty() && (count & 63) != 0) {
        out.back() &= (uint64_t{1} << (count & 63)) - 1;
    }
    return out;
}

// Visits only set bits: ctz finds the lowest and w &= w - 1 clears it. Bits at or past count are
// skipped, and Set grows the map when pos + at lies past its end.
void TVIDChangeMap::MarkFrom(int32_t pos, int32_t count, std::span<const uint64_t> bits) {
    for (size_t i = 0; i < bits.size(); ++i) {
        uint64_t w = bits[i];
        while (w != 0) {
            const int b = __builtin_ctzll(w);
            w &= w - 1;
            const int64_t at = static_cast<int64_t>(i) * 64 + b;
            if (at < count) {
                Set(static_cast<int32_t>(pos + at), true);
            }
        }
    }
}

bool TVIDChangeMap::Any() const {
    return std::any_of(FWords.begin(), FWords.end(), [](uint64_t w) { return w != 0; });
}

void TVIDChangeMap::Clear() {
    FWords.clear();
    FWords.shrink_to_fit();
    FSize = 0;
}

} // namespace vid
