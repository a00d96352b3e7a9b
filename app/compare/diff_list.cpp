#include "app/compare/diff_list.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <exception>
#include <system_error>
#include <thread>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace korvane {

static_assert(std::endian::native == std::endian::little, "word scans assume little endian");

namespace {

inline uint64_t Load64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr uint64_t kHighs = 0x8080808080808080ULL;

// Marks the zero bytes of x; the lowest mark is exact.
inline uint64_t ZeroBytes(uint64_t x) {
    return (x - kOnes) & ~x & kHighs;
}

} // namespace

namespace {

size_t FindFirstDifferenceWords(const uint8_t* a, const uint8_t* b, size_t from, size_t n) {
    size_t j = from;
    // Equal stretches are skipped 32 bytes at a time.
    while (j + 32 <= n) {
        uint64_t x0 = Load64(a + j) ^ Load64(b + j);
        uint64_t x1 = Load64(a + j + 8) ^ Load64(b + j + 8);
        uint64_t x2 = Load64(a + j + 16) ^ Load64(b + j + 16);
        uint64_t x3 = Load64(a + j + 24) ^ Load64(b + j + 24);
        if ((x0 | x1 | x2 | x3) != 0) {
            if (x0) {
                return j + (std::countr_zero(x0) >> 3);
            }
            if (x1) {
                return j + 8 + (std::countr_zero(x1) >> 3);
            }
            if (x2) {
                return j + 16 + (std::countr_zero(x2) >> 3);
            }
            return j + 24 + (std::countr_zero(x3) >> 3);
        }
        j += 32;
    }
    while (j + 8 <= n) {
        uint64_t x = Load64(a + j) ^ Load64(b + j);
        if (x) {
            return j + (std::countr_zero(x) >> 3);
        }
        j += 8;
    }
    while (j < n && a[j] == b[j]) {
        ++j;
    }
    return j;
}

#if defined(__x86_64__)
// Twice the bytes per step of the word scan, where the processor has it.
__attribute__((target("avx2"))) size_t FindFirstDifferenceAvx2(const uint8_t* a, const uint8_t* b,
                                                               size_t from, size_t n) {
    size_t j = from;
    while (j + 64 <= n) {
        const __m256i e0 =
            _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + j)),
                              _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + j)));
        const __m256i e1 =
            _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + j + 32)),
                              _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + j + 32)));
        if (static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_and_si256(e0, e1))) != 0xFFFFFFFFu) {
            const uint32_t d0 = ~static_cast<uint32_t>(_mm256_movemask_epi8(e0));
            if (d0) {
                return j + static_cast<size_t>(std::countr_zero(d0));
            }
            const uint32_t d1 = ~static_cast<uint32_t>(_mm256_movemask_epi8(e1));
            return j + 32 + static_cast<size_t>(std::countr_zero(d1));
        }
        j += 64;
    }
    return FindFirstDifferenceWords(a, b, j, n);
}

using FindFunction = size_t (*)(const uint8_t*, const uint8_t*, size_t, size_t);
const FindFunction kFindFirstDifference =
    __builtin_cpu_supports("avx2") ? FindFirstDifferenceAvx2 : FindFirstDifferenceWords;
#endif

} // namespace

size_t FindFirstDifference(const uint8_t* a, const uint8_t* b, size_t from, size_t n) {
#if defined(__x86_64__)
    return kFindFirstDifference(a, b, from, n);
#else
    return FindFirstDifferenceWords(a, b, from, n);
#endif
}

size_t FindFirstEqual(const uint8_t* a, const uint8_t* b, size_t from, size_t n) {
    size_t j = from;
    while (j + 8 <= n) {
        uint64_t z = ZeroBytes(Load64(a + j) ^ Load64(b + j));
        if (z) {
            return j + (std::countr_zero(z) >> 3);
        }
        j += 8;
    }
    while (j < n && a[j] != b[j]) {
        ++j;
    }
    return j;
}

void TDiffList::Clear() {
    // Entries past the vectors read as the initial -1 and 0.
    FStarts.clear();
    FLengths.clear();
    ResetBlocks();
    FCount = 0;
    FOverflowed = false;
    FHasSurplus = false;
}

int32_t TDiffList::DiffStart(int32_t i) const {
    if (i < 0) {
        return -1;
    }
    if (i < FCount) {
        return FStarts[FFlat ? static_cast<size_t>(i) : Phys(i)];
    }
    // After a build, blocks are laid out in order.
    return static_cast<size_t>(i) < FStarts.size() ? FStarts[static_cast<size_t>(i)] : -1;
}

int32_t TDiffList::DiffLength(int32_t i) const {
    if (i < 0) {
        return 0;
    }
    if (i < FCount) {
        return FLengths[FFlat ? static_cast<size_t>(i) : Phys(i)];
    }
    return static_cast<size_t>(i) < FLengths.size() ? FLengths[static_cast<size_t>(i)] : 0;
}

