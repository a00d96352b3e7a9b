// Hex text of any content converts without reading or writing out of bounds,
// and what it gives back converts to the same hex digits again.
#include "hexeditor/core/text/vid_hex_text.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const bool swap = data[0] & 1;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::vector<uint8_t> bytes = vid::ConvertHexToBin(text, swap);
    const std::string hex =
        vid::ConvertBinToHex(bytes.data(), static_cast<int32_t>(bytes.size()), swap);
    if (vid::ConvertHexToBin(hex, swap) != bytes) {
        std::abort();
    }
    return 0;
}
