/*
 * Keeps the document in one block that lives on the C heap while small and in an anonymous mapping
 * aligned to huge pages from 1 MiB on. Reallocate is the only place that switches between the two,
 * copying the bytes when it does, and FMapped records which release call applies. SetSize chooses
 * the capacity and calls Reallocate before it updates FSize, so a move copies only the old bytes.
 * Stream reads and writes go through FPosition, while the positional calls check their range
 * against FSize before copying.
 */
#include "hexeditor/core/bytes/vid_memory_stream.h"

#include "hexeditor/core/bytes/vid_errors.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>

namespace vid {

namespace {

// Blocks from this size on are mapped directly, aligned to huge pages, so that
// first touches of a freshly loaded document fault 2 MiB at a time and growing
// moves page tables instead of bytes.
constexpr int64_t kMapThreshold = int64_t{1} << 20;
constexpr int64_t kHugePage = int64_t{2} << 20;

// Rounds up to a multiple of unit: 3 MiB with a 2 MiB unit gives 4 MiB.
int64_t RoundUp(int64_t v, int64_t unit) {
    return (v + unit - 1) / unit * unit;
}

uint8_t* MapAligned(int64_t bytes) {
    // Maps one huge page more than needed so that an aligned start lies inside. Example: for 4 MiB
    // with a base 0.5 MiB past a boundary, 1.5 MiB before the aligned start is unmapped and the
    // 0.5 MiB after its end is unmapped too.
    const auto total = static_cast<size_t>(bytes + kHugePage);
    void* raw = ::mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) {
        throw std::bad_alloc();
    }
    auto base = reinterpret_cast<uintptr_t>(raw);
    uintptr_t aligned = (base + kHugePage - 1) & ~static_cast<uintptr_t>(kHugePage - 1);
    if (aligned > base) {
        ::munmap(raw, aligned - base);
    }
    uintptr_t end = base + total;
    uintptr_t used = aligned + static_cast<uintptr_t>(bytes);
    if (end > used) {
        ::munmap(reinterpret_cast<void*>(used), end - used);
    }
    ::madvise(reinterpret_cast<void*>(aligned), static_cast<size_t>(bytes), MADV_HUGEPAGE);
    return reinterpret_cast<uint8_t*>(aligned);
}

} // namespace

TVIDMemoryStream::~TVIDMemoryStream() {
    // Capacity 0 releases the block with munmap or free, whichever FMapped says applies.
    Reallocate(0);
}

void TVIDMemoryStream::Reallocate(int64_t newCapacity) {
    if (newCapacity == FCapacity) {
        return;
    }
    if (newCapacity == 0) {
        if (FMapped) {
            ::munmap(FMemory, static_cast<size_t>(FCapacity));
        } else {
            std::free(FMemory);
        }
        FMemory = nullptr;
        FCapacity = 0;
        FMapped = false;
        return;
    }
    // Capacities of 1 MiB or more are rounded to whole huge pages and FCapacity stores the rounded
    // size, so a request of 1.5 MiB becomes 2 MiB.
    if (newCapacity >= kMapThreshold) {
        newCapacity = RoundUp(newCapacity, kHugePage);
        if (FMapped) {
            // mremap may move the mapping, but it carries the bytes along, so nothing is copied
            // here.
            void* p = ::mremap(FMemory, static_cast<size_t>(FCapacity),
                               static_cast<size_t>(newCapacity), MREMAP_MAYMOVE);
            if (p == MAP_FAILED) {
                throw std::bad_alloc();
            }
            FMemory = static_cast<uint8_t*>(p);
            ::madvise(FMemory, static_cast<size_t>(newCapacity), MADV_HUGEPAGE);
        } else {
            uint8_t* p = MapAligned(newCapacity);
            // FSize still holds the old size here because SetSize updates it only after
            // reallocating; the copy is also capped at the new capacity.
            if (FSize > 0) {
                std::memcpy(p, FMemory, static_cast<size_t>(std::min(FSize, newCapacity)));
            }
            std::free(FMemory);
            FMemory = p;
            FMapped = true;
        }
    } else {
        if (FMapped) {
            // Leaving a mapping for a heap block below the threshold: copy what fits, then unmap
            // the old block.
            auto* p = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(newCapacity)));
            if (!p) {
                throw std::bad_alloc();
            }
            std::memcpy(p, FMemory, static_cast<size_t>(std::min(FSize, newCapacity)));
            ::munmap(FMemory, static_cast<size_t>(FCapacity));
            FMemory = p;
            FMapped = false;
        } else {
            void* p = std::realloc(FMemory, static_cast<size_t>(newCapacity));
            if (!p) {
                throw std::bad_alloc();
            }
            FMemory = static_cast<uint8_t*>(p);
        }
    }
    FCapacity = newCapacity;
}

