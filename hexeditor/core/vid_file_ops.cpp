/*
 * Probes files before opening, picks temporary names and writes files through TVIDSafeFileWriter.
 * The writer resolves a symbolic link, writes into a new hidden file beside the target, and after
 * Flush has synced and closed it, Replace renames it over the target; destruction before Replace
 * unlinks that file. An existing target that is not a regular file is opened and truncated
 * directly instead, so Replace only marks it done. The order is construct, write to FStream,
 * Flush, Replace.
 */
#include "vid_file_ops.h"

#include "vid_errors.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace vid {

// Ok is set only when a read-only open succeeds; ReadOnly is cleared only when a read-write open
// succeeds too. Every failure leaves its reason text.
TVIDProbeResult ProbeFile(const std::string& fileName) {
    TVIDProbeResult r;
    struct stat st {};
    if (::stat(fileName.c_str(), &st) != 0) {
        r.Reason = SystemErrorText(errno);
        return r;
    }
    // Opening a pipe would block and a directory cannot be read as bytes.
    if (S_ISDIR(st.st_mode)) {
        r.Reason = SystemErrorText(EISDIR);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.Reason = "Not a regular file";
        return r;
    }
    int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        r.Reason = SystemErrorText(errno);
        return r;
    }
    ::close(fd);
    fd = ::open(fileName.c_str(), O_RDWR | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        r.ReadOnly = false;
    }
    r.Ok = true;
    return r;
}

bool FileExists(const std::string& fileName) {
    struct stat st {};
    // Only directories are excluded, so a device or pipe counts as existing.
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
    // The name is the low 32 bits of the steady clock in milliseconds as eight hex digits; on a
    // clash the loop reads the clock again. An error while checking counts as a free name.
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
    // Only a link is resolved, so Replace renames over the file it points to and keeps the link;
    // if resolution fails the given name is used.
    if (fs::is_symlink(fileName, ec)) {
        fs::path resolved = fs::weakly_canonical(fileName, ec);
        if (!ec) {
            return resolved.string();
        }
    }
    return fileName;
}

std::string RandomSuffix() {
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
    struct stat st {};
    const bool exists = ::stat(FTarget.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode)) {
            ThrowCreateError(fileName, EISDIR);
        }
        int fd = ::open(FTarget.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd < 0) {
            ThrowCreateError(fileName, errno);
        }
        FStream = std::make_unique<TVIDFileStream>(fd, FTarget);
        return;
    }
    fs::path target(FTarget);
    fs::path dir = target.parent_path();
    // The temporary file sits in the target's directory because rename cannot cross file systems.
    std::string prefix = (dir.empty() ? std::string() : dir.string() + "/") + "." +
                         target.filename().string() + ".korvane-";
    int fd = -1;
    // O_EXCL fails with EEXIST on a clash, which retries with a new suffix up to 100 times; any
    // other error ends at once.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        FTempName = prefix + RandomSuffix();
        fd = ::open(FTempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            ThrowCreateError(fileName, errno);
        }
    }
    if (fd < 0) {
        ThrowCreateError(fileName, EEXIST);
    }
    if (exists) {
        // The replacement keeps the owner and permissions of the file it replaces.
        if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
            // Not permitted for other users' files; the mode still follows.
        }
        ::fchmod(fd, st.st_mode & 07777);
    }
    FStream = std::make_unique<TVIDFileStream>(fd, FTempName);
}

TVIDSafeFileWriter::~TVIDSafeFileWriter() {
    FStream.reset();
    if (!FDone && !FTempName.empty()) {
        ::unlink(FTempName.c_str());
    }
}

void TVIDSafeFileWriter::Flush() {
    // Syncing the temporary file puts its content on disk before the rename exposes it.
    if (!FTempName.empty()) {
        FStream->Sync();
    }
    FStream->Close();
}

void TVIDSafeFileWriter::Replace() {
    if (FTempName.empty()) {
        FDone = true;
        return;
    }
    if (::rename(FTempName.c_str(), FTarget.c_str()) != 0) {
        ThrowCreateError(FFileName, errno);
    }
    // Set before the directory sync, so the destructor never unlinks the name that now belongs to
    // the target.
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
