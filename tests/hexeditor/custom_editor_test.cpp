// Painting of the hex editor control, seen through a recording draw-cell
// handler and a few pixels of grab() images.
#include "hexeditor/core/bytes/vid_errors.h"
#include "hexeditor/vid_custom_editor.h"
#include "tests/support/editor_fixtures.h"

#include <QtTest>

using korvane::TColor;
using korvane::TCustomVIDarOdurir;
using korvane::TVIDCellCanvas;

namespace {

// One record per OnDrawCell call: where the cell is, the text it would draw, the canvas colours as
// the handler sees them, and the position and selection the control reports for the cell being
// drawn.
struct DrawnCell {
    int32_t col;
    int64_t row;
    std::u16string text;
    TColor brush, font, background;
    int32_t position;
    bool selected;
};

void Load(TCustomVIDarOdurir& e, const std::vector<uint8_t>& bytes) {
    testsupport::LoadBytes(e.Core(), bytes);
}

// Paints once through grab() with a recording handler, then removes it, since the handler holds a
// reference to the local vector and must not outlive this call.
std::vector<DrawnCell> Record(TCustomVIDarOdurir& e) {
    std::vector<DrawnCell> cells;
    e.OnDrawCell = [&cells](TCustomVIDarOdurir& sender, TVIDCellCanvas& canvas, int32_t col,
                            int64_t row, std::u16string& text, const QRect&, bool&) {
        cells.push_back({col, row, text, canvas.BrushColor(), canvas.FontColor(),
                         canvas.TextBackground(), sender.DrawCellPosition(),
                         sender.DrawCellSelected()});
    };
    e.grab();
    e.OnDrawCell = nullptr;
    return cells;
}

// Returns the first record at col and row, or null; several tests dereference the result directly,
// so a cell that was not drawn fails them by crashing.
const DrawnCell* Find(const std::vector<DrawnCell>& cells, int32_t col, int64_t row) {
    for (const auto& c : cells) {
        if (c.col == col && c.row == row) {
            return &c;
        }
    }
    return nullptr;
}

} // namespace

class CustomEditorTest : public QObject {
    Q_OBJECT

private slots:
    // As these checks read the layout: offsets are in column 0, data rows start at row 2, and hex
    // digits start at column 2 with two columns per byte.
    void offsetsFirstThenDataCellsInRowOrder() {
        TCustomVIDarOdurir e;
        e.resize(900, 300);
        // The second offset reads 0x10, so rows hold 16 bytes and the 20 bytes take rows 2 and 3.
        Load(e, std::vector<uint8_t>(20, 0x41));
        const auto cells = Record(e);
        QVERIFY(cells.size() > 4);
        QCOMPARE(cells[0].col, 0);
        QCOMPARE(cells[0].row, int64_t{2});
        QVERIFY(cells[0].text == u"0x00");
        QCOMPARE(cells[1].col, 0);
        QVERIFY(cells[1].text == u"0x10");
        QCOMPARE(cells[2].col, 2);
        QCOMPARE(cells[2].row, int64_t{2});
        QVERIFY(cells[2].text == u"4");
        QCOMPARE(cells[2].position, 0);
        // Offset cells report position -1; data cells report the index of their byte, 0 for the
        // first digit.
        QCOMPARE(cells[0].position, -1);
        // Row 3 holds bytes 16..19 only: nothing is drawn past the data.
        QVERIFY(Find(cells, 2 + 2 * 3, 3) != nullptr);
        // Column 2 + 2 * 4 on row 3 would be byte 20, one past the last of the 20 bytes.
        QVERIFY(Find(cells, 2 + 2 * 4, 3) == nullptr);
        // Columns 34 and 1 lie between the blocks of columns and are never passed to the handler.
        QVERIFY2(Find(cells, 34, 2) == nullptr, "no separator cell");
        QVERIFY2(Find(cells, 1, 2) == nullptr, "no spacer cell");
    }

    void swappedNibblesAndMaskedCharacters() {
        TCustomVIDarOdurir e;
        e.resize(900, 200);
        Load(e, {0x4F, 0x0A});
        auto cells = Record(e);
        QVERIFY(Find(cells, 2, 2)->text == u"4");
        QVERIFY(Find(cells, 3, 2)->text == u"F");
        // Column 36 is the character cell of byte 1, 0x0A, which the mask character shows as '.'.
        QVERIFY(Find(cells, 36, 2)->text == u".");
        e.Core().SwapNibbles = true;
        // With SwapNibbles the low digit is drawn first, and with mask character 0 the byte's own
        // character, a newline, comes through.
        e.Core().SetMaskChar(0);
        cells = Record(e);
        QVERIFY(Find(cells, 2, 2)->text == u"F");
        QVERIFY(Find(cells, 3, 2)->text == u"4");
        QVERIFY(Find(cells, 36, 2)->text == u"\n");
    }