namespace {

// Calls record(start, length) for each run of differing bytes in [from, to),
// cutting runs at to, until record returns false. Returns where it stopped:
// to, or the start of the run it was refused.
template <typename Record>
size_t ScanRuns(const uint8_t* a, const uint8_t* b, size_t from, size_t to, Record&& record) {
    size_t j = from;
    for (;;) {
        j = FindFirstDifference(a, b, j, to);
        if (j >= to) {
            return to;
        }
        const size_t end = FindFirstEqual(a, b, j + 1, to);
        if (!record(j, end - j)) {
            return j;
        }
        j = end;
    }
}

// Below this the second thread costs more than it saves.
constexpr size_t kParallelMinimum = size_t{16} << 20;
// Runs the second half may collect (4 MiB) before it leaves the rest to the first.
constexpr size_t kSecondHalfRuns = size_t{1} << 19;

} // namespace

void TDiffList::Build(std::span<const uint8_t> a, std::span<const uint8_t> b) {
    ResetBlocks();
    try {
        ScanAll(a, b);
        LayOutInOrder();
    } catch (...) {
        // The runs found so far stay readable.
        try {
            LayOutInOrder();
        } catch (...) {
            ResetBlocks();
            FCount = 0;
        }
        throw;
    }
}

void TDiffList::ScanAll(std::span<const uint8_t> a, std::span<const uint8_t> b) {
    FCount = 0;
    FOverflowed = false;
    FHasSurplus = false;
    const size_t n = std::min(a.size(), b.size());
    const uint8_t* pa = a.data();
    const uint8_t* pb = b.data();
    auto recordRun = [this](size_t start, size_t length) {
        if (FCount >= FCapacity) {
            FOverflowed = true;
            return false;
        }
        RecordInOrder(static_cast<int32_t>(start), static_cast<int32_t>(length));
        return true;
    };

    // Comparing is bound by memory bandwidth, which one core does not
    // saturate: large inputs are scanned in two halves at once.
    size_t resume = 0;
    if (n >= kParallelMinimum) {
        const size_t mid = n / 2 & ~size_t{63};
        std::vector<std::pair<int32_t, int32_t>> upper;
        size_t upperStop = n;
        std::exception_ptr upperError;
        auto scanUpper = [&] {
            try {
                upper.reserve(1024);
                upperStop = ScanRuns(pa, pb, mid, n, [&](size_t start, size_t length) {
                    if (upper.size() >= kSecondHalfRuns) {
                        return false;
                    }
                    upper.emplace_back(static_cast<int32_t>(start), static_cast<int32_t>(length));
                    return true;
                });
            } catch (...) {
                // Carried over to this thread: an exception must not end the process.
                upperError = std::current_exception();
            }
        };
        std::thread second;
        try {
            second = std::thread(scanUpper);
        } catch (const std::system_error&) {
            // No thread to be had (a memory limit): the single scan below does it all.
            upperStop = mid;
        }
        size_t lowerStop = mid;
        try {
            lowerStop = ScanRuns(pa, pb, 0, mid, recordRun);
        } catch (...) {
            if (second.joinable()) {
                second.join();
            }
            throw;
        }
        if (second.joinable()) {
            second.join();
        }
        if (upperError) {
            std::rethrow_exception(upperError);
        }
        if (lowerStop < mid) {
            resume = n; // the list is full
        } else if (upperStop == mid && upper.empty()) {
            resume = mid;
        } else {
            size_t k = 0;
            // A run cut at the middle continues in the upper half's first run.
            if (!upper.empty() && FCount > 0 && static_cast<size_t>(upper[0].first) == mid &&
                static_cast<size_t>(FStarts[FCount - 1]) + FLengths[FCount - 1] == mid) {
                FLengths[FCount - 1] += upper[0].second;
                k = 1;
            }
            for (; k < upper.size() && FCount < FCapacity; ++k) {
                RecordInOrder(upper[k].first, upper[k].second);
            }
            if (k < upper.size() || (FCount >= FCapacity && upperStop < n)) {
                FOverflowed = true;
            }
            resume = FCount < FCapacity ? upperStop : n;
        }
    }
    if (resume < n) {
        ScanRuns(pa, pb, resume, n, recordRun);
    }
    // The surplus of the longer file is a run of its own, also right after a
    // run that reaches the end of the shorter one.
    if (a.size() != b.size()) {
        if (FCount < FCapacity) {
            const size_t surplus = std::max(a.size(), b.size()) - n;
            RecordInOrder(static_cast<int32_t>(n), static_cast<int32_t>(surplus));
            FHasSurplus = true;
        } else {
            FOverflowed = true;
        }
    }
}

int32_t TDiffList::First() {
    FIndex = 0;
    return FIndex;
}

int32_t TDiffList::Previous() {
    if (FIndex > 0) {
        --FIndex;
    }
    return FIndex;
}

int32_t TDiffList::Next() {
    if (FIndex < FCount - 1) {
        ++FIndex;
    }
    return FIndex;
}

int32_t TDiffList::Last() {
    FIndex = FCount - 1;
    return FIndex;
}

bool TDiffList::SpinTo(int32_t v) {
    if (v <= 0 || v > FCount) {
        return false;
    }
    FIndex = v - 1;
    return true;
}

std::string TDiffList::StatusText(int32_t i) const {
    const int32_t start = DiffStart(i);
    const int32_t length = DiffLength(i);
    char buf[160];
    std::snprintf(
        buf, sizeof buf, "The %d/%d different. Position: 0X%08X Length: 0X%08X Decimal(%d;%d)",
        i + 1, FCount, static_cast<unsigned>(start), static_cast<unsigned>(length), start, length);
    return buf;
}

} // namespace korvane
