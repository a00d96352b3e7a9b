// Painting at a device pixel ratio other than 1. The scale comes from
// QT_SCALE_FACTOR, which the test command sets before the application starts.
#include "hexeditor/vid_custom_editor.h"
#include "tests/support/editor_fixtures.h"

#include <QScreen>
#include <QWindow>
#include <QtTest>

using korvane::TCustomVIDarOdurir;

namespace {

// What the window really shows: the backing store, stale pixels included.
QImage Shown(QWidget& w) {
    // The grab is converted to RGB32 so that two grabs compare equal pixel for pixel whatever
    // native format the screen delivers.
    return w.screen()->grabWindow(w.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class HiDpiTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Without the variable the device pixel ratio stays 1 and neither test would exercise
        // scaled painting, so the whole run stops here.
        QVERIFY2(!qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"), "run with QT_SCALE_FACTOR");
        QApplication::setCursorFlashTime(0); // a blinking caret would change the pixels
    }

    // The picture left on screen after each cursor move is compared with a full repaint of the
    // viewport; any difference is a pixel the partial update failed to cover at the scaled size.
    void cursorMovesLeaveNothingOfTheMirrorFrameBehind() {
        TCustomVIDarOdurir e;
        e.resize(700, 300);
        testsupport::LoadBytes(e.Core(), std::vector<uint8_t>(256, 0x41));
        e.show();
        QApplication::setActiveWindow(&e);
        e.setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&e));
        QVERIFY(e.hasFocus());
        // Confirms that the scale factor really reached this widget; otherwise the comparisons
        // below prove nothing.
        QVERIFY(e.devicePixelRatio() != 1.0);
        // Each move repaints what the frames touched, the rest stays as painted.
        const vid::TVIDCell steps[] = {{4, 3}, {5, 3}, {7, 4}, {40, 4}, {41, 5}, {9, 6}, {2, 2}};
        for (const vid::TVIDCell& to : steps) {
            e.Core().MoveCursor(to.Col, to.Row);
            // Delivers the update requests the move queued, so afterMove holds only the partial
            // repaint.
            QApplication::processEvents();
            const QImage afterMove = Shown(e);
            // repaint() paints the whole viewport at once; the grab after it is the reference
            // picture.
            e.viewport()->repaint();
            QApplication::processEvents();
            const QImage full = Shown(e);
            QVERIFY(!full.isNull());
            QVERIFY2(afterMove == full,
                     qPrintable(
                         QString("stale pixels after the move to %1,%2").arg(to.Col).arg(to.Row)));
        }
    }

    // The same comparison for the drop bar. The baseline grab also proves that each ShowDragCell
    // call really changed the pixels.
    void dragCellMovesLeaveNothingOfTheDropBarBehind() {
        TCustomVIDarOdurir e;
        e.resize(700, 300);
        testsupport::LoadBytes(e.Core(), std::vector<uint8_t>(256, 0x41));
        e.show();
        // Unlike the cursor test, only exposure is awaited here, not activation or focus.
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        QVERIFY(e.devicePixelRatio() != 1.0);
        QApplication::processEvents();
        const QImage withoutBar = Shown(e);
        const vid::TVIDCell steps[] = {{4, 3}, {6, 3}, {8, 4}, {24, 4}, {26, 5}, {10, 6}, {2, 2}};
        for (const vid::TVIDCell& at : steps) {
            // The bar is placed by a widget point, the centre of the cell's rectangle, not by cell
            // coordinates.
            const QPoint p = e.CellRect(at.Col, at.Row).center();
            e.ShowDragCell(p.x(), p.y());
            QApplication::processEvents();
            const QImage afterMove = Shown(e);
            // Rules out a pass in which the bar was never drawn, since an undrawn bar would also
            // leave nothing stale.
            QVERIFY2(afterMove != withoutBar, "the drop bar is drawn");
            e.viewport()->repaint();
            QApplication::processEvents();
            QVERIFY2(afterMove == Shown(e),
                     qPrintable(QString("stale pixels after the drop bar moved to %1,%2")
                                    .arg(at.Col)
                                    .arg(at.Row)));
        }
        e.HideDragCell();
    }
};

// QTEST_MAIN creates the QApplication and runs initTestCase before the test slots.
QTEST_MAIN(HiDpiTest)
#include "hidpi_test.moc"
