// File-system services of loading and saving: the read-only probe, temporary
// names, and a writer that replaces a file only once its new contents are on disk.
#pragma once

#include "vid_stream.h"

#include <memory>
#include <string>

namespace vid {

struct TVIDProbeResult {
    bool Ok = false;      // the file exists, is a regular file and can be read
    bool ReadOnly = true; // it cannot be opened for writing
    std::string Reason;   // why the probe failed
};

// Existence and readability, then whether the file also opens for writing.
TVIDProbeResult ProbeFile(const std::string& fileName);

bool FileExists(const std::string& fileName);

// A free name in the temporary folder: eight upper-case hexadecimal digits of
// the millisecond tick count + ".VIDT". The file is not created.
std::string GetTempName();

// Writes a file through a temporary file in the target's folder. Commit flushes
// it to disk and moves it over the target; until then the target is untouched,
// and a writer destroyed without Commit removes its temporary file. A symbolic
// link is followed, so the file it points to is replaced and the link kept;
// an existing file's permission bits are kept. Targets that are not regular
// files (devices, pipes) are written in place.
class TVIDSafeFileWriter {
public:
    // Throws EFCreateError naming fileName.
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
    std::string FTempName; // empty when writing in place
    std::unique_ptr<TVIDFileStream> FStream;
    bool FDone = false;
};

} // namespace vid
