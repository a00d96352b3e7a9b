// The grid base on its own: geometry, scrolling on a 64-bit top row, the
// current cell and its admission hook, and the pointer handling.
//
// The selecting timer works with the pointer position of the last mouse event
// on the viewport (offscreen has no global pointer), so the tests place the
// pointer with a mouse move and call the tick directly instead of waiting.
#include "platform/vid_grid_base.h"

#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <malloc.h>

#include <functional>
#include <limits>

using korvane::TGridAxisInfo;
using korvane::TGridCoord;
using korvane::TVIDGridBase;

namespace {

// A 200 x 200 viewport; columns 40 and 0 pixels wide (fixed), then 50, 60, 70
// and 80; rows 0 and 10 pixels high (fixed), then rows of 20 up to row 99.
// Nine rows fit below the fixed ones, so the last top row is 91.
class TestGrid : public TVIDGridBase {
public:
    // With no frame and both bars off, the viewport is exactly the 200 x 200 that the geometry
    // assumes; fixtureGeometry checks it.
    TestGrid() {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Columns 0 and 1 are fixed, and column 1 is zero pixels wide, so the scrollable part
        // starts at x 40.
        SetColCount(6);
        SetFixedCols(2);
        const int widths[] = {40, 0, 50, 60, 70, 80};
        for (int c = 0; c < 6; ++c) {
            SetColWidth(c, widths[c]);
        }
        // Rows 0 and 1 are fixed, 0 and 10 pixels high, so scrollable rows start at y 10; rows 2
        // to 99 use the default 20.
        SetRowCount(100);
        SetFixedRows(2);
        SetDefaultRowHeight(20);
        SetFixedRowHeight(0, 0);
        SetFixedRowHeight(1, 10);
        resize(200, 200);
        // The grid is shown here, so its viewport has the size set above before any test measures
        // it.
        show();
    }

    using TVIDGridBase::SelectingTimerTick;

    // When set, refuse can reject a cell before the base class is asked; focusCell uses it to
    // refuse column 3.
    std::function<bool(int32_t, int64_t)> refuse;
    // Counted by the overrides below so tests see how often the hooks ran; focusCell resets
    // cellChanges after placing its start cell.
    int cellChanges = 0;
    int dblClicks = 0;

protected:
    // Both the test hook and the base check must accept. The hook runs first, and the base is not
    // asked when the hook refuses.
    bool SelectCell(int32_t col, int64_t row) override {
        return !(refuse && refuse(col, row)) && TVIDGridBase::SelectCell(col, row);
    }
    void CurrentCellChanged() override { ++cellChanges; }
    // Only counts; the point is ignored.
    void DblClick(int x, int y) override {
        (void)x, (void)y;
        ++dblClicks;
    }
};

// The current cell as a point. The row goes through int, so tests on rows beyond int range read
// Row() directly, as hugeGridScrollsEndToEnd does.
QPoint CellOf(const TVIDGridBase& grid) {
    return {grid.Col(), int(grid.Row())};
}
QPoint AsPoint(TGridCoord c) {
    return {c.Col, int(c.Row)};
}
// The order fixed, grid, extent matches the lists in axisInfo_data.
QList<int> AsList(TGridAxisInfo a) {
    return {a.FixedBoundary, a.GridBoundary, a.GridExtent};
}

// glibc's mallinfo2: uordblks counts bytes in allocated heap blocks and hblkhd bytes in blocks
// taken by mmap, so the sum covers both ways malloc hands out memory.
size_t HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// Three rows more than the largest int, so row numbers do not fit an int scroll bar range one to
// one; with 9 visible rows the last top row is kHugeRows - 9.
constexpr qint64 kHugeRows = qint64{2147483647} + 3;

} // namespace

class GridBaseTest : public QObject {
    Q_OBJECT

private slots:
    // 200 less the 10-pixel fixed row leaves 190, room for 9 rows of 20 and half of a tenth, which
    // does not count.
    void fixtureGeometry() {
        TestGrid grid;
        QCOMPARE(grid.viewport()->size(), QSize(200, 200));
        QCOMPARE(grid.VisibleRowCount(), 9);
    }

