// What copy and drag hand out: a snapshot of the selected bytes taken once,
// so later edits do not change what was copied, and its renderings, made only
// when a reader asks for them.
#pragma once

#include "hexeditor/core/exchange/vid_clip_codec.h"
#include "hexeditor/core/exchange/vid_large_block.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace vid {

class TVIDEditorCore;

class TVIDClipSnapshot {
public:
    TVIDClipSnapshot() = default;
    // Copies count bytes from data; name is the editor's file name.
    TVIDClipSnapshot(const uint8_t* data, int32_t count, const std::string& fileName, bool hexText,
                     bool swapNibbles);

    TBytesView Bytes() const { return {FBytes.get(), static_cast<size_t>(FCount)}; }
    int32_t Count() const { return FCount; }
    const std::string& VirtualFileName() const { return FVirtualName; }
    bool HexText() const { return FHexText; }
    bool SwapNibbles() const { return FSwapNibbles; }

    // The private payload, written to out (PrivateSize bytes).
    size_t PrivateSize() const { return kPrivateHeaderSize + static_cast<size_t>(FCount); }
    void WritePrivate(uint8_t* out) const;
    // The text rendering without its terminating zero.
    size_t TextSize() const { return TextRenderLength(Bytes(), FHexText); }
    void WriteText(char* out) const { RenderText(Bytes(), FHexText, FSwapNibbles, out); }
    std::array<uint8_t, kFileGroupDescriptorSize> Descriptor(uint64_t writeTime) const {
        return FileGroupDescriptor(FVirtualName, static_cast<uint32_t>(FCount), writeTime);
    }

    // The effect a drop target reported ("Performed DropEffect").
    std::optional<uint32_t> PerformedEffect;

private:
    TVIDLargeBlock FBytes;
    int32_t FCount = 0;
    std::string FVirtualName;
    bool FHexText = false;
    bool FSwapNibbles = false;
};

// The editor's selection as copy takes it.
TVIDClipSnapshot SnapshotSelection(const TVIDEditorCore& core, bool hexText);

} // namespace vid
