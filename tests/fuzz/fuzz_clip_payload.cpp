// The length-carrying blocks (the private payload and "RegEdit_HexData") never
// give bytes beyond the block, and what their encoders write decodes to the
// same bytes.
#include "hexeditor/core/exchange/vid_clip_codec.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

bool Within(vid::TBytesView part, const uint8_t* data, size_t size) {
    return part.empty() || (part.data() >= data && part.data() + part.size() <= data + size);
}

bool Same(vid::TBytesView a, vid::TBytesView b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A heap copy of exactly the input, so the sanitizer sees any read past it.
    const std::vector<uint8_t> block(data, data + size);
    const vid::TBytesView view(block);

    if (const auto bytes = vid::DecodePrivatePayload(view)) {
        if (!Within(*bytes, block.data(), block.size())) {
            std::abort();
        }
    }
    if (const auto bytes = vid::DecodeRegEditHexData(view)) {
        if (!Within(*bytes, block.data(), block.size())) {
            std::abort();
        }
    }
    const std::vector<uint8_t> privBlock = vid::EncodePrivatePayload(view);
    const std::vector<uint8_t> regBlock = vid::EncodeRegEditHexData(view);
    const auto priv = vid::DecodePrivatePayload(privBlock);
    const auto reg = vid::DecodeRegEditHexData(regBlock);
    if (!priv || !Same(*priv, view) || !reg || !Same(*reg, view)) {
        std::abort();
    }
    return 0;
}
