/*
 * Finds a byte pattern in data through a 256-entry byte map, and builds those maps and the search
 * pattern. FindPattern clamps the range, and PrepareMatcher picks two filter positions in the
 * pattern together with the data values that map onto each. Scan then runs SSE2 or AVX2 compares
 * on those positions when each has at most four preimages; otherwise it uses a table-lookup loop.
 * Every candidate is confirmed by Verify. The vector level is process-wide: it is chosen once from
 * the CPU and can be lowered with SetFindVectorLevel.
 */
#include "hexeditor/core/edit/vid_find.h"

#include "hexeditor/core/text/vid_code_pages.h"
#include "hexeditor/core/text/vid_unicode_mode.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#define VID_FIND_X86 1
#include <immintrin.h>
#else
#define VID_FIND_X86 0
#endif

namespace vid {

uint8_t AnsiLowerChar(uint8_t c) {
    // A to Z and the bytes 0xC0 to 0xDE, except 0xD7, lie 0x20 below their lower-case forms; for
    // example 'A' (0x41) becomes 0x61.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
        return static_cast<uint8_t>(c + 0x20);
    }
    switch (c) {
    case 0x8A: // S caron
    case 0x8C: // OE
    case 0x8E: // Z caron
        // These three letters lie 0x10 below their lower-case forms; for example 0x8A becomes
        // 0x9A.
        return static_cast<uint8_t>(c + 0x10);
    case 0x9F: // Y diaeresis; its small form is Latin-1's
        return 0xFF;
    default:
        return c;
    }
}

std::string AnsiLowerCase(std::string_view text) {
    std::string r(text);
    for (char& ch : r) {
        ch = static_cast<char>(AnsiLowerChar(static_cast<uint8_t>(ch)));
    }
    return r;
}

TVIDFindTables BuildFindTables(TVIDTranslationKind translation) {
    TVIDFindTables t;
    t.Exact = IdentityCharConvTable();
    TVIDFindTable c = IdentityCharConvTable();
    const bool translated = translation != TVIDTranslationKind::tkAsIs;
    // Translating the identity table in place puts the ANSI form of byte b at index b. Folding and
    // then translating back keeps the table indexed by the raw data byte, so Case[b] is b's
    // lower-case form in the data's own encoding.
    if (translated) {
        TranslateBufferToAnsi(translation, c.data(), c.data(), 256);
    }
    for (uint8_t& b : c) {
        b = AnsiLowerChar(b);
    }
    if (translated) {
        TranslateBufferFromAnsi(translation, c.data(), c.data(), 256);
    }
    t.Case = c;
    return t;
}

std::string PrepareFindPattern(std::string_view text, bool ignoreCase, bool isText,
                               TVIDTranslationKind translation, bool unicodeChars, bool bigEndian) {
    // Case folding happens in ANSI before the translation, the same order the case table uses, so
    // the pattern is in the same form that Case[data byte] produces.
    std::string s = ignoreCase ? AnsiLowerCase(text) : std::string(text);
    if (isText && translation != TVIDTranslationKind::tkAsIs) {
        // The conversion counts in 32 bits.
        for (size_t done = 0; done < s.size();) {
            const auto n = static_cast<int32_t>(std::min<size_t>(s.size() - done, INT32_MAX));
            TranslateBufferFromAnsi(translation, s.data() + done, s.data() + done, n);
            done += static_cast<size_t>(n);
        }
    }
    // Non-text patterns and text outside unicode mode keep one byte per character.
    if (!isText || !unicodeChars) {
        return s;
    }
    // Each ANSI byte becomes two bytes: a three-byte text gives six, with character i written at
    // offset 2*i.
    std::string wide(s.size() * 2, '\0');
    auto* out = reinterpret_cast<uint8_t*>(wide.data());
    for (size_t i = 0; i < s.size(); ++i) {
        WriteWideChar(AnsiToUnicode(static_cast<uint8_t>(s[i])), bigEndian, out + 2 * i);
    }
    return wide;
}

