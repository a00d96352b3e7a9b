// The editor's built-in search over its document's bytes: the exact and case
// tables of the last prepared pattern, the busy cursor while it runs, and
// progress through the document's OnProgress when asked for.
#pragma once

#include "hexeditor/core/bytes/vid_document.h"
#include "hexeditor/core/edit/vid_find.h"
#include "hexeditor/core/text/vid_translation.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vid {

class TVIDEditorFind {
public:
    explicit TVIDEditorFind(TVIDDocument& doc) : FDoc(doc) {}
    TVIDEditorFind(const TVIDEditorFind&) = delete;
    TVIDEditorFind& operator=(const TVIDEditorFind&) = delete;

    // Reports the position reached as pkFind progress.
    bool Progress = false;

    // The byte pattern of a search text in the given character mode; rebuilds
    // the tables for that translation.
    std::string Prepare(std::string_view text, bool ignoreCase, bool isText,
                        TVIDTranslationKind translation, bool unicodeChars, bool bigEndian);
    // The first match in the document through the tables of the last Prepare
    // (every byte maps to 0 before the first), or -1.
    int32_t Search(const uint8_t* pattern, int32_t patLength, int32_t searchFrom,
                   int32_t searchUntil, bool ignoreCase, std::optional<uint8_t> wildcard);

private:
    TVIDDocument& FDoc;
    TVIDFindTables FTables{};
};

} // namespace vid
