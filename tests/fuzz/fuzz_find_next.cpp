// Find Next in Hex and Unicode mode against the plain candidate loop, on any
// data and pattern; and typed integers: no text may crash the reader, and a
// number it reads prints back to text that reads the same.
#include "app/find/find_search.h"
#include "app/find/integer_text.h"
#include "tests/support/find_candidate_loop.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

using testsupport::CandidateLoop;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (const auto v = korvane::ParseInteger(text)) {
        if (korvane::ParseInteger(std::to_string(*v)) != v) {
            std::abort();
        }
    }

    // Byte 0: pattern length (low bits) and mode; then the pattern, then the data.
    const size_t length = std::min<size_t>(1 + data[0] % 8, size - 1);
    const bool unicode = data[0] & 0x80;
    korvane::TFindOptions options;
    std::vector<uint8_t> pattern;
    if (unicode) {
        options.Mode = korvane::TFindMode::fmUnicode;
        for (size_t i = 1; i + 1 <= length; i += 2) {
            options.Text += static_cast<char16_t>(data[i] | data[i + 1] << 8);
        }
        pattern = korvane::UnicodePattern(options.Text);
    } else {
        options.Mode = korvane::TFindMode::fmHex;
        static const char kDigits[] = "0123456789ABCDEF";
        for (size_t i = 1; i <= length; ++i) {
            options.Text += static_cast<char16_t>(kDigits[data[i] >> 4]);
            options.Text += static_cast<char16_t>(kDigits[data[i] & 15]);
            pattern.push_back(data[i]);
        }
    }
    const std::vector<uint8_t> doc(data + 1 + length, data + size);
    vid::TVIDEditorCore pane;
    pane.SetDataSize(static_cast<int32_t>(doc.size()));
    if (!doc.empty()) {
        std::copy(doc.begin(), doc.end(), pane.Data().Memory());
    }
    korvane::TFindState state;
    int32_t expected = pattern.empty() ? -2 : CandidateLoop(doc, pattern, 0);
    for (int round = 0; round < 64; ++round) {
        const auto r = korvane::FindNext(state, pane, options);
        if (pattern.empty()) {
            if (r.Outcome != korvane::TFindOutcome::foNothingToFind) {
                std::abort();
            }
            return 0;
        }
        if (r.Position != expected) {
            std::abort();
        }
        if (expected < 0) {
            return 0;
        }
        expected = CandidateLoop(doc, pattern, expected + 1);
    }
    return 0;
}
