// The extended editor's core: backups when saving over the current file, undo
// batches that collapse into one range step, and the raw undo dump.
#pragma once

#include "hexeditor/core/edit/vid_editor_core.h"

namespace vid {

class TVIDEditorCoreEx : public TVIDEditorCore {
public:
    using TVIDEditorCore::TVIDEditorCore;

    bool CreateBackup = true;
    std::string BackupExtension = ".bak";

    // Saves under FileName; raises "No Filename specified" without a file.
    void Save();

    // One undo step for a region (count >= 1) or for all data, leaving the
    // modified state as it was.
    void CreateRangeUndo(int32_t pos, int32_t count, std::string_view desc);
    // Opens an undo batch; the first described batch switches range undo mode on.
    int32_t UndoBeginUpdate(std::string_view desc);
    int32_t UndoBeginUpdate() override { return UndoBeginUpdate(std::string_view{}); }
    int32_t UndoEndUpdate() override;
    bool CanCreateUndo(TVIDUndoFlag kind, int32_t count, int32_t replCount) override;
    // Raw overwrite that marks the document modified (and the batch changed).
    void WriteBuffer(const void* buffer, int32_t pos, int32_t count) override;
    // Writes the undo records as stored; false on any failure.
    bool DumpUndoStorage(const std::string& fileName) const;

protected:
    void PrepareOverwriteDiskFile() override;
    std::string MakeBackup(const std::string& target) override;

private:
    bool FBackupDue = false;
    bool FRangeUndoMode = false;
    bool FChangedInUndoBatch = false;
};

} // namespace vid
