// The whole data and the selection as text and as hex.
#include "hexeditor/core/edit/vid_editor_core.h"

#include "hexeditor/core/text/vid_hex_text.h"

#include <vector>

namespace vid {

// Copies every data byte unchanged into a std::string; the length is passed explicitly, so zero
// bytes inside the data are kept. Unlike SetAsText, no translation is applied.
std::string TVIDEditorCore::GetAsText() const {
    return std::string(reinterpret_cast<const char*>(GetFastPointer()),
                       static_cast<size_t>(GetDataSize()));
}

void TVIDEditorCore::SetAsText(std::string_view text) {
    // Selecting every byte first makes ReplaceSelection cover the whole data. The guard avoids
    // asking for the range 0 to -1 when the data is empty.
    if (GetDataSize() > 0) {
        NewSelection(0, GetDataSize() - 1);
    }
    // The text is copied because the view is read-only and the translation rewrites its buffer in
    // place.
    std::vector<uint8_t> copy(text.begin(), text.end());
    TranslateBufferFromAnsi(FTranslation, copy.data(), copy.data(),
                            static_cast<int32_t>(copy.size()));
    ReplaceSelection(copy.data(), static_cast<int32_t>(copy.size()), {}, true);
}

std::string TVIDEditorCore::GetAsHex() const {
    return ConvertBinToHex(GetFastPointer(), GetDataSize(), SwapNibbles);
}

void TVIDEditorCore::SetAsHex(std::string_view hex) {
    if (GetDataSize() > 0) {
        NewSelection(0, GetDataSize() - 1);
    }
    // Decodes with the same SwapNibbles setting that GetAsHex encodes with.
    const std::vector<uint8_t> bytes = ConvertHexToBin(hex, SwapNibbles);
    ReplaceSelection(bytes.data(), static_cast<int32_t>(bytes.size()), {}, true);
}

std::string TVIDEditorCore::GetSelectionAsText() const {
    // When the data or the selection is empty, an empty string is returned instead of reading at
    // SelLower.
    if (GetDataSize() <= 0 || GetSelCount() < 1) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(GetFastPointer() + SelLower()),
                       static_cast<size_t>(GetSelCount()));
}

void TVIDEditorCore::SetSelectionAsText(std::string_view text) {
    // With empty text, ReplaceSelection is never called, so the selection stays as it is.
    if (text.empty()) {
        return;
    }
    // The bytes go in as given; unlike SetAsText, no translation from ANSI happens here.
    ReplaceSelection(reinterpret_cast<const uint8_t*>(text.data()),
                     static_cast<int32_t>(text.size()), {}, true);
}

std::string TVIDEditorCore::GetSelectionAsHex() const {
    if (GetDataSize() <= 0 || GetSelCount() < 1) {
        return {};
    }
    return ConvertBinToHex(GetFastPointer() + SelLower(), GetSelCount(), SwapNibbles);
}

void TVIDEditorCore::SetSelectionAsHex(std::string_view hex) {
    if (hex.empty()) {
        return;
    }
    const std::vector<uint8_t> bytes = ConvertHexToBin(hex, SwapNibbles);
    // The decoded bytes take the same path as text, so hex that decodes to no bytes also changes
    // nothing.
    SetSelectionAsText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace vid
