/*
 * Gives each undo kind the text used as a step's description when the caller supplies none.
 */
#include "hexeditor/core/edit/vid_undo_record.h"

namespace vid {

std::string_view UndoKindDescription(TVIDUndoFlag kind) {
    switch (kind) {
    case ufKindBytesChanged:
        return "Change Byte(s)";
    case ufKindByteRemoved:
        return "Remove Data";
    case ufKindInsertBuffer:
        return "Insert Buffer";
    case ufKindReplace:
        return "Replace";
    case ufKindAppendBuffer:
        return "Append Buffer";
    case ufKindNibbleInsert:
        return "Insert Nibble";
    case ufKindNibbleDelete:
        return "Delete Nibble";
    case ufKindConvert:
        return "Convert";
    case ufKindSelection:
        return "Cursor movement";
    case ufKindCombined:
        return "Multiple Modification";
    case ufKindAllData:
        return "All data saved";
    // Flag ordinals fall here and give an empty text, including the ufFlagByte1Changed that
    // GetUndoKind returns when no kind bit is set.
    default:
        return "";
    }
}

} // namespace vid
