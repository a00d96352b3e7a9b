/*
 * Tests printing a hex dump onto a fake canvas: page counts for whole data, selections and the
 * current view, the rows drawn on a page, header, footer and ruler placement, shrinking the font
 * for a too-wide row, errors, and the per-row callback that can cancel. Page 0 only returns the
 * count, while pages from 1 up draw that page. The fake canvas records each drawn line and text
 * with its position and keeps the font size.
 */
#include "hexeditor/core/bytes/vid_errors.h"
#include "hexeditor/core/print/vid_canvas_printer.h"
#include "tests/support/editor_fixtures.h"
#include "tests/support/error_text.h"
#include "tests/support/print_fake_canvas.h"

#include <gtest/gtest.h>

#include <map>

using namespace vid;

namespace {

// Bundles a core, a print source over it, options and a fake canvas. The data is a repeating
// alphabet, so byte i is 'a' + i % 26 and printed rows are predictable.
struct Job {
    TVIDEditorCore core;
    TVIDPrintSource src{core};
    TVIDPrintOptions options;
    FakePrintCanvas canvas;
    // 500 pixels of height at 10 pixels a line: 50 rows without header or footer.
    TVIDPrintRect rect{0, 0, 5000, 500};

    explicit Job(int32_t size) {
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        for (size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = static_cast<uint8_t>('a' + i % 26);
        }
        testsupport::LoadBytes(core, bytes);
    }
    // Prints with fixed date and time strings so that header and footer text can be compared
    // exactly.
    int32_t Print(int32_t page) {
        return PrintToCanvas(src, options, canvas, page, rect, {"13.12.26", "02:08:49"});
    }
};

} // namespace

TEST(CanvasPrinter, PageCounts) {
    struct Case {
        const char* what;
        int32_t size;
        TVIDPrintFlags flags;
        int32_t selFrom, selTo; // -1: no selection
        int32_t viewFrom, viewTo;
        int32_t pages;
    };
    const TVIDPrintFlags plain{};
    // Fifty rows of 16 bytes make 800 bytes a page: 801 bytes or 1000 bytes need 2 pages. With the
    // selection flag but nothing selected, all 5000 bytes print, 313 rows or 7 pages. The view
    // from 160 to 1919 is 1760 bytes, 110 rows or 3 pages. Empty data gives 0 pages.
    const Case cases[] = {
        {"empty control", 0, plain, -1, -1, -1, -1, 0},
        {"one byte", 1, plain, -1, -1, -1, -1, 1},
        {"1000 bytes", 1000, plain, -1, -1, -1, -1, 2},
        {"exactly 50 rows", 800, plain, -1, -1, -1, -1, 1},
        {"one row more", 801, plain, -1, -1, -1, -1, 2},
        {"selection of 801 bytes", 5000, TVIDPrintFlags{pfSelectionOnly}, 100, 900, -1, -1, 2},
        {"selection of one byte", 5000, TVIDPrintFlags{pfSelectionOnly}, 7, 7, -1, -1, 1},
        {"selection flag, nothing selected", 5000, TVIDPrintFlags{pfSelectionOnly}, -1, -1, -1, -1,
         7},
        {"current view", 5000, TVIDPrintFlags{pfCurrentViewOnly}, -1, -1, 160, 1919, 3},
        {"current view of empty data", 0, TVIDPrintFlags{pfCurrentViewOnly}, -1, -1, -1, -1, 0},
    };
    for (const Case& c : cases) {
        Job job(c.size);
        job.options.SetFlags(c.flags);
        if (c.selFrom >= 0) {
            job.core.SetSelection(c.selFrom, c.selFrom, c.selTo);
        }
        job.src.DisplayStart = c.viewFrom;
        job.src.DisplayEnd = c.viewTo;
        EXPECT_EQ(job.Print(0), c.pages) << c.what;
        EXPECT_TRUE(job.canvas.lines.empty()) << c.what;
    }
}

// Page 2 holds rows 50 to 62, 13 lines at y 0 to 120. Its first row starts at 800 (0x320), whose
// bytes are 'u' and 'v', 0x75 and 0x76.
TEST(CanvasPrinter, SecondPageOfAThousandBytes) {
    Job job(1000);
    EXPECT_EQ(job.Print(2), 2);
    ASSERT_EQ(job.canvas.lines.size(), 13u);
    EXPECT_EQ(job.canvas.lines.front().text.substr(0, 12), "0x320: 7576 ");
    EXPECT_EQ(job.canvas.lines.front().y, 0);
    EXPECT_EQ(job.canvas.lines.back().y, 120);
    // The last row holds bytes 992..999 and blanks.
    EXPECT_NE(job.canvas.lines.back().text.find("3E0: "), std::string::npos);
    EXPECT_EQ(job.canvas.size, 10); // the font is put back
}

