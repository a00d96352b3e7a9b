/*
 * Implements the exact read of the abstract stream and a file stream over a POSIX descriptor. The
 * file stream retries interrupted calls, loops over partial transfers and turns failures into
 * EStreamError with the system's reason. It keeps its own position count, advanced by each
 * successful read and write and set by SetPosition, instead of asking the descriptor.
 */
#include "hexeditor/core/bytes/vid_stream.h"

#include "hexeditor/core/bytes/vid_errors.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vid {

void TVIDStream::ReadExact(void* buffer, int64_t count) {
    // Relies on Read returning fewer bytes only at the end, so a short count means the stream
    // ended early.
    if (Read(buffer, count) != count) {
        throw EStreamError("Stream read error");
    }
}

TVIDFileStream::TVIDFileStream(const std::string& fileName, Mode mode) : FFileName(fileName) {
    if (mode == Mode::Read) {
        // O_CLOEXEC keeps the descriptor out of programs started through exec.
        FHandle = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
        if (FHandle < 0) {
            throw EFOpenError(
                FormatMessage("Cannot open file \"%s\". %s", {fileName, SystemErrorText(errno)}));
        }
    } else {
        // Create truncates an existing file; the 0666 mode is further narrowed by the process
        // umask.
        FHandle = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (FHandle < 0) {
            throw EFCreateError(
                FormatMessage("Cannot create file \"%s\". %s", {fileName, SystemErrorText(errno)}));
        }
    }
}

TVIDFileStream::TVIDFileStream(int fd, std::string fileName)
    : FHandle(fd), FFileName(std::move(fileName)) {}

TVIDFileStream::~TVIDFileStream() {
    if (FHandle >= 0) {
        ::close(FHandle);
    }
}

int64_t TVIDFileStream::Read(void* buffer, int64_t count) {
    auto* p = static_cast<char*>(buffer);
    int64_t done = 0;
    // Loops because read may return fewer bytes than asked. EINTR retries, and zero means end of
    // file, leaving a short count for the caller.
    while (done < count) {
        ssize_t n = ::read(FHandle, p + done, static_cast<size_t>(count - done));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw EStreamError("Stream read error (" + SystemErrorText(errno) + ")");
        }
        if (n == 0) {
            break;
        }
        done += n;
    }
    FPosition += done;
    return done;
}

void TVIDFileStream::Write(const void* buffer, int64_t count) {
    const auto* p = static_cast<const char*>(buffer);
    int64_t done = 0;
    // A partial write continues from where it stopped; only an error other than EINTR throws.
    while (done < count) {
        ssize_t n = ::write(FHandle, p + done, static_cast<size_t>(count - done));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw EStreamError("Stream write error (" + SystemErrorText(errno) + ")");
        }
        done += n;
    }
    FPosition += done;
}

int64_t TVIDFileStream::GetSize() const {
    struct stat st {};
    // The size comes from fstat, so it reflects the file itself and not the stream position.
    if (::fstat(FHandle, &st) != 0) {
        throw EStreamError("Stream read error (" + SystemErrorText(errno) + ")");
    }
    return static_cast<int64_t>(st.st_size);
}

void TVIDFileStream::SetPosition(int64_t position) {
    if (::lseek(FHandle, position, SEEK_SET) < 0) {
        throw EStreamError("Stream seek error (" + SystemErrorText(errno) + ")");
    }
    // The position changes only after lseek succeeds.
    FPosition = position;
}

void TVIDFileStream::Sync() {
    // EINVAL and EROFS, which fsync reports for files that cannot be synced, count as success.
    if (::fsync(FHandle) != 0 && errno != EINVAL && errno != EROFS) {
        throw EStreamError("Stream write error (" + SystemErrorText(errno) + ")");
    }
}

void TVIDFileStream::Close() {
    if (FHandle < 0) {
        return;
    }
    int fd = FHandle;
    // The handle is cleared before close, so the destructor never closes it a second time, even
    // when this throws.
    FHandle = -1;
    if (::close(fd) != 0 && errno != EINTR) {
        throw EStreamError("Stream write error (" + SystemErrorText(errno) + ")");
    }
}

} // namespace vid
