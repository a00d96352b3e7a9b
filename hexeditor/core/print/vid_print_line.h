// A printed line composed as characters with their attributes (text colour,
// background, marked), from the data rows and the ruler, and the style each
// character is drawn with under the print flags. Toolkit-free: the canvas
// that draws the line only follows these.
#pragma once

#include "hexeditor/core/edit/vid_editor_core.h"
#include "hexeditor/core/layout/vid_color_utils.h"
#include "hexeditor/core/print/vid_print_options.h"
#include "hexeditor/core/render/vid_color_set.h"

#include <cstdint>
#include <vector>

namespace vid {

struct TVIDPrintChar {
    char16_t Ch = u' ';
    TVIDColor Text = 0;
    TVIDColor Background = 0;
    // A selected byte, or the emphasis of the caret's row and column.
    bool Marked = false;
    bool operator==(const TVIDPrintChar&) const = default;
};

using TVIDPrintLine = std::vector<TVIDPrintChar>;

// What of the control printing reads besides its core.
struct TVIDPrintSource {
    explicit TVIDPrintSource(TVIDEditorCore& core) : Core(core) {}
    TVIDEditorCore& Core;
    TVIDColorSet Colors;
    TVIDColor FontColor = clWindowText;
    bool SeparateBlocksInCharField = true;
    // The visible bytes (-1 for empty data).
    int32_t DisplayStart = -1;
    int32_t DisplayEnd = -1;
};

// The row of BytesPerRow bytes from s; bytes past e are blanks. w is the
// width the offsets are padded to.
void ComposeDataRow(const TVIDPrintSource& src, TVIDPrintFlags flags, int32_t s, int32_t e,
                    int32_t w, TVIDPrintLine& line);
void ComposeRulerRow(const TVIDPrintSource& src, TVIDPrintFlags flags, int32_t w,
                     TVIDPrintLine& line);

struct TVIDPrintCellStyle {
    TVIDColor FontColor = clBlack;
    TVIDColor Brush = clWhite;
    bool Bold = false;
    bool operator==(const TVIDPrintCellStyle&) const = default;
};

// The font colour and brush a page starts with: black on white in
// monochrome, else the font colour on white, or on the background colour
// when cells are filled with their colours.
TVIDPrintCellStyle PrintBaseStyle(const TVIDPrintSource& src, TVIDPrintFlags flags);

// How one character is drawn: its colours unless monochrome (a white text
// on white paper turns black), then bold or inverted when it is marked and
// selections are emphasised.
TVIDPrintCellStyle PrintCellStyle(const TVIDPrintChar& ch, TVIDPrintFlags flags,
                                  const TVIDPrintCellStyle& base,
                                  const TVIDSysColorResolver& resolve);

} // namespace vid
