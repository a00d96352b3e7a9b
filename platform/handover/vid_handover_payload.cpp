/*
 * Encodes and decodes the handover frame and checks its payload as a path. A receiver passes
 * DecodeHandoverFrame everything it has read so far: the 4-byte length is read first, then the
 * size of the input is compared with the frame, and only a complete frame's payload reaches
 * CheckHandoverPath. CheckHandoverPath runs IsValidUtf8, which steps through the text one whole
 * sequence at a time using Utf8SequenceLength. EncodeHandoverFrame builds the same layout for the
 * sending side.
 */
#include "platform/handover/vid_handover_payload.h"

namespace korvane {

namespace {

// The length of the UTF-8 sequence starting at text[i], or 0 when it is not a
// well-formed one (the table of well-formed byte sequences of Unicode 15).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
    // Offsets are taken from i, so byte(0) is the lead byte.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const unsigned char b0 = byte(0);
    if (b0 < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // Lead bytes 0xC0 and 0xC1 could only start overlong two-byte forms, so the two-byte range
    // starts at 0xC2. Continuation bytes and 0xF5 and above fall through to the final else and are
    // refused.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        if (b0 == 0xE0) {
            low = 0xA0; // no overlong forms
        } else if (b0 == 0xED) {
            high = 0x9F; // no surrogates
        }
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        if (b0 == 0xF0) {
            low = 0x90;
        } else if (b0 == 0xF4) {
            high = 0x8F; // nothing beyond U+10FFFF
        }
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as malformed, not as incomplete.
    if (text.size() - i < length) {
        return 0;
    }
    // The second byte's range depends on the lead byte. For example, E0 A0 80 passes (0xA0 >=
    // low), but E0 80 80 is refused here.
    if (byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t k = 2; k < length; ++k) {
        if (byte(k) < 0x80 || byte(k) > 0xBF) {
            return 0;
        }
    }
    return length;
}

} // namespace

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t length = Utf8SequenceLength(text, i);
        if (length == 0) {
            return false;
        }
        i += length;
    }
    return true;
}

THandoverStatus CheckHandoverPath(std::string_view payload) {
    // An empty payload is a complete raise request, so the path checks below never see it.
    if (payload.empty()) {
        return THandoverStatus::hsRaise;
    }
    // The cheap size test comes before the UTF-8 scan.
    if (payload.size() > kHandoverPathLimit) {
        return THandoverStatus::hsTooLong;
    }
    if (!IsValidUtf8(payload)) {
        return THandoverStatus::hsNotUtf8;
    }
    if (payload.front() != '/' || payload.find('\0') != std::string_view::npos) {
        return THandoverStatus::hsNotPath;
    }
    std::size_t nameStart = 1;
    // Uses <= so that a trailing slash ends the loop on one empty name. For example, "/a/" checks
    // "a", then "", then stops with nameStart at 4.
    while (nameStart <= payload.size()) {
        std::size_t nameEnd = payload.find('/', nameStart);
        if (nameEnd == std::string_view::npos) {
            nameEnd = payload.size();
        }
        if (nameEnd - nameStart > kHandoverNameLimit) {
            return THandoverStatus::hsNotPath;
        }
        nameStart = nameEnd + 1;
    }
    return THandoverStatus::hsPath;
}

THandoverResult DecodeHandoverFrame(std::span<const std::uint8_t> received) {
    if (received.size() < kHandoverHeaderSize) {
        return {};
    }
    // Assembles the length little-endian, so bytes 05 00 00 00 give 5.
    const std::uint32_t length = static_cast<std::uint32_t>(received[0]) |
                                 static_cast<std::uint32_t>(received[1]) << 8 |
                                 static_cast<std::uint32_t>(received[2]) << 16 |
                                 static_cast<std::uint32_t>(received[3]) << 24;
    // Refused from the header alone, before any payload is buffered.
    if (length > kHandoverPathLimit) {
        return {THandoverStatus::hsTooLong, {}};
    }
    const std::size_t frameSize = kHandoverHeaderSize + length;
    // With a length of 5, the frame is 9 bytes, so 7 received bytes are still hsIncomplete.
    if (received.size() < frameSize) {
        return {};
    }
    if (received.size() > frameSize) {
        return {THandoverStatus::hsTrailing, {}};
    }
    const std::string_view payload(
        reinterpret_cast<const char*>(received.data()) + kHandoverHeaderSize, length);
    const THandoverStatus status = CheckHandoverPath(payload);
    // A complete empty payload leaves here as hsRaise with no path.
    if (status != THandoverStatus::hsPath) {
        return {status, {}};
    }
    return {status, std::string(payload)};
}

std::vector<std::uint8_t> EncodeHandoverFrame(std::string_view payload) {
    const auto length = static_cast<std::uint32_t>(payload.size());
    std::vector<std::uint8_t> frame;
    frame.reserve(kHandoverHeaderSize + payload.size());
    // Writes the low byte first, matching the order the decoder reads.
    for (int shift = 0; shift < 32; shift += 8) {
        frame.push_back(static_cast<std::uint8_t>(length >> shift));
    }
    frame.insert(frame.end(), payload.begin(), payload.end());
    return frame;
}

} // namespace korvane
