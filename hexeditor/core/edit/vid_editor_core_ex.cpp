/*
 * Adds saving to the current file, a backup made before that file is overwritten, and undo batches
 * that discard themselves when empty. PrepareOverwriteDiskFile decides whether a backup is due,
 * and MakeBackup acts on that decision once. An outermost UndoBeginUpdate may record a whole-data
 * entry; CanCreateUndo and WriteBuffer mark the open batch as changed, and the outermost
 * UndoEndUpdate drops the entry if nothing changed.
 */
#include "hexeditor/core/edit/vid_editor_core_ex.h"

#include "hexeditor/core/bytes/vid_errors.h"
#include "hexeditor/core/bytes/vid_file_ops.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace vid {

void TVIDEditorCoreEx::Save() {
    if (!HasFile()) {
        throw EVIDarOdurir(kMsgNoFileName);
    }
    SaveToFile(FileName(), true);
}

void TVIDEditorCoreEx::PrepareOverwriteDiskFile() {
    // A backup is due only when backups are enabled, the document has unsaved changes and the file
    // exists on disk.
    FBackupDue = CreateBackup && GetModified() && FileExists(FileName());
}

std::string TVIDEditorCoreEx::MakeBackup(const std::string& target) {
    if (!FBackupDue) {
        return {};
    }
    FBackupDue = false;
    const std::string backup = target + BackupExtension;
    // An old backup is removed first, because link fails when its new name already exists.
    if (FileExists(backup) && ::unlink(backup.c_str()) != 0) {
        throw EVIDarOdurir(FormatMessage("Cannot delete previous backup %s. (%s)",
                                         {backup, SystemErrorText(errno)}));
    }
    // A hard link keeps the old contents under the backup name while the new
    // file replaces the original in one step; a plain move where links fail.
    if (::link(target.c_str(), backup.c_str()) != 0 &&
        ::rename(target.c_str(), backup.c_str()) != 0) {
        throw EVIDarOdurir(
            FormatMessage("Cannot create backup %s. (%s)", {backup, SystemErrorText(errno)}));
    }
    return backup;
}

void TVIDEditorCoreEx::CreateRangeUndo(int32_t pos, int32_t count, std::string_view desc) {
    const bool modified = RawModified();
    // The guard restores the raw modified flag on every exit, even when CreateUndo throws, so
    // recording undo leaves that flag as it was.
    struct Restore {
        TVIDEditorCoreEx& self;
        bool value;
        ~Restore() { self.StoreModified(value); }
    } restore{*this, modified};
    if (count >= 1) {
        CreateUndo(ufKindReplace, pos, count, count, desc);
    } else {
        CreateUndo(ufKindAllData, 0, 0, 0, desc);
    }
}

int32_t TVIDEditorCoreEx::UndoBeginUpdate(std::string_view desc) {
    // At the outermost level, a description or range mode records a whole-data entry and clears
    // the change flag.
    if (UndoStorage().UpdateCount() == 0 && (FRangeUndoMode || !desc.empty())) {
        FRangeUndoMode = true;
        CreateRangeUndo(0, 0, desc);
        FChangedInUndoBatch = false;
    }
    return UndoStorage().BeginUpdate();
}

int32_t TVIDEditorCoreEx::UndoEndUpdate() {
    const int32_t depth = UndoStorage().EndUpdate();
    if (depth == 0 && FRangeUndoMode) {
        if (FChangedInUndoBatch) {
            FChangedInUndoBatch = false;
        } else {
            // Nothing changed during the batch, so the entry recorded in UndoBeginUpdate is
            // removed.
            UndoStorage().RemoveLastUndo();
        }
    }
    return depth;
}

bool TVIDEditorCoreEx::CanCreateUndo(TVIDUndoFlag kind, int32_t count, int32_t replCount) {
    const bool allowed = TVIDEditorCore::CanCreateUndo(kind, count, replCount);
    if (allowed && UndoStorage().UpdateCount() > 0) {
        FChangedInUndoBatch = true;
    }
    return allowed;
}

void TVIDEditorCoreEx::WriteBuffer(const void* buffer, int32_t pos, int32_t count) {
    TVIDEditorCore::WriteBuffer(buffer, pos, count);
    StoreModified(true);
    if (UndoStorage().UpdateCount() > 0) {
        FChangedInUndoBatch = true;
    }
}

bool TVIDEditorCoreEx::DumpUndoStorage(const std::string& fileName) const {
    try {
        std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
        const auto image = UndoStorage().Image();
        out.write(reinterpret_cast<const char*>(image.data()),
                  static_cast<std::streamsize>(image.size()));
        out.close();
        // A failed open or write leaves the stream failed, so this returns false.
        return static_cast<bool>(out);
    } catch (...) {
        return false;
    }
}

} // namespace vid