    // top and left set the scroll position; rect is the expected viewport rectangle, empty when no
    // part of the cell shows.
    void cellRect_data() {
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::addColumn<QRect>("rect");
        // Column 2 follows 40 pixels of fixed columns, and row 2 follows the 10-pixel fixed row.
        QTest::newRow("first scrollable cell") << 2 << 2 << 2 << 2 << QRect(40, 10, 50, 20);
        QTest::newRow("fixed corner") << 2 << 2 << 0 << 1 << QRect(0, 0, 40, 10);
        // Fixed cells keep their place however far the grid scrolls.
        QTest::newRow("fixed corner, scrolled") << 50 << 4 << 0 << 1 << QRect(0, 0, 40, 10);
        QTest::newRow("fixed column, scrolled row") << 50 << 4 << 0 << 53 << QRect(0, 70, 40, 20);
        QTest::newRow("fixed row, scrolled column") << 50 << 4 << 5 << 1 << QRect(110, 0, 80, 10);
        // With left 4 and top 50, column 5 starts at 40 + 70 = 110 and row 52 at 10 + 2 * 20 = 50.
        QTest::newRow("scrolled cell") << 50 << 4 << 5 << 52 << QRect(110, 50, 80, 20);
        // Column 4 starts at 40 + 50 + 60 = 150 and row 11 at 10 + 9 * 20 = 190; the rectangle
        // reaches past the viewport to 220 and 210 and is not clipped.
        QTest::newRow("partly visible") << 2 << 2 << 4 << 11 << QRect(150, 190, 70, 20);
        // Columns and rows before LeftCol or TopRow have no rectangle.
        QTest::newRow("column scrolled away") << 2 << 4 << 3 << 2 << QRect();
        QTest::newRow("row scrolled away") << 6 << 2 << 2 << 5 << QRect();
        // Column 5 would start at 220 and row 12 at 210, both past the 200-pixel viewport.
        QTest::newRow("column beyond viewport") << 2 << 2 << 5 << 2 << QRect();
        QTest::newRow("row beyond viewport") << 2 << 2 << 2 << 12 << QRect();
        QTest::newRow("column beyond count") << 2 << 2 << 6 << 2 << QRect();
        QTest::newRow("row beyond count") << 91 << 2 << 2 << 100 << QRect();
    }

    // Visible cells also map back: both corners of the rectangle lie in the cell.
    void cellRect() {
        QFETCH(int, top);
        QFETCH(int, left);
        QFETCH(int, col);
        QFETCH(int, row);
        QFETCH(QRect, rect);
        TestGrid grid;
        grid.SetTopRow(top);
        grid.SetLeftCol(left);
        QCOMPARE(grid.TopRow(), top);
        QCOMPARE(grid.LeftCol(), left);
        QCOMPARE(grid.CellRect(col, row), rect);
        if (!rect.isEmpty()) {
            // right() and bottom() are the last pixels inside a QRect, so MouseCoord is asked
            // about the cell's own far edge and not the next cell's first pixel.
            const TGridCoord first = grid.MouseCoord(rect.left(), rect.top());
            const TGridCoord last = grid.MouseCoord(rect.right(), rect.bottom());
            QCOMPARE(AsPoint(first), QPoint(col, row));
            QCOMPARE(AsPoint(last), QPoint(col, row));
        }
    }

    // point is in viewport pixels; cell is the expected (col, row), with -1 for none.
    void mouseCoord_data() {
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("left");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QPoint>("cell");
        // With left 4 the columns end at 190, so x 195 hits no column and the result is (-1, -1).
        QTest::newRow("beyond the last column") << 2 << 4 << QPoint(195, 50) << QPoint(-1, -1);
        // With top 91 the last row ends at 190, leaving y 195 below every row.
        QTest::newRow("below the last row") << 91 << 2 << QPoint(50, 195) << QPoint(-1, -1);
        // Negative coordinates give column 0 and row 1; the zero-high row 0 is passed over.
        QTest::newRow("left of and above") << 2 << 2 << QPoint(-5, -5) << QPoint(0, 1);
        // A point below the viewport still names a row: (1015 - 10) / 20 = 50.25 rows below row 2
        // is row 52.
        QTest::newRow("below the viewport") << 2 << 2 << QPoint(45, 1015) << QPoint(2, 52);
        // x 230 lies in column 5, which spans 220 to 300 beyond the viewport.
        QTest::newRow("right of the viewport") << 2 << 2 << QPoint(230, 15) << QPoint(5, 2);
    }

