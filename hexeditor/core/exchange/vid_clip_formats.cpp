/*
 * Lists the clipboard formats the editor offers, gives the registered name of each non-standard
 * one, and labels any format for display. The order of the lists matters: OLEHasSupportedFormat
 * returns the first format the offered predicate accepts, while OfferedFormats keeps every match
 * in list order.
 */
#include "hexeditor/core/exchange/vid_clip_formats.h"

#include <array>

namespace vid {

TClipFormats GetMyOLEFormats(bool supportsOtherFormats) {
    if (!supportsOtherFormats) {
        // Without other formats, only the private block and the file list are used.
        return {cfPrivate, cfHDrop};
    }
    return {cfPrivate, cfHDrop,        cfText,   cfRichText,      cfUnicodeText, cfBitmap,
            cfPalette, cfMetafilePict, cfTiff,   cfOemText,       cfDib,         cfRiff,
            cfWave,    cfEnhMetafile,  cfLocale, cfRegEditHexData};
}

std::string RegisteredFormatName(uint32_t format) {
    switch (format) {
    case cfPrivate:
        return "TVIDarodurirEx Clipboard Format";
    case cfRegEditHexData:
        return "RegEdit_HexData";
    case cfRichText:
        return "Rich Text Format";
    case cfFileContents:
        return "FileContents";
    case cfFileGroupDescriptor:
        return "FileGroupDescriptor";
    case cfPerformedDropEffect:
        return "Performed DropEffect";
    case cfLogicalPerformedDropEffect:
        return "Logical Performed DropEffect";
    default:
        // Standard formats and unknown ones get an empty name, which FormatLabel turns into a
        // number in parentheses.
        return {};
    }
}

std::string FormatLabel(uint32_t format) {
    static constexpr std::array<const char*, 16> kStandard = {
        "Text",
        "Bitmap Picture",
        "Metafile Picture",
        "Microsoft Symbolic Link (SYLK) data",
        "Software Arts' Data Interchange Format",
        "Tagged Image File Format (TIFF) Picture",
        "OEM Text",
        "Device Independent Bitmap Picture",
        "Color Palete",
        "Pen Data",
        "RIFF Audio Data",
        "Wave Audio",
        "Unicode Text",
        "Enhanced Metafile Picture",
        "File List",
        "Text Locale"};
    // Standard format ids 1 to 16 index the table from zero, so id 1 gives "Text".
    if (format >= 1 && format <= kStandard.size()) {
        return kStandard[format - 1];
    }
    std::string name = RegisteredFormatName(format);
    const auto first = name.find_first_not_of(" \t\r\n");
    // An empty or whitespace-only name falls back to the id, so an unregistered format 42 gives
    // "(42)".
    if (first == std::string::npos) {
        return "(" + std::to_string(format) + ")";
    }
    name.erase(0, first);
    name.erase(name.find_last_not_of(" \t\r\n") + 1);
    return name;
}

std::optional<TVIDClipFormat> OLEHasSupportedFormat(const TOffered& offered,
                                                    const TClipFormats& formats) {
    for (TVIDClipFormat f : formats) {
        if (offered(f)) {
            return f;
        }
    }
    return std::nullopt;
}

TClipFormats OfferedFormats(const TOffered& offered, const TClipFormats& formats) {
    TClipFormats result;
    for (TVIDClipFormat f : formats) {
        if (offered(f)) {
            result.push_back(f);
        }
    }
    return result;
}

} // namespace vid
