// Pointer handling of the hex editor control, driven by mouse and wheel
// events on its viewport: clicks, drags, clicks into the selection, the
// insert-mode correction, wheel pages, autoscroll and the drag cell.
#include "hexeditor/vid_custom_editor.h"
#include "tests/support/editor_fixtures.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

using korvane::TColor;
using korvane::TCustomVIDarOdurir;
using korvane::TGridCoord;
using korvane::TVIDCellCanvas;

namespace {

// Each byte takes two digit columns and one character column: byte b of a row sits in columns 2 +
// 2b and 3 + 2b and in column 35 + b, so byte 5 of a row is at 12/13 and 40. Column 34, between
// the two fields, shows no byte. Data rows start at row 2, each holding 16 consecutive bytes, so
// byte 40 lies in row 4, column 18.
constexpr int kBytesPerRow = 16; // the default layout: digits in 2..33, characters in 35..50
constexpr int32_t kLastDigitCol = 33;
constexpr int32_t kFirstCharCol = 35;
constexpr int32_t kLastCharCol = 50;

// Exposes the selecting timer's tick, so autoscroll is tested without waiting.
class Probe : public TCustomVIDarOdurir {
public:
    using TCustomVIDarOdurir::SelectingTimerTick;
};

// Fills size bytes with i * 7 cut to 8 bits (byte 37 gets 259, stored as 3) and hands them to the
// core through testsupport::LoadBytes, without showing the widget.
void Load(TCustomVIDarOdurir& e, int32_t size) {
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<uint8_t>(i * 7);
    }
    testsupport::LoadBytes(e.Core(), bytes);
}

// The size is set before the data is loaded and the widget shown, so every test that asks for
// CellRect measures the same 900 x 400 layout. pointerShape checks that the columns end before the
// right edge of this width.
void Prepare(TCustomVIDarOdurir& e, int32_t size) {
    e.resize(900, 400);
    Load(e, size);
    e.show();
}

// Asks the core for the grid cell of byte pos. inChar picks the character field instead of the
// digit field, so byte 5 of the first row lands in column 40 rather than among the digits.
vid::TVIDCell CellOf(const TCustomVIDarOdurir& e, int32_t pos, bool inChar = false) {
    return e.Core().GetCursorAtPos(pos, inChar);
}

// The assert stops a test from using the centre of an empty rectangle, which would not lie in any
// cell of the grid.
QPoint CenterOf(const TCustomVIDarOdurir& e, int32_t col, int64_t row) {
    const QRect r = e.CellRect(col, row);
    Q_ASSERT(!r.isEmpty());
    return r.center();
}

// Combines the two lookups so a test can name a byte instead of a cell; the point lies in the
// field inChar selects.
QPoint CenterOfPos(const TCustomVIDarOdurir& e, int32_t pos, bool inChar = false) {
    const vid::TVIDCell c = CellOf(e, pos, inChar);
    return CenterOf(e, c.Col, c.Row);
}

// Turns the cursor's cell back into a byte position through the core, so tests compare positions
// whichever field holds the caret.
int32_t CursorPos(const TCustomVIDarOdurir& e) {
    const vid::TVIDCell c = e.Core().Cursor();
    return e.Core().GetPositionAtCursor(c.Col, c.Row);
}

// Press and release at one point with no move between; pressOnSelection relies on this differing
// from a press followed by a move.
void Click(TCustomVIDarOdurir& e, QPoint p) {
    QTest::mousePress(e.viewport(), Qt::LeftButton, {}, p);
    QTest::mouseRelease(e.viewport(), Qt::LeftButton, {}, p);
}

// QTest::mouseMove takes no keyboard modifiers, so the move event is built by hand with no button
// held and sent straight to the viewport, where the pointer handling reads the modifiers.
void Hover(TCustomVIDarOdurir& e, QPoint p, Qt::KeyboardModifiers modifiers = {}) {
    QMouseEvent ev(QEvent::MouseMove, p, e.viewport()->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                   modifiers);
    QApplication::sendEvent(e.viewport(), &ev);
}

