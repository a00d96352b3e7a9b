// Find Next over one pane: the search options the Find dialog edits, the
// search state the workbench keeps between searches, and the step that
// prepares a new search or continues the current one.
//
// All three modes run on the editor's own search engine. Unicode and Hex
// compare bytes exactly (case is never folded there); Anscii searches the
// pane's prepared pattern, folding case when asked. A search that would have
// nothing to compare (Unicode with no text, Hex with no hexadecimal digit) is
// refused instead of "matching" at its start position.
#pragma once

#include "hexeditor/core/edit/vid_editor_core.h"

#include <cstdint>
#include <string>
#include <vector>

namespace korvane {

enum class TFindMode : uint8_t { fmAnscii, fmUnicode, fmHex };

// What the Find dialog's controls hold.
struct TFindOptions {
    std::u16string Text;
    TFindMode Mode = TFindMode::fmAnscii;
    bool NoCase = false; // honoured in Anscii mode only
    bool CurPos = false; // start a new search at the caret instead of 0

    bool operator==(const TFindOptions&) const = default;
};

// Shared by both panes for the whole run.
struct TFindState {
    // Where the next search starts: the last match + 1, or 0 after a failure.
    int32_t FindPos = 0;
    // The pattern of Anscii mode as the searched pane prepared it.
    std::string FindData;
    // The bytes of Unicode and Hex mode.
    std::vector<uint8_t> FindPattern;
    // 0: the next Find Next prepares a new search; 1: it continues this one.
    int Tag = 0;

    // The search being continued, as it was prepared.
    TFindMode Mode = TFindMode::fmAnscii;
    bool NoCase = false;
    std::string AnsiText; // the text in the Anscii code page
    // The text holds a character the Anscii code page lacks, so no Anscii
    // document text can equal it.
    bool Unmatchable = false;
};

enum class TFindOutcome : uint8_t { foFound, foNotFound, foNothingToFind };

struct TFindResult {
    TFindOutcome Outcome = TFindOutcome::foNotFound;
    // The match, or -1 (also for foNothingToFind).
    int32_t Position = -1;
};

// One Find Next on pane. With Tag 0 it first prepares a new search from
// options (starting at the pane's caret when CurPos is set, else at 0). Then
// it searches from FindPos to the end; FindPos becomes the result + 1 and Tag
// 1. A refused search (foNothingToFind) leaves FindPos and Tag as they were.
// The pane's progress event, when the caller has switched it on, may throw to
// stop the search; the exception passes through with Tag unchanged.
TFindResult FindNext(TFindState& state, vid::TVIDEditorCore& pane, const TFindOptions& options);

// The text of options in the Anscii code page; false when a character has no
// byte there (it is then written as '?').
bool ToAnsi(const std::u16string& text, std::string& out);

// The Unicode pattern: the 16-bit units in little-endian order.
std::vector<uint8_t> UnicodePattern(const std::u16string& text);

} // namespace korvane
