// Runs a piece of a test in a forked child, for what must not touch the test
// process itself: dropped privileges, resource limits, an operation that may
// block or kill the process.
#pragma once

#include <functional>
#include <string>

namespace testsupport {

struct ChildOptions {
    bool asOtherUser = false; // drop to an unprivileged user when running as root
    long fileSizeLimit = 0;   // RLIMIT_FSIZE when > 0 (SIGXFSZ left at its default)
    int timeoutSeconds = 20;  // the child is killed by SIGALRM after this
};

// Returns what the body returned ("" for success), or how the child ended
// when it did not return ("killed by signal 14" for a time-out).
std::string RunInChild(const std::function<std::string()>& body, const ChildOptions& options = {});

} // namespace testsupport