// Sends one vertical wheel event at a fixed viewport point. The delta is the angle in eighths of a
// degree, so 120 is one standard notch, and negative values turn the wheel towards the user, which
// these tests treat as scrolling down. No pixel delta is given, so only the angle counts.
void Wheel(TCustomVIDarOdurir& e, int delta, Qt::KeyboardModifiers modifiers) {
    const QPointF p(100, 100);
    QWheelEvent ev(p, e.viewport()->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton,
                   modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(e.viewport(), &ev);
}

} // namespace

// Each test builds its own editor on the stack, so no cursor, selection, mode or scroll position
// carries over between data rows.
class MouseTest : public QObject {
    Q_OBJECT

private slots:
    // x: 0 the cell's centre, 1 more than a character right of its left edge,
    // 2 just inside its first character.
    void clickPlacesCursor_data() {
        // Each row names a cell, where in it to click and the cell the cursor must end on; insert
        // rows switch the core to insert mode before the click.
        QTest::addColumn<bool>("insert");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("expectCol");
        QTest::addColumn<int>("expectRow");
        // Column 12 in row 2 is the first digit of byte 5, and a centre click there lands on
        // exactly that cell.
        QTest::newRow("first digit") << false << 12 << 2 << 0 << 12 << 2;
        QTest::newRow("second digit") << false << 13 << 3 << 0 << 13 << 3;
        QTest::newRow("character") << false << 40 << 4 << 0 << 40 << 4;
        // In insert mode a click in the right part of the last character of row 2 moves on to
        // column 35 of row 3, the place before byte 16, while overwrite mode keeps column 50.
        QTest::newRow("insert, right of the last character")
            << true << kLastCharCol << 2 << 1 << kFirstCharCol << 3;
        QTest::newRow("overwrite, right of the last character")
            << false << kLastCharCol << 2 << 1 << kLastCharCol << 2;
        // Clicking just inside the last character keeps it, so only the right part of that cell
        // moves on to the next row.
        QTest::newRow("insert, on the last character")
            << true << kLastCharCol << 2 << 2 << kLastCharCol << 2;
        // The digit field behaves alike: right of the last digit of row 2 the insert cursor goes
        // to column 2 of row 3, the first digit of byte 16.
        QTest::newRow("insert, right of the last digit")
            << true << kLastDigitCol << 2 << 1 << 2 << 3;
        QTest::newRow("overwrite, right of the last digit")
            << false << kLastDigitCol << 2 << 1 << kLastDigitCol << 2;
        // 100 bytes: the last (99) is in row 8, column 8; 100 would be column 10.
        QTest::newRow("overwrite, past the data") << false << 20 << 8 << 0 << 8 << 8;
        // Column 20 of row 8 lies past byte 99 (column 8). Overwrite falls back to that last byte,
        // insert to column 10, the place of position 100 just after the data.
        QTest::newRow("insert, past the data") << true << 20 << 8 << 0 << 10 << 8;
    }
    // Besides the cursor cell, every row checks that a plain click leaves no selection behind.
    void clickPlacesCursor() {
        QFETCH(bool, insert);
        QFETCH(int, col);
        QFETCH(int, row);
        QFETCH(int, x);
        QFETCH(int, expectCol);
        QFETCH(int, expectRow);
        TCustomVIDarOdurir e;
        Prepare(e, 100);
        e.Core().SetInsertMode(insert);
        const QRect r = e.CellRect(col, row);
        QPoint p = r.center();
        // x 1 and 2 move the point within the cell taken above; the check below makes sure it
        // still falls inside that cell, so a row cannot test a neighbouring one by accident.
        if (x == 1) {
            p.setX(r.left() + e.CharWidth() + 2);
        } else if (x == 2) {
            p.setX(r.left() + 2);
        }
        QVERIFY(r.contains(p));
        Click(e, p);
        QCOMPARE(e.Core().Cursor().Col, expectCol);
        QCOMPARE(e.Core().Cursor().Row, expectRow);
        QVERIFY(!e.Core().HasSelection());
    }

