// Printing the extended control: pages to a PDF read back as text, the page
// count, margins at printer resolutions, the preview picture, errors and
// cancelling a long job.
#include "hexeditor/core/bytes/vid_errors.h"
#include "hexeditor/vid_editor_ex.h"
#include "tests/support/temp_dir.h"

#include <QProcess>
#include <QtTest>

using korvane::TVIDarOdurirEx;

namespace {

// "0123456789ABCDEF..." repeated: every row shows its digits and characters.
void LoadFile(TVIDarOdurirEx& e, const testsupport::TempDir& dir, size_t size) {
    // The buffer is exactly size bytes; byte i takes character i % 45 of the sentence, so the
    // pattern restarts every 45 bytes, and byte 50 is character 5, the 'u' of "quick".
    std::vector<uint8_t> bytes(size);
    const char* text = "The quick brown fox jumps over the lazy dog. ";
    for (size_t i = 0; i < size; ++i) {
        // 45 is the sentence's length without its terminating zero, so the index never reaches the
        // terminator.
        bytes[i] = static_cast<uint8_t>(text[i % 45]);
    }
    const std::string name = dir.File("sample.bin");
    testsupport::WriteFile(name, bytes);
    // Loading through a real file gives the editor a file name; the first test expects the
    // header's %f to print it as sample.bin.
    e.Core().LoadFromFile(name);
}

// Sets up the editor's own printer for an A4 PDF at 600 dpi; the tests count pages after calling
// this, so the count and the printed file come from the same page setup.
void ToPdf(TVIDarOdurirEx& e, const QString& file) {
    QPrinter& printer = e.Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setResolution(600);
}

// Waits up to 60 seconds; on a timeout or a nonzero exit it returns a marker holding the tool's
// error output instead of throwing, so the comparison that uses it fails and shows why.
QString Run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        return QStringLiteral("<%1 failed: %2>").arg(program, QString(p.readAllStandardError()));
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of one page (1-based) of a PDF, laid out as printed.
QString PageText(const QString& pdf, int page) {
    // -f and -l with the same number limit the text to one page, and "-" sends it to standard
    // output, which Run collects.
    return Run("pdftotext",
               {"-layout", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
}

// Reads the number after "Pages:" in pdfinfo's report; when the tool fails there is no such line
// and the result is -1, which never equals a real page count.
int PdfPages(const QString& pdf) {
    const QString info = Run("pdfinfo", {pdf});
    const QRegularExpressionMatch m = QRegularExpression("Pages:\\s+(\\d+)").match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Returns what() of any std::exception that f throws, or "<no exception>" when it returns
// normally, so a QCOMPARE against the expected message fails readably either way; other exception
// types pass through.
template <typename F> QString ErrorOf(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "<no exception>";
}

} // namespace

class EditorPrintTest : public QObject {
    Q_OBJECT

private slots:
    void pdfCarriesHeaderFooterOffsetsAndData() {
        testsupport::TempDir dir;
        TVIDarOdurirEx e;
        e.resize(800, 300);
        // 5000 bytes at 16 per row make 313 rows, the last starting at 312 * 16 = 4992 = 0x1380,
        // more than one A4 page holds.
        LoadFile(e, dir, 5000);
        e.PrintOptions().SetPageHeader("%f|Page %p of %P|%<");
        // The checks below expect "100%%" to appear with both percent signs and a trailing lone
        // "%" to print as written.
        e.PrintOptions().SetPageFooter("%>|100%%|end %");
        const QString pdf = QString::fromStdString(dir.File("out.pdf"));
        ToPdf(e, pdf);
        const int32_t pages = e.PrintNumPages();
        QVERIFY(pages >= 2);
        // With 0 as the last page the PDF must end up holding every counted page, as the next
        // check demands.
        e.PrintPages(1, 0);
        QCOMPARE(PdfPages(pdf), pages);

        const QString first = PageText(pdf, 1);
        QVERIFY2(first.contains("sample.bin"), qPrintable(first));
        QVERIFY(!first.contains(QString::fromStdString(dir.Path()))); // %f has no folder
        QVERIFY(first.contains(QStringLiteral("Page 1 of %1").arg(pages)));
        QVERIFY(first.contains("WIN"));
        QVERIFY(first.contains("Windows"));
        QVERIFY(first.contains("100%%"));
        QVERIFY(first.contains("end %"));
        // The first row: offset, the digits of "The quick brown " and its characters.
        const QRegularExpression row0("0x0000:\\s+5468 6520 7175 6963 6B20 6272 6F77 6E20\\s+"
                                      "The quick brown");
        // Whitespace runs match loosely because -layout spaces the columns by their printed
        // position; on failure the first 800 characters of the page are shown.
        QVERIFY2(row0.match(first).hasMatch(), qPrintable(first.left(800)));

        const QString last = PageText(pdf, pages);
        // Both %1 take the same value, so the last page must read "Page N of N".
        QVERIFY(last.contains(QStringLiteral("Page %1 of %1").arg(pages)));
        // The last row holds bytes 4992..4999: 4992 % 45 = 42, so "g. The q".
        const QRegularExpression rowN("0x1380:\\s+672E 2054 6865 2071\\s+g\\. The q");
        QVERIFY2(rowN.match(last).hasMatch(), qPrintable(last.right(800)));
        // 0x1390 is 5008, past the 5000 loaded bytes, so no row with that offset may be printed.
        QVERIFY(!last.contains("0x1390"));

        // Pages drawn through their preview pictures read the same.
        const QString viaPreview = QString::fromStdString(dir.File("preview.pdf"));
        // Only the file name changes; the PDF format, A4 size and 600 dpi set by ToPdf stay, so
        // the two files compare page for page.
        QPrinter& printer = e.Printer();
        printer.setOutputFileName(viaPreview);
        // Opening a painter on the printer begins the job; ending it below writes the file before
        // it is read back.
        QPainter painter(&printer);
        for (int page = 1; page <= pages; ++page) {
            // A new page before every page but the first puts page N of the editor on page N of
            // the PDF.
            if (page > 1) {
                printer.newPage();
            }
            e.Print(painter, page);
        }
        painter.end();
        QCOMPARE(PdfPages(viaPreview), pages);
        QCOMPARE(PageText(viaPreview, 1), first);
        QCOMPARE(PageText(viaPreview, pages), last);
    }

    void cellsTakeTheirPrintColours() {
        // Without offsets the first cell holds the first digit of byte 0; its
        // lowest pixel row shows the cell's fill (digits have no descent).
        struct Case {
            const char* what;
            vid::TVIDPrintFlags flags;
            int32_t selected;
            QColor fill;
        };
        // The inverted case expects red's complement, (0, 255, 255); monochrome and no backgrounds
        // both expect white.
        const Case cases[] = {
            {"colours", {vid::pfUseBackgroundColor}, 0, QColor(255, 0, 0)},
            {"colours, selection kept", {vid::pfUseBackgroundColor}, 1, QColor(255, 0, 0)},
            {"inverted selection",
             {vid::pfUseBackgroundColor, vid::pfSelectionBold},
             0,
             QColor(0, 255, 255)},
            {"unselected beside it",
             {vid::pfUseBackgroundColor, vid::pfSelectionBold},
             1,
             QColor(255, 0, 0)},
            {"monochrome", {vid::pfMonochrome, vid::pfSelectionBold}, 0, QColor(255, 255, 255)},
            {"no backgrounds", {vid::pfSelectionBold}, 0, QColor(255, 255, 255)},
        };
        for (const Case& c : cases) {
            TVIDarOdurirEx e;
            e.Core().SetDataSize(32);
            e.Core().SetOffsetFormat("");
            // Colour values put red in the low byte, so 0x0000FF is expected back as QColor(255,
            // 0, 0).
            e.Colors().SetActiveFieldBackground(0x0000FF); // red
            e.Colors().SetBackground(0x00FF00);            // green
            // The checked cell is byte 0; with the selection on byte 1 it shows the fill of an
            // unselected cell beside a selected one.
            e.Core().SetSelection(c.selected, c.selected, c.selected);
            e.PrintOptions().SetFlags(c.flags);
            // Gray marks pixels the print left untouched, so an unpainted cell cannot pass for any
            // expected fill.
            QImage page(1200, 400, QImage::Format_RGB32);
            page.fill(Qt::gray);
            QPainter p(&page);
            QCOMPARE(e.PrintToCanvas(p, 1, QRect(10, 10, 1100, 300)), 1);
            p.end();
            const int lineHeight = QFontMetrics(e.font(), &page).height();
            // x 11 is one pixel inside the print rectangle; with a line height of 15 the y is 10 +
            // 7 + 5 = 22, five sixths of the way down the first row.
            const QColor got = page.pixelColor(11, 10 + lineHeight / 2 + lineHeight / 3);
            QVERIFY2(got == c.fill, qPrintable(QString("%1: %2").arg(c.what, got.name())));
        }
    }

    void printFontOrEditorFont() {
        testsupport::TempDir dir;
        TVIDarOdurirEx e;
        LoadFile(e, dir, 100);
        e.setFont(QFont("DejaVu Sans Mono", 10));
        const QString pdf = QString::fromStdString(dir.File("fonts.pdf"));
        ToPdf(e, pdf);
        e.PrintPages(1, 1);
        // pdffonts lists the embedded fonts, whose names are written without spaces.
        QVERIFY(Run("pdffonts", {pdf}).contains("DejaVuSansMono"));
        e.SetPrintFont(QFont("DejaVu Serif", 10));
        // Printing again overwrites the same file, so the check below sees only the second job's
        // fonts.
        e.PrintPages(1, 1);
        const QString fonts = Run("pdffonts", {pdf});
        QVERIFY2(fonts.contains("DejaVuSerif") && !fonts.contains("DejaVuSansMono"),
                 qPrintable(fonts));
        // A proportional font still prints every character, each in its own
        // cell (so the text reader sees gaps between narrow letters).
        QString text = PageText(pdf, 1);
        // Removing spaces erases the gaps between cells, so hex digits and characters read as
        // solid runs.
        text.remove(' ');
        QVERIFY2(text.contains("0x00:54686520717569636B206272"), qPrintable(text));
        QVERIFY(text.contains("Thequickbrown"));
    }

    void pageCountFollowsSelectionAndView() {
        testsupport::TempDir dir;
        TVIDarOdurirEx e;
        e.resize(800, 300);
        ToPdf(e, QString::fromStdString(dir.File("count.pdf")));
        // With no data loaded the count is 0, and the preview of page 1 is then refused.
        QCOMPARE(e.PrintNumPages(), 0);
        QCOMPARE(ErrorOf([&] { e.PrintPreview(1); }), QString("Invalid Page Index"));
        LoadFile(e, dir, 100000);
        const int32_t all = e.PrintNumPages();
        QVERIFY(all > 10);
        // A one-byte selection at offset 10 prints on a single page once pfSelectionOnly is set.
        e.Core().SetSelection(10, 10, 10);
        vid::TVIDPrintFlags flags = e.PrintOptions().Flags();
        flags.Add(vid::pfSelectionOnly);
        e.PrintOptions().SetFlags(flags);
        QCOMPARE(e.PrintNumPages(), 1);
        flags.Remove(vid::pfSelectionOnly);
        // pfSelectionOnly is taken out first, so this count is for the current view alone.
        flags.Add(vid::pfCurrentViewOnly);
        e.PrintOptions().SetFlags(flags);
        QCOMPARE(e.PrintNumPages(), 1);
        QCOMPARE(e.LastPrintPageCount(), 1);
    }

    void marginsAtPrinterResolution() {
        TVIDarOdurirEx e;
        QPrinter& printer = e.Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
        struct Case {
            int dpi;
            QRect rect;
        };
        // 20, 15 and 25 mm are 236, 177 and 295 pixels at 300 dpi, 472, 354
        // and 591 at 600; right and bottom count from the page's far edges.
        const Case cases[] = {
            {300, QRect(QPoint(236, 177), QPoint(-295 - 1, -295 - 1))},
            {600, QRect(QPoint(472, 354), QPoint(-591 - 1, -591 - 1))},
        };
        for (const Case& c : cases) {
            printer.setResolution(c.dpi);
            const QSize page = printer.pageLayout().fullRectPixels(c.dpi).size();
            // A4 as Qt holds it (595 x 842 points).
            QVERIFY(qAbs(page.width() - 595 * c.dpi / 72) <= 1);
            // The bottom-right corner counts from the sheet's far edges and QRect's corner is
            // inclusive, hence the extra -1; at 300 dpi with a width of 2479 the right edge is
            // 2479 - 296 = 2183.
            QCOMPARE(e.PrinterMarginRect(),
                     QRect(c.rect.topLeft(),
                           c.rect.bottomRight() + QPoint(page.width(), page.height())));
        }
    }

    void previewIsAPrinterPage() {
        testsupport::TempDir dir;
        TVIDarOdurirEx e;
        LoadFile(e, dir, 300);
        ToPdf(e, QString::fromStdString(dir.File("preview.pdf")));
        const std::unique_ptr<QPicture> page = e.PrintPreview(1);
        // As large as the printer's page, in the picture's own resolution.
        const QRect full = e.Printer().pageLayout().fullRectPixels(600);
        QCOMPARE(page->boundingRect().topLeft(), QPoint(0, 0));
        // Each side of the picture is scaled from its own logical dpi to the printer's 600 dpi and
        // may differ from the sheet by under 8 pixels.
        QVERIFY(qAbs(page->boundingRect().width() * 600.0 / page->logicalDpiX() - full.width()) <
                8);
        QVERIFY(qAbs(page->boundingRect().height() * 600.0 / page->logicalDpiY() - full.height()) <
                8);
        // A nonzero size means drawing commands were recorded; asking for a preview also sets
        // LastPrintPageCount.
        QVERIFY(page->size() > 0);
        QCOMPARE(e.LastPrintPageCount(), 1);
    }

    void errors() {
        testsupport::TempDir dir;
        TVIDarOdurirEx e;
        LoadFile(e, dir, 300);
        ToPdf(e, QString::fromStdString(dir.File("errors.pdf")));
        QPicture picture;
        QPainter p(&picture);
        QCOMPARE(ErrorOf([&] { e.Print(p, 0); }), QString("Invalid Page Index"));
        QCOMPARE(ErrorOf([&] { e.PrintToCanvas(p, -1, QRect(0, 0, 5000, 5000)); }),
                 QString("Invalid Page Index"));
        // 300 bytes fill one page, so page 2 is refused while page 1 returns 1.
        QCOMPARE(ErrorOf([&] { e.PrintToCanvas(p, 2, QRect(0, 0, 5000, 5000)); }),
                 QString("Invalid Page Index"));
        QCOMPARE(e.PrintToCanvas(p, 1, QRect(0, 0, 5000, 5000)), 1);
        // Margins that leave no room for a single row.
        e.PrintOptions().SetMarginTop(150);
        e.PrintOptions().SetMarginBottom(147);
        // The failure already appears when counting pages, before anything is drawn.
        QCOMPARE(ErrorOf([&] { e.PrintNumPages(); }), QString("Printing Failed"));
    }

    void longJobCanBeCancelled() {
        testsupport::TempDir dir;
        TVIDarOdurirEx e;
        LoadFile(e, dir, 40000);
        const QString pdf = QString::fromStdString(dir.File("cancel.pdf"));
        ToPdf(e, pdf);
        // More than three pages, so a cancel at page 2 leaves pages unprinted.
        QVERIFY(e.PrintNumPages() > 3);
        int printed = 0;
        // The handler receives the page being printed and a second value it ignores; it cancels
        // from inside the job on page 2.
        e.OnPrintProgress = [&](int32_t page, int32_t) {
            printed = page;
            if (page == 2) {
                e.CancelPrinting();
            }
        };
        QCOMPARE(ErrorOf([&] { e.PrintPages(1, 0); }), QString("Operation Cancelled"));
        // printed stays 2: no page after the cancel reported progress.
        QCOMPARE(printed, 2);
        // A later job runs to its end.
        e.OnPrintProgress = [&](int32_t page, int32_t) { printed = page; };
        // The cancel does not carry over: this job prints pages 1 and 2, and the rewritten PDF
        // holds exactly those two.
        e.PrintPages(1, 2);
        QCOMPARE(printed, 2);
        QCOMPARE(PdfPages(pdf), 2);
    }
};

// QTEST_MAIN creates the application and runs each private slot as a test; the .moc include
// compiles the meta-object code for this Q_OBJECT class declared in a .cpp file.
QTEST_MAIN(EditorPrintTest)
#include "editor_print_test.moc"