namespace {

// Byte values a vector filter compares against; a pattern byte with more
// preimages under the map is left to the table filter.
constexpr int kMaxFilterValues = 4;

// One search, prepared: the two pattern positions whose bytes filter the
// candidates, with the data values that map onto each, and how to verify.
struct TMatcher {
    // The whole data; candidate starts and offsets are absolute positions in it.
    const uint8_t* Data = nullptr;
    const uint8_t* Pattern = nullptr;
    int64_t Length = 0;
    const TVIDFindTable* Map = nullptr;
    // Wildcard is only consulted when HasWildcard is set.
    bool HasWildcard = false;
    uint8_t Wildcard = 0;
    // Identity map and no wildcard byte in the pattern: verify with memcmp.
    bool PlainCompare = false;
    // Pattern positions of the two filter bytes. A start s is a candidate only if Data[s +
    // FirstOffset] and Data[s + LastOffset] both map onto the pattern bytes there.
    int64_t FirstOffset = 0, LastOffset = 0;
    // Indexed by data byte value: true when Map sends that value to the filter byte. The scalar
    // loop uses these tables.
    std::array<bool, 256> FirstMember{}, LastMember{};
    // Both filters fit the vector compares: K values each (padded by repeating).
    bool Vector = false;
    int K = 1;
    std::array<uint8_t, kMaxFilterValues> FirstValues{}, LastValues{};
};

bool IsWildcardAt(const TMatcher& m, int64_t j) {
    return m.HasWildcard && m.Pattern[j] == m.Wildcard;
}

// The caller guarantees that s + Length does not pass the end of the data, so no bounds check is
// needed.
inline bool Verify(const TMatcher& m, int64_t s) {
    const uint8_t* d = m.Data + s;
    if (m.PlainCompare) {
        return std::memcmp(d, m.Pattern, static_cast<size_t>(m.Length)) == 0;
    }
    const TVIDFindTable& map = *m.Map;
    for (int64_t j = 0; j < m.Length; ++j) {
        const uint8_t pb = m.Pattern[j];
        // The pattern is already in mapped form, so only the data byte goes through the map. A
        // wildcard pattern byte accepts any data byte.
        if (map[d[j]] != pb && !(m.HasWildcard && pb == m.Wildcard)) {
            return false;
        }
    }
    return true;
}

// Every preimage is marked in member, but at most four go into values. n is at least 1, because
// PrepareMatcher returns NoMatch first for a target with no preimage.
void FillFilter(const TVIDFindTable& map, uint8_t target, std::array<bool, 256>& member,
                std::array<uint8_t, kMaxFilterValues>& values) {
    int n = 0;
    for (int v = 0; v < 256; ++v) {
        if (map[v] == target) {
            member[v] = true;
            if (n < kMaxFilterValues) {
                values[n++] = static_cast<uint8_t>(v);
            }
        }
    }
    // The unused slots repeat a real value, so the K-way compares never test a stray value. For
    // example, preimages 0x41 and 0x61 with K = 4 give 0x41, 0x61, 0x41, 0x41.
    for (int i = n; i < kMaxFilterValues; ++i) {
        values[i] = values[0];
    }
}

enum class TPrepared { Search, NoMatch, AllWildcard };

TPrepared PrepareMatcher(TMatcher& m) {
    const TVIDFindTable& map = *m.Map;
    // count[b] is how many data byte values map onto b; identity stays true only if map[v] == v
    // for every v.
    std::array<int, 256> count{};
    bool identity = true;
    for (int v = 0; v < 256; ++v) {
        ++count[map[v]];
        identity = identity && map[v] == v;
    }
    int64_t anyFirst = -1, anyLast = -1, first = -1;
    bool wildcardUsed = false;
    // Wildcard positions are skipped. anyFirst and anyLast end up as the outermost non-wildcard
    // positions, and first as the earliest one with at most four preimages.
    for (int64_t j = 0; j < m.Length; ++j) {
        if (IsWildcardAt(m, j)) {
            wildcardUsed = true;
            continue;
        }
        const int c = count[m.Pattern[j]];
        if (c == 0) {
            return TPrepared::NoMatch; // no data byte maps onto this one
        }
        if (anyFirst < 0) {
            anyFirst = j;
        }
        anyLast = j;
        if (first < 0 && c <= kMaxFilterValues) {
            first = j;
        }
    }
    // A pattern made only of wildcards matches at any start, so FindPattern returns from.
    if (anyFirst < 0) {
        return TPrepared::AllWildcard;
    }
    // memcmp is exact only under the identity map and with no wildcard byte actually present in
    // the pattern.
    m.PlainCompare = identity && !wildcardUsed;
    int64_t last = -1;
    if (first >= 0) {
        // Prefer a last filter byte unlike the first, so that runs of one value
        // (the worst case of a plain scan) hardly produce candidates.
        int64_t sameAsFirst = -1;
        // Scans backwards from the pattern's end towards first. For "aaab" it picks last = 3. For
        // "aaaa" no byte differs from the first, so it takes the furthest equal one, also 3. If
        // nothing qualifies, first serves twice.
        for (int64_t j = m.Length - 1; j > first && last < 0; --j) {
            if (IsWildcardAt(m, j) || count[m.Pattern[j]] > kMaxFilterValues) {
                continue;
            }
            if (m.Pattern[j] != m.Pattern[first]) {
                last = j;
            } else if (sameAsFirst < 0) {
                sameAsFirst = j;
            }
        }
        if (last < 0) {
            last = sameAsFirst >= 0 ? sameAsFirst : first;
        }
        m.Vector = true;
        const int k = std::max(count[m.Pattern[first]], count[m.Pattern[last]]);
        // K is rounded up to one of the instantiated widths; preimage counts of 3 and 1 give K =
        // 4, with the smaller list padded.
        m.K = k == 1 ? 1 : k == 2 ? 2 : 4;
    } else {
        // No byte fits the vector filter, so Vector stays false and the outermost non-wildcard
        // bytes filter through the tables only.
        first = anyFirst;
        last = anyLast;
    }
    m.FirstOffset = first;
    m.LastOffset = last;
    // The member tables are filled in vector mode too, because the scalar loop scans the starts
    // the vector loop leaves over.
    FillFilter(map, m.Pattern[first], m.FirstMember, m.FirstValues);
    FillFilter(map, m.Pattern[last], m.LastMember, m.LastValues);
    return TPrepared::Search;
}

// Starts in [s, e); every start there has room for the whole pattern.
int64_t ScanScalar(const TMatcher& m, int64_t s, int64_t e) {
    // The pointers are pre-offset so that pf[s] and pl[s] are the filter bytes for start s.
    const uint8_t* pf = m.Data + m.FirstOffset;
    const uint8_t* pl = m.Data + m.LastOffset;
    for (; s < e; ++s) {
        if (m.FirstMember[pf[s]] && m.LastMember[pl[s]] && Verify(m, s)) {
            return s;
        }
    }
    return -1;
}

// Tries the candidate starts s + bit for the set bits of mask, lowest first.
template <typename Mask> inline int64_t VerifyMask(const TMatcher& m, int64_t s, Mask mask) {
    while (mask != 0) {
        // Bit i of mask stands for start s + i. Taking the lowest set bit and then clearing it
        // with mask & (mask - 1) tries starts in ascending order, so the first verified one is the
        // lowest.
        const int64_t c = s + __builtin_ctzll(static_cast<unsigned long long>(mask));
        if (Verify(m, c)) {
            return c;
        }
        mask &= mask - 1;
    }
    return -1;
}

#if VID_FIND_X86

// The vector kernels advance s over whole vectors and leave the rest of
// [s, e) to the scalar loop.

template <int K> inline __m128i Hits128(__m128i a, const __m128i* v) {
    // Each lane is 0xFF where a equals any of the K values.
    __m128i r = _mm_cmpeq_epi8(a, v[0]);
    for (int k = 1; k < K; ++k) {
        r = _mm_or_si128(r, _mm_cmpeq_epi8(a, v[k]));
    }
    return r;
}

template <int K> int64_t ScanSse2(const TMatcher& m, int64_t& s, int64_t e) {
    __m128i fv[K], lv[K];
    for (int k = 0; k < K; ++k) {
        fv[k] = _mm_set1_epi8(static_cast<char>(m.FirstValues[k]));
        lv[k] = _mm_set1_epi8(static_cast<char>(m.LastValues[k]));
    }
    const uint8_t* pf = m.Data + m.FirstOffset;
    const uint8_t* pl = m.Data + m.LastOffset;
    // Handles 32 starts per step with two 16-byte loads per filter position. The last load reads
    // the byte at s + 31 plus an offset inside the pattern, which stays within the data because s
    // + 31 is a valid start. On return, s is left at the first unscanned start.
    for (; s + 32 <= e; s += 32) {
        const auto* f = reinterpret_cast<const __m128i*>(pf + s);
        const auto* l = reinterpret_cast<const __m128i*>(pl + s);
        const __m128i h0 =
            _mm_and_si128(Hits128<K>(_mm_loadu_si128(f), fv), Hits128<K>(_mm_loadu_si128(l), lv));
        const __m128i h1 = _mm_and_si128(Hits128<K>(_mm_loadu_si128(f + 1), fv),
                                         Hits128<K>(_mm_loadu_si128(l + 1), lv));
        // movemask gives one bit per lane; h1's bits are shifted up by 16 so that bit i stands for
        // start s + i.
        const auto mask = static_cast<uint32_t>(_mm_movemask_epi8(h0)) |
                          (static_cast<uint32_t>(_mm_movemask_epi8(h1)) << 16);
        if (mask != 0) {
            if (const int64_t r = VerifyMask(m, s, mask); r >= 0) {
                return r;
            }
        }
    }
    return -1;
}

// The target attribute compiles these for AVX2 without a global compiler flag. They are only
// reached when the level is fvAvx2, which BestFindVectorLevel grants only after the CPU check.
template <int K>
__attribute__((target("avx2"))) inline __m256i Hits256(__m256i a, const __m256i* v) {
    __m256i r = _mm256_cmpeq_epi8(a, v[0]);
    for (int k = 1; k < K; ++k) {
        r = _mm256_or_si256(r, _mm256_cmpeq_epi8(a, v[k]));
    }
    return r;
}

template <int K>
__attribute__((target("avx2"))) int64_t ScanAvx2(const TMatcher& m, int64_t& s, int64_t e) {
    __m256i fv[K], lv[K];
    for (int k = 0; k < K; ++k) {
        fv[k] = _mm256_set1_epi8(static_cast<char>(m.FirstValues[k]));
        lv[k] = _mm256_set1_epi8(static_cast<char>(m.LastValues[k]));
    }
    const uint8_t* pf = m.Data + m.FirstOffset;
    const uint8_t* pl = m.Data + m.LastOffset;
    // The same scheme as the SSE2 kernel with 64 starts per step.
    for (; s + 64 <= e; s += 64) {
        const auto* f = reinterpret_cast<const __m256i*>(pf + s);
        const auto* l = reinterpret_cast<const __m256i*>(pl + s);
        const __m256i h0 = _mm256_and_si256(Hits256<K>(_mm256_loadu_si256(f), fv),
                                            Hits256<K>(_mm256_loadu_si256(l), lv));
        const __m256i h1 = _mm256_and_si256(Hits256<K>(_mm256_loadu_si256(f + 1), fv),
                                            Hits256<K>(_mm256_loadu_si256(l + 1), lv));
        // Casting to uint32_t before widening stops the int result from sign-extending into the
        // upper 32 bits when lane 31 is set.
        const uint64_t mask = static_cast<uint32_t>(_mm256_movemask_epi8(h0)) |
                              (uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(h1))} << 32);
        if (mask != 0) {
            if (const int64_t r = VerifyMask(m, s, mask); r >= 0) {
                return r;
            }
        }
    }
    return -1;
}

