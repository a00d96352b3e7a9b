// The hand-over frame as the running instance sees it: every byte comes from
// another process and is checked before anything is opened.
#include "platform/handover/vid_handover_payload.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using korvane::DecodeHandoverFrame;
using korvane::EncodeHandoverFrame;
using korvane::kHandoverNameLimit;
using korvane::kHandoverPathLimit;
using korvane::THandoverStatus;

namespace {

// Frame runs every payload through the same encoder a sending process uses, so these tests decode
// well-formed frames unless they build the bytes by hand.
std::vector<uint8_t> Frame(const std::string& payload) {
    return EncodeHandoverFrame(payload);
}

// Builds only the four-byte length, lowest byte first: for 300 (0x12C) the bytes are 0x2C, 0x01,
// 0x00, 0x00, and no payload follows.
std::vector<uint8_t> Header(uint32_t length) {
    return {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
            static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 24)};
}

// A path of exactly `size` bytes made of names of at most 200 bytes.
std::string PathOfSize(size_t size) {
    std::string path;
    while (path.size() < size) {
        // A slash goes at offsets 0, 201, 402 and so on, so each name between slashes is 200 bytes
        // and the last may be shorter; the loop stops at exactly `size` bytes.
        path += (path.size() % 201 == 0) ? '/' : 'a';
    }
    return path;
}

struct PayloadCase {
    const char* what;
    std::string payload;
    THandoverStatus status;
};

TEST(HandoverPayload, AcceptsPathsAndRefusesEverythingElse) {
    // A slash plus exactly kHandoverNameLimit bytes is the longest name accepted; the "name too
    // long" case appends one more byte to it.
    const std::string longestName = "/" + std::string(kHandoverNameLimit, 'n');
    const PayloadCase cases[] = {
        {"empty asks to raise", "", THandoverStatus::hsRaise},
        {"absolute path", "/home/anna/a.bin", THandoverStatus::hsPath},
        {"root", "/", THandoverStatus::hsPath},
        {"non-ASCII names", "/tmp/\xC3\xA4rger/\xE2\x82\xAC \xF0\x9F\x98\x80.bin",
         THandoverStatus::hsPath},
        {"longest name", longestName, THandoverStatus::hsPath},
        {"longest path", PathOfSize(kHandoverPathLimit), THandoverStatus::hsPath},
        {"relative path", "a.bin", THandoverStatus::hsNotPath},
        {"home shorthand", "~/a.bin", THandoverStatus::hsNotPath},
        {"option-like", "--new", THandoverStatus::hsNotPath},
        {"NUL inside", std::string("/tmp/a\0b", 8), THandoverStatus::hsNotPath},
        {"name too long", longestName + "n", THandoverStatus::hsNotPath},
        {"lone continuation byte", "/tmp/\x80", THandoverStatus::hsNotUtf8},
        {"Latin-1 byte", "/tmp/\xE4rger", THandoverStatus::hsNotUtf8},
        {"overlong slash", "/tmp/\xC0\xAF", THandoverStatus::hsNotUtf8},
        {"overlong three bytes", "/\xE0\x80\xAF", THandoverStatus::hsNotUtf8},
        {"surrogate", "/\xED\xA0\x80", THandoverStatus::hsNotUtf8},
        {"beyond U+10FFFF", "/\xF4\x90\x80\x80", THandoverStatus::hsNotUtf8},
        {"truncated sequence", "/tmp/\xE2\x82", THandoverStatus::hsNotUtf8},
        {"0xFF", "/\xFF", THandoverStatus::hsNotUtf8},
    };
    for (const PayloadCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto result = DecodeHandoverFrame(Frame(c.payload));
        EXPECT_EQ(result.Status, c.status);
        // Only hsPath carries a path; a raise, a refusal or any other status must leave Path
        // empty.
        EXPECT_EQ(result.Path, c.status == THandoverStatus::hsPath ? c.payload : "");
        // Checking the bare payload must give the same status as decoding its frame, so the frame
        // layer adds nothing for a well-formed frame.
        EXPECT_EQ(korvane::CheckHandoverPath(c.payload), c.status);
    }
}

TEST(HandoverPayload, RefusesTooLongFromTheHeaderAlone) {
    // Four bytes announcing too much are enough: the receiver buffers nothing more.
    EXPECT_EQ(DecodeHandoverFrame(Header(kHandoverPathLimit + 1)).Status,
              THandoverStatus::hsTooLong);
    // The largest 32-bit length must also give hsTooLong rather than a wait for bytes that would
    // never fit.
    EXPECT_EQ(DecodeHandoverFrame(Header(0xFFFFFFFFu)).Status, THandoverStatus::hsTooLong);
    // A limit-plus-one path is refused the same way whether it arrives framed or is checked
    // directly.
    EXPECT_EQ(DecodeHandoverFrame(Frame(PathOfSize(kHandoverPathLimit + 1))).Status,
              THandoverStatus::hsTooLong);
    EXPECT_EQ(korvane::CheckHandoverPath(PathOfSize(kHandoverPathLimit + 1)),
              THandoverStatus::hsTooLong);
}

TEST(HandoverPayload, WaitsForTheWholeFrameAndRefusesMore) {
    const std::vector<uint8_t> frame = Frame("/tmp/a.bin");
    // Every strict prefix is incomplete, including a client that leaves early.
    for (size_t n = 0; n < frame.size(); ++n) {
        // n runs from 0 through a partial header up to one byte short of the full frame.
        SCOPED_TRACE(n);
        EXPECT_EQ(DecodeHandoverFrame(std::span(frame.data(), n)).Status,
                  THandoverStatus::hsIncomplete);
    }
    std::vector<uint8_t> more = frame;
    more.push_back('/');
    // A single byte past the announced length is enough to refuse the frame.
    EXPECT_EQ(DecodeHandoverFrame(more).Status, THandoverStatus::hsTrailing);
    std::vector<uint8_t> twoFrames = frame;
    const std::vector<uint8_t> raise = Frame("");
    twoFrames.insert(twoFrames.end(), raise.begin(), raise.end());
    // The empty raise frame is four zero bytes; a second complete frame after the first is still
    // trailing data, so one decode accepts exactly one frame.
    EXPECT_EQ(DecodeHandoverFrame(twoFrames).Status, THandoverStatus::hsTrailing);
}

TEST(HandoverPayload, FrameIsLittleEndianLengthThenBytes) {
    const std::string path(300, '/');
    const std::vector<uint8_t> frame = Frame(path);
    // 304 is the 4-byte header plus 300 payload bytes; a length above 255 puts a non-zero value in
    // the second header byte, which shows the byte order.
    ASSERT_EQ(frame.size(), 304u);
    EXPECT_EQ(std::vector<uint8_t>(frame.begin(), frame.begin() + 4), Header(300));
    EXPECT_EQ(std::string(frame.begin() + 4, frame.end()), path);
    // Trailing data counts as refused, while an incomplete frame and a raise request do not.
    EXPECT_TRUE(korvane::IsRefused(THandoverStatus::hsTrailing));
    EXPECT_FALSE(korvane::IsRefused(THandoverStatus::hsIncomplete));
    EXPECT_FALSE(korvane::IsRefused(THandoverStatus::hsRaise));
}

} // namespace