    void mouseCoord() {
        QFETCH(int, top);
        QFETCH(int, left);
        QFETCH(QPoint, point);
        QFETCH(QPoint, cell);
        TestGrid grid;
        grid.SetTopRow(top);
        grid.SetLeftCol(left);
        QCOMPARE(AsPoint(grid.MouseCoord(point.x(), point.y())), cell);
    }

    // cells holds the two corner cells as points; rect is the pixel rectangle covering the visible
    // part of the block.
    void blockRect_data() {
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("left");
        QTest::addColumn<QRect>("cells"); // corner cells as (col, row) points
        QTest::addColumn<QRect>("rect");
        QTest::newRow("on screen")
            << 2 << 2 << QRect(QPoint(2, 2), QPoint(3, 3)) << QRect(40, 10, 110, 40);
        QTest::newRow("corners swapped")
            << 2 << 2 << QRect(QPoint(3, 3), QPoint(2, 2)) << QRect(40, 10, 110, 40);
        // With left 4 and top 4, columns 2 and 3 and rows 2 and 3 are scrolled away. Fixed 40 + 0
        // plus column 4's 70 gives 110. Fixed 0 + 10 plus rows 4 and 5 gives 50.
        QTest::newRow("fixed and scrolled parts")
            << 4 << 4 << QRect(QPoint(0, 1), QPoint(4, 5)) << QRect(0, 0, 110, 50);
        QTest::newRow("fixed rows only")
            << 10 << 2 << QRect(QPoint(2, 0), QPoint(3, 1)) << QRect(40, 0, 110, 10);
        QTest::newRow("scrolled away") << 10 << 2 << QRect(QPoint(2, 2), QPoint(3, 3)) << QRect();
        // The block runs past both edges and is cut to 160 by 190, the viewport less the fixed
        // parts.
        QTest::newRow("clipped to the viewport")
            << 2 << 2 << QRect(QPoint(2, 2), QPoint(5, 99)) << QRect(40, 10, 160, 190);
    }

    void blockRect() {
        QFETCH(int, top);
        QFETCH(int, left);
        QFETCH(QRect, cells);
        QFETCH(QRect, rect);
        TestGrid grid;
        grid.SetTopRow(top);
        grid.SetLeftCol(left);
        const QPoint a = cells.topLeft();
        // b is the second corner as given: for the swapped row, left 3 plus width 0 less 1 is 2.
        const QPoint b = QPoint(cells.left() + cells.width() - 1, cells.top() + cells.height() - 1);
        QCOMPARE(grid.BlockRect(a.x(), a.y(), b.x(), b.y()), rect);
    }

    // horz and vert hold the fixed boundary, grid boundary and extent; the visible counts count
    // whole cells only.
    void axisInfo_data() {
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("left");
        QTest::addColumn<QList<int>>("horz"); // fixed, grid, extent
        QTest::addColumn<QList<int>>("vert");
        QTest::addColumn<int>("visibleCols");
        QTest::addColumn<int>("visibleRows");
        QTest::newRow("at the start")
            << 100 << 2 << 2 << QList<int>{40, 200, 200} << QList<int>{10, 200, 200} << 2 << 9;
        QTest::newRow("at the end")
            << 100 << 91 << 4 << QList<int>{40, 190, 200} << QList<int>{10, 190, 200} << 2 << 9;
        // Six rows leave four scrollable ones, ending at 10 + 4 * 20 = 90, while the extent stays
        // at the viewport's 200.
        QTest::newRow("few rows") << 6 << 2 << 3 << QList<int>{40, 200, 200}
                                  << QList<int>{10, 90, 200} << 2 << 4;
    }

