// File-system services of loading and saving: the read-only probe, temporary
// names, and a writer that replaces a file only once its new contents are on disk.
#pragma once

#include "hexeditor/core/bytes/vid_stream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace vid {

struct TVIDProbeResult {
    bool Ok = false;      // the file exists, is a regular file and can be read
    bool ReadOnly = true; // the user may not write it
    std::string Reason;   // why the probe failed
};

// Existence and readability, then whether the user may also write the file.
// Never opens it for writing (watchers would see a write), never blocks.
TVIDProbeResult ProbeFile(const std::string& fileName);

// Opens a regular file for reading without blocking, even when it was swapped
// for a pipe or device after any earlier check: the type is checked on what
// was opened. Returns the descriptor, or -1 with probe.Reason set.
int OpenRegularFile(const std::string& fileName, TVIDProbeResult& probe);

// What identifies a file's contents on disk, to notice another program's change.
struct TVIDFileStamp {
    bool Valid = false;
    uint64_t Device = 0, Inode = 0;
    int64_t Size = 0, ModifiedNs = 0;
    bool operator==(const TVIDFileStamp&) const = default;
};
TVIDFileStamp StampOfFile(const std::string& fileName);
TVIDFileStamp StampOfDescriptor(int fd);

// Makes writes past a file-size limit fail with EFBIG instead of killing the
// process with SIGXFSZ; writers report that error like a full disk.
void IgnoreFileSizeSignal();

bool FileExists(const std::string& fileName);

// A free name in the temporary folder: eight upper-case hexadecimal digits of
// the millisecond tick count + ".VIDT". The file is not created.
std::string GetTempName();

// Writes a file through a temporary file in the target's folder. Commit flushes
// it to disk and moves it over the target; until then the target is untouched,
// and a writer destroyed without Commit removes its temporary file. A symbolic
// link is followed, so the file it points to is replaced and the link kept;
// an existing file's permission bits are kept. The temporary file is private
// to the owner until its contents are complete. Refused (EFCreateError): a
// target that is not a regular file, and one with other names (hard links),
// which a replacement would leave holding the old contents.
class TVIDSafeFileWriter {
public:
    // Throws EFCreateError naming fileName; EFOpenError for an existing file
    // the user may not write.
    explicit TVIDSafeFileWriter(const std::string& fileName);
    ~TVIDSafeFileWriter();
    TVIDSafeFileWriter(const TVIDSafeFileWriter&) = delete;
    TVIDSafeFileWriter& operator=(const TVIDSafeFileWriter&) = delete;

    TVIDStream& Stream() { return *FStream; }
    // The file that will be replaced (the link's target for a symbolic link).
    const std::string& TargetPath() const { return FTarget; }
    // Syncs and closes the temporary file; throws EStreamError.
    void Flush();
    // Moves the flushed temporary file over the target; throws EFCreateError.
    void Replace();

private:
    std::string FFileName;
    std::string FTarget;
    std::string FTempName;
    std::unique_ptr<TVIDFileStream> FStream;
    bool FExisted = false;
    struct stat FTargetStat {};
    bool FDone = false;
};

} // namespace vid
