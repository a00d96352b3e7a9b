/*
 * Wraps the POSIX file calls the document needs: opening only regular files for reading, stamping
 * a file by device, inode, size and modification time, and naming temporary files.
 * TVIDSafeFileWriter writes a save into a new private file beside the target. Flush gives that
 * file the target's owner and mode, then syncs and closes it. Replace renames it over the target
 * and syncs the folder. The destructor deletes the temporary file unless Replace succeeded, so the
 * calls must run in that order.
 */
#include "hexeditor/core/bytes/vid_file_ops.h"

#include "hexeditor/core/bytes/vid_errors.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace vid {

int OpenRegularFile(const std::string& fileName, TVIDProbeResult& probe) {
    probe = TVIDProbeResult{};
    // Devices are not even opened (opening some has effects); the name is
    // checked again on the descriptor since it may change in between.
    struct stat st {};
    if (::stat(fileName.c_str(), &st) != 0) {
        probe.Reason = SystemErrorText(errno);
        return -1;
    }
    auto refuseType = [&](const struct stat& s) {
        if (S_ISDIR(s.st_mode)) {
            probe.Reason = SystemErrorText(EISDIR);
            return true;
        }
        if (!S_ISREG(s.st_mode)) {
            probe.Reason = "Not a regular file";
            return true;
        }
        return false;
    };
    if (refuseType(st)) {
        return -1;
    }
    // O_NONBLOCK keeps the open from waiting if the name now refers to a FIFO; blocking mode is
    // restored once fstat has confirmed a regular file.
    int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        probe.Reason = SystemErrorText(errno);
        return -1;
    }
    if (::fstat(fd, &st) != 0 || refuseType(st)) {
        // When refuseType failed it already set the reason; otherwise fstat failed and errno
        // explains why.
        if (probe.Reason.empty()) {
            probe.Reason = SystemErrorText(errno);
        }
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Reports write access for the effective ids; the descriptor itself stays read-only.
    probe.ReadOnly = ::faccessat(AT_FDCWD, fileName.c_str(), W_OK, AT_EACCESS) != 0;
    probe.Ok = true;
    return fd;
}

// The same checks as opening, with the descriptor closed at once.
TVIDProbeResult ProbeFile(const std::string& fileName) {
    TVIDProbeResult r;
    int fd = OpenRegularFile(fileName, r);
    if (fd >= 0) {
        ::close(fd);
    }
    return r;
}

namespace {

TVIDFileStamp StampOf(const struct stat& st) {
    TVIDFileStamp s;
    s.Valid = true;
    s.Device = static_cast<uint64_t>(st.st_dev);
    s.Inode = static_cast<uint64_t>(st.st_ino);
    s.Size = static_cast<int64_t>(st.st_size);
    // Nanoseconds since the epoch: 2 s and 5 ns give 2000000005.
    s.ModifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return s;
}

} // namespace

TVIDFileStamp StampOfFile(const std::string& fileName) {
    struct stat st {};
    return ::stat(fileName.c_str(), &st) == 0 ? StampOf(st) : TVIDFileStamp{};
}

TVIDFileStamp StampOfDescriptor(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? StampOf(st) : TVIDFileStamp{};
}

// With SIGXFSZ ignored, a write past the file size limit fails with an error instead of ending the
// process; call_once does this once per process.
void IgnoreFileSizeSignal() {
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGXFSZ, SIG_IGN); });
}