    void axisInfo() {
        QFETCH(int, rowCount);
        QFETCH(int, top);
        QFETCH(int, left);
        QFETCH(QList<int>, horz);
        QFETCH(QList<int>, vert);
        QFETCH(int, visibleCols);
        QFETCH(int, visibleRows);
        TestGrid grid;
        grid.SetRowCount(rowCount);
        grid.SetTopRow(top);
        grid.SetLeftCol(left);
        QCOMPARE(AsList(grid.HorzAxisInfo()), horz);
        QCOMPARE(AsList(grid.VertAxisInfo()), vert);
        QCOMPARE(grid.VisibleColCount(), visibleCols);
        QCOMPARE(grid.VisibleRowCount(), visibleRows);
    }

    // row and col are requested; top and left are where the grid must end up.
    void scrollClamping_data() {
        QTest::addColumn<qint64>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<qint64>("top");
        QTest::addColumn<int>("left");
        QTest::newRow("top row in range") << qint64{50} << 2 << qint64{50} << 2;
        // 91 is the last top row: 100 rows less the 9 that fit.
        QTest::newRow("last top row") << qint64{91} << 2 << qint64{91} << 2;
        QTest::newRow("past the last top row") << qint64{92} << 2 << qint64{91} << 2;
        QTest::newRow("far past it") << std::numeric_limits<qint64>::max() << 2 << qint64{91} << 2;
        // Rows 0 and 1 are fixed, so the top row cannot go below 2.
        QTest::newRow("into the fixed rows") << qint64{0} << 2 << qint64{2} << 2;
        QTest::newRow("negative") << qint64{-5} << 2 << qint64{2} << 2;
        QTest::newRow("left column in range") << qint64{2} << 3 << qint64{2} << 3;
        // Column 4 is the last left column: columns 4 and 5 take 150 of the 160 scrollable pixels.
        QTest::newRow("past the last left column") << qint64{2} << 5 << qint64{2} << 4;
        QTest::newRow("into the fixed columns") << qint64{2} << 1 << qint64{2} << 2;
    }

    // The bars follow and each change is announced once.
    void scrollClamping() {
        QFETCH(qint64, row);
        QFETCH(int, col);
        QFETCH(qint64, top);
        QFETCH(int, left);
        TestGrid grid;
        QSignalSpy spy(&grid, &TVIDGridBase::topLeftChanged);
        grid.SetTopRow(row);
        grid.SetLeftCol(col);
        QCOMPARE(qint64{grid.TopRow()}, top);
        QCOMPARE(grid.LeftCol(), left);
        // One topLeftChanged for each coordinate that differs from the start of 2, none when a
        // request changes nothing.
        QCOMPARE(spy.count(), int(top != 2) + int(left != 2));
        // Bar values count from the first scrollable row and column, so top 91 sets the vertical
        // bar to 89.
        QCOMPARE(grid.verticalScrollBar()->value(), int(top - 2));
        QCOMPARE(grid.horizontalScrollBar()->value(), left - 2);
    }

    void shrinkingKeepsPositionsValid() {
        TestGrid grid;
        grid.SetTopRow(91);
        // The current cell goes to the last row and last column while row 91 is on top.
        grid.FocusCell(5, 99);
        QSignalSpy spy(&grid, &TVIDGridBase::topLeftChanged);
        // With 50 rows the last top row is 41 and the current row is pulled back to 49; both
        // changes come with one signal.
        grid.SetRowCount(50);
        QCOMPARE(qint64{grid.TopRow()}, 41);
        QCOMPARE(CellOf(grid), QPoint(5, 49));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(grid.LeftCol(), 4);
        // Four columns leave 2 and 3, 110 pixels wide, inside the 160 scrollable ones, so the left
        // column returns to 2 and the current column to 3.
        grid.SetColCount(4); // both scrollable columns now fit
        QCOMPARE(CellOf(grid), QPoint(3, 49));
        QCOMPARE(grid.LeftCol(), 2);
        QCOMPARE(spy.count(), 2);
        // 390 pixels now hold 19 rows, so the last top row drops to 50 - 19 = 31.
        grid.resize(200, 400); // 19 rows fit
        QCOMPARE(grid.VisibleRowCount(), 19);
        QCOMPARE(qint64{grid.TopRow()}, 31);
        QCOMPARE(spy.count(), 3);
    }

