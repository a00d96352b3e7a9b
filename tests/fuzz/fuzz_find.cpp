// The editor's search gives exactly what the plain restart scan gives, for any
// data, search text, character mode, range and vector level.
//
// Input: [flags] [mode] [from: 2] [until: 2] [wildcard] [text length] text data
//   flags: bit 0 ignore case, 1 text, 2 unicode, 3 big endian, 4 progress
//   mode: translation = mode % 6, vector level = mode / 6 % 3
//   from, until: signed 16-bit; until -32768 stands for INT32_MAX
#include "hexeditor/core/edit/vid_editor_core.h"
#include "tests/support/find_reference.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

constexpr size_t kHeader = 8;

int32_t Signed16(const uint8_t* p) {
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
    if (size < kHeader) {
        return 0;
    }
    const uint8_t flags = input[0];
    const bool ignoreCase = flags & 1;
    const bool isText = flags & 2;
    const bool unicode = flags & 4;
    const bool bigEndian = flags & 8;
    const auto translation = static_cast<vid::TVIDTranslationKind>(input[1] % 6);
    vid::SetFindVectorLevel(static_cast<vid::TVIDFindVectorLevel>(input[1] / 6 % 3));
    const int32_t from = Signed16(input + 2);
    const int32_t until = Signed16(input + 4) == INT16_MIN ? INT32_MAX : Signed16(input + 4);
    const auto wildcard = static_cast<char>(input[6]);
    const size_t textLength = std::min<size_t>(input[7], size - kHeader);
    const std::string text(reinterpret_cast<const char*>(input + kHeader), textLength);
    const uint8_t* bytes = input + kHeader + textLength;
    size_t count = size - kHeader - textLength;
    if (unicode) {
        count &= ~size_t{1}; // unicode mode needs whole characters
    }

    vid::TVIDEditorCore editor;
    vid::TVIDMemoryStream stream;
    stream.Write(bytes, static_cast<int64_t>(count));
    editor.LoadFromStream(stream);
    editor.SetTranslation(translation);
    editor.SetUnicodeChars(unicode);
    editor.SetUnicodeBigEndian(bigEndian);
    editor.SetFindProgress(flags & 16);
    int32_t lastPercent = 0;
    editor.OnProgress = [&](vid::TVIDProgressKind, const std::string&, uint8_t percent, bool&) {
        if (percent < lastPercent || percent > 100) {
            std::abort();
        }
        lastPercent = percent;
    };

    const std::string pattern = editor.PrepareFindReplaceData(text, ignoreCase, isText);
    const vid::TVIDFindTables tables = vid::BuildFindTables(editor.Translation());
    const vid::TVIDFindTable& map = ignoreCase ? tables.Case : tables.Exact;
    const auto* p = reinterpret_cast<const uint8_t*>(pattern.data());
    const auto length = static_cast<int32_t>(pattern.size());
    const auto n = static_cast<int32_t>(count);

    if (editor.Find(p, length, from, until, ignoreCase) !=
        vid_test::ReferenceFind(bytes, n, p, length, from, until, map, std::nullopt)) {
        std::abort();
    }
    lastPercent = 0;
    if (editor.FindWithWildcard(p, length, from, until, ignoreCase, wildcard) !=
        vid_test::ReferenceFind(bytes, n, p, length, from, until, map,
                                static_cast<uint8_t>(wildcard))) {
        std::abort();
    }
    return 0;
}
