// What copy, cut, paste and drops do to an editor's data, without any
// toolkit: whether each may run, pasting at the caret or over the selection,
// placing dropped bytes, and the bytes of a file list.
#pragma once

#include "hexeditor/core/exchange/vid_clip_codec.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vid {

class TVIDEditorCore;

inline constexpr std::string_view kDescCut = "Cut to Clipboard";
inline constexpr std::string_view kDescPaste = "Paste from Clipboard";
inline constexpr std::string_view kDescDropped = "Data Dropped";
inline constexpr std::string_view kDescMoved = "Data Moved";

// Data and a selection to copy.
bool CanCopy(const TVIDEditorCore& core);
// CanCopy, and the data may shrink.
bool CanCut(const TVIDEditorCore& core);
// The editor state alone allows pasting (the clipboard is asked elsewhere).
bool CanPasteInto(const TVIDEditorCore& core);
// Deletes the selection as a cut.
void DeleteCutSelection(TVIDEditorCore& core);

// The number of bytes to take: rounded down to whole units, and no more than
// a signed 32-bit size holds.
int32_t WholeUnits(const TVIDEditorCore& core, size_t count);

// Pastes at the caret (lowered to a unit start) or over the selection; with a
// fixed size and no selection, overwrites up to the last byte at most.
void PasteData(TVIDEditorCore& core, TBytesView bytes, std::string_view desc);

// Places dropped bytes at the drop position p (a unit start). A move within
// the same editor deletes the selection first, even when the size is fixed.
// Returns false when p is outside the data (negative).
bool PlaceDroppedBytes(TVIDEditorCore& core, TBytesView bytes, int32_t p, bool moveWithin);

// The bytes a file list gives: with link, every name followed by a zero byte;
// otherwise the whole content of the first file. Raises EFOpenError when the
// file cannot be opened or read.
std::vector<uint8_t> FileListBytes(const std::vector<std::string>& fileNames, bool link);

} // namespace vid
