/*
 * Runs one Find Next step on an editor pane. While Tag is 0, the call first turns the dialog text
 * into an Anscii string and, for Unicode and Hex, a byte pattern, and picks the start position.
 * Every call then searches from FindPos to the end and moves FindPos past the result. The state
 * outlives calls and is shared by panes, while the pane's prepared search data is rebuilt on every
 * call.
 */
#include "app/find/find_search.h"

#include "hexeditor/core/text/vid_code_pages.h"
#include "hexeditor/core/text/vid_hex_text.h"

namespace korvane {

bool ToAnsi(const std::u16string& text, std::string& out) {
    out.clear();
    out.reserve(text.size());
    bool all = true;
    for (const char16_t c : text) {
        // A character with no byte in the code page becomes the default character and marks the
        // text as not fully converted.
        if (const auto b = vid::UnicodeToAnsi(c)) {
            out.push_back(static_cast<char>(*b));
        } else {
            out.push_back(static_cast<char>(vid::kCodePageDefaultChar));
            all = false;
        }
    }
    return all;
}

std::vector<uint8_t> UnicodePattern(const std::u16string& text) {
    std::vector<uint8_t> out;
    out.reserve(2 * text.size());
    for (const char16_t c : text) {
        // Low byte first: 'A' (0x0041) becomes 41 00.
        out.push_back(static_cast<uint8_t>(c & 0xFF));
        out.push_back(static_cast<uint8_t>(c >> 8));
    }
    return out;
}

namespace {

// Hexadecimal digits are plain ASCII; anything beyond it is skipped like any
// other character that is not a digit.
std::string HexSource(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char16_t c : text) {
        out.push_back(c < 0x80 ? static_cast<char>(c) : ' ');
    }
    return out;
}

void Prepare(TFindState& state, vid::TVIDEditorCore& pane, const TFindOptions& options) {
    state.Mode = options.Mode;
    // Case folding survives only in Anscii mode, so Unicode and Hex always compare bytes exactly.
    state.NoCase = options.Mode == TFindMode::fmAnscii && options.NoCase;
    // Computed in every mode, but only the Anscii branch of FindNext consults Unmatchable.
    state.Unmatchable = !ToAnsi(options.Text, state.AnsiText);
    switch (options.Mode) {
    case TFindMode::fmAnscii:
        state.FindPattern.assign(state.AnsiText.begin(), state.AnsiText.end());
        break;
    case TFindMode::fmHex:
        state.FindPattern = vid::ConvertHexToBin(HexSource(options.Text), pane.SwapNibbles);
        break;
    case TFindMode::fmUnicode:
        state.FindPattern = UnicodePattern(options.Text);
        break;
    }
    state.FindPos = options.CurPos ? pane.GetCursorPos() : 0;
}

} // namespace

TFindResult FindNext(TFindState& state, vid::TVIDEditorCore& pane, const TFindOptions& options) {
    if (state.Tag == 0) {
        Prepare(state, pane, options);
    }
    const bool anscii = state.Mode == TFindMode::fmAnscii;
    if (!anscii && state.FindPattern.empty()) {
        return {TFindOutcome::foNothingToFind, -1};
    }
    // The searched pane's own tables: the other pane may never have prepared
    // this search (the panes share the state, not their tables).
    state.FindData = pane.PrepareFindReplaceData(state.AnsiText, state.NoCase, anscii);
    const int32_t size = pane.GetDataSize();
    int32_t result = -1;
    if (anscii) {
        // A text that could not be converted skips the engine and reports not found.
        if (!state.Unmatchable) {
            result = pane.Find(reinterpret_cast<const uint8_t*>(state.FindData.data()),
                               static_cast<int32_t>(state.FindData.size()), state.FindPos, size,
                               state.NoCase);
        }
    } else {
        result = pane.Find(state.FindPattern.data(), static_cast<int32_t>(state.FindPattern.size()),
                           state.FindPos, size, false);
    }
    // A failed search gives -1, so FindPos returns to 0 and the next step starts from the
    // beginning.
    state.FindPos = result + 1;
    state.Tag = 1;
    return {result < 0 ? TFindOutcome::foNotFound : TFindOutcome::foFound, result};
}

} // namespace korvane
