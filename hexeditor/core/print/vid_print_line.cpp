/*
 * Composes one printed line as a vector of TVIDPrintChar cells, each holding a character, a text
 * colour, a background and a Marked flag. ComposeDataRow writes the offset, hex digits, two blanks
 * and characters of one row, and ComposeRulerRow writes the ruler in the same layout.
 * PrintBaseStyle and PrintCellStyle turn the flags and cell colours into what the canvas draws.
 * Both composers clear the line first, so one buffer serves every row.
 */
#include "hexeditor/core/print/vid_print_line.h"

#include "hexeditor/core/text/vid_code_pages.h"
#include "hexeditor/core/text/vid_translation.h"
#include "hexeditor/core/text/vid_unicode_mode.h"

#include <algorithm>
#include <string>

namespace vid {

namespace {

// A separating blank takes the attributes of the character before it.
void Blank(TVIDPrintLine& line) {
    // On an empty line the blank starts from default attributes.
    TVIDPrintChar c = line.empty() ? TVIDPrintChar{} : line.back();
    c.Ch = u' ';
    line.push_back(c);
}

bool OffsetColon(TVIDPrintFlags flags) {
    // Without background colours, or in monochrome, the offset ends in a colon; the ruler's
    // lead-in counts the same character so both rows line up.
    return !flags.Has(pfUseBackgroundColor) || flags.Has(pfMonochrome);
}

} // namespace

void ComposeDataRow(const TVIDPrintSource& src, TVIDPrintFlags flags, int32_t s, int32_t e,
                    int32_t w, TVIDPrintLine& line) {
    line.clear();
    TVIDEditorCore& core = src.Core;
    const TVIDGeometry& geo = core.Geometry();
    const TVIDColorSet& c = src.Colors;
    const int32_t bpr = geo.BytesPerRow();
    const int32_t size = core.GetDataSize();
    const uint8_t* data = core.GetFastPointer();
    const bool useBg = flags.Has(pfUseBackgroundColor);
    const bool mono = flags.Has(pfMonochrome);
    const bool inChar = core.CaretInCharField();
    const bool hasSel = core.HasSelection();
    const int32_t selLo = core.SelLower(), selHi = core.SelUpper();
    // Bytes past e are never marked, so marking stops at the range's last byte even when the
    // selection runs on.
    const auto selected = [&](int64_t q) { return hasSel && q >= selLo && q <= selHi && q <= e; };
    // Positions at or past the data size are never reported as changed, so the unicode pair test
    // may ask about q + 1.
    const auto changed = [&](int64_t q) {
        return q < size && core.HasChanged(static_cast<int32_t>(q));
    };

    // 1. Offset.
    const std::string offset = core.GetOffsetString(static_cast<uint32_t>(s));
    if (!offset.empty()) {
        // The caret row is found by data-row index: the cursor's grid row minus kFirstDataRow.
        const bool caretRow = s / bpr == core.Cursor().Row - kFirstDataRow;
        TVIDPrintChar a;
        // Without background colours the caret row is marked instead of coloured. In colour mode
        // it takes the current-offset colours and is marked only in monochrome.
        if (!useBg) {
            a = {u' ', src.FontColor, c.Background, caretRow};
        } else if (caretRow) {
            a = {u' ', c.CurrentOffset, c.CurrentOffsetBackground, mono};
        } else {
            a = {u' ', c.Offset, c.OffsetBackGround, false};
        }
        // Left padding right-aligns the offset to w characters, for example a 3-character offset
        // with w 6 gets three spaces.
        std::string text(
            static_cast<size_t>(std::max<int32_t>(0, w - static_cast<int32_t>(offset.size()))),
            ' ');
        text += offset;
        if (OffsetColon(flags)) {
            text.push_back(':');
        }
        for (const char ch : text) {
            a.Ch = static_cast<char16_t>(static_cast<unsigned char>(ch));
            line.push_back(a);
        }
        // The blank after the offset is marked only on the caret row when there are no background
        // colours.
        line.push_back({u' ', src.FontColor, c.Background, caretRow && !useBg});
    }

    // 2. Hexadecimal digits.
    const TVIDColor fieldBg = inChar ? c.Background : c.ActiveFieldBackground;
    // The field holding the caret gets the active background. Column groups alternate between the
    // odd and even text colours, starting with the odd one.
    TVIDColor columnText = c.OddColumn;
    const char* digits = core.HexDigits();
    const int32_t bpb = geo.BytesPerBlock();
    const int32_t bpc = geo.BytesPerColumn();
    for (int32_t i = 1; i <= bpr; ++i) {
        const int64_t q = int64_t{s} + i - 1;
        TVIDPrintChar a{u' ', columnText, fieldBg, selected(q)};
        // Changed bytes replace both colours with the changed ones but keep their Marked flag.
        if (q <= e && changed(q)) {
            a.Text = c.ChangedText;
            a.Background = c.ChangedBackground;
        }
        if (q <= e) {
            // digits maps each nibble to its character; with SwapNibbles a byte 0x3A prints the
            // digit for 10 before the digit for 3.
            const uint8_t v = data[q];
            char16_t hi = static_cast<char16_t>(digits[v >> 4]);
            char16_t lo = static_cast<char16_t>(digits[v & 15]);
            if (core.SwapNibbles) {
                std::swap(hi, lo);
            }
            a.Ch = hi;
            line.push_back(a);
            a.Ch = lo;
            line.push_back(a);
        } else {
            line.push_back(a);
            line.push_back(a);
        }
        if (i < bpr) {
            // A block end and a column-group end at the same byte give two blanks; nothing is
            // added after the last byte.
            if (bpb > 1 && i % bpb == 0) {
                Blank(line);
            }
            if (bpc > 0 && i % bpc == 0) {
                Blank(line);
                columnText = columnText == c.OddColumn ? c.EvenColumn : c.OddColumn;
            }
        }
    }

    // 3. Between the fields.
    line.push_back({u' ', src.FontColor, c.Background, false});
    // Together with the blank before it, this stands for the separator column between the fields.
    line.push_back({u' ', src.FontColor, c.Background, false});

    // 4, 5. Characters.
    const TVIDColor charBg = inChar ? c.ActiveFieldBackground : c.Background;
    const int32_t ru = geo.RU();
    // Block gaps in the character field appear only with SeparateBlocksInCharField and blocks of
    // more than one byte.
    const bool separate = src.SeparateBlocksInCharField && bpb > 1;
    if (!geo.UnicodeChars()) {
        for (int32_t i = 1; i <= bpr; ++i) {
            const int64_t q = int64_t{s} + i - 1;
            TVIDPrintChar a{u' ', src.FontColor, charBg, selected(q)};
            if (q <= e) {
                if (changed(q)) {
                    a.Text = c.ChangedText;
                    a.Background = c.ChangedBackground;
                }
                // The byte goes through the editor's translation and masking to a single-byte
                // character, then to UTF-16.
                a.Ch = AnsiToUnicode(TranslateToAnsiChar(core.Translation(), data[q],
                                                         core.MaskChar(), core.MaskedChars()));
            }
            line.push_back(a);
            if (i < bpr) {
                if (separate && i % bpb == 0) {
                    Blank(line);
                }
                // A ruler unit of 1 adds no gaps; with 4, a blank follows every fourth character.
                if (ru != 1 && ru > 0 && i % ru == 0) {
                    Blank(line);
                }
            }
        }
        return;
    }
    // last is the index of the last character; with 16 bytes per row it is 7, giving eight
    // two-byte characters.
    const int32_t last = (bpr - 1) / 2;
    const bool bigEndian = geo.UnicodeBigEndian();
    const int32_t halfBlock = bpb / 2;
    for (int32_t k = 0; k <= last; ++k) {
        const int64_t q = int64_t{s} + 2 * k;
        TVIDPrintChar a{u' ', src.FontColor, charBg, selected(q)};
        if (q <= e) {
            // A character counts as changed when either of its two bytes is.
            if (changed(q) || changed(q + 1)) {
                a.Text = c.ChangedText;
                a.Background = c.ChangedBackground;
            }
            // At the end of the data only one byte may remain, so ReadWideChar is told how many
            // bytes are really there.
            const char16_t wch = ReadWideChar(
                data + q, static_cast<int32_t>(std::min<int64_t>(2, size - q)), bigEndian);
            a.Ch = MaskWideChar(wch, core.MaskChar(), core.MaskedChars());
        }
        line.push_back(a);
        if (k < last) {
            if (separate && halfBlock > 0 && (k + 1) % halfBlock == 0) {
                Blank(line);
            }
            // The test is on the byte offset 2k. With a ruler unit of 4, blanks follow characters
            // 0, 2, 4 and so on, the same places as the ruler's test on 2 * (k - 1) with its
            // 1-based k.
            if (ru != 2 && ru > 0 && (2 * k) % ru == 0) {
                Blank(line);
            }
        }
    }
}

void ComposeRulerRow(const TVIDPrintSource& src, TVIDPrintFlags flags, int32_t w,
                     TVIDPrintLine& line) {
    line.clear();
    TVIDEditorCore& core = src.Core;
    const TVIDGeometry& geo = core.Geometry();
    const TVIDColorSet& c = src.Colors;
    const bool useBg = flags.Has(pfUseBackgroundColor);
    const bool mono = flags.Has(pfMonochrome);
    const TVIDPrintChar blank{u' ', c.Offset, c.OffsetBackGround, false};
    // The lead-in covers the offset width, the optional colon and the blank after the offset, so
    // the first ruler digit sits above the first data digit.
    const int32_t lead = std::max(0, w) + (OffsetColon(flags) ? 1 : 0) + 1;
    line.assign(static_cast<size_t>(lead), blank);

    const int32_t caretCol = core.Cursor().Col;
    // A ruler character in the caret's column is marked, or takes the current-offset colours when
    // background colours are used, as in the offset column.
    const auto rulerChar = [&](char ch, int32_t col) {
        const bool caret = col == caretCol;
        TVIDPrintChar a{static_cast<char16_t>(static_cast<unsigned char>(ch)), src.FontColor,
                        c.Background, caret};
        if (useBg) {
            a = caret ? TVIDPrintChar{a.Ch, c.CurrentOffset, c.CurrentOffsetBackground, mono}
                      : TVIDPrintChar{a.Ch, c.Offset, c.OffsetBackGround, false};
        }
        line.push_back(a);
    };

    const int32_t bpb = geo.BytesPerBlock();
    const int32_t bpc = geo.BytesPerColumn();
    const std::string& hex = core.HexRulerText();
    const auto hexLen = static_cast<int32_t>(hex.size());
    for (int32_t k = 1; k <= hexLen; ++k) {
        // Ruler character k belongs to grid column k + 1, so k 1 is column kFirstDataCol and can
        // match the caret's column.
        rulerChar(hex[static_cast<size_t>(k - 1)], k + 1);
        if (k < hexLen) {
            // Gaps follow every 2 × bpb and 2 × bpc ruler digits, the same places where the data
            // rows add blanks after blocks and column groups.
            if (bpb > 1 && k % (2 * bpb) == 0) {
                line.push_back(blank);
            }
            if (bpc > 0 && k % (2 * bpc) == 0) {
                line.push_back(blank);
            }
        }
    }
    line.push_back(blank);
    line.push_back(blank);

    const std::string& chars = core.CharRulerText();
    const auto charLen = static_cast<int32_t>(chars.size());
    const int32_t ru = geo.RU();
    const bool separate = src.SeparateBlocksInCharField && bpb > 1;
    // firstCol + k is the grid column of character k: with 16 bytes per row, character 1 lands in
    // column 35, the first character column.
    const int32_t firstCol = 2 * geo.BytesPerRow() + 2;
    for (int32_t k = 1; k <= charLen; ++k) {
        rulerChar(chars[static_cast<size_t>(k - 1)], firstCol + k);
        // Nothing is appended after the last ruler character.
        if (k == charLen) {
            break;
        }
        if (!geo.UnicodeChars()) {
            if (separate && k % bpb == 0) {
                line.push_back(blank);
            }
            if (ru != 1 && ru > 0 && k % ru == 0) {
                line.push_back(blank);
            }
        } else {
            if (separate && bpb / 2 > 0 && k % (bpb / 2) == 0) {
                line.push_back(blank);
            }
            if (ru != 2 && ru > 0 && (2 * (k - 1)) % ru == 0) {
                line.push_back(blank);
            }
        }
    }
}

TVIDPrintCellStyle PrintBaseStyle(const TVIDPrintSource& src, TVIDPrintFlags flags) {
    const bool mono = flags.Has(pfMonochrome);
    TVIDPrintCellStyle base;
    // Monochrome or uncoloured output prints on white; the text is forced to black only in
    // monochrome.
    base.Brush = mono || !flags.Has(pfUseBackgroundColor) ? clWhite : src.Colors.Background;
    base.FontColor = mono ? clBlack : src.FontColor;
    return base;
}

TVIDPrintCellStyle PrintCellStyle(const TVIDPrintChar& ch, TVIDPrintFlags flags,
                                  const TVIDPrintCellStyle& base,
                                  const TVIDSysColorResolver& resolve) {
    const bool mono = flags.Has(pfMonochrome);
    const bool useBg = flags.Has(pfUseBackgroundColor);
    TVIDPrintCellStyle style = base;
    // Outside monochrome each cell keeps its own text colour. Without backgrounds, white text
    // turns black so it shows on the white page.
    if (!mono) {
        style.FontColor = ch.Text;
        if (useBg) {
            style.Brush = ch.Background;
        } else if (ColorToRGB(ch.Text, resolve) == clWhite) {
            style.FontColor = clBlack;
        }
    }
    // Selection emphasis applies only when the job is not selection-only. In colour it inverts
    // both colours of a marked cell; otherwise marked cells print bold.
    if (flags.Has(pfSelectionBold) && !flags.Has(pfSelectionOnly)) {
        if (useBg && !mono) {
            if (ch.Marked) {
                style.FontColor = InvertColor(style.FontColor, resolve);
                style.Brush = InvertColor(style.Brush, resolve);
            }
        } else {
            style.Bold = ch.Marked;
        }
    }
    return style;
}

} // namespace vid
