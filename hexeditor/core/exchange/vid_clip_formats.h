// The formats the editor exchanges through the clipboard and drag and drop:
// their identifiers, the order in which pasted data is looked for, and the
// names the format chooser shows.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vid {

// The standard formats keep their well-known numbers; the registered ones
// take numbers from the registered range.
enum TVIDClipFormat : uint32_t {
    cfText = 1,
    cfBitmap = 2,
    cfMetafilePict = 3,
    cfSylk = 4,
    cfDif = 5,
    cfTiff = 6,
    cfOemText = 7,
    cfDib = 8,
    cfPalette = 9,
    cfPenData = 10,
    cfRiff = 11,
    cfWave = 12,
    cfUnicodeText = 13,
    cfEnhMetafile = 14,
    cfHDrop = 15,
    cfLocale = 16,
    cfPrivate = 0xC000,
    cfRegEditHexData,
    cfRichText,
    cfFileContents,
    cfFileGroupDescriptor,
    cfPerformedDropEffect,
    cfLogicalPerformedDropEffect,
};

// The operation a foreign data object is read for.
enum class TVIDOLEOperation { oleClipboard, oleDrop };

using TClipFormats = std::vector<TVIDClipFormat>;

// The accepted formats in order of preference: the private format and file
// lists, then (when other formats are supported) every foreign one.
TClipFormats GetMyOLEFormats(bool supportsOtherFormats);

// The name a registered format is registered under; empty for standard ones.
std::string RegisteredFormatName(uint32_t format);

// The chooser's label of a format: the standard names, the registered name,
// or the number in parentheses.
std::string FormatLabel(uint32_t format);

using TOffered = std::function<bool(TVIDClipFormat)>;

// The first format of the list that the source offers.
std::optional<TVIDClipFormat> OLEHasSupportedFormat(const TOffered& offered,
                                                    const TClipFormats& formats);

// Every format of the list that the source offers, in list order.
TClipFormats OfferedFormats(const TOffered& offered, const TClipFormats& formats);

// Text formats, whose content may be read as hex text.
inline bool IsTextFormat(uint32_t format) {
    return format == cfText || format == cfOemText;
}

} // namespace vid
