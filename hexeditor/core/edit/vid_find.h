// Searching bytes for a pattern through a byte map (exact or case-folding).
//
// A search compares map[data byte] with the pattern byte (the pattern itself is
// not mapped, so it must already be in mapped form, e.g. lower case), and finds
// the match with the lowest start whose bytes all lie in the searched range.
// Candidates are found with vector compares on two pattern positions and only
// then verified, so the cost stays near a memchr even on repetitive data.
#pragma once

#include "hexeditor/core/text/vid_translation.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vid {

using TVIDFindTable = std::array<uint8_t, 256>;

struct TVIDFindTables {
    TVIDFindTable Exact{};
    TVIDFindTable Case{};
};

// Windows-1252 lower case: A-Z and the upper-case letters of the upper half;
// every other byte is returned as it is.
uint8_t AnsiLowerChar(uint8_t c);
std::string AnsiLowerCase(std::string_view text);

// The exact table (identity) and the case table: each byte read as a character
// of the translation, lower-cased and written back in the translation.
TVIDFindTables BuildFindTables(TVIDTranslationKind translation);

// The byte pattern of a search text: lower-cased when ignoreCase; when isText,
// converted into the translation and, in unicode mode, into 16-bit characters
// (two bytes each, little endian unless bigEndian). Without isText the text's
// bytes are the pattern (lower-cased too when ignoreCase).
std::string PrepareFindPattern(std::string_view text, bool ignoreCase, bool isText,
                               TVIDTranslationKind translation, bool unicodeChars, bool bigEndian);

// Receives the position the scan has reached.
using TVIDFindProgressFn = std::function<void(int32_t position)>;

// The start of the first match at or after searchFrom (a negative searchFrom
// counts as 0) that ends at or before searchUntil (lowered to the last byte),
// or -1. A pattern byte equal to wildcard matches any byte. An empty pattern
// or a range too short for it gives -1.
//
// progress, when set, is called between blocks of about data.size() / 500
// positions (never for data below 500 bytes); it must not change the data.
int32_t FindPattern(std::span<const uint8_t> data, std::span<const uint8_t> pattern,
                    int32_t searchFrom, int32_t searchUntil, const TVIDFindTable& map,
                    std::optional<uint8_t> wildcard, const TVIDFindProgressFn& progress = {});

// The widest vector instructions FindPattern uses; all give the same results.
enum class TVIDFindVectorLevel : uint8_t { fvScalar, fvSse2, fvAvx2 };

// What this processor offers.
TVIDFindVectorLevel BestFindVectorLevel();
TVIDFindVectorLevel FindVectorLevel();
// Lowered to what the processor offers; returns the level now in force. Tests
// and benchmarks pin each level in turn.
TVIDFindVectorLevel SetFindVectorLevel(TVIDFindVectorLevel level);

} // namespace vid
