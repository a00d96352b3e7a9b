// The grid the hex editor derives from: columns of individual widths, uniform
// data rows under fixed rows, a current cell with an admission hook, a 64-bit
// top row with a scaled scroll bar, and a selecting state with a 60 ms
// autoscroll timer. It paints nothing itself: PaintGrid draws every cell.
#pragma once

#include <QAbstractScrollArea>
#include <QTimer>

#include <cstdint>
#include <vector>

namespace korvane {

struct TGridCoord {
    int32_t Col = -1;
    int64_t Row = -1;
};

// Pixel boundaries of the drawing on one axis.
struct TGridAxisInfo {
    int FixedBoundary = 0; // end of the fixed area
    int GridBoundary = 0;  // end of the last visible cell
    int GridExtent = 0;    // end of the client area
};

class TVIDGridBase : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit TVIDGridBase(QWidget* parent = nullptr);
    ~TVIDGridBase() override;

    // --- counts; the current cell and top-left stay valid when they shrink ---
    int32_t ColCount() const { return FColCount; }
    void SetColCount(int32_t count);
    int64_t RowCount() const { return FRowCount; }
    void SetRowCount(int64_t count);
    int32_t FixedCols() const { return FFixedCols; }
    void SetFixedCols(int32_t count);
    int32_t FixedRows() const { return FFixedRows; }
    void SetFixedRows(int32_t count);

    // --- sizes ---
    int32_t ColWidth(int32_t col) const;
    void SetColWidth(int32_t col, int32_t width);
    int32_t DefaultColWidth() const { return FDefaultColWidth; }
    void SetDefaultColWidth(int32_t width);
    // Rows below the fixed ones are all DefaultRowHeight high; fixed rows have
    // their own heights.
    int32_t DefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(int32_t height);
    int32_t RowHeight(int64_t row) const;
    void SetFixedRowHeight(int32_t row, int32_t height);

    // --- current cell ---
    int32_t Col() const { return FCol; }
    int64_t Row() const { return FRow; }
    // Moves the current cell through SelectCell; moveAnchor is kept for
    // callers that distinguish it, scrollIntoView scrolls the cell into view.
    void FocusCell(int32_t col, int64_t row, bool moveAnchor = true, bool scrollIntoView = true);
    // Puts a cell into view without moving the current cell.
    void ScrollIntoView(int32_t col, int64_t row);

    // --- scrolling ---
    int64_t TopRow() const { return FTopRow; }
    void SetTopRow(int64_t row);
    int32_t LeftCol() const { return FLeftCol; }
    void SetLeftCol(int32_t col);
    // Fully visible scrollable rows and columns (at least 1).
    int32_t VisibleRowCount() const;
    int32_t VisibleColCount() const;

    // --- geometry, in viewport coordinates ---
    // Empty when the cell is not visible.
    QRect CellRect(int32_t col, int64_t row) const;
    QRect BlockRect(int32_t left, int64_t top, int32_t right, int64_t bottom) const;
    // The cell under a point; (-1, -1) where there is none.
    TGridCoord MouseCoord(int x, int y) const;
    TGridAxisInfo HorzAxisInfo() const;
    TGridAxisInfo VertAxisInfo() const;
    void InvalidateCell(int32_t col, int64_t row);
    void InvalidateGridRect(const QRect& rect);

    // --- selecting state (mouse drag) ---
    bool IsSelecting() const { return FSelecting; }

signals:
    void topLeftChanged();

protected:
    // Admission of a new current cell; the default accepts any scrollable cell.
    virtual bool SelectCell(int32_t col, int64_t row);
    // After the current cell changed.
    virtual void CurrentCellChanged() {}
    // After the top row or left column changed.
    virtual void TopLeftChanged();
    // After counts, column widths, row heights or the viewport's size changed:
    // cells may have moved although the current and top-left cells did not.
    virtual void LayoutChanged() {}
    // Paints the cells inside dirty.
    virtual void PaintGrid(QPainter& painter, const QRect& dirty);

    // The grid's own pointer handling, which the editor calls from its overrides:
    // a press makes the pressed cell current and enters the selecting state;
    // moves in that state make the cell under the pointer current; a release
    // leaves it. Coordinates are viewport coordinates.
    virtual void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    virtual void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y);
    virtual void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    virtual void DblClick(int x, int y) { (void)x, (void)y; }
    // Every 60 ms while selecting: scrolls one cell toward a pointer over the
    // fixed cells or beyond the last fully visible cell.
    virtual void SelectingTimerTick();
    // Returns true when handled; the default scrolls three rows.
    virtual bool MouseWheel(Qt::KeyboardModifiers modifiers, int delta, QPoint point);
    // Leaves the selecting state and stops the timer.
    void StopSelecting();
    // The pointer position the selecting timer works with, in viewport
    // coordinates: the last one a mouse event on the viewport reported. While a
    // button is held the viewport keeps receiving moves outside its bounds, and
    // unlike QCursor::pos this also works where the platform cannot report a
    // global pointer position (offscreen).
    QPoint PointerPos() const { return FPointerPos; }

    // Qt plumbing: events of the viewport go to the virtuals above.
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateScrollBars();
    void ScrollBarMoved();
    int ColLeft(int32_t col) const; // viewport x of a column's left edge, -1 when hidden
    void VertScrollAction(int action);
    // Clamps and applies a new top-left cell; notifies when it changed.
    void SetTopLeft(int32_t col, int64_t row);
    // After counts or sizes changed: keeps the current and top-left cells valid.
    void GeometryChanged();
    void RebuildColStarts();
    int64_t FixedWidth() const { return FColStarts[FFixedCols]; }
    int64_t FixedHeight() const;
    int64_t ColX(int32_t col) const; // fixed columns and those from LeftCol on
    int64_t RowY(int64_t row) const; // fixed rows and those from TopRow on
    int64_t RowCapacity() const;
    int64_t LastTopRow() const;
    int32_t LastLeftCol() const;
    int32_t LastVisibleCol() const; // partially visible ones included
    int64_t LastVisibleRow() const;
    int64_t FullRowsBottom() const;
    int64_t FullColsRight() const;
    int RowToBar(int64_t row) const;
    int64_t BarToRow(int value) const;

    int32_t FColCount = 5;
    int64_t FRowCount = 5;
    int32_t FFixedCols = 1;
    int32_t FFixedRows = 1;
    std::vector<int32_t> FColWidths;
    std::vector<int32_t> FFixedRowHeights;
    std::vector<int64_t> FColStarts; // left edge of each column in an unscrolled grid, and the end
    int32_t FDefaultColWidth = 64;
    int32_t FDefaultRowHeight = 24;
    int32_t FCol = 1;
    int64_t FRow = 1;
    int64_t FTopRow = 1;
    int32_t FLeftCol = 1;
    bool FSelecting = false;
    bool FUpdatingBars = false;
    QTimer FSelectTimer;
    QPoint FPointerPos;
    int FWheelRemainder = 0;
};

} // namespace korvane
