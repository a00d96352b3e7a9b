/*
 * Counts the pages of a print job and lays out single pages on a TVIDPrintCanvas. The constructor
 * runs PrintPage in measuring mode on page 1 to learn the rows per page, then divides the range's
 * rows by that number. PrintToCanvas builds a printer on each call and draws the page asked for.
 * PrintPage expands the header and footer for the page number first. It then composes each row
 * into FLine through ComposeDataRow or ComposeRulerRow, and the canvas draws that line.
 */
#include "hexeditor/core/print/vid_canvas_printer.h"

#include "hexeditor/core/bytes/vid_errors.h"

#include <algorithm>

namespace vid {

TVIDCanvasPrinter::TVIDCanvasPrinter(const TVIDPrintSource& src, const TVIDPrintOptions& options,
                                     TVIDPrintFlags flags, TVIDPrintCanvas& canvas,
                                     const TVIDPrintRect& rect, TVIDPrintJobTexts texts,
                                     std::function<void()> beforeRow)
    : FSrc(src), FCanvas(canvas), FRect(rect), FHeaderTemplate(options.PageHeader()),
      FFooterTemplate(options.PageFooter()), FFlags(flags), FTexts(std::move(texts)),
      FBeforeRow(std::move(beforeRow)) {
    // Page 1 is measured over the whole range even for a selection job.
    const TVIDPrintFlags jobFlags = FFlags;
    FFlags.Remove(pfSelectionOnly);
    // The job's flags are restored on both paths, so an exception from PrintPage leaves FFlags as
    // the caller passed them.
    try {
        FRowsPerPage = PrintPage(true, 1);
    } catch (...) {
        FFlags = jobFlags;
        throw;
    }
    FFlags = jobFlags;
    const int64_t n = RangeBytes(src, FFlags);
    // -1 means PrintPage found nothing to print, such as empty data or an inverted range; that
    // gives zero pages rather than an error.
    if (n <= 0 || FRowsPerPage == -1) {
        FPageCount = 0;
        return;
    }
    if (FRowsPerPage <= 0) {
        throw EVIDarOdurir(kMsgPrintingFailed);
    }
    // 1000 bytes at 16 per row make 63 rows; with 50 rows per page that is 2 pages.
    const int64_t bpr = src.Core.BytesPerRow();
    const int64_t rows = (n + bpr - 1) / bpr;
    FPageCount = static_cast<int32_t>((rows + FRowsPerPage - 1) / FRowsPerPage);
}

int64_t TVIDCanvasPrinter::RangeBytes(const TVIDPrintSource& src, TVIDPrintFlags flags) {
    if (flags.Has(pfSelectionOnly)) {
        return src.Core.GetSelCount();
    }
    if (flags.Has(pfCurrentViewOnly)) {
        // DisplayEnd is inclusive, so a view from 0 to 255 holds 256 bytes; a negative start
        // counts as no view.
        return src.DisplayStart < 0 ? 0 : int64_t{src.DisplayEnd} - src.DisplayStart + 1;
    }
    return src.Core.GetDataSize();
}

void TVIDCanvasPrinter::Expand(int32_t page) {
    TVIDEditorCore& core = FSrc.Core;
    TVIDMacroValues v;
    v.FullFileName = core.FileName();
    v.Page = page;
    v.PageCount = FPageCount;
    v.Date = FTexts.Date;
    v.Time = FTexts.Time;
    v.Translation = core.Translation();
    v.UnicodeChars = core.UnicodeChars();
    v.UnicodeBigEndian = core.UnicodeBigEndian();
    FHeader = ExpandHeaderMacros(FHeaderTemplate, v);
    FFooter = ExpandHeaderMacros(FFooterTemplate, v);
}

void TVIDCanvasPrinter::DrawHeaderText(int32_t x, int32_t y, int32_t r, const std::string& text) {
    const TVIDHeaderSections s = SplitHeaderSections(text);
    if (!s.Left.empty()) {
        FCanvas.TextOut(x, y, s.Left);
    }
    if (!s.Centre.empty()) {
        // Centre text is placed around the midpoint of x..r, and right text so that it ends at r.
        const int32_t centre = x + (r - x) / 2;
        FCanvas.TextOut(centre - FCanvas.TextWidth(s.Centre) / 2, y, s.Centre);
    }
    if (!s.Right.empty()) {
        FCanvas.TextOut(r - FCanvas.TextWidth(s.Right), y, s.Right);
    }
}

int32_t TVIDCanvasPrinter::PrintPage(bool measuring, int32_t page) {
    Expand(page);
    TVIDEditorCore& core = FSrc.Core;
    const int32_t size = core.GetDataSize();
    // Drawing a real page needs the rows per page that the constructor measured; without them no
    // row can be placed.
    if (size <= 0 || (!measuring && FRowsPerPage <= 0)) {
        return -1;
    }
    // w is the length of the largest offset's string, so every row's offset is padded to the same
    // width.
    const int32_t w =
        static_cast<int32_t>(core.GetOffsetString(static_cast<uint32_t>(size)).size());
    const int64_t bpr = core.BytesPerRow();

    int64_t start, end;
    if (FFlags.Has(pfSelectionOnly) && core.HasSelection()) {
        start = core.SelLower();
        end = core.SelUpper();
    } else if (FFlags.Has(pfCurrentViewOnly)) {
        start = FSrc.DisplayStart;
        end = FSrc.DisplayEnd;
    } else {
        start = 0;
        end = size - 1;
    }
    if (!measuring) {
        // Page p starts (p - 1) pages of rows further on: at 50 rows per page and 16 bytes per
        // row, page 3 starts 1600 bytes past the range start.
        start += int64_t{FRowsPerPage} * bpr * (page - 1);
    }
    if (end < start || start < 0) {
        return -1;
    }
    const auto e = static_cast<int32_t>(end);

    int32_t result = 0;
    const auto compose = [&](int64_t s) {
        if (FBeforeRow) {
            FBeforeRow();
        }
        ComposeDataRow(FSrc, FFlags, static_cast<int32_t>(s), e, w, FLine);
    };
    // The first row is composed before the font shrinks, because the shrink loop measures FLine's
    // length.
    compose(start);
    FCanvas.SaveFont();
    // The font changes of this page are undone when the function leaves, whether by return or by
    // exception.
    struct TRestore {
        TVIDPrintCanvas& Canvas;
        ~TRestore() { Canvas.RestoreFont(); }
    } restore{FCanvas};

    const TVIDPrintCellStyle base = PrintBaseStyle(FSrc, FFlags);
    FCanvas.SetBrush(base.Brush);
    FCanvas.SetFontColor(base.FontColor);
    if (!measuring) {
        FCanvas.FillRect(FRect);
    }
    // The font drops one point at a time until a row's cells fit the rect's width, stopping at 1
    // point.
    while (static_cast<int64_t>(FLine.size()) * FCanvas.CellWidth() > FRect.Width() &&
           FCanvas.FontSize() > 1) {
        FCanvas.SetFontSize(FCanvas.FontSize() - 1);
    }
    const int32_t h = FCanvas.LineHeight();
    int32_t y = FRect.Top;
    int32_t bottom = FRect.Bottom;
    if (!FHeader.empty()) {
        if (!measuring) {
            DrawHeaderText(FRect.Left, y, FRect.Right, FHeader);
            FCanvas.Line(FRect.Left, y + h, FRect.Right, y + h);
        }
        // The header takes two lines: its text, then the rule drawn one line below it.
        y += 2 * h;
    }
    if (!FFooter.empty()) {
        bottom -= h;
    }
    const bool underlined = !FFlags.Has(pfUseBackgroundColor) || FFlags.Has(pfMonochrome);
    if (FFlags.Has(pfIncludeRuler) && core.ShowRuler) {
        if (!measuring) {
            ComposeRulerRow(FSrc, FFlags, w, FLine);
            FCanvas.DrawPrintLine(FLine, FRect.Left, y, h, true, FFlags, base);
            // The ruler overwrote FLine, so the first data row is composed again.
            compose(start);
        }
        // An underlined ruler gets half a line of extra room below it.
        y += underlined ? 3 * h / 2 : h;
    }
    int64_t s = start;
    // Rows are counted while another full line fits above the bottom. A measuring pass composes
    // nothing and stops only at the page's bottom or the end of the range.
    while (y + h <= bottom) {
        if (!measuring) {
            FCanvas.DrawPrintLine(FLine, FRect.Left, y, h, false, FFlags, base);
        }
        ++result;
        s += bpr;
        if (s > end) {
            break;
        }
        if (!measuring) {
            compose(s);
        }
        y += h;
    }
    if (!measuring && !FFooter.empty()) {
        // The footer sits in the last line of the rect, with a rule along its top.
        const int32_t fy = FRect.Bottom - h;
        DrawHeaderText(FRect.Left, fy, FRect.Right, FFooter);
        FCanvas.Line(FRect.Left, fy, FRect.Right, fy);
    }
    return result;
}

} // namespace vid

namespace vid {

int32_t PrintToCanvas(const TVIDPrintSource& src, const TVIDPrintOptions& options,
                      TVIDPrintCanvas& canvas, int32_t page, const TVIDPrintRect& rect,
                      const TVIDPrintJobTexts& texts, const std::function<void()>& beforeRow) {
    // Page 0 only counts the pages; pages from 1 are drawn.
    if (page < 0) {
        throw EVIDarOdurir(kMsgInvalidPageIndex);
    }
    TVIDPrintFlags flags = options.Flags();
    // Without a selection, a selection-only job prints its whole range instead.
    if (!src.Core.HasSelection()) {
        flags.Remove(pfSelectionOnly);
    }
    TVIDCanvasPrinter printer(src, options, flags, canvas, rect, texts, beforeRow);
    const int32_t count = printer.PageCount();
    // A job with zero pages refuses every page above 0.
    if (count < page) {
        throw EVIDarOdurir(kMsgInvalidPageIndex);
    }
    if (page >= 1 && printer.PrintPage(false, page) <= 0) {
        throw EVIDarOdurir(kMsgPrintingFailed);
    }
    return count;
}

} // namespace vid