    // Events are processed before each check so the scroll area has applied the new policies and
    // counts.
    void scrollBarsShowWhenNeeded() {
        TestGrid grid;
        grid.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        QCoreApplication::processEvents();
        QVERIFY(grid.verticalScrollBar()->isVisible());
        QVERIFY(grid.horizontalScrollBar()->isVisible());
        // Five rows need 10 + 3 * 20 = 70 pixels and four columns 150, so nothing overflows, the
        // bars hide and the viewport is back to full size.
        grid.SetRowCount(5);
        grid.SetColCount(4);
        QCoreApplication::processEvents();
        QVERIFY(!grid.verticalScrollBar()->isVisible());
        QVERIFY(!grid.horizontalScrollBar()->isVisible());
        QCOMPARE(grid.viewport()->size(), QSize(200, 200));
    }

    // Scrolling through the bar alone reaches both ends exactly, and nothing is
    // kept per row.
    void hugeGridScrollsEndToEnd() {
        TestGrid grid;
        QScrollBar* bar = grid.verticalScrollBar();
        // Both ends are visited once before the heap baseline is taken, so what this first use
        // allocates is not counted as growth.
        bar->setValue(bar->maximum());
        bar->setValue(bar->minimum());
        const size_t heapBefore = HeapInUse();

        grid.SetRowCount(kHugeRows);
        const qint64 last = kHugeRows - 9;
        // The bar's int range is scaled: its maximum stays within 2^30 although the rows go past
        // the int range.
        QVERIFY(bar->maximum() <= (1 << 30));
        bar->setValue(bar->maximum());
        // The bar's maximum maps to exactly the last top row, not a nearby one.
        QCOMPARE(qint64{grid.TopRow()}, last);
        // The last row is 8 rows below the top: 10 + 8 * 20 = 170.
        QCOMPARE(grid.CellRect(2, kHugeRows - 1), QRect(40, 170, 50, 20));
        bar->setValue(bar->maximum() / 2);
        // Half the bar lands within two rows of half the last top row, allowing for the scaling.
        QVERIFY(qAbs(grid.TopRow() - last / 2) <= 2);
        bar->setValue(bar->minimum());
        QCOMPARE(qint64{grid.TopRow()}, 2);
        grid.SetTopRow(last);
        // Setting the last top row directly puts the bar back on its maximum.
        QCOMPARE(bar->value(), bar->maximum());
        // A scaled bar position stands for two rows; moving the other bar keeps the row.
        grid.SetTopRow(1001);
        // Moving the horizontal bar by one column leaves the top row at 1001 instead of the row
        // its scaled vertical position maps to.
        grid.horizontalScrollBar()->setValue(1);
        QCOMPARE(grid.LeftCol(), 3);
        QCOMPARE(qint64{grid.TopRow()}, 1001);
        // The current row is beyond int range, so it is read through Row() instead of CellOf.
        grid.FocusCell(3, kHugeRows - 1);
        QCOMPARE(CellOf(grid).x(), 3);
        QCOMPARE(qint64{grid.Row()}, kHugeRows - 1);

        const auto grown = qint64(HeapInUse()) - qint64(heapBefore);
        // The measured growth is printed when the check fails.
        QVERIFY2(grown < 1024 * 1024, qPrintable(QString::number(grown)));
    }

