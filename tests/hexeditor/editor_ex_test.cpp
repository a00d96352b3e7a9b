// The extended control: paint batching, wheel zoom at its limits, double-click
// selection, the offset popup menu and the undo and selection chords.
#include "hexeditor/vid_editor_ex.h"
#include "tests/support/editor_fixtures.h"

#include <QMenu>
#include <QtTest>

using korvane::TCustomVIDarOdurir;
using korvane::TVIDarOdurirEx;
using korvane::TVIDCellCanvas;

namespace {

// Byte i holds i modulo 256, so every byte up to 256 differs from its neighbours.
void Load(TCustomVIDarOdurir& e, size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<uint8_t>(i);
    }
    testsupport::LoadBytes(e.Core(), bytes);
}

// Counts OnDrawCell calls during one grab of the viewport; 0 means painting is held back.
int PaintedCells(TCustomVIDarOdurir& e) {
    int count = 0;
    e.OnDrawCell = [&count](TCustomVIDarOdurir&, TVIDCellCanvas&, int32_t, int64_t, std::u16string&,
                            const QRect&, bool&) { ++count; };
    e.viewport()->grab();
    e.OnDrawCell = nullptr;
    return count;
}

// A synthetic vertical wheel event at a fixed point inside the viewport; 120 is one notch in Qt's
// angle units, sent straight to the viewport.
void Wheel(TVIDarOdurirEx& e, int delta, Qt::KeyboardModifiers modifiers) {
    const QPointF at(200, 100);
    QWheelEvent event(at, e.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(e.viewport(), &event);
}

} // namespace

class EditorExTest : public QObject {
    Q_OBJECT

private slots:
    void paintLockNests() {
        TVIDarOdurirEx e;
        e.resize(800, 300);
        Load(e, 64);
        e.BeginUpdate();
        e.BeginUpdate();
        // EndUpdate returns the depth still held: after two BeginUpdate calls the first EndUpdate
        // leaves 1 and nothing paints.
        QCOMPARE(e.EndUpdate(), 1);
        QCOMPARE(PaintedCells(e), 0);
        QCOMPARE(e.EndUpdate(), 0);
        QVERIFY(PaintedCells(e) > 0);
        // An EndUpdate with no lock held stays at 0.
        QCOMPARE(e.EndUpdate(), 0);
    }

