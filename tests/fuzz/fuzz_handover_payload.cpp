// Whatever another process sends, the decoder returns, reads nothing beyond
// the bytes it is given, and accepts only a frame that re-encodes to exactly
// those bytes with a path the checks allow.
#include "platform/handover/vid_handover_payload.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using korvane::THandoverStatus;
    const auto result = korvane::DecodeHandoverFrame(std::span(data, size));
    if (result.Status == THandoverStatus::hsPath || result.Status == THandoverStatus::hsRaise) {
        const auto frame = korvane::EncodeHandoverFrame(result.Path);
        if (frame.size() != size || std::memcmp(frame.data(), data, size) != 0) {
            std::abort();
        }
        if (korvane::CheckHandoverPath(result.Path) != result.Status ||
            !korvane::IsValidUtf8(result.Path)) {
            std::abort();
        }
    }
    if (result.Status != THandoverStatus::hsPath && !result.Path.empty()) {
        std::abort();
    }
    if (result.Status == THandoverStatus::hsIncomplete && size >= korvane::kHandoverFrameLimit) {
        std::abort();
    }
    return 0;
}