void TVIDMemoryStream::SetSize(int64_t newSize) {
    if (newSize < 0) {
        throw EVIDarOdurir(kMsgOutOfBounds);
    }
    if (newSize > FCapacity) {
        // Exact when filling an empty buffer (a load allocates once); geometric
        // when growing a document so that repeated inserts stay cheap.
        int64_t target = FSize == 0 ? newSize : std::max(newSize, FCapacity + FCapacity / 2);
        // Example: with capacity 1000 and size 800, a new size of 1100 gives max(1100, 1500) =
        // 1500; an empty buffer loading 1100 bytes gets exactly 1100.
        Reallocate(target);
    } else if (newSize == 0) {
        Reallocate(0);
    } else if (newSize < FCapacity / 4 && FCapacity > kMapThreshold) {
        // Only a block above 1 MiB that would be less than a quarter full shrinks. For instance,
        // capacity 8 MiB and new size 1 MiB remaps to 2 MiB. Smaller reductions keep the capacity
        // for regrowth.
        Reallocate(newSize);
    }
    FSize = newSize;
}

void TVIDMemoryStream::Clear() {
    Reallocate(0);
    FSize = 0;
    FPosition = 0;
}

int64_t TVIDMemoryStream::Read(void* buffer, int64_t count) {
    // Reads nothing when the position lies outside the data; otherwise it copies up to the end, so
    // a 10-byte read at size minus 3 returns 3.
    if (count <= 0 || FPosition < 0 || FPosition >= FSize) {
        return 0;
    }
    int64_t n = std::min(count, FSize - FPosition);
    std::memcpy(buffer, FMemory + FPosition, static_cast<size_t>(n));
    FPosition += n;
    return n;
}

void TVIDMemoryStream::Write(const void* buffer, int64_t count) {
    if (count <= 0 || FPosition < 0) {
        return;
    }
    int64_t end = FPosition + count;
    if (end > FSize) {
        // Writing past the end grows the block first; when the position was set beyond the size,
        // the gap bytes stay undefined.
        SetSize(end);
    }
    std::memcpy(FMemory + FPosition, buffer, static_cast<size_t>(count));
    FPosition = end;
}

void TVIDMemoryStream::CheckBounds(int64_t aEnd) const {
    if (aEnd > FSize) {
        throw EVIDarOdurir(kMsgOutOfBounds);
    }
}

void TVIDMemoryStream::CheckRange(int32_t aPos, int32_t aCount) const {
    // A negative start or count would reach outside the block; refuse it too.
    if (aPos < 0 || aCount < 0) {
        throw EVIDarOdurir(kMsgOutOfBounds);
    }
    // The end is summed in 64 bits, so aPos 2147483647 with aCount 1 cannot wrap to a negative
    // end, which CheckBounds would let pass.
    CheckBounds(int64_t{aPos} + aCount);
}

void TVIDMemoryStream::ReadBufferAt(void* buffer, int32_t aPos, int32_t aCount) const {
    CheckRange(aPos, aCount);
    if (aCount > 0) {
        std::memcpy(buffer, FMemory + aPos, static_cast<size_t>(aCount));
    }
}

void TVIDMemoryStream::WriteBufferAt(const void* buffer, int32_t aPos, int32_t aCount) {
    CheckRange(aPos, aCount);
    if (aCount > 0) {
        std::memcpy(FMemory + aPos, buffer, static_cast<size_t>(aCount));
    }
}

void TVIDMemoryStream::Move(int32_t aFrom, int32_t aTo, int32_t aCount) {
    if (aCount > 0) {
        // memmove rather than memcpy, because source and destination overlap when bytes shift
        // within the document.
        std::memmove(FMemory + aTo, FMemory + aFrom, static_cast<size_t>(aCount));
    }
}

} // namespace vid
