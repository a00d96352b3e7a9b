// The document buffer: one contiguous, growable block of bytes with a stream
// position and positional reads and writes that refuse ranges beyond the end.
#pragma once

#include "hexeditor/core/bytes/vid_stream.h"

#include <cstdint>

namespace vid {

class TVIDMemoryStream : public TVIDStream {
public:
    TVIDMemoryStream() = default;
    ~TVIDMemoryStream() override;
    TVIDMemoryStream(const TVIDMemoryStream&) = delete;
    TVIDMemoryStream& operator=(const TVIDMemoryStream&) = delete;

    int64_t Read(void* buffer, int64_t count) override;
    void Write(const void* buffer, int64_t count) override;
    int64_t GetSize() const override { return FSize; }
    int64_t GetPosition() const override { return FPosition; }
    void SetPosition(int64_t position) override { FPosition = position; }

    // Growing keeps the existing bytes; new bytes are undefined until written.
    void SetSize(int64_t newSize);
    // Size 0 and the block released.
    void Clear();

    uint8_t* Memory() { return FMemory; }
    const uint8_t* Memory() const { return FMemory; }
    int64_t Capacity() const { return FCapacity; }

    // Raises "Data position/length out of data bounds" when aEnd lies beyond
    // the size; a negative end passes.
    void CheckBounds(int64_t aEnd) const;
    uint8_t* PointerAt(int32_t aPos) { return FMemory + aPos; }
    const uint8_t* PointerAt(int32_t aPos) const { return FMemory + aPos; }
    void ReadBufferAt(void* buffer, int32_t aPos, int32_t aCount) const;
    void WriteBufferAt(const void* buffer, int32_t aPos, int32_t aCount);
    // memmove inside the block; callers guarantee the ranges.
    void Move(int32_t aFrom, int32_t aTo, int32_t aCount);

private:
    void CheckRange(int32_t aPos, int32_t aCount) const;
    void Reallocate(int64_t newCapacity);

    uint8_t* FMemory = nullptr;
    int64_t FSize = 0;
    int64_t FCapacity = 0;
    int64_t FPosition = 0;
    bool FMapped = false; // large blocks are anonymous mappings
};

} // namespace vid
