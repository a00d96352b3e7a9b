/*
 * Runs a callable in a forked child and returns its text result through a pipe. The child arms an
 * alarm, may drop to another user when root, and may set a file-size limit before calling the
 * body. It then writes the body's string and exits. The parent reads until end of file, reaps the
 * child and turns a signal or a silent nonzero exit into a description.
 */
#include "tests/support/child_process.h"

#include <csignal>
#include <cstdlib>
#include <exception>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {

// Loops because write may take only part of the text; on an error or a zero write it stops, and
// the parent sees shorter text.
void WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            return;
        }
        done += static_cast<size_t>(n);
    }
}

} // namespace

std::string RunInChild(const std::function<std::string()>& body, const ChildOptions& options) {
    int fds[2];
    if (::pipe(fds) != 0) {
        return "pipe failed";
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        return "fork failed";
    }
    if (pid == 0) {
        ::close(fds[0]);
        ::alarm(static_cast<unsigned>(options.timeoutSeconds));
        std::string result;
        // The group is dropped before the user, because once the user is no longer root setgid
        // would be denied. A non-root test runs the body as itself.
        if (options.asOtherUser && ::geteuid() == 0 &&
            (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            result = "cannot drop privileges";
        } else {
            if (options.fileSizeLimit > 0) {
                const auto lim = static_cast<rlim_t>(options.fileSizeLimit);
                rlimit r{lim, lim};
                ::setrlimit(RLIMIT_FSIZE, &r);
            }
            // Only std::exception is caught; its message becomes the result.
            try {
                result = body();
            } catch (const std::exception& e) {
                result = std::string("unexpected exception: ") + e.what();
            }
        }
        WriteAll(fds[1], result);
        // _Exit skips atexit handlers and stdio flushing inherited from the test process; a
        // nonempty result gives status 1.
        std::_Exit(result.empty() ? 0 : 1);
    }
    ::close(fds[1]);
    // The parent's write end was closed first, so read reaches end of file once the child exits.
    // Reading before waitpid keeps a large result from filling the pipe and blocking the child.
    std::string text;
    char buf[512];
    for (;;) {
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n <= 0) {
            break;
        }
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A signal is reported with any text written before it, e.g. a time-out by SIGALRM.
    if (WIFSIGNALED(status)) {
        return "killed by signal " + std::to_string(WTERMSIG(status)) + (text.empty() ? "" : ": ") +
               text;
    }
    // A nonzero status with no text (write failed) is described; otherwise the body's text is
    // returned as is.
    if (WEXITSTATUS(status) != 0 && text.empty()) {
        return "exit status " + std::to_string(WEXITSTATUS(status));
    }
    return text;
}

} // namespace testsupport
