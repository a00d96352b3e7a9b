/*
 * Builds what copy and drag hand out. The constructor copies the bytes once into a block from
 * AllocateLarge and keeps the virtual file name and both rendering flags. WritePrivate lays out
 * the private header followed by those bytes. SnapshotSelection trims the editor's selection to
 * the data before the copy.
 */
#include "hexeditor/core/exchange/vid_clip_snapshot.h"

#include "hexeditor/core/edit/vid_editor_core.h"

#include <cstring>

namespace vid {

TVIDClipSnapshot::TVIDClipSnapshot(const uint8_t* data, int32_t count, const std::string& fileName,
                                   bool hexText, bool swapNibbles)
    : FCount(std::max(count, 0)), FVirtualName(vid::VirtualFileName(fileName)), FHexText(hexText),
      FSwapNibbles(swapNibbles) {
    // Not zero-filled first: the copy is the only pass over the memory.
    FBytes = AllocateLarge(static_cast<size_t>(FCount));
    // A count of 0 leaves data unread, which is why SnapshotSelection can pass a null pointer for
    // an empty selection; the block still holds one byte.
    if (FCount > 0) {
        std::memcpy(FBytes.get(), data, static_cast<size_t>(FCount));
    }
}

void TVIDClipSnapshot::WritePrivate(uint8_t* out) const {
    WritePrivateHeader(static_cast<uint32_t>(FCount), out);
    if (FCount > 0) {
        std::memcpy(out + kPrivateHeaderSize, FBytes.get(), static_cast<size_t>(FCount));
    }
}

TVIDClipSnapshot SnapshotSelection(const TVIDEditorCore& core, bool hexText) {
    const int32_t count = core.HasSelection() ? core.GetSelCount() : 0;
    const int32_t start = core.SelLower();
    // The count is limited to the bytes left after start: with 100 bytes of data, start 90 and a
    // selection of 20, n is 10.
    const int32_t n = std::clamp(count, 0, std::max(0, core.GetDataSize() - std::max(start, 0)));
    return TVIDClipSnapshot(n > 0 ? core.GetFastPointer() + start : nullptr, n, core.FileName(),
                            hexText, core.SwapNibbles);
}

} // namespace vid
