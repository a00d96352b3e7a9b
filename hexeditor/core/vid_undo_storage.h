// The undo storage: records packed one after another into one memory stream.
// Loading and saving only need to reset it and to know whether an update
// bracket is open.
#pragma once

#include "vid_memory_stream.h"

namespace vid {

class TVIDUndoStorage {
public:
    // Drops every record and the redo step.
    void Reset() {
        FStream.Clear();
        FRedo.Clear();
    }
    int32_t UpdateCount() const { return FUpdateCount; }
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate() {
        if (FUpdateCount > 0) {
            --FUpdateCount;
        }
    }
    int64_t Size() const { return FStream.GetSize(); }

private:
    TVIDMemoryStream FStream;
    TVIDMemoryStream FRedo;
    int32_t FUpdateCount = 0;
};

} // namespace vid