    void selectionInvertsUpToTheLastSelectedByte() {
        TCustomVIDarOdurir e;
        e.resize(900, 200);
        Load(e, std::vector<uint8_t>(16, 0));
        // Selects bytes 0 and 1, hex columns 2 to 5; column 6 is byte 2, outside.
        e.Core().NewSelection(0, 1);
        const auto cells = Record(e);
        const DrawnCell* groupEnd = Find(cells, 3, 2); // second digit of byte 0
        const DrawnCell* lastSel = Find(cells, 5, 2);  // last digit of byte 1, end of a group
        const DrawnCell* plain = Find(cells, 6, 2);
        QVERIFY(groupEnd->selected && lastSel->selected && !plain->selected);
        QVERIFY2(groupEnd->brush != plain->brush, "fill inverted inside the selection");
        // Inside the selection the fill is inverted, but the last selected cell keeps the plain
        // brush and differs only in its text background.
        QCOMPARE(lastSel->brush, plain->brush);
        QVERIFY(lastSel->background != plain->background);
    }

    void handlerColoursTheWholeCellOrTakesOver() {
        TCustomVIDarOdurir e;
        e.resize(900, 200);
        Load(e, {0x41, 0x42});
        // The cell rectangle is taken before painting; red at two opposite inner corners shows the
        // handler's brush fills the whole cell, not just behind the text.
        const QRect cell = e.CellRect(2, 2);
        e.OnDrawCell = [](TCustomVIDarOdurir&, TVIDCellCanvas& canvas, int32_t col, int64_t row,
                          std::u16string&, const QRect&, bool&) {
            if (col == 2 && row == 2) {
                canvas.SetBrushColor(korvane::clRed);
            }
        };
        QImage image = e.viewport()->grab().toImage();
        QCOMPARE(image.pixelColor(cell.left() + 1, cell.top() + 1), QColor(Qt::red));
        QCOMPARE(image.pixelColor(cell.right() - 1, cell.bottom() - 1), QColor(Qt::red));
        e.OnDrawCell = [](TCustomVIDarOdurir&, TVIDCellCanvas&, int32_t col, int64_t row,
                          std::u16string&, const QRect&,
                          bool& defaultDraw) { defaultDraw = !(col == 2 && row == 2); };
        image = e.viewport()->grab().toImage();
        QVERIFY(image.pixelColor(cell.left() + 1, cell.top() + 1) != QColor(Qt::red));
    }

    void aCursorMoveRepaintsOnlyTheCellsItTouches() {
        TCustomVIDarOdurir e;
        e.resize(900, 400);
        Load(e, std::vector<uint8_t>(4096, 0x41));
        e.SetShowRuler(true);
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        // Counting starts after the window is exposed, so the first paint is not included.
        int painted = 0;
        e.OnDrawCell = [&painted](TCustomVIDarOdurir&, TVIDCellCanvas&, int32_t, int64_t,
                                  std::u16string&, const QRect&, bool&) { ++painted; };
        e.viewport()->repaint();
        const int full = painted;
        // A full repaint draws over 500 cells, which makes the bound of 40 below a real test of a
        // partial repaint.
        QVERIFY(full > 500);
        painted = 0;
        // Moves the cursor to byte 5 of row 4; the repaint happens only once events are processed.
        e.Core().MoveCursor(2 + 2 * 5, 4);
        QApplication::processEvents();
        QVERIFY2(painted > 0, "the moved cursor is repainted");
        QVERIFY2(painted < 40, qPrintable(QString("%1 cells of %2").arg(painted).arg(full)));
    }

    void caretShapesFollowTheKindAndMode() {
        TCustomVIDarOdurir e;
        Load(e, std::vector<uint8_t>(32, 0));
        // The expected rectangles use h, the text row height minus 2: ckFull fills a character
        // cell, ckLeft is a 2-pixel bar at the left, ckBottom a 2-pixel bar at the bottom.
        const int cw = e.CharWidth(), h = e.TextRowHeight() - 2;
        struct Case {
            korvane::TVIDCaretKind kind;
            bool readOnly, insert;
            QRect rect;
        };
        using K = korvane::TVIDCaretKind;
        const Case cases[] = {
            {K::ckFull, false, false, QRect(0, 0, cw, h)},
            {K::ckLeft, false, false, QRect(0, 0, 2, h)},
            {K::ckBottom, false, false, QRect(0, h - 2, cw, 2)},
            {K::ckAuto, true, false, QRect(0, h - 2, cw, 2)},
            {K::ckAuto, false, true, QRect(0, 0, 2, h)},
            {K::ckAuto, false, false, QRect(0, 0, cw, h)},
        };
        for (const Case& c : cases) {
            e.SetCaretKind(c.kind);
            // Every case sets kind, read-only and insert mode, so nothing carries over from the
            // case before.
            e.Core().ReadOnlyView = c.readOnly;
            e.Core().SetInsertMode(c.insert);
            QCOMPARE(e.CaretGlyphRect(), c.rect);
        }
    }