    // action is the slider action triggered on the vertical bar; top is the expected top row
    // afterwards.
    void scrollBarSteps_data() {
        QTest::addColumn<qint64>("rowCount");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<int>("action");
        QTest::addColumn<qint64>("top");
        const qint64 last = kHugeRows - 9;
        using S = QAbstractSlider;
        QTest::newRow("line down")
            << qint64{100} << qint64{2} << int(S::SliderSingleStepAdd) << qint64{3};
        QTest::newRow("line up at the start")
            << qint64{100} << qint64{2} << int(S::SliderSingleStepSub) << qint64{2};
        // A page is 9 rows, the rows that fit, so a page down from 2 gives 11.
        QTest::newRow("page down")
            << qint64{100} << qint64{2} << int(S::SliderPageStepAdd) << qint64{11};
        QTest::newRow("page up") << qint64{100} << qint64{50} << int(S::SliderPageStepSub)
                                 << qint64{41};
        // A page down from 88 stops at 91, the last top row.
        QTest::newRow("page down near the end")
            << qint64{100} << qint64{88} << int(S::SliderPageStepAdd) << qint64{91};
        QTest::newRow("to the end")
            << qint64{100} << qint64{2} << int(S::SliderToMaximum) << qint64{91};
        QTest::newRow("to the start")
            << qint64{100} << qint64{50} << int(S::SliderToMinimum) << qint64{2};
        // In the huge grid a line step still moves exactly one row despite the scaled bar.
        QTest::newRow("huge: line down")
            << kHugeRows << qint64{1000} << int(S::SliderSingleStepAdd) << qint64{1001};
        QTest::newRow("huge: line up")
            << kHugeRows << qint64{1000} << int(S::SliderSingleStepSub) << qint64{999};
        QTest::newRow("huge: line down to the end")
            << kHugeRows << last - 1 << int(S::SliderSingleStepAdd) << last;
        QTest::newRow("huge: line up from the end")
            << kHugeRows << last << int(S::SliderSingleStepSub) << last - 1;
        // A page up from the end moves 9 rows, as in the small grid.
        QTest::newRow("huge: page up from the end")
            << kHugeRows << last << int(S::SliderPageStepSub) << last - 9;
        QTest::newRow("huge: to the end")
            << kHugeRows << qint64{2} << int(S::SliderToMaximum) << last;
    }

    void scrollBarSteps() {
        QFETCH(qint64, rowCount);
        QFETCH(qint64, start);
        QFETCH(int, action);
        QFETCH(qint64, top);
        TestGrid grid;
        grid.SetRowCount(rowCount);
        grid.SetTopRow(start);
        QSignalSpy spy(&grid, &TVIDGridBase::topLeftChanged);
        QScrollBar* bar = grid.verticalScrollBar();
        bar->triggerAction(QAbstractSlider::SliderAction(action));
        QCOMPARE(qint64{grid.TopRow()}, top);
        // One signal when the top row changes, none when the action is held at an end.
        QCOMPARE(spy.count(), int(top != start));
        // The bar sits at its maximum exactly when the top row is the last one, rowCount - 9, and
        // at its minimum exactly when it is 2.
        QCOMPARE(bar->value() == bar->maximum(), top == rowCount - 9);
        QCOMPARE(bar->value() == bar->minimum(), top == 2);
    }