TEST(CanvasPrinter, HeaderFooterAndRuler) {
    Job job(1000);
    job.core.ShowRuler = true;
    // The header has three sections split by '|': left, centre and right. %p and %P give the page
    // number and count, %d the date and %t the time.
    job.options.SetPageHeader("%f|Page %p of %P|%d");
    job.options.SetPageFooter("%t");
    job.options.SetFlags(TVIDPrintFlags{pfIncludeRuler});
    job.rect = {100, 0, 5100, 500};
    // Header 2 lines, ruler 1.5, footer 1: 45 rows a page, 63 rows in all.
    EXPECT_EQ(job.Print(0), 2);
    EXPECT_EQ(job.Print(2), 2);
    std::map<std::string, FakePrintCanvas::Drawn> texts;
    for (const auto& t : job.canvas.texts) {
        texts[t.text] = t;
    }
    // The left section is the file name, which a document read from a stream shows as "---".
    EXPECT_EQ(texts.size(), 4u);
    // The centred text lands at the middle of the 5000-wide rect less half its width, and the date
    // sits against the right edge; the time is at the left on the footer line at 490.
    EXPECT_EQ(texts["Page 2 of 2"].x, 100 + 2500 - 55);
    EXPECT_EQ(texts["13.12.26"].x, 5100 - 80);
    EXPECT_EQ(texts["13.12.26"].y, 0);
    EXPECT_EQ(texts["02:08:49"].x, 100);
    EXPECT_EQ(texts["02:08:49"].y, 490);
    ASSERT_FALSE(job.canvas.lines.empty());
    EXPECT_TRUE(job.canvas.lines[0].ruler);
    EXPECT_EQ(job.canvas.lines[0].y, 20);
    EXPECT_EQ(job.canvas.lines[1].y, 35);
    // Page 2 draws the ruler plus the 18 rows left over after the 45 on page 1.
    EXPECT_EQ(job.canvas.lines.size(), 1u + 63 - 45);
}

TEST(CanvasPrinter, ShrinksATooWideRow) {
    struct Case {
        int32_t width, size;
    };
    // A 16-byte row of 32 bytes is "0x10: " (6), 32 digits with 7 column
    // blanks, two blanks and 16 characters: 63 characters.
    const Case cases[] = {{630, 10}, {629, 9}, {150, 2}, {10, 1}};
    for (const Case& c : cases) {
        Job job(32);
        job.rect = {0, 0, c.width, 500};
        job.options.SetFlags(TVIDPrintFlags{pfMonochrome});
        job.Print(1);
        ASSERT_FALSE(job.canvas.lines.empty());
        EXPECT_EQ(job.canvas.lines[0].text.size(), 63u);
        EXPECT_EQ(job.canvas.lines[1].y, c.size) << c.width;
    }
}

TEST(CanvasPrinter, Errors) {
    struct Case {
        const char* what;
        int32_t size, page, height;
        std::string error;
    };
    // A page index below 1 or above the count, and any page of empty data, give
    // kMsgInvalidPageIndex. A height too small for one row gives kMsgPrintingFailed, both when
    // counting and when drawing.
    const Case cases[] = {
        {"negative page", 100, -1, 500, kMsgInvalidPageIndex},
        {"beyond the count", 100, 2, 500, kMsgInvalidPageIndex},
        {"empty control", 0, 1, 500, kMsgInvalidPageIndex},
        {"no room for a row", 100, 0, 5, kMsgPrintingFailed},
        {"no room, page 1", 100, 1, 5, kMsgPrintingFailed},
    };
    for (const Case& c : cases) {
        Job job(c.size);
        job.rect.Bottom = c.height;
        EXPECT_EQ(ErrorText<EVIDarOdurir>([&] { job.Print(c.page); }), c.error) << c.what;
    }
}

// Byte 21 is 'v', and the row keeps its full width: blanks pad the missing hex and character
// columns.
TEST(CanvasPrinter, SelectionOnlyPrintsTheSelectedByte) {
    Job job(100);
    job.options.SetFlags(TVIDPrintFlags{pfSelectionOnly, pfMonochrome});
    job.core.SetSelection(21, 21, 21);
    EXPECT_EQ(job.Print(1), 1);
    ASSERT_EQ(job.canvas.lines.size(), 1u);
    const std::string& row = job.canvas.lines[0].text;
    // Offset 0x15 followed by one byte ('v' = 0x76) and blanks.
    EXPECT_EQ(row.substr(0, 9), "0x15: 76 ");
    EXPECT_EQ(row.find_first_not_of(' ', 9), row.size() - 16);
    EXPECT_EQ(row.substr(row.size() - 16), "v               ");
}

TEST(CanvasPrinter, BeforeRowRunsPerComposedRowAndCanCancel) {
    Job job(1000);
    int rows = 0;
    // The callback runs once for each composed row; page 1 alone has 50.
    EXPECT_EQ(PrintToCanvas(job.src, job.options, job.canvas, 1, job.rect, {}, [&] { ++rows; }), 2);
    EXPECT_GE(rows, 50);
    rows = 0;
    // Throwing from the callback aborts printing with its message, and the canvas font is still
    // put back to 10.
    const auto cancel = [&] {
        if (++rows > 5) {
            throw EVIDarOdurir(kMsgCancelled);
        }
    };
    EXPECT_EQ(ErrorText<EVIDarOdurir>([&] {
                  PrintToCanvas(job.src, job.options, job.canvas, 2, job.rect, {}, cancel);
              }),
              kMsgCancelled);
    EXPECT_EQ(job.canvas.size, 10);
}
