// The undo record layout: records packed back to back in one stream, each
// carrying its length at both ends.
#pragma once

#include <cstdint>
#include <string_view>

namespace vid {

enum TVIDUndoFlag : uint32_t {
    ufKindBytesChanged = 0,
    ufKindByteRemoved,
    ufKindInsertBuffer,
    ufKindReplace,
    ufKindAppendBuffer,
    ufKindNibbleInsert,
    ufKindNibbleDelete,
    ufKindConvert,
    ufKindSelection,
    ufKindCombined,
    ufKindAllData,
    ufFlagByte1Changed,
    ufFlagByte2Changed,
    ufFlagModified,
    ufFlag2ndByteCol,
    ufFlagInCharField,
    ufFlagHasSelection,
    ufFlagInsertMode,
    ufFlagIsUnicode,
    ufFlagIsUnicodeBigEndian,
    ufFlagHasDescription,
};

// A set of TVIDUndoFlag, bit n for ordinal n.
using TVIDUndoFlags = uint32_t;

constexpr TVIDUndoFlags Flag(TVIDUndoFlag f) {
    return TVIDUndoFlags{1} << f;
}
constexpr bool Has(TVIDUndoFlags set, TVIDUndoFlag f) {
    return (set & Flag(f)) != 0;
}

// The kind of a flag set: the lowest kind ordinal present (ufFlagByte1Changed when none).
constexpr TVIDUndoFlag GetUndoKind(TVIDUndoFlags flags) {
    for (uint32_t k = ufKindBytesChanged; k <= ufKindAllData; ++k) {
        if (flags & (TVIDUndoFlags{1} << k)) {
            return static_cast<TVIDUndoFlag>(k);
        }
    }
    return ufFlagByte1Changed;
}

std::string_view UndoKindDescription(TVIDUndoFlag kind);

inline constexpr const char* kNoUndo = "No Undo";

#pragma pack(push, 1)
struct TVIDUndoRec {
    int32_t RecordSize = 0;
    TVIDUndoFlags Flags = 0;
    int32_t CursorPos = 0;
    int32_t Pos = 0;
    int32_t Count = 0;
    int32_t ReplCount = 0;
    uint8_t SavedTranslation = 0;
    int32_t SavedBytesPerUnit = 0;
    uint8_t Buffer0 = 0; // first saved byte; the rest follow
};
#pragma pack(pop)

inline constexpr int32_t kUndoHead = 30;
// Head, one saved byte and the trailing length.
inline constexpr int32_t kUndoMinRecord = kUndoHead + 4;
static_assert(sizeof(TVIDUndoRec) == kUndoHead);

} // namespace vid
