// TVIDarOdurirEx: printing to a printer, to a PDF and into a preview picture.
#include "hexeditor/core/bytes/vid_errors.h"
#include "hexeditor/core/print/vid_canvas_printer.h"
#include "hexeditor/print/vid_qt_print_canvas.h"
#include "hexeditor/vid_editor_ex.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLocale>
#include <QPainter>

#include <cmath>

namespace korvane {

void TVIDarOdurirEx::SetPrintFont(const QFont& font) {
    FPrintFont = font;
    // An explicit print font turns off printing with the editor font.
    UseEditorFontForPrinting = false;
}

QPrinter& TVIDarOdurirEx::Printer() {
    // Created on first use and kept for the editor's lifetime, so page settings persist between
    // jobs.
    if (!FPrinter) {
        FPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // Page coordinates start at the paper's corner: the margins are ours.
        FPrinter->setFullPage(true);
    }
    return *FPrinter;
}

QRect TVIDarOdurirEx::PrinterMarginRect() {
    QPrinter& printer = Printer();
    const QRect page = printer.pageLayout().fullRectPixels(printer.resolution());
    const vid::TVIDPrintRect r = vid::MarginRect(
        FPrintOptions, printer.logicalDpiX(), printer.logicalDpiY(), page.width(), page.height());
    // vid::TVIDPrintRect has exclusive right and bottom edges while QRect's are inclusive: Right
    // 1000 becomes right() 999, still 1000 pixels wide.
    return QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1));
}

int32_t TVIDarOdurirEx::PrintToCanvas(QPainter& canvas, int32_t page, const QRect& rect) {
    // The target device's own vertical dpi is used for scaling.
    return PrintPage(canvas, page, rect, canvas.device()->logicalDpiY());
}

