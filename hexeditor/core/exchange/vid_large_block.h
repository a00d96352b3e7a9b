// Memory for copies of hundreds of MB. Filling fresh memory costs a page
// fault per 4 KiB page, several times the copy itself; large blocks are
// therefore asked to be backed by huge pages where the system allows it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace vid {

// Asks for huge pages over the whole 2 MiB pages inside [p, p + n).
void AdviseHugePages(void* p, size_t n);

struct TVIDFreeDeleter {
    void operator()(uint8_t* p) const { std::free(p); }
};
using TVIDLargeBlock = std::unique_ptr<uint8_t[], TVIDFreeDeleter>;

// An uninitialised block of n bytes (at least 1); raises std::bad_alloc.
TVIDLargeBlock AllocateLarge(size_t n);

} // namespace vid
