/*
 * Searches the document's bytes with translation tables: Prepare rebuilds the exact and case
 * tables for a translation and returns the byte pattern of a text, and Search then runs
 * FindPattern over the document's fast pointer with one of those tables. Prepare therefore comes
 * before Search for the tables to match the pattern. While searching, the busy cursor shows, and
 * with Progress and OnProgress set, positions are reported as pkFind percentages.
 */
#include "hexeditor/core/edit/vid_editor_find.h"

#include <algorithm>

namespace vid {

std::string TVIDEditorFind::Prepare(std::string_view text, bool ignoreCase, bool isText,
                                    TVIDTranslationKind translation, bool unicodeChars,
                                    bool bigEndian) {
    FTables = BuildFindTables(translation);
    return PrepareFindPattern(text, ignoreCase, isText, translation, unicodeChars, bigEndian);
}

int32_t TVIDEditorFind::Search(const uint8_t* pattern, int32_t patLength, int32_t searchFrom,
                               int32_t searchUntil, bool ignoreCase,
                               std::optional<uint8_t> wildcard) {
    const int32_t size = FDoc.GetDataSize();
    // The end is clipped to the last byte; a pattern that cannot fit between searchFrom (negative
    // counts as 0) and that end returns -1 at once.
    const int64_t last = searchUntil >= size ? size - 1 : searchUntil;
    if (pattern == nullptr || patLength < 1 ||
        std::max<int64_t>(searchFrom, 0) + patLength > last + 1) {
        return -1; // nothing to search: no busy cursor, no progress
    }
    TVIDBusyGuard busy(FDoc.Hooks());
    TVIDFindProgressFn progress;
    if (Progress && FDoc.OnProgress) {
        progress = [this, size](int32_t position) {
            bool cancel = false; // a search runs to its end
            FDoc.OnProgress(TVIDProgressKind::pkFind, FDoc.FileName(),
                            ProgressPercent(position, size), cancel);
        };
    }
    return FindPattern({FDoc.GetFastPointer(), static_cast<size_t>(size)},
                       {pattern, static_cast<size_t>(patLength)}, searchFrom, searchUntil,
                       ignoreCase ? FTables.Case : FTables.Exact, wildcard, progress);
}

} // namespace vid