    void caretFollowsItsCellWhenTheLayoutChanges() {
        // Neither the cursor nor the viewport moves; the cell does.
        struct Case {
            const char* what;
            int32_t size;
            std::function<void(TCustomVIDarOdurir&)> change;
        };
        // The insert-mode case loads 4096 bytes, the others 40; column 8 of row 3 is byte 19 and
        // lies inside both.
        const Case cases[] = {
            {"larger font", 40,
             [](TCustomVIDarOdurir& e) {
                 QFont f = e.font();
                 f.setPointSizeF(f.pointSizeF() + 3);
                 e.setFont(f);
             }},
            {"insert mode widens the offsets", 4096,
             [](TCustomVIDarOdurir& e) { e.Core().SetInsertMode(true); }},
            {"gutter width", 40, [](TCustomVIDarOdurir& e) { e.SetGutterWidth(150); }},
            {"ruler shown", 40, [](TCustomVIDarOdurir& e) { e.SetShowRuler(true); }},
        };
        for (const Case& c : cases) {
            TCustomVIDarOdurir e;
            e.resize(900, 400);
            Load(e, std::vector<uint8_t>(static_cast<size_t>(c.size), 0x41));
            e.Core().MoveCursor(2 + 2 * 3, 3);
            const QPoint before = e.CaretPos();
            // Before the change the caret sits at its cell's top-left; afterwards the cell must
            // have moved and the caret with it.
            QCOMPARE(before, e.CellRect(e.Col(), e.Row()).topLeft());
            c.change(e);
            QVERIFY2(e.CellRect(e.Col(), e.Row()).topLeft() != before, c.what);
            QVERIFY2(e.CaretPos() == e.CellRect(e.Col(), e.Row()).topLeft(), c.what);
        }
    }

    void tallCharactersStayInsideTheirRow() {
        // Unicode mode: a row of box-drawing verticals and full blocks (U+2524,
        // U+2588, as tall as the font's whole line) between two rows of spaces.
        TCustomVIDarOdurir e;
        e.resize(900, 200);
        std::vector<uint8_t> bytes;
        for (int row = 0; row < 3; ++row) {
            for (int i = 0; i < 8; ++i) {
                // Pairs of bytes are little-endian UTF-16 units: row 1 alternates U+2524 and
                // U+2588, rows 0 and 2 are U+0020, giving three data rows of 8 characters at 16
                // bytes per row.
                bytes.push_back(row == 1 ? (i % 2 ? 0x88 : 0x24) : 0x20);
                bytes.push_back(row == 1 ? 0x25 : 0x00);
            }
        }
        Load(e, bytes);
        e.Core().SetUnicodeChars(true);
        const int32_t first = e.Core().Geometry().FirstCharCol();
        const QImage image = e.viewport()->grab().toImage();
        // Any pixel in the space rows 2 and 4 that is not the background colour is ink spilled out
        // of the tall glyphs in row 3.
        const QColor blank = korvane::ToQColor(e.Colors().Background(), e.palette());
        int inked = 0;
        for (int64_t row : {2, 4}) {
            const QRect r = e.CellRect(first, row).united(e.CellRect(first + 7, row));
            for (int y = r.top(); y <= r.bottom(); ++y) {
                for (int x = r.left(); x <= r.right(); ++x) {
                    inked += image.pixelColor(x, y) != blank;
                }
            }
        }
        QCOMPARE(inked, 0);
        // The glyphs themselves are drawn.
        const QRect mid = e.CellRect(first, 3);
        int ink = 0;
        for (int y = mid.top(); y <= mid.bottom(); ++y) {
            // Samples a vertical line through the middle of the first glyph of row 3; more than
            // half its height must be inked.
            ink += image.pixelColor(mid.left() + e.CharWidth() / 2, y) != blank;
        }
        QVERIFY(ink > mid.height() / 2);
    }

