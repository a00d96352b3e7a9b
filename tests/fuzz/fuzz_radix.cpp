// Text to number in any radix: no text may crash the parsers, and a number
// that parses writes back to text that parses to the same number.
#include "hexeditor/core/bytes/vid_errors.h"
#include "hexeditor/core/text/vid_radix.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

namespace {

template <typename F> void Quietly(F&& f) {
    try {
        f();
    } catch (const std::exception&) {
        // Refusing a text with an error is the expected outcome for most inputs.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const int radix = 2 + data[0] % 15;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    Quietly([&] {
        const int32_t v = vid::RadixToInt(text, radix);
        if (vid::RadixToInt(vid::IntToRadix(v, radix), radix) != v) {
            std::abort();
        }
    });
    Quietly([&] {
        const int64_t v = vid::RadixToInt64(text, radix);
        if (vid::RadixToInt64(vid::IntToRadix64(v, radix), radix) != v) {
            std::abort();
        }
    });
    Quietly([&] { vid::CheckRadixToInt(text); });
    Quietly([&] { vid::CheckRadixToInt64(text); });
    return 0;
}
