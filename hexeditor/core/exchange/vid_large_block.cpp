#include "hexeditor/core/exchange/vid_large_block.h"

#include <new>
#include <sys/mman.h>

namespace vid {

namespace {

constexpr size_t kHugePage = size_t{2} << 20;
// Below this a block is not worth a huge page of its own.
constexpr size_t kLarge = size_t{8} << 20;

} // namespace

void AdviseHugePages(void* p, size_t n) {
    if (n < kLarge) {
        return;
    }
    const auto begin = reinterpret_cast<uintptr_t>(p);
    const uintptr_t first = (begin + kHugePage - 1) / kHugePage * kHugePage;
    const uintptr_t last = (begin + n) / kHugePage * kHugePage;
    if (last > first) {
        // Only advice: without huge pages the block works as it is.
        (void)madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
}

TVIDLargeBlock AllocateLarge(size_t n) {
    n = n == 0 ? 1 : n;
    void* p = nullptr;
    if (n >= kLarge) {
        p = std::aligned_alloc(kHugePage, (n + kHugePage - 1) / kHugePage * kHugePage);
    } else {
        p = std::malloc(n);
    }
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    AdviseHugePages(p, n);
    return TVIDLargeBlock(static_cast<uint8_t*>(p));
}

} // namespace vid