    // Drags run between two byte positions; lower and upper are the expected selection bounds, the
    // same for either direction.
    void dragSelects_data() {
        QTest::addColumn<bool>("insert");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("lower");
        QTest::addColumn<int>("upper");
        QTest::newRow("forward") << false << 2 << 7 << 2 << 7;
        QTest::newRow("backward") << false << 7 << 2 << 2 << 7;
        // Byte 5 lies in row 2 and byte 40 in row 4, so this drag crosses a whole row.
        QTest::newRow("across rows") << false << 5 << 40 << 5 << 40;
        // In insert mode the cursor stands before its byte.
        QTest::newRow("insert, forward") << true << 2 << 7 << 2 << 6;
        // Backwards the anchor at 7 stands before byte 7, so the selection is again 2..6.
        QTest::newRow("insert, backward") << true << 7 << 2 << 2 << 6;
    }
    // Press, two moves and release reach the viewport in this order. The first move goes to the
    // midpoint (bytes 2 and 7 give 4), so the drag passes an intermediate cell before the target.
    // In both modes the cursor must end on the target byte.
    void dragSelects() {
        QFETCH(bool, insert);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, lower);
        QFETCH(int, upper);
        TCustomVIDarOdurir e;
        Prepare(e, 100);
        e.Core().SetInsertMode(insert);
        QTest::mousePress(e.viewport(), Qt::LeftButton, {}, CenterOfPos(e, from));
        QTest::mouseMove(e.viewport(), CenterOfPos(e, (from + to) / 2));
        QTest::mouseMove(e.viewport(), CenterOfPos(e, to));
        QTest::mouseRelease(e.viewport(), Qt::LeftButton, {}, CenterOfPos(e, to));
        QVERIFY(e.Core().HasSelection());
        QCOMPARE(e.Core().SelLower(), lower);
        QCOMPARE(e.Core().SelUpper(), upper);
        QCOMPARE(CursorPos(e), to);
    }

    // After a click and a double click on byte 21, moving the pointer to byte 60 and releasing
    // must neither select nor move the cursor, so the double click leaves no drag under way.
    void doubleClickMovesCursorWithoutDragSelection() {
        TCustomVIDarOdurir e;
        Prepare(e, 100);
        const QPoint at = CenterOfPos(e, 21);
        QTest::mousePress(e.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(e.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(e.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseMove(e.viewport(), CenterOfPos(e, 60));
        QTest::mouseRelease(e.viewport(), Qt::LeftButton, {}, CenterOfPos(e, 60));
        QCOMPARE(CursorPos(e), 21);
        QVERIFY(!e.Core().HasSelection());
    }

    // The selection is 3..10 and the cursor on byte 0.
    void pressOnSelection_data() {
        // Every row presses on byte 6, inside the selection, in the field inChar names.
        QTest::addColumn<bool>("inChar");
        QTest::addColumn<int>("moveTo"); // -1: release where pressed
        QTest::addColumn<bool>("keepsSelection");
        QTest::addColumn<int>("cursor");
        // Releasing where pressed drops the selection and moves the cursor to the pressed byte, in
        // either field.
        QTest::newRow("click in place, digits") << false << -1 << false << 6;
        QTest::newRow("click in place, characters") << true << -1 << false << 6;
        // Once the pointer moves after a press inside the selection, the selection 3..10 stays and
        // the cursor stays on byte 0. This holds whether the move ends inside at byte 8 or outside
        // at byte 30.
        QTest::newRow("press and move inside") << false << 8 << true << 0;
        QTest::newRow("press and move outside") << false << 30 << true << 0;
    }
    void pressOnSelection() {
        QFETCH(bool, inChar);
        QFETCH(int, moveTo);
        QFETCH(bool, keepsSelection);
        QFETCH(int, cursor);
        TCustomVIDarOdurir e;
        Prepare(e, 100);
        e.Core().NewSelection(3, 10);
        const QPoint press = CenterOfPos(e, 6, inChar);
        // A moveTo of -1 reuses the press point, and no move is sent, so the release cannot count
        // as a drag.
        const QPoint release = moveTo < 0 ? press : CenterOfPos(e, moveTo, inChar);
        QTest::mousePress(e.viewport(), Qt::LeftButton, {}, press);
        if (moveTo >= 0) {
            QTest::mouseMove(e.viewport(), release);
        }
        QTest::mouseRelease(e.viewport(), Qt::LeftButton, {}, release);
        QCOMPARE(e.Core().HasSelection(), keepsSelection);
        if (keepsSelection) {
            QCOMPARE(e.Core().SelLower(), 3);
            QCOMPARE(e.Core().SelUpper(), 10);
        }
        QCOMPARE(CursorPos(e), cursor);
        // The caret goes to the character field only when a click in place lands there; rows that
        // keep the selection press on digits and expect the digit field.
        QCOMPARE(e.Core().CaretInCharField(), inChar && !keepsSelection);
    }

    void fixedClicksOnlyFocus_data() {
        QTest::addColumn<QString>("where");
        QTest::newRow("offset column") << "offset";
        QTest::newRow("spacer column") << "spacer";
        QTest::newRow("ruler") << "ruler";
        QTest::newRow("below the last row") << "below";
    }
    // The editor shares a window with a line edit that holds focus first. A click on a fixed area
    // must then take focus and emit mouseDown once, while the cursor and the selection stay put.
    void fixedClicksOnlyFocus() {
        QFETCH(QString, where);
        QWidget window;
        auto* line = new QLineEdit(&window);
        auto* e = new TCustomVIDarOdurir(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(line);
        layout->addWidget(e);
        window.resize(900, 450);
        Load(*e, 100);
        e->SetShowRuler(true);
        window.show();
        window.activateWindow();
        // hasFocus only reports true inside the active window, so the test waits for activation
        // before moving focus around.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Cursor on byte 5 and selection 20..22 are the state the click must leave untouched.
        e->Core().Seek(5, 0);
        e->Core().NewSelection(20, 22);
        line->setFocus();
        QVERIFY(!e->hasFocus());
        int mouseDowns = 0;
        QObject::connect(e, &TCustomVIDarOdurir::mouseDown, [&] { ++mouseDowns; });

        QPoint p;
        if (where == "offset") {
            // Column 0 holds the offsets and column 1 the spacer, both taken at data row 3; row 0
            // is the ruler that SetShowRuler turned on.
            p = CenterOf(*e, 0, 3);
        } else if (where == "spacer") {
            p = CenterOf(*e, 1, 3);
        } else if (where == "ruler") {
            p = CenterOf(*e, 12, 0);
        } else {
            // Row 8 is the last data row for 100 bytes; three row heights lower the point is under
            // every row.
            p = CenterOf(*e, 12, 8) + QPoint(0, 3 * e->TextRowHeight());
        }
        Click(*e, p);
        QVERIFY(e->hasFocus());
        QCOMPARE(CursorPos(*e), 5);
        QCOMPARE(e->Core().SelLower(), 20);
        QCOMPARE(e->Core().SelUpper(), 22);
        QCOMPARE(mouseDowns, 1);
    }

    // Scrolling is counted in pages of visible - 1 rows plus loose rows. With 12 visible rows, one
    // notch down from top row 2 would give 2 + 11 = 13.
    void wheel_data() {
        QTest::addColumn<QList<int>>("deltas");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("start"); // below 0: counted back from the last top row
        QTest::addColumn<int>("pages"); // expected: start + pages * (visible - 1) + rows
        QTest::addColumn<int>("rows");
        QTest::newRow("down") << QList<int>{-120} << 0 << 2 << 1 << 0;
        QTest::newRow("two notches at once") << QList<int>{-240} << 0 << 2 << 2 << 0;
        QTest::newRow("half notches add up") << QList<int>{-60, -60} << 0 << 2 << 1 << 0;
        // Half a notch down moves nothing on its own, while the two halves of the row before add
        // up to a full notch.
        QTest::newRow("half a notch does nothing") << QList<int>{-60} << 0 << 2 << 0 << 0;
        QTest::newRow("up") << QList<int>{120} << 0 << 500 << -1 << 0;
        // From top row 5 a notch up would pass the first data row, so the top stops at 2, that is
        // 5 - 3.
        QTest::newRow("up near the top stops at row 2") << QList<int>{120} << 0 << 5 << 0 << -3;
        // Start -4 means lastTop - 3; a notch down stops three rows later at lastTop instead of a
        // full page on.
        QTest::newRow("down near the end stops at the last page")
            << QList<int>{-120} << 0 << -4 << 0 << 3;
        // With Ctrl held the same notch moves three rows instead of a page.
        QTest::newRow("with Ctrl the grid scrolls three rows")
            << QList<int>{-120} << int(Qt::ControlModifier) << 2 << 0 << 3;
    }
    // 16000 bytes give 1000 data rows, far more than fit. A view of more than 5 rows makes a page
    // longer than the three rows the edge cases count on.
    void wheel() {
        QFETCH(QList<int>, deltas);
        QFETCH(int, modifiers);
        QFETCH(int, start);
        QFETCH(int, pages);
        QFETCH(int, rows);
        TCustomVIDarOdurir e;
        Prepare(e, kBytesPerRow * 1000);
        const int64_t visible = e.VisibleRowCount();
        QVERIFY(visible > 5);
        // lastTop is the highest top row that still fills the view; a negative start counts back
        // from it, -4 giving lastTop - 3.
        const int64_t lastTop = e.RowCount() - visible;
        const int64_t top = start >= 0 ? start : lastTop + start + 1;
        e.SetTopRow(top);
        // Confirming the start was taken as given means the comparison below measures the wheel
        // alone.
        QCOMPARE(e.TopRow(), top);
        const vid::TVIDCell cursor = e.Core().Cursor();
        for (const int d : deltas) {
            Wheel(e, d, Qt::KeyboardModifiers(modifiers));
        }
        QCOMPARE(e.TopRow(), top + pages * (visible - 1) + rows);
        // In every row the wheel scrolls without moving the cursor cell.
        QVERIFY(e.Core().Cursor() == cursor);
    }

    // Over ordinary data the pointer is an I-beam. Over the selection it is an arrow unless Shift
    // is held. Fixed and empty areas give an arrow.
    void pointerShape_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("shape");
        QTest::newRow("data") << "data" << 0 << int(Qt::IBeamCursor);
        QTest::newRow("selection") << "selection" << 0 << int(Qt::ArrowCursor);
        QTest::newRow("selection with Shift")
            << "selection" << int(Qt::ShiftModifier) << int(Qt::IBeamCursor);
        QTest::newRow("offset column") << "offset" << 0 << int(Qt::ArrowCursor);
        QTest::newRow("right of every column") << "outside" << 0 << int(Qt::ArrowCursor);
    }
    void pointerShape() {
        QFETCH(QString, where);
        QFETCH(int, modifiers);
        QFETCH(int, shape);
        TCustomVIDarOdurir e;
        Prepare(e, 100);
        e.Core().NewSelection(3, 10);
        // The columns must end more than 5 pixels before the right edge, so the point 3 pixels
        // from that edge lies right of every column.
        QVERIFY(e.HorzAxisInfo().GridBoundary < e.viewport()->width() - 5);
        // The selection point is byte 5 in the character field, inside 3..10; byte 40 lies outside
        // it.
        const QPoint p = where == "data"        ? CenterOfPos(e, 40)
                         : where == "selection" ? CenterOfPos(e, 5, true)
                         : where == "offset"    ? CenterOf(e, 0, 2)
                                                : QPoint(e.viewport()->width() - 3, 40);
        // Start from the other shape, so every row sees a change.
        e.viewport()->setCursor(shape == Qt::ArrowCursor ? Qt::IBeamCursor : Qt::ArrowCursor);
        Hover(e, p, Qt::KeyboardModifiers(modifiers));
        // The shape is read back from the viewport, where the hover handling sets it.
        QCOMPARE(int(e.viewport()->cursor().shape()), shape);
    }

    // Selection 3..20; the separator column shows no byte (right of it would be 16).
    void cursorOverSelection_data() {
        // In row 2, column 8 is the first digit of byte 3 and column 7 the second digit of byte 2.
        // In row 3, column 39 is the character of byte 20 and column 12 the first digit of byte
        // 21.
        QTest::addColumn<bool>("selected");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("over");
        QTest::addColumn<bool>("fixed");
        QTest::newRow("first selected digit") << true << 8 << 2 << true << false;
        QTest::newRow("last selected character") << true << kFirstCharCol + 4 << 3 << true << false;
        QTest::newRow("after the selection") << true << 12 << 3 << false << false;
        QTest::newRow("before the selection") << true << 7 << 2 << false << false;
        QTest::newRow("offset column") << true << 0 << 2 << false << true;
        // Column 34 at row 2 lies between the two byte fields, so it counts neither as over the
        // selection nor as fixed.
        QTest::newRow("separator") << true << kLastDigitCol + 1 << 2 << false << false;
        QTest::newRow("no selection") << false << 8 << 2 << false << false;
    }
    void cursorOverSelection() {
        QFETCH(bool, selected);
        QFETCH(int, col);
        QFETCH(int, row);
        QFETCH(bool, over);
        QFETCH(bool, fixed);
        TCustomVIDarOdurir e;
        Prepare(e, 100);
        if (selected) {
            e.Core().NewSelection(3, 20);
        }
        const QPoint p = CenterOf(e, col, row);
        // The geometric checks and the state the hover records must agree on every row.
        QCOMPARE(e.CursorOverSelection(p.x(), p.y()), over);
        QCOMPARE(e.MouseOverFixed(p.x(), p.y()), fixed);
        Hover(e, p);
        QCOMPARE(e.GetMouseOverSelection(), over);
    }

    void selectingTimerScrollsOnlyOverCells_data() {
        QTest::addColumn<bool>("beyondLastColumn");
        QTest::addColumn<int>("scrolled");
        QTest::newRow("below the view, in the data columns") << false << 1;
        QTest::newRow("below the view, right of every column") << true << 0;
    }
    void selectingTimerScrollsOnlyOverCells() {
        QFETCH(bool, beyondLastColumn);
        QFETCH(int, scrolled);
        // Probe makes the timer's tick callable, so one tick is run by hand instead of waiting for
        // the timer.
        Probe e;
        Prepare(e, kBytesPerRow * 1000);
        // A left press in a data cell starts selecting, which the tick needs before it scrolls.
        QTest::mousePress(e.viewport(), Qt::LeftButton, {}, CenterOf(e, 12, 3));
        QVERIFY(e.IsSelecting());
        const int x = beyondLastColumn ? e.viewport()->width() - 3 : CenterOf(e, 12, 3).x();
        // The move puts the pointer 10 pixels below the viewport, either in the data columns or
        // right of all of them.
        QTest::mouseMove(e.viewport(), QPoint(x, e.viewport()->height() + 10));
        const int64_t top = e.TopRow();
        // One tick scrolls a single row while the pointer is over data columns, and none when it
        // is right of every column.
        e.SelectingTimerTick();
        QCOMPARE(e.TopRow(), top + scrolled);
        QTest::mouseRelease(e.viewport(), Qt::LeftButton, {}, QPoint(x, 10));
    }

    // 100 bytes, selection 20..40.
    void dragCellPosition_data() {
        // unit sets the bytes per unit; expected is the drop position ShowDragCell must return and
        // record.
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("rowsBelow"); // the point lies this many rows lower
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("inChar");
        // Column 30 of row 3 is byte 30, inside 20..40, and a point in the selection gives its
        // start, 20; character column 49 names the same byte.
        QTest::newRow("middle of the selection, digits")
            << 1 << 2 + 2 * 14 << 3 << 0 << 20 << false;
        QTest::newRow("middle of the selection, characters")
            << 1 << kFirstCharCol + 14 << 3 << 0 << 20 << true;
        // Column 18 of row 4 is byte 40, the selection's last byte, which still gives 20.
        QTest::newRow("last selected byte") << 1 << 2 + 2 * 8 << 4 << 0 << 20 << false;
        // Outside the selection the drop position is the byte under the point: column 12 of row 2
        // is byte 5.
        QTest::newRow("before the selection") << 1 << 2 + 2 * 5 << 2 << 0 << 5 << false;
        // The second digit of byte 7, column 17, gives 7 like its first digit.
        QTest::newRow("second digit") << 1 << 2 + 2 * 7 + 1 << 2 << 0 << 7 << false;
        // Column 6 of row 5 is byte 50.
        QTest::newRow("after the selection") << 1 << 2 + 2 * 2 << 5 << 0 << 50 << false;
        // With 4 bytes per unit, column 8 of row 5 is byte 51, rounded down to 48, the start of
        // its unit.
        QTest::newRow("rounded down to a unit") << 4 << 2 + 2 * 3 << 5 << 0 << 48 << false;
        // Column 10 of row 8 is just past byte 99, giving 100, the end of the data.
        QTest::newRow("after the last byte") << 1 << 2 + 2 * 4 << 8 << 0 << 100 << false;
        // Three rows below the data the position comes from the same column of the last row:
        // column 4 of row 8 is byte 97.
        QTest::newRow("below the data: the last row") << 1 << 2 + 2 * 1 << 8 << 3 << 97 << false;
    }
    // DropPosition is -1 until ShowDragCell records a position, and HideDragCell puts it back to
    // -1. The shown cell must be the cell of that position in the field the point was in.
    void dragCellPosition() {
        QFETCH(int, unit);
        QFETCH(int, col);
        QFETCH(int, row);
        QFETCH(int, rowsBelow);
        QFETCH(int, expected);
        QFETCH(bool, inChar);
        TCustomVIDarOdurir e;
        Prepare(e, 100);
        e.Core().SetBytesPerUnit(unit);
        e.Core().NewSelection(20, 40);
        const QPoint p = CenterOf(e, col, row) + QPoint(0, rowsBelow * e.TextRowHeight());
        QCOMPARE(e.DropPosition(), -1);
        QCOMPARE(e.ShowDragCell(p.x(), p.y()), expected);
        QVERIFY(e.DragCellShown());
        QCOMPARE(e.DropPosition(), expected);
        const vid::TVIDCell cell = CellOf(e, expected, inChar);
        QCOMPARE(e.DragCell().Col, cell.Col);
        QCOMPARE(e.DragCell().Row, cell.Row);
        e.HideDragCell();
        QVERIFY(!e.DragCellShown());
        QCOMPARE(e.DropPosition(), -1);
    }

    // top is the starting top row; rowInView picks where in the view the point lies.
    void dragCellScrollsAtEdges_data() {
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("rowInView"); // 0 the top row; -1 the last fully visible one
        QTest::addColumn<int>("change");
        // On the top row of the view the grid scrolls up one row, unless the top row is already 2,
        // the first data row.
        QTest::newRow("top row") << 10 << 0 << -1;
        QTest::newRow("top row 2 stays") << 2 << 0 << 0;
        QTest::newRow("second row") << 10 << 1 << 0;
        // On the last fully visible row it scrolls down one; the second row causes no scroll.
        QTest::newRow("last visible row") << 10 << -1 << 1;
    }
    void dragCellScrollsAtEdges() {
        QFETCH(int, top);
        QFETCH(int, rowInView);
        QFETCH(int, change);
        TCustomVIDarOdurir e;
        Prepare(e, kBytesPerRow * 1000);
        e.SetTopRow(top);
        // -1 resolves to top + VisibleRowCount() - 1, the last fully visible row.
        const int64_t row = rowInView >= 0 ? top + rowInView : top + e.VisibleRowCount() - 1;
        const QPoint p = CenterOf(e, 12, row);
        e.ShowDragCell(p.x(), p.y());
        QCOMPARE(e.TopRow(), top + change);
    }

    // A left release hides the drag cell and resets the drop position, even though no press came
    // before it.
    void releaseHidesDragCell() {
        TCustomVIDarOdurir e;
        Prepare(e, 100);
        const QPoint p = CenterOfPos(e, 30);
        e.ShowDragCell(p.x(), p.y());
        QVERIFY(e.DragCellShown());
        QTest::mouseRelease(e.viewport(), Qt::LeftButton, {}, p);
        QVERIFY(!e.DragCellShown());
        QCOMPARE(e.DropPosition(), -1);
    }

    // A handler paints the text colour blue and draws no glyph, so the only
    // blue pixels can be the bar's.
    void dragCellBarIsPainted_data() {
        // pos is the byte whose cell gets the bar; handlerColour says whether the handler's colour
        // or the palette's text colour is expected there.
        QTest::addColumn<int>("pos");
        QTest::addColumn<bool>("defaultDraw");
        QTest::addColumn<bool>("handlerColour");
        QTest::newRow("drawn cell") << 30 << true << true;
        QTest::newRow("cell the handler left undrawn") << 30 << false << true;
        QTest::newRow("after the last byte") << 100 << true << false;
    }
    void dragCellBarIsPainted() {
        QFETCH(int, pos);
        QFETCH(bool, defaultDraw);
        QFETCH(bool, handlerColour);
        TCustomVIDarOdurir e;
        Prepare(e, 100);
        // The handler acts on columns 2 and up, leaving the offset and spacer columns alone. It
        // sets the font colour, empties the text and passes defaultDraw out through draw.
        e.OnDrawCell = [defaultDraw](TCustomVIDarOdurir&, TVIDCellCanvas& canvas, int32_t col,
                                     int64_t, std::u16string& text, const QRect&, bool& draw) {
            if (col >= 2) {
                canvas.SetFontColor(0xFF0000); // blue
                text.clear();
                draw = defaultDraw;
            }
        };
        // At position 100, past the last byte, the bar is expected in the palette's text colour
        // instead of the handler's.
        const QColor colour = handlerColour ? QColor(Qt::blue) : e.palette().color(QPalette::Text);
        const vid::TVIDCell cell = CellOf(e, pos);
        const QRect r = e.CellRect(cell.Col, cell.Row);
        // The bar is sampled one pixel right of the cell's left edge, at mid height; the first
        // grab shows that pixel does not already have the expected colour.
        const QPoint bar(r.left() + 1, r.center().y());
        QVERIFY(e.viewport()->grab().toImage().pixelColor(bar) != colour);
        const QPoint p = r.center();
        QCOMPARE(e.ShowDragCell(p.x(), p.y()), pos);
        const QImage image = e.viewport()->grab().toImage();
        // The colour runs from near the top to near the bottom of the cell and is gone four pixels
        // in, so the bar is a thin line on the left edge.
        QCOMPARE(image.pixelColor(bar), colour);
        QCOMPARE(image.pixelColor(r.left() + 1, r.top() + 2), colour);
        QCOMPARE(image.pixelColor(r.left() + 1, r.bottom() - 2), colour);
        QVERIFY(image.pixelColor(r.left() + 4, r.center().y()) != colour);
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs every slot with each of its data
// rows.
QTEST_MAIN(MouseTest)
#include "mouse_test.moc"