// K selects the template instance, so the number of compares per vector is fixed at compile time.
int64_t ScanVector(const TMatcher& m, int64_t& s, int64_t e, TVIDFindVectorLevel level) {
    if (level == TVIDFindVectorLevel::fvAvx2) {
        switch (m.K) {
        case 1:
            return ScanAvx2<1>(m, s, e);
        case 2:
            return ScanAvx2<2>(m, s, e);
        default:
            return ScanAvx2<4>(m, s, e);
        }
    }
    switch (m.K) {
    case 1:
        return ScanSse2<1>(m, s, e);
    case 2:
        return ScanSse2<2>(m, s, e);
    default:
        return ScanSse2<4>(m, s, e);
    }
}

#endif

// A function-local static initialized once to the CPU's best level. It is returned by reference so
// that SetFindVectorLevel can overwrite it for every later search.
TVIDFindVectorLevel& CurrentLevel() {
    static TVIDFindVectorLevel level = BestFindVectorLevel();
    return level;
}

int64_t Scan(const TMatcher& m, int64_t s, int64_t e) {
#if VID_FIND_X86
    const TVIDFindVectorLevel level = CurrentLevel();
    // When the vector loop finds nothing, it has advanced s past the whole vectors, and the scalar
    // loop covers only the remaining starts.
    if (m.Vector && level != TVIDFindVectorLevel::fvScalar) {
        if (const int64_t r = ScanVector(m, s, e, level); r >= 0) {
            return r;
        }
    }
#endif
    return ScanScalar(m, s, e);
}

} // namespace

