// The bytes a second start hands to the running instance: its first argument
// as a path. The receiving end treats them as untrusted, so the decoder checks
// everything and accepts nothing but a path (or the empty "raise" request).
//
// A frame is a 4-byte little-endian length N followed by N payload bytes. The
// length tells the receiver when the payload is complete, so a client that
// connects and leaves without a frame (a probe for a live instance) is told
// apart from an empty payload, which asks the instance to raise its window.
//
// A path here is what the running instance can open without guessing:
//   - valid UTF-8 (no overlong forms, no surrogates, nothing beyond U+10FFFF);
//   - absolute (starts with '/'): a relative name would be resolved against the
//     other process's working folder, so the sender makes it absolute first;
//   - no NUL byte, at most kHandoverPathLimit bytes in all and at most
//     kHandoverNameLimit bytes between two slashes (the kernel's limits).
// Plain C++ and the standard library only, so that it can be fuzzed alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

// PATH_MAX less its terminator, and NAME_MAX.
inline constexpr std::size_t kHandoverPathLimit = 4095;
inline constexpr std::size_t kHandoverNameLimit = 255;
inline constexpr std::size_t kHandoverHeaderSize = 4;
// The most a receiver ever buffers for one connection.
inline constexpr std::size_t kHandoverFrameLimit = kHandoverHeaderSize + kHandoverPathLimit;

enum class THandoverStatus {
    hsIncomplete, // more bytes are needed; nothing is wrong yet
    hsRaise,      // a complete, empty payload: raise the window
    hsPath,       // a complete payload holding an acceptable path
    hsTooLong,    // the announced length exceeds kHandoverPathLimit
    hsNotUtf8,    // the payload is not valid UTF-8
    hsNotPath,    // valid UTF-8 but not an absolute path within the limits
    hsTrailing,   // bytes follow the frame: nothing else may come
};

struct THandoverResult {
    THandoverStatus Status = THandoverStatus::hsIncomplete;
    std::string Path; // set for hsPath only
};

// True for the statuses after which the connection is finished with.
constexpr bool IsRefused(THandoverStatus status) {
    return status == THandoverStatus::hsTooLong || status == THandoverStatus::hsNotUtf8 ||
           status == THandoverStatus::hsNotPath || status == THandoverStatus::hsTrailing;
}

// Decodes everything received on one connection so far. Refuses as soon as the
// header announces too much, so a receiver never buffers more than
// kHandoverFrameLimit bytes.
THandoverResult DecodeHandoverFrame(std::span<const std::uint8_t> received);

// The frame for a payload; the sender checks the path with CheckHandoverPath
// first (an unacceptable one would only be refused by the receiver).
std::vector<std::uint8_t> EncodeHandoverFrame(std::string_view payload);

// hsRaise for an empty payload, hsPath for an acceptable path, else the
// reason it is refused.
THandoverStatus CheckHandoverPath(std::string_view payload);

bool IsValidUtf8(std::string_view text);

} // namespace korvane
