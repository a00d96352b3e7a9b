// What a document asks of the editor that holds it. The document keeps its
// own rules (sizes, the change map, files); the owner only hears of the
// moments where its own state has to follow. Every default does nothing, which
// is what a document on its own (the silent comparison, tests) wants.
#pragma once

#include <cstdint>
#include <string>

namespace vid {

class TVIDDocumentOwner {
public:
    // The data size changed; called before the view hears of it.
    virtual void DataSizeChanged() {}
    // A new document: cursor to the first data cell, no selection in progress.
    virtual void ResetCursor() {}
    // The undo storage belongs to the owner; the document only resets it.
    virtual void ResetUndoStorage() {}
    virtual int32_t UndoUpdateCount() const { return 0; }
    // A save is about to replace the current file; the document has already
    // refused a read-only one.
    virtual void PrepareOverwriteDiskFile() {}
    // The new contents are safely on disk, just before they replace target;
    // returns the backup's name when the old file was moved away.
    virtual std::string MakeBackup(const std::string& /*target*/) { return {}; }

    virtual ~TVIDDocumentOwner() = default;
};

} // namespace vid