TVIDFindVectorLevel BestFindVectorLevel() {
#if VID_FIND_X86
    return __builtin_cpu_supports("avx2") ? TVIDFindVectorLevel::fvAvx2
                                          : TVIDFindVectorLevel::fvSse2;
#else
    return TVIDFindVectorLevel::fvScalar;
#endif
}

TVIDFindVectorLevel FindVectorLevel() {
    return CurrentLevel();
}

TVIDFindVectorLevel SetFindVectorLevel(TVIDFindVectorLevel level) {
    // The enumerators are ordered from scalar to AVX2, so min lowers the request: asking for
    // fvAvx2 on a CPU with only SSE2 gives fvSse2.
    CurrentLevel() = std::min(level, BestFindVectorLevel());
    return CurrentLevel();
}

int32_t FindPattern(std::span<const uint8_t> data, std::span<const uint8_t> pattern,
                    int32_t searchFrom, int32_t searchUntil, const TVIDFindTable& map,
                    std::optional<uint8_t> wildcard, const TVIDFindProgressFn& progress) {
    const auto size = static_cast<int64_t>(data.size());
    const auto length = static_cast<int64_t>(pattern.size());
    // For example, size 100 with searchUntil 500 gives last 99.
    const int64_t last = searchUntil >= size ? size - 1 : searchUntil;
    const int64_t from = std::max(searchFrom, 0);
    // For example, from 98, length 3 and last 99 give 101 > 100, so -1 is returned. Empty data
    // gives last = -1 here as well.
    if (length < 1 || from + length > last + 1) {
        return -1;
    }
    TMatcher m;
    m.Data = data.data();
    m.Pattern = pattern.data();
    m.Length = length;
    m.Map = &map;
    m.HasWildcard = wildcard.has_value();
    m.Wildcard = wildcard.value_or(0);
    switch (PrepareMatcher(m)) {
    case TPrepared::NoMatch:
        return -1;
    case TPrepared::AllWildcard:
        return static_cast<int32_t>(from);
    case TPrepared::Search:
        break;
    }
    // For example, last 99 and length 3 give end 98, so starts 0 to 97 are tried; start 97 covers
    // bytes 97 to 99.
    const int64_t end = last - length + 2; // one past the last possible start
    // Data below 500 bytes gives step 0 and a single scan without progress calls.
    const int64_t step = size / 500;
    if (!progress || step == 0) {
        return static_cast<int32_t>(Scan(m, from, end));
    }
    // Blocks of starts, so that the scan itself never counts.
    for (int64_t b = from;;) {
        // progress receives e, the first start not yet scanned. It is called only after a block
        // found nothing and more starts remain.
        const int64_t e = std::min(b + step, end);
        if (const int64_t r = Scan(m, b, e); r >= 0) {
            return static_cast<int32_t>(r);
        }
        if (e >= end) {
            return -1;
        }
        progress(static_cast<int32_t>(e));
        b = e;
    }
}

} // namespace vid