    void wheelZoomsUntilItsLimitsThenScrolls() {
        TVIDarOdurirEx e;
        e.resize(800, 200);
        Load(e, 40000);
        // Ctrl with the wheel up adds one byte per row, 16 to 17, and down removes one.
        Wheel(e, 120, Qt::ControlModifier);
        QCOMPARE(e.Core().BytesPerRow(), 17);
        Wheel(e, -120, Qt::ControlModifier);
        QCOMPARE(e.Core().BytesPerRow(), 16);

        e.Core().SetBytesPerRow(1);
        const int64_t top = e.TopRow();
        Wheel(e, -120, Qt::ControlModifier);
        QCOMPARE(e.Core().BytesPerRow(), 1);
        // At the lower limit of 1 byte per row, a Ctrl wheel-down does not zoom but scrolls down.
        QVERIFY2(e.TopRow() > top, "at one byte per row the wheel scrolls");

        e.Core().SetBytesPerRow(256);
        // Asking for RowCount as top row clamps to the last possible top; the view must then be
        // able to scroll up.
        e.SetTopRow(e.RowCount());
        const int64_t bottom = e.TopRow();
        QVERIFY(bottom > 2);
        Wheel(e, 120, Qt::ControlModifier);
        QCOMPARE(e.Core().BytesPerRow(), 256);
        // At the upper limit of 256 a Ctrl wheel-up scrolls up instead.
        QVERIFY(e.TopRow() < bottom);

        QFont f = e.font();
        f.setPointSizeF(2);
        e.setFont(f);
        e.Core().SetBytesPerRow(16);
        e.SetTopRow(2);
        // Ctrl+Shift with the wheel changes the font size; at 2 points a wheel-down keeps the font
        // and scrolls, while a wheel-up grows it by one point to 3.
        Wheel(e, -120, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(e.font().pointSizeF(), 2.0);
        QVERIFY2(e.TopRow() > 2, "at size 2 the font stays and the view scrolls");
        Wheel(e, 120, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(e.font().pointSizeF(), 3.0);
    }

    void doubleClickSelectsOneByte() {
        TVIDarOdurirEx e;
        e.resize(800, 300);
        Load(e, 20);
        int fired = 0;
        e.OnDblClick = [&fired] { ++fired; };
        const QRect byte5 = e.CellRect(2 + 2 * 5, 2);
        // Column 2 + 2 * 5 on row 2 is byte 5; the double-click fires OnDblClick and selects that
        // byte alone.
        QTest::mouseDClick(e.viewport(), Qt::LeftButton, {}, byte5.center());
        QCOMPARE(fired, 1);
        QCOMPARE(e.Core().SelLower(), 5);
        QCOMPARE(e.Core().SelUpper(), 5);
        // The button release after the double-click must not widen the selection.
        QTest::mouseRelease(e.viewport(), Qt::LeftButton, {}, byte5.center());
        QCOMPARE(e.Core().GetSelCount(), 1);

        e.Core().ResetSelection(true);
        // Column 18 on row 3 would be byte 24, past the 20 bytes: the handler still fires but
        // nothing is selected.
        const QRect pastEnd = e.CellRect(2 + 2 * 8, 3); // row 3 holds bytes 16..19
        QTest::mouseDClick(e.viewport(), Qt::LeftButton, {}, pastEnd.center());
        QCOMPARE(fired, 2);
        QVERIFY(!e.Core().HasSelection());
    }

    void offsetMenuOnlyForThePointerOverTheOffsets() {
        TVIDarOdurirEx e;
        e.resize(800, 300);
        Load(e, 64);
        e.show();
        QMenu menu;
        menu.addAction("Offsets");
        e.SetOffsetPopupMenu(&menu);
        QWidget* v = e.viewport();
        const QPoint offsets = e.CellRect(0, 3).center();
        QContextMenuEvent keyboard(QContextMenuEvent::Keyboard, QPoint(-1, -1),
                                   v->mapToGlobal(offsets));
        // A keyboard context event sent to the control over the offsets does not show the menu,
        // nor does a mouse one over the data.
        QApplication::sendEvent(&e, &keyboard);
        QVERIFY(!menu.isVisible());
        const QPoint data = e.CellRect(10, 3).center();
        QContextMenuEvent inData(QContextMenuEvent::Mouse, data, v->mapToGlobal(data));
        QApplication::sendEvent(v, &inData);
        QVERIFY(!menu.isVisible());
        QContextMenuEvent mouse(QContextMenuEvent::Mouse, offsets, v->mapToGlobal(offsets));
        QApplication::sendEvent(v, &mouse);
        // Only a mouse context event over the offset column shows the menu.
        QVERIFY(menu.isVisible());
        menu.hide();
    }

    void undoRedoAndSelectAllChords() {
        TVIDarOdurirEx e;
        e.resize(800, 300);
        Load(e, 8);
        e.show();
        e.activateWindow();
        // The window must be active and focused for the key chords to reach the control.
        QVERIFY(QTest::qWaitForWindowActive(&e));
        e.setFocus();
        // Changes byte 0 to 0x77 so there is a step to undo; Ctrl+Z undoes it, Ctrl+Shift+Z redoes
        // it and Ctrl+A selects all 8 bytes.
        e.Core().IntChangeByte(0, 0x77, 0, 2, 2);
        QTest::keyClick(&e, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e.Core().GetDataAt(0), uint8_t{0});
        QTest::keyClick(&e, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(e.Core().GetDataAt(0), uint8_t{0x77});
        QTest::keyClick(&e, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(e.Core().GetSelCount(), 8);
    }
};

QTEST_MAIN(EditorExTest)
#include "editor_ex_test.moc"
