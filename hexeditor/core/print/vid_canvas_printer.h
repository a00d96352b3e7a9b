// Lays printed pages out on an abstract canvas: the page count of a job, and
// one page with its header, optional ruler, data rows and footer. The canvas
// measures and draws; everything decided here runs without a toolkit.
#pragma once

#include "hexeditor/core/print/vid_print_line.h"
#include "hexeditor/core/print/vid_print_macros.h"
#include "hexeditor/core/print/vid_print_options.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vid {

inline constexpr const char* kMsgInvalidPageIndex = "Invalid Page Index";
inline constexpr const char* kMsgPrintingFailed = "Printing Failed";

// The drawing surface of one page, in device pixels.
class TVIDPrintCanvas {
public:
    virtual ~TVIDPrintCanvas() = default;
    // The font in points; SaveFont and RestoreFont bracket a page's changes.
    virtual int32_t FontSize() const = 0;
    virtual void SetFontSize(int32_t points) = 0;
    virtual void SaveFont() = 0;
    virtual void RestoreFont() = 0;
    // Width of the letter "w" (one character cell) and height of a line.
    virtual int32_t CellWidth() = 0;
    virtual int32_t LineHeight() = 0;
    virtual int32_t TextWidth(std::string_view utf8) = 0;
    virtual void SetBrush(TVIDColor color) = 0;
    virtual void SetFontColor(TVIDColor color) = 0;
    virtual void FillRect(const TVIDPrintRect& rect) = 0;
    virtual void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) = 0;
    // Text on a transparent background, its top left at (x, y).
    virtual void TextOut(int32_t x, int32_t y, std::string_view utf8) = 0;
    // A composed line, each character in a cell of CellWidth, styled by
    // PrintCellStyle from base; the ruler is underlined unless coloured.
    virtual void DrawPrintLine(const TVIDPrintLine& line, int32_t x, int32_t y, int32_t h,
                               bool ruler, TVIDPrintFlags flags,
                               const TVIDPrintCellStyle& base) = 0;
};

// The macro values that do not depend on the page (date, time, file name).
struct TVIDPrintJobTexts {
    std::string Date;
    std::string Time;
};

class TVIDCanvasPrinter {
public:
    // Measures page 1 and counts the pages. A page with no room for a single
    // data row raises "Printing Failed" (there would be no page count).
    TVIDCanvasPrinter(const TVIDPrintSource& src, const TVIDPrintOptions& options,
                      TVIDPrintFlags flags, TVIDPrintCanvas& canvas, const TVIDPrintRect& rect,
                      TVIDPrintJobTexts texts, std::function<void()> beforeRow = {});

    int32_t PageCount() const { return FPageCount; }
    int32_t RowsPerPage() const { return FRowsPerPage; }
    // Data rows placed on the page; -1 when there is nothing to print.
    int32_t PrintPage(bool measuring, int32_t page);
    // The page's header and footer, expanded.
    std::string ExpandedHeader() const { return FHeader; }
    std::string ExpandedFooter() const { return FFooter; }

    // Bytes in the printed range for these flags.
    static int64_t RangeBytes(const TVIDPrintSource& src, TVIDPrintFlags flags);

private:
    void DrawHeaderText(int32_t x, int32_t y, int32_t r, const std::string& text);
    void Expand(int32_t page);

    const TVIDPrintSource& FSrc;
    TVIDPrintCanvas& FCanvas;
    TVIDPrintRect FRect;
    std::string FHeaderTemplate, FFooterTemplate;
    std::string FHeader, FFooter;
    TVIDPrintFlags FFlags;
    TVIDPrintJobTexts FTexts;
    std::function<void()> FBeforeRow;
    int32_t FRowsPerPage = 0;
    int32_t FPageCount = 0;
    TVIDPrintLine FLine;
};

} // namespace vid

namespace vid {

// Counts the pages of a job (page 0) or lays out and draws one page (1 on)
// into rect, returning the page count. The options' flags lose
// pfSelectionOnly while nothing is selected. A negative page or one beyond
// the count raises "Invalid Page Index"; a page that places no row raises
// "Printing Failed".
int32_t PrintToCanvas(const TVIDPrintSource& src, const TVIDPrintOptions& options,
                      TVIDPrintCanvas& canvas, int32_t page, const TVIDPrintRect& rect,
                      const TVIDPrintJobTexts& texts, const std::function<void()>& beforeRow = {});

} // namespace vid