// Anything that exists and is not a directory counts, devices included.
bool FileExists(const std::string& fileName) {
    struct stat st {};
    return ::stat(fileName.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string GetTempName() {
    std::error_code ec;
    std::string dir = fs::temp_directory_path(ec).string();
    if (ec) {
        dir = "/tmp";
    }
    while (!dir.empty() && dir.front() == ' ') {
        dir.erase(dir.begin());
    }
    while (!dir.empty() && dir.back() == ' ') {
        dir.pop_back();
    }
    if (dir.size() > 260) {
        dir.resize(260);
    }
    if (dir.empty() || dir.back() != '/') {
        dir.push_back('/');
    }
    // The name is the low 32 bits of the steady clock's milliseconds as 8 hex digits; when that
    // name is taken, the loop repeats until the clock moves to a free one.
    for (;;) {
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count();
        char name[16];
        std::snprintf(name, sizeof name, "%08X", static_cast<unsigned>(ms & 0xFFFFFFFFu));
        std::string candidate = dir + name + ".VIDT";
        if (!fs::exists(candidate, ec)) {
            return candidate;
        }
    }
}

namespace {

std::string ResolveTarget(const std::string& fileName) {
    std::error_code ec;
    // A symlink is resolved so the save replaces the file it points to and the link stays a link.
    if (fs::is_symlink(fileName, ec)) {
        fs::path resolved = fs::weakly_canonical(fileName, ec);
        if (!ec) {
            return resolved.string();
        }
    }
    return fileName;
}

std::string RandomSuffix() {
    // One generator per thread, seeded once; each of the 8 characters is drawn from the 36 in
    // digits.
    static thread_local std::mt19937_64 gen{std::random_device{}()};
    static constexpr char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string s(8, 'x');
    for (char& c : s) {
        c = digits[gen() % (sizeof digits - 1)];
    }
    return s;
}

[[noreturn]] void ThrowCreateError(const std::string& fileName, int err) {
    throw EFCreateError(
        FormatMessage("Cannot create file \"%s\". %s", {fileName, SystemErrorText(err)}));
}

} // namespace

TVIDSafeFileWriter::TVIDSafeFileWriter(const std::string& fileName)
    : FFileName(fileName), FTarget(ResolveTarget(fileName)) {
    IgnoreFileSizeSignal();
    // A missing target is accepted: FExisted stays false, and Flush then applies the default mode.
    FExisted = ::stat(FTarget.c_str(), &FTargetStat) == 0;
    if (FExisted) {
        // Never opened: a pipe would block and a device is not a file to replace.
        if (S_ISDIR(FTargetStat.st_mode)) {
            ThrowCreateError(fileName, EISDIR);
        }
        if (!S_ISREG(FTargetStat.st_mode)) {
            throw EFCreateError(
                FormatMessage("Cannot create file \"%s\". Not a regular file", {fileName}));
        }
        // Replacing by rename needs only the folder's permission; the file's own
        // must hold too, or a read-only or foreign file would be taken over.
        if (::faccessat(AT_FDCWD, FTarget.c_str(), W_OK, AT_EACCESS) != 0) {
            throw EFOpenError(FormatMessage("Cannot save readonly file %s.", {fileName}));
        }
        if (FTargetStat.st_nlink > 1) {
            throw EFCreateError(FormatMessage(
                "Cannot save %s. The file has other names (hard links) that would keep "
                "the old contents; save it under another name.",
                {fileName}));
        }
    }
    fs::path target(FTarget);
    fs::path dir = target.parent_path();
    // The hidden temporary file sits in the target's folder, so the final rename stays within one
    // filesystem.
    std::string prefix = (dir.empty() ? std::string() : dir.string() + "/") + "." +
                         target.filename().string() + ".korvane-";
    int fd = -1;
    // O_EXCL refuses an existing name; only EEXIST leads to another of up to 100 random names, and
    // any other error throws at once.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        FTempName = prefix + RandomSuffix();
        // Private until complete: others may watch the folder.
        fd = ::open(FTempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) {
            ThrowCreateError(fileName, errno);
        }
    }
    if (fd < 0) {
        ThrowCreateError(fileName, EEXIST);
    }
    FStream = std::make_unique<TVIDFileStream>(fd, FTempName);
}

TVIDSafeFileWriter::~TVIDSafeFileWriter() {
    // The stream closes before the unlink; after a successful Replace the temporary name is the
    // target's and must stay.
    FStream.reset();
    if (!FDone && !FTempName.empty()) {
        ::unlink(FTempName.c_str());
    }
}

namespace {

mode_t CurrentUmask() {
    // The only portable read of the mask sets it; put it straight back.
    static std::mutex m;
    // The lock orders only the calls that go through this function.
    std::lock_guard lock(m);
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

} // namespace

void TVIDSafeFileWriter::Flush() {
    // The contents are complete: now the file may take its final owner and
    // mode (the owner first, since a change of owner clears set-id bits).
    const int fd = FStream->Handle();
    if (FExisted) {
        if (::fchown(fd, FTargetStat.st_uid, FTargetStat.st_gid) != 0) {
            // Not permitted for other users' files; the mode still follows.
        }
        ::fchmod(fd, FTargetStat.st_mode & 07777);
    } else {
        ::fchmod(fd, 0666 & ~CurrentUmask());
    }
    // Synced and closed here, so the file that Replace renames is already complete on disk.
    FStream->Sync();
    FStream->Close();
}

void TVIDSafeFileWriter::Replace() {
    // On failure the temporary file remains, and the destructor removes it.
    if (::rename(FTempName.c_str(), FTarget.c_str()) != 0) {
        ThrowCreateError(FFileName, errno);
    }
    FDone = true;
    // Make the rename itself durable; failure here leaves a complete file either way.
    std::string dir = fs::path(FTarget).parent_path().string();
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

} // namespace vid
