/*
 * Builds message texts: FormatMessage fills %s placeholders in order, and SystemErrorText turns an
 * errno value into text.
 */
#include "hexeditor/core/bytes/vid_errors.h"

#include <cstring>

namespace vid {

std::string FormatMessage(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(pattern.size() + 64);
    auto next = args.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        // A %s with no argument left is copied as written, and extra arguments are dropped: ("a %s
        // %s", {"x"}) gives "a x %s".
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' &&
            next != args.end()) {
            out.append(*next++);
            ++i;
        } else {
            out.push_back(pattern[i]);
        }
    }
    return out;
}

std::string SystemErrorText(int err) {
    char buf[256];
    // GNU strerror_r may return a static string instead of filling buf.
    const char* text = strerror_r(err, buf, sizeof buf);
    return text ? std::string(text) : std::string("Unknown error");
}

} // namespace vid
