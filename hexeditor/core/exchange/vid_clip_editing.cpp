/*
 * Applies clipboard and drop operations to a TVIDEditorCore. Predicates gate the commands, while
 * PasteData and PlaceDroppedBytes choose between replacing, inserting, appending and fixed-size
 * overwriting, passing a description for the undo step. The NoSizeChange flag drives that choice;
 * for a move within the editor, TSizeChangeOverride clears it and restores it on every exit,
 * including exceptions. FileListBytes reads file content with POSIX calls and closes the
 * descriptor before any throw.
 */
#include "hexeditor/core/exchange/vid_clip_editing.h"

#include "hexeditor/core/bytes/vid_errors.h"
#include "hexeditor/core/bytes/vid_file_ops.h"
#include "hexeditor/core/edit/vid_editor_core.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <unistd.h>

namespace vid {

bool CanCopy(const TVIDEditorCore& core) {
    return core.GetDataSize() > 0 && core.HasSelection() && core.GetSelCount() > 0;
}

bool CanCut(const TVIDEditorCore& core) {
    return CanCopy(core) && !core.ReadOnlyView && !core.NoSizeChange;
}

bool CanPasteInto(const TVIDEditorCore& core) {
    // With a fixed size, pasting is refused only when the data is empty, since there is nothing to
    // overwrite.
    return !core.ReadOnlyView && (!core.NoSizeChange || core.GetDataSize() > 0);
}

void DeleteCutSelection(TVIDEditorCore& core) {
    core.DeleteSelection(kDescCut);
}

int32_t WholeUnits(const TVIDEditorCore& core, size_t count) {
    // A unit of zero or less counts as one. With unit 4, a count of 10 gives 8.
    const auto unit = static_cast<size_t>(std::max(core.BytesPerUnit(), 1));
    count = std::min<size_t>(count, std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(count / unit * unit);
}

void PasteData(TVIDEditorCore& core, TBytesView bytes, std::string_view desc) {
    const auto count = static_cast<int32_t>(bytes.size());
    // Empty input leaves the editor unchanged.
    if (count <= 0) {
        return;
    }
    if (!core.HasSelection()) {
        const int32_t unit = std::max(core.BytesPerUnit(), 1);
        int32_t pos = core.GetSelStart();
        // The caret is lowered to the start of its unit, for example pos 7 with unit 4 becomes 4,
        // and the cursor is moved there.
        if (pos % unit != 0) {
            pos = pos / unit * unit;
            core.MoveCursor(core.GetCursorAtPos(pos, core.CaretInCharField()));
        }
        // Selecting the target range makes ReplaceSelection overwrite instead of insert. With 10
        // bytes of data, pos 6 and count 8, last is 9, so 4 bytes are covered.
        if (core.NoSizeChange) {
            const int32_t last = std::min(core.GetDataSize() - 1, pos + (count - 1));
            core.SetSelection(pos, pos, last);
        }
    }
    core.ReplaceSelection(bytes.data(), count, desc);
}

namespace {

// Lifts the fixed size for a move within the editor, also when it fails.
class TSizeChangeOverride {
public:
    explicit TSizeChangeOverride(TVIDEditorCore& core) : FCore(core), FSaved(core.NoSizeChange) {
        core.NoSizeChange = false;
    }
    // Restoring in the destructor puts the flag back even when an edit throws.
    ~TSizeChangeOverride() { FCore.NoSizeChange = FSaved; }
    TSizeChangeOverride(const TSizeChangeOverride&) = delete;
    TSizeChangeOverride& operator=(const TSizeChangeOverride&) = delete;

private:
    TVIDEditorCore& FCore;
    bool FSaved;
};

bool InSelection(const TVIDEditorCore& core, int32_t p) {
    return core.HasSelection() && p >= core.SelLower() && p <= core.SelUpper();
}

} // namespace

bool PlaceDroppedBytes(TVIDEditorCore& core, TBytesView bytes, int32_t p, bool moveWithin) {
    if (p < 0) {
        return false;
    }
    const auto count = static_cast<int32_t>(bytes.size());
    if (count <= 0) {
        return false;
    }
    if (moveWithin) {
        TSizeChangeOverride unlocked(core);
        // Deleting the selection shifts later bytes down. With a selection of 10 to 13 (count 4),
        // a drop at 20 lands at 16.
        if (core.HasSelection() && p > core.SelLower()) {
            p -= core.GetSelCount();
        }
        if (core.HasSelection()) {
            core.DeleteSelection();
        }
        p = std::max(p, 0);
        if (p < core.GetDataSize()) {
            core.InsertBuffer(bytes.data(), count, p, kDescDropped);
        } else {
            core.AppendBuffer(bytes.data(), count, kDescDropped);
        }
        return true;
    }
    // A drop past the end appends, or with a fixed size is ignored, yet still counts as handled.
    if (p >= core.GetDataSize()) {
        if (!core.NoSizeChange) {
            core.AppendBuffer(bytes.data(), count, kDescDropped);
        }
        return true;
    }
    if (InSelection(core, p)) {
        core.ReplaceSelection(bytes.data(), count, kDescDropped);
    } else if (core.NoSizeChange) {
        // Only the bytes that fit are overwritten. With 10 bytes of data, p 8 and count 5, n is 2.
        const int32_t n = std::min(count, core.GetDataSize() - p);
        core.Replace(bytes.data(), p, n, n, kDescDropped, false);
    } else {
        core.InsertBuffer(bytes.data(), count, p, kDescDropped);
    }
    return true;
}

std::vector<uint8_t> FileListBytes(const std::vector<std::string>& fileNames, bool link) {
    std::vector<uint8_t> data;
    for (const std::string& name : fileNames) {
        if (link) {
            data.insert(data.end(), name.begin(), name.end());
            data.push_back(0);
            continue;
        }
        // Without link, only the first file is read; the break after it ends the loop.
        TVIDProbeResult probe;
        const int fd = OpenRegularFile(name, probe);
        if (fd < 0) {
            throw EFOpenError(FormatMessage("Cannot open %s.\r\n(%s.)", {name, probe.Reason}));
        }
        uint8_t chunk[1 << 16];
        for (;;) {
            const ssize_t got = ::read(fd, chunk, sizeof chunk);
            // An interrupted read is retried rather than treated as an error.
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                const std::string reason = std::strerror(errno);
                ::close(fd);
                throw EFOpenError(FormatMessage("Cannot open %s.\r\n(%s.)", {name, reason}));
            }
            if (got == 0) {
                break;
            }
            // The total is capped at the signed 32-bit maximum, so the data can always be passed
            // as an int32_t count.
            if (data.size() + static_cast<size_t>(got) >
                static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
                ::close(fd);
                throw EFOpenError(FormatMessage("Cannot open %s.\r\n(%s.)", {name, kMsgTooLarge}));
            }
            data.insert(data.end(), chunk, chunk + got);
        }
        ::close(fd);
        break;
    }
    return data;
}

} // namespace vid