    void charactersTheFontLacksComeFromAnotherFont() {
        // Unicode mode. The editor's font (Liberation Mono for Courier New) has
        // no snowman U+2603, DejaVu Sans Mono has; no installed font has Thai
        // U+0E01, which stays the missing-glyph box.
        TCustomVIDarOdurir e;
        e.resize(900, 200);
        // Little-endian UTF-16: U+2603, U+0E01 twice, then U+0041.
        Load(e, {0x03, 0x26, 0x01, 0x0E, 0x01, 0x0E, 0x41, 0x00});
        e.Core().SetUnicodeChars(true);
        const int32_t first = e.Core().Geometry().FirstCharCol();
        const QImage image = e.viewport()->grab().toImage();
        const auto cell = [&](int32_t col) {
            const QRect r = e.CellRect(col, 2);
            return image.copy(QRect(r.left(), r.top(), e.CharWidth(), r.height()));
        };
        // Cells first + 1 and first + 2 hold the same missing character, so their images match;
        // the snowman must differ from that box.
        QCOMPARE(cell(first + 1), cell(first + 2)); // two boxes alike
        QVERIFY2(cell(first) != cell(first + 1), "the snowman is not a box");
        QVERIFY2(cell(first) != cell(first + 3), "nor the letter A");

        // A painter set up with the editor's font is asked directly which font and glyph serve
        // each character.
        korvane::TVIDCellPainter painter;
        painter.SetFont(e.font(), e.CharWidth());
        const auto snowman = painter.Glyph(u'\u2603');
        // The snowman gets a non-zero glyph index from a font that supports it; 'A' resolves to
        // font index 0.
        QVERIFY(snowman.Index != 0);
        QVERIFY(painter.RawFont(snowman.Font).supportsCharacter(QChar(0x2603)));
        QCOMPARE(painter.Glyph(u'A').Font, 0);
    }

    void rulerAndDataGlyphsAreDrawn() {
        TCustomVIDarOdurir e;
        e.resize(900, 200);
        Load(e, std::vector<uint8_t>(32, 0x88));
        e.SetShowRuler(true);
        const QImage image = e.viewport()->grab().toImage();
        // Ink: pixels that differ from the cell's fill at its top-left corner,
        // above the gutter lines along the ruler's bottom.
        const auto ink = [&](int32_t col, int64_t row) {
            const QRect r = e.CellRect(col, row);
            const QColor fill = image.pixelColor(r.topLeft());
            int n = 0;
            // Stops 3 pixels above the cell's bottom to leave out the gutter lines and counts only
            // the first CharWidth pixels of the cell.
            for (int y = r.top(); y <= r.bottom() - 3; ++y) {
                for (int x = r.left(); x < r.left() + e.CharWidth(); ++x) {
                    n += image.pixelColor(x, y) != fill;
                }
            }
            return n;
        };
        // Columns 3 and 4 are the second digit of byte 0 and the first of byte 1, column 36 a
        // character cell; row 0 is the ruler and row 2 the first data row.
        for (int32_t col : {3, 4, 36}) {
            QVERIFY2(ink(col, 0) > 3, qPrintable(QString("ruler column %1").arg(col)));
            QVERIFY2(ink(col, 2) > 3, qPrintable(QString("data column %1").arg(col)));
        }
    }

    void selectionChangesAreCoalesced() {
        TCustomVIDarOdurir e;
        Load(e, std::vector<uint8_t>(64, 0));
        // Drains events left by loading, so a selection signal they queue is not counted.
        QApplication::processEvents();
        int calls = 0;
        QObject::connect(&e, &TCustomVIDarOdurir::selectionChanged, [&calls] { ++calls; });
        e.Core().NewSelection(1, 5);
        e.Core().NewSelection(1, 9);
        e.Core().Seek(20, 0);
        QCOMPARE(calls, 0);
        QApplication::processEvents();
        // Three changes in a row emit nothing until events run, then exactly one signal; running
        // events again emits no more.
        QCOMPARE(calls, 1);
        QApplication::processEvents();
        QCOMPARE(calls, 1);
    }

    void bookmarkBitmapMustBe200By10() {
        TCustomVIDarOdurir e;
        QCOMPARE(e.BookmarkBitmap().size(), QSize(200, 10));
        QCOMPARE(e.BookmarkBitmap().pixelColor(0, 0).alpha(), 0); // the key colour is clear
        QImage tall(10, 200, QImage::Format_RGB32);
        tall.fill(Qt::red);
        // A 10-by-200 image has the right area but the wrong shape and is refused with
        // EVIDarOdurir.
        QVERIFY_THROWS_EXCEPTION(vid::EVIDarOdurir, e.SetBookmarkBitmap(tall));
        QImage wide(200, 10, QImage::Format_RGB32);
        wide.fill(Qt::blue);
        wide.setPixelColor(5, 5, Qt::yellow);
        e.SetBookmarkBitmap(wide);
        // A 200-by-10 image is taken as given, pixel for pixel.
        QCOMPARE(e.BookmarkBitmap().pixelColor(5, 5), QColor(Qt::yellow));
    }

    void emptyDocumentOffersOnlyOffsetCells() {
        TCustomVIDarOdurir e;
        e.resize(900, 200);
        const auto cells = Record(e);
        QVERIFY(!cells.empty());
        // With no data only offset cells are drawn, and at least one of them.
        for (const auto& c : cells) {
            QCOMPARE(c.col, 0);
        }
    }
};

QTEST_MAIN(CustomEditorTest)
#include "custom_editor_test.moc"
