// The editor's search: pattern preparation, the search hooks and progress.
#include "hexeditor/core/edit/vid_editor_core.h"

#include <algorithm>

namespace vid {

namespace {

// The search proper, shared by Find and FindWithWildcard once their hooks are
// out of the way.
int32_t Search(TVIDEditorCore& editor, const TVIDFindTables& tables, TVIDViewHooks& hooks,
               const uint8_t* pattern, int32_t patLength, int32_t searchFrom, int32_t searchUntil,
               bool ignoreCase, std::optional<uint8_t> wildcard) {
    const int32_t size = editor.GetDataSize();
    const int64_t last = searchUntil >= size ? size - 1 : searchUntil;
    if (pattern == nullptr || patLength < 1 ||
        std::max<int64_t>(searchFrom, 0) + patLength > last + 1) {
        return -1; // nothing to search: no busy cursor, no progress
    }
    TVIDBusyGuard busy(hooks);
    TVIDFindProgressFn progress;
    if (editor.FindProgress && editor.OnProgress) {
        progress = [&editor, size](int32_t position) {
            bool cancel = false; // a search runs to its end
            editor.OnProgress(TVIDProgressKind::pkFind, editor.FileName(),
                              ProgressPercent(position, size), cancel);
        };
    }
    return FindPattern({editor.GetFastPointer(), static_cast<size_t>(size)},
                       {pattern, static_cast<size_t>(patLength)}, searchFrom, searchUntil,
                       ignoreCase ? tables.Case : tables.Exact, wildcard, progress);
}

} // namespace

std::string TVIDEditorCore::PrepareFindReplaceData(std::string_view text, bool ignoreCase,
                                                   bool isText) {
    FFindTables = BuildFindTables(FTranslation);
    return PrepareFindPattern(text, ignoreCase, isText, FTranslation, UnicodeChars(),
                              UnicodeBigEndian());
}

int32_t TVIDEditorCore::Find(const uint8_t* pattern, int32_t patLength, int32_t searchFrom,
                             int32_t searchUntil, bool ignoreCase) {
    if (OnFind) {
        int32_t found = -1;
        OnFind(*this, pattern, patLength, searchFrom, searchUntil, ignoreCase, '\0', found);
        return found;
    }
    return Search(*this, FFindTables, Hooks(), pattern, patLength, searchFrom, searchUntil,
                  ignoreCase, std::nullopt);
}

int32_t TVIDEditorCore::FindWithWildcard(const uint8_t* pattern, int32_t patLength,
                                         int32_t searchFrom, int32_t searchUntil, bool ignoreCase,
                                         char wildcard) {
    if (OnWildcardFind) {
        int32_t found = -1;
        OnWildcardFind(*this, pattern, patLength, searchFrom, searchUntil, ignoreCase, wildcard,
                       found);
        return found;
    }
    return Search(*this, FFindTables, Hooks(), pattern, patLength, searchFrom, searchUntil,
                  ignoreCase, static_cast<uint8_t>(wildcard));
}

} // namespace vid