    // Each delta is sent as its own event; a notch of 120 moves three rows.
    void wheel_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<QList<int>>("deltas");
        QTest::addColumn<int>("top");
        QTest::newRow("one notch down") << 50 << QList<int>{-120} << 53;
        QTest::newRow("one notch up") << 50 << QList<int>{120} << 47;
        QTest::newRow("two notches at once") << 50 << QList<int>{-240} << 56;
        // Two halves of a notch add up to the three rows of a full notch.
        QTest::newRow("half notches add up") << 50 << QList<int>{-60, -60} << 53;
        // Reversing direction drops the pending -30, so 50 counts alone: 50 / 120 of three rows is
        // 1.25, one row up.
        QTest::newRow("turning back starts afresh") << 50 << QList<int>{-30, 50} << 49;
        // At either end the wheel stops at the clamp: 90 plus three rows is held at 91.
        QTest::newRow("held at the start") << 2 << QList<int>{120} << 2;
        QTest::newRow("held at the end") << 90 << QList<int>{-120} << 91;
    }

    void wheel() {
        QFETCH(int, start);
        QFETCH(QList<int>, deltas);
        QFETCH(int, top);
        TestGrid grid;
        grid.SetTopRow(start);
        grid.FocusCell(2, start);
        const QPointF at(100, 100);
        for (const int delta : deltas) {
            QWheelEvent event(at, grid.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(grid.viewport(), &event);
            // Each wheel event is accepted, even when it cannot scroll.
            QVERIFY(event.isAccepted());
        }
        QCOMPARE(grid.TopRow(), top);
        // The wheel scrolls without moving the current cell.
        QCOMPARE(CellOf(grid), QPoint(2, start));
    }

    // refuse rejects column 3 in every row; top and left are the scroll position after the call.
    void focusCell_data() {
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<bool>("scroll");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("left");
        // Row 50 is brought into view as the last fully visible row: top 50 - 8 = 42.
        QTest::newRow("scrolled down") << QPoint(2, 50) << true << true << 42 << 2;
        // Column 5 needs left 4, where columns 4 and 5 fit.
        QTest::newRow("scrolled right") << QPoint(5, 3) << true << true << 2 << 4;
        QTest::newRow("not scrolled") << QPoint(2, 50) << false << true << 2 << 2;
        // Column 3 is turned down by the test hook, column 0 is fixed and row 100 is past the last
        // row; each leaves cell, scroll and counter alone.
        QTest::newRow("refused by the override") << QPoint(3, 20) << true << false << 2 << 2;
        QTest::newRow("fixed cell") << QPoint(0, 5) << true << false << 2 << 2;
        QTest::newRow("beyond the last row") << QPoint(2, 100) << true << false << 2 << 2;
    }

    void focusCell() {
        QFETCH(QPoint, cell);
        QFETCH(bool, scroll);
        QFETCH(bool, accepted);
        QFETCH(int, top);
        QFETCH(int, left);
        TestGrid grid;
        grid.refuse = [](int32_t col, int64_t) { return col == 3; };
        grid.FocusCell(2, 2);
        // The counter is reset after placing the start cell, so it counts only the call under
        // test.
        grid.cellChanges = 0;
        QSignalSpy spy(&grid, &TVIDGridBase::topLeftChanged);
        grid.FocusCell(cell.x(), cell.y(), true, scroll);
        QCOMPARE(CellOf(grid), accepted ? cell : QPoint(2, 2));
        QCOMPARE(grid.cellChanges, int(accepted));
        QCOMPARE(grid.TopRow(), top);
        QCOMPARE(grid.LeftCol(), left);
        // A signal comes only when the call scrolled.
        QCOMPARE(spy.count(), int(top != 2 || left != 2));
    }

    void mouseDragSelects() {
        TestGrid grid;
        QWidget* vp = grid.viewport();
        // The selecting timer is found by its object name and runs every 60 ms.
        auto* timer = grid.findChild<QTimer*>(QStringLiteral("selectingTimer"));
        QVERIFY(timer);
        QCOMPARE(timer->interval(), 60);

        // A left press in a scrollable cell makes it current, starts selecting and starts the
        // timer.
        QTest::mousePress(vp, Qt::LeftButton, {}, grid.CellRect(3, 4).center());
        QCOMPARE(CellOf(grid), QPoint(3, 4));
        QVERIFY(grid.IsSelecting());
        QVERIFY(timer->isActive());
        QTest::mouseMove(vp, grid.CellRect(4, 6).center());
        QCOMPARE(CellOf(grid), QPoint(4, 6));
        // Moving over the fixed row leaves the current cell as it was.
        QTest::mouseMove(vp, QPoint(65, 5)); // the fixed row
        QCOMPARE(CellOf(grid), QPoint(4, 6));
        // The release ends selecting and stops the timer.
        QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(65, 5));
        QVERIFY(!grid.IsSelecting());
        QVERIFY(!timer->isActive());

        // With selecting over, a tick leaves the cell and the scroll position alone even with the
        // pointer below the view.
        QTest::mouseMove(vp, QPoint(65, 250));
        grid.SelectingTimerTick();
        QCOMPARE(CellOf(grid), QPoint(4, 6));
        QCOMPARE(grid.TopRow(), 2);

        // Neither a press on the fixed column nor a press with the right button starts selecting.
        QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(20, 50)); // the fixed column
        QVERIFY(!grid.IsSelecting());
        QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(20, 50));
        QTest::mousePress(vp, Qt::RightButton, {}, grid.CellRect(2, 3).center());
        QVERIFY(!grid.IsSelecting());
        QTest::mouseRelease(vp, Qt::RightButton, {}, grid.CellRect(2, 3).center());
        // The double click reaches the DblClick override once and leaves the current cell at (4,
        // 6).
        QTest::mouseDClick(vp, Qt::LeftButton, {}, grid.CellRect(2, 3).center());
        QCOMPARE(grid.dblClicks, 1);
        QCOMPARE(CellOf(grid), QPoint(4, 6));
    }

    // Each row presses on (left, top + 1), moves the pointer and runs one tick; the expected cell
    // is where the tick moves the current cell.
    void selectingTimerFollowsPointer_data() {
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("left");
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<int>("newTop");
        QTest::addColumn<int>("newLeft");
        QTest::addColumn<QPoint>("cell");
        // Inside the view nothing scrolls and the cell follows the pointer: x 100 is column 3, and
        // (100 - 10) / 20 = 4.5 gives row 6.
        QTest::newRow("inside") << 2 << 2 << QPoint(100, 100) << 2 << 2 << QPoint(3, 6);
        // Below the view one tick scrolls one row and takes the last fully visible row, 11 of rows
        // 3 to 11, in the column under x 65.
        QTest::newRow("below") << 2 << 2 << QPoint(65, 250) << 3 << 2 << QPoint(2, 11);
        // At the last top row the tick cannot scroll and the cell goes to row 99.
        QTest::newRow("below at the end") << 91 << 2 << QPoint(65, 250) << 91 << 2 << QPoint(2, 99);
        // Over the fixed rows or above the view the tick scrolls up one row to 9 and takes that
        // row.
        QTest::newRow("over the fixed rows") << 10 << 2 << QPoint(65, 5) << 9 << 2 << QPoint(2, 9);
        QTest::newRow("above") << 10 << 2 << QPoint(65, -30) << 9 << 2 << QPoint(2, 9);
        // Right of the view the tick scrolls one column, to left 3, and takes column 4, the last
        // fully visible one; y 40 is row 3.
        QTest::newRow("right") << 2 << 2 << QPoint(250, 40) << 2 << 3 << QPoint(4, 3);
        // Over the fixed columns with left 4 the tick scrolls back to 3 and takes that column.
        QTest::newRow("over the fixed columns")
            << 2 << 4 << QPoint(20, 40) << 2 << 3 << QPoint(3, 3);
        QTest::newRow("below and right") << 2 << 2 << QPoint(250, 250) << 3 << 3 << QPoint(4, 11);
    }

    void selectingTimerFollowsPointer() {
        QFETCH(int, top);
        QFETCH(int, left);
        QFETCH(QPoint, pointer);
        QFETCH(int, newTop);
        QFETCH(int, newLeft);
        QFETCH(QPoint, cell);
        TestGrid grid;
        grid.SetTopRow(top);
        grid.SetLeftCol(left);
        // The press cell sits one row below the top, so it is visible and scrollable in every row.
        QTest::mousePress(grid.viewport(), Qt::LeftButton, {},
                          grid.CellRect(left, top + 1).center());
        QTest::mouseMove(grid.viewport(), pointer);
        grid.SelectingTimerTick();
        QCOMPARE(grid.TopRow(), newTop);
        QCOMPARE(grid.LeftCol(), newLeft);
        QCOMPARE(CellOf(grid), cell);
    }

    // Without a background fill of the viewport, only PaintGrid colours it.
    void paintGridPaintsTheViewport() {
        TestGrid grid;
        QPalette palette = grid.palette();
        // The sampled pixel must show exactly this Base colour set through the palette.
        palette.setColor(QPalette::Base, QColor(1, 2, 3));
        grid.setPalette(palette);
        grid.viewport()->setAutoFillBackground(false);
        QCOMPARE(grid.grab().toImage().pixelColor(100, 100), QColor(1, 2, 3));
    }
};

QTEST_MAIN(GridBaseTest)
#include "grid_base_test.moc"