int32_t TVIDarOdurirEx::PrintPage(QPainter& canvas, int32_t page, const QRect& rect, int dpi) {
    vid::TVIDEditorCore& core = Core();
    vid::TVIDPrintSource src(core);
    src.Colors = Colors().Values();
    src.FontColor = FFontColor;
    src.SeparateBlocksInCharField = SeparateBlocksInCharField();
    // The display range covers the rows now visible, capped at the last byte: a view starting at
    // 256 with 30 rows of 16 bytes ends at 256 + 480 - 1 = 735, or at the data size minus one if
    // that is smaller. An empty document keeps the source's default range.
    if (core.GetDataSize() > 0) {
        const int64_t top = TopRow();
        src.DisplayStart = core.GetPositionAtCursor(vid::kFirstDataCol, top);
        src.DisplayEnd = static_cast<int32_t>(std::min<int64_t>(
            core.GetDataSize() - 1,
            int64_t{src.DisplayStart} + int64_t{VisibleRowCount()} * core.BytesPerRow() - 1));
    }
    const QLocale locale;
    const QDateTime now = QDateTime::currentDateTime();
    // Date and time in the current locale, passed to the layout for the page header and footer
    // texts.
    vid::TVIDPrintJobTexts texts{locale.toString(now.date(), QLocale::ShortFormat).toStdString(),
                                 locale.toString(now.time(), QLocale::LongFormat).toStdString()};

    // A long job hands the event loop a turn now and then; the document may
    // not change size under it.
    const int32_t size = core.GetDataSize();
    const uint8_t* data = core.GetFastPointer();
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    const auto beforeRow = [&] {
        // The event loop runs at most once every 50 ms, keeping the window responsive without
        // slowing each row.
        if (sinceEvents.elapsed() < 50) {
            return;
        }
        QCoreApplication::processEvents();
        sinceEvents.restart();
        if (FPrintCancelled) {
            throw vid::EVIDarOdurir(vid::kMsgCancelled);
        }
        // Size or buffer address changing during those events means the bytes being printed are no
        // longer valid, so the job stops.
        if (core.GetDataSize() != size || core.GetFastPointer() != data) {
            throw vid::EVIDarOdurir(vid::kMsgPrintingFailed);
        }
    };

    const QFont font = UseEditorFontForPrinting ? this->font() : FPrintFont;
    TVIDQtPrintCanvas printCanvas(canvas, font, dpi, palette());
    // Converted back to exclusive edges, undoing the adjustment of PrinterMarginRect.
    const vid::TVIDPrintRect r{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
    WaitCursor();
    try {
        const int32_t count =
            vid::PrintToCanvas(src, FPrintOptions, printCanvas, page, r, texts, beforeRow);
        OldCursor();
        return count;
    } catch (...) {
        // The cursor is restored on failure as well, and the exception is passed on unchanged.
        OldCursor();
        throw;
    }
}

std::unique_ptr<QPicture> TVIDarOdurirEx::PrintPreview(int32_t page) {
    QPrinter& printer = Printer();
    const QRect pageRect = printer.pageLayout().fullRectPixels(printer.resolution());
    auto picture = std::make_unique<QPicture>();
    // Laid out in printer pixels: the picture maps them onto its own
    // resolution, and drawing it on the printer maps them back.
    const QSize size(
        static_cast<int>(
            std::lround(pageRect.width() * double(picture->logicalDpiX()) / printer.logicalDpiX())),
        static_cast<int>(std::lround(pageRect.height() * double(picture->logicalDpiY()) /
                                     printer.logicalDpiY())));
    picture->setBoundingRect(QRect(QPoint(0, 0), size));
    QPainter p(picture.get());
    p.setWindow(QRect(QPoint(0, 0), pageRect.size()));
    p.setViewport(QRect(QPoint(0, 0), size));
    p.fillRect(QRect(QPoint(0, 0), pageRect.size()), Qt::white);
    // The page count reported by the layout is kept for PrintNumPages.
    FLastPrintPageCount = PrintPage(p, page, PrinterMarginRect(), printer.logicalDpiY());
    p.end();
    return picture;
}

void TVIDarOdurirEx::Print(QPainter& printerPainter, int32_t page) {
    // Pages are numbered from 1.
    if (page <= 0) {
        throw vid::EVIDarOdurir(vid::kMsgInvalidPageIndex);
    }
    const std::unique_ptr<QPicture> picture = PrintPreview(page);
    printerPainter.drawPicture(0, 0, *picture);
}

int32_t TVIDarOdurirEx::PrintNumPages() {
    // Lays out page 0 only to read back the page count the layout reports.
    PrintPreview(0);
    return FLastPrintPageCount;
}

void TVIDarOdurirEx::PrintPages(int32_t fromPage, int32_t toPage) {
    // Cleared first so a cancel from an earlier job does not stop this one.
    FPrintCancelled = false;
    const int32_t count = PrintNumPages();
    // A toPage of 0 or less means through the last page: with 5 pages, fromPage 2 and toPage 0
    // print pages 2 to 5.
    const int32_t last = toPage <= 0 ? count : toPage;
    if (fromPage < 1 || last > count || fromPage > last) {
        throw vid::EVIDarOdurir(vid::kMsgInvalidPageIndex);
    }
    QPrinter& printer = Printer();
    QPainter painter;
    if (!painter.begin(&printer)) {
        throw vid::EVIDarOdurir(vid::kMsgPrintingFailed);
    }
    try {
        for (int32_t page = fromPage; page <= last; ++page) {
            if (page > fromPage) {
                // A new page only between pages, never before the first.
                printer.newPage();
            }
            // The page straight onto the printer: the same drawing as Print,
            // without recording and replaying a picture per page.
            PrintPage(painter, page, PrinterMarginRect(), printer.logicalDpiY());
            if (OnPrintProgress) {
                OnPrintProgress(page, count);
            }
            // Events run after each page so a cancel request can set FPrintCancelled.
            QCoreApplication::processEvents();
            if (FPrintCancelled) {
                throw vid::EVIDarOdurir(vid::kMsgCancelled);
            }
        }
    } catch (...) {
        // Any failure, a cancel included, aborts the job and closes the painter before passing the
        // exception on.
        printer.abort();
        painter.end();
        throw;
    }
    painter.end();
}

} // namespace korvane
