// Exception kinds raised by the hex data core.
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vid {

// The editor's own error: every message is one of the editor's fixed texts.
class EVIDarOdurir : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file could not be opened (or saved because it is read-only).
class EFOpenError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file could not be created for writing.
class EFCreateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reading or writing a stream failed part way.
class EStreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Fixed message texts.
inline constexpr const char* kMsgOutOfBounds = "Data position/length out of data bounds";
inline constexpr const char* kMsgCancelled = "Operation Cancelled";
inline constexpr const char* kMsgFixedSize = "Cannot change fixed filesize";
inline constexpr const char* kMsgNoFileName = "No Filename specified";
inline constexpr const char* kMsgTooLarge = "File is larger than 2147483647 bytes";

// Replaces each %s of a message template in turn by the given arguments.
std::string FormatMessage(std::string_view pattern, std::initializer_list<std::string_view> args);

// The system's text for an errno value.
std::string SystemErrorText(int err);

} // namespace vid
