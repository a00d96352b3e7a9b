/*
 * Gives windows onto an input file, either by mapping whole-page windows that fall within the size
 * announced at open or by reading with pread into an owned buffer. Each View or Read first
 * releases the previous mapping, so only the latest window is valid. NextData uses SEEK_DATA to
 * skip holes. RunGuardedAgainstBusErrors installs a SIGBUS handler that jumps back into it, so
 * that a fault on a mapped view becomes EInputError, and it restores the previous handler on every
 * way out.
 */
#include "app/compare/input_file.h"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvane {

namespace {

std::string ErrorText(int err) {
    return std::strerror(err);
}

int64_t PageSize() {
    // Computed once; 4096 when sysconf reports no page size.
    static const int64_t size = [] {
        const long s = ::sysconf(_SC_PAGESIZE);
        return s > 0 ? static_cast<int64_t>(s) : int64_t{4096};
    }();
    return size;
}

} // namespace

TInputFile::TInputFile(int fd, int file, size_t windowSize, bool allowMapping)
    : FFd(fd), FFile(file), FWindow(windowSize) {
    struct stat st {};
    // Only regular files give their size; any other kind keeps FAnnounced at 0, so View never maps
    // it.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        FAnnounced = static_cast<int64_t>(st.st_size);
    }
    // Whole pages only: a window must start on a page boundary.
    FMappable = allowMapping && windowSize % static_cast<size_t>(PageSize()) == 0;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
}

TInputFile::~TInputFile() {
    Release();
    ::close(FFd);
}

int64_t TInputFile::CurrentSize() const {
    struct stat st {};
    // The announced size stands in when fstat fails.
    return ::fstat(FFd, &st) == 0 ? static_cast<int64_t>(st.st_size) : FAnnounced;
}

void TInputFile::Release() {
    if (FMap) {
        ::munmap(FMap, FMapLength);
        FMap = nullptr;
        FMapLength = 0;
    }
}

bool TInputFile::Maps(const void* addr) const {
    const auto* p = static_cast<const uint8_t*>(addr);
    return FMap && p >= FMap && p < FMap + FMapLength;
}

std::span<const uint8_t> TInputFile::View(int64_t pos) {
    Release();
    // Mapping saves copying every byte; it is used only inside the announced
    // size, since a page past the end cannot be read through a mapping.
    if (FMappable && pos % PageSize() == 0 && pos < FAnnounced) {
        // Trimmed at the announced end: announced 10000, window 8192, pos 8192 maps 1808 bytes.
        const size_t length =
            static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(FWindow), FAnnounced - pos));
        void* m = ::mmap(nullptr, length, PROT_READ, MAP_SHARED | MAP_POPULATE, FFd,
                         static_cast<off_t>(pos));
        if (m != MAP_FAILED) {
            FMap = static_cast<uint8_t*>(m);
            FMapLength = length;
            return {FMap, length};
        }
        // Files that cannot be mapped (and a mapping refused for want of
        // address space) are read instead.
        FMappable = false;
    }
    return Read(pos);
}

std::span<const uint8_t> TInputFile::Read(int64_t pos, size_t count) {
    Release();
    if (!FBuffer) {
        FBuffer.reset(new uint8_t[FWindow]);
    }
    count = std::min(count, FWindow);
    size_t got = 0;
    while (got < count) {
        const ssize_t n = ::pread(FFd, FBuffer.get() + got, count - got,
                                  static_cast<off_t>(pos + static_cast<int64_t>(got)));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw EInputError(FFile, ErrorText(errno));
        }
        // End of file: the span is shorter than count.
        if (n == 0) {
            break;
        }
        got += static_cast<size_t>(n);
    }
    return {FBuffer.get(), got};
}

// The result is rounded down to a page start and kept within [pos, limit]: pos 100, data at 5000,
// page 4096 gives 4096.
int64_t TInputFile::NextData(int64_t pos, int64_t limit) const {
    if (pos >= limit) {
        return pos;
    }
    const off_t next = ::lseek(FFd, static_cast<off_t>(pos), SEEK_DATA);
    if (next < 0) {
        // No data after pos (ENXIO): a hole to the end; anything else: unknown.
        return errno == ENXIO ? limit : pos;
    }
    const int64_t page = PageSize();
    return std::min<int64_t>(limit, std::max<int64_t>(pos, next / page * page));
}

namespace {

sigjmp_buf gBusJump;
volatile sig_atomic_t gBusArmed = 0;
void* volatile gBusAddress = nullptr;

void OnBusError(int sig, siginfo_t* info, void*) {
    if (!gBusArmed) {
        // Not a read of an input's view: the default action, as without us.
        ::signal(sig, SIG_DFL);
        ::raise(sig);
        return;
    }
    gBusArmed = 0;
    // Kept so the caller can tell, through Maps, which file faulted.
    gBusAddress = info->si_addr;
    // sigsetjmp saved the signal mask, so this jump also unblocks SIGBUS, which is blocked while
    // the handler runs.
    siglongjmp(gBusJump, 1);
}

} // namespace

void RunGuardedAgainstBusErrors(const TInputFile& f1, const TInputFile& f2, void (*scan)(void*),
                                void* context) {
    struct sigaction action {};
    struct sigaction previous {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &previous);
    // Nonzero only when OnBusError jumps back here.
    if (sigsetjmp(gBusJump, 1) != 0) {
        ::sigaction(SIGBUS, &previous, nullptr);
        // Any fault address outside f2's mapping is put down to f1.
        const int file = f2.Maps(gBusAddress) ? f2.File() : f1.File();
        throw EInputError(file, "The file shrank or could not be read while it was compared");
    }
    // Armed only after sigsetjmp has filled gBusJump, and only around scan.
    gBusArmed = 1;
    try {
        scan(context);
    } catch (...) {
        gBusArmed = 0;
        ::sigaction(SIGBUS, &previous, nullptr);
        throw;
    }
    gBusArmed = 0;
    ::sigaction(SIGBUS, &previous, nullptr);
}

} // namespace korvane
