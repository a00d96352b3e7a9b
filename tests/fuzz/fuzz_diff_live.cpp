// Edit scripts against the live difference list: after every edit the list
// must hold what a full rebuild holds (runs, count, overflow), whatever the
// capacity, and the current index must stay within the list.
#include "app/compare/diff_list.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

using korvane::TDiffList;

namespace {

bool Same(const TDiffList& a, const TDiffList& b) {
    if (a.DiffCount() != b.DiffCount() || a.Overflowed() != b.Overflowed()) {
        return false;
    }
    for (int32_t i = 0; i < a.DiffCount(); ++i) {
        if (a.DiffStart(i) != b.DiffStart(i) || a.DiffLength(i) != b.DiffLength(i)) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) {
        return 0;
    }
    const int32_t capacity = data[0] % 9 == 0 ? TDiffList::Capacity : data[0] % 9;
    // Two sides of up to 64 bytes from the input, values kept small so that
    // equal bytes are common.
    std::vector<uint8_t> side[2];
    size_t k = 1;
    for (int s = 0; s < 2 && k < size; ++s) {
        const size_t want = data[k++] % 65;
        const size_t n = std::min<size_t>(want, size - k);
        for (size_t i = 0; i < n; ++i) {
            side[s].push_back(data[k++] & 3);
        }
    }
    TDiffList live(capacity);
    live.Build(side[0], side[1]);
    // Each edit: 4 bytes (kind and side, position, count, value).
    while (k + 4 <= size) {
        const uint8_t op = data[k];
        auto& d = side[op & 1];
        const auto pos = static_cast<int32_t>(data[k + 1] % (d.size() + 1));
        const int32_t count = 1 + data[k + 2] % 8;
        const uint8_t value = data[k + 3] & 3;
        k += 4;
        switch (op >> 1 & 3) {
        case 0:
        case 1: { // overwrite
            const auto n = std::min<int32_t>(count, static_cast<int32_t>(d.size()) - pos);
            if (n <= 0) {
                continue;
            }
            for (int32_t i = 0; i < n; ++i) {
                d[static_cast<size_t>(pos + i)] = static_cast<uint8_t>(value ^ (i & 1));
            }
            live.UpdateOverwrite(side[0], side[1], pos, n);
            break;
        }
        case 2: // insert
            d.insert(d.begin() + pos, static_cast<size_t>(count), value);
            live.UpdateFrom(side[0], side[1], pos);
            break;
        default: { // delete
            const auto n = std::min<int32_t>(count, static_cast<int32_t>(d.size()) - pos);
            if (n <= 0) {
                continue;
            }
            d.erase(d.begin() + pos, d.begin() + pos + n);
            live.UpdateFrom(side[0], side[1], pos);
            break;
        }
        }
        TDiffList rebuilt(capacity);
        rebuilt.Build(side[0], side[1]);
        if (!Same(live, rebuilt)) {
            std::abort();
        }
        if (live.DiffCount() == 0 ? live.DiffIndex() != 0
                                  : live.DiffIndex() < 0 || live.DiffIndex() >= live.DiffCount()) {
            std::abort();
        }
    }
    return 0;
}
