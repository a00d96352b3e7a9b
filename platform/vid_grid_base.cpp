/*
 * Draws and scrolls a grid on a QAbstractScrollArea. Columns have their own widths, kept as prefix
 * sums in FColStarts. The first FFixedRows rows have their own heights, and every later row shares
 * FDefaultRowHeight, so row counts can reach 2^62. Any change to counts or sizes goes through
 * GeometryChanged, which clamps the current cell, then the scroll corner through SetTopLeft, then
 * refreshes the bars and repaints. The vertical bar is scaled once rows outgrow its int range.
 * Pointer presses focus cells, and while a button is held, a timer scrolls one step per tick
 * toward the pointer.
 */
#include "platform/vid_grid_base.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <utility>

namespace korvane {

namespace {

// Above this many top-row positions the vertical bar position is scaled; the
// bar's ends still map exactly to the first and the last top row.
constexpr int64_t kBarLimit = int64_t{1} << 30;
// Far beyond any document, and low enough that row arithmetic cannot overflow.
constexpr int64_t kMaxRowCount = int64_t{1} << 62;
// Milliseconds between ticks of the drag auto-scroll timer, so holding the pointer outside scrolls
// about sixteen rows or columns a second.
constexpr int kSelectingInterval = 60;
// Three rows per wheel notch of 120.
constexpr int kWheelDeltaPerRow = 40;

// round(a * b / c) for a, b >= 0 and c > 0, without overflow.
int64_t MulDivRound(int64_t a, int64_t b, int64_t c) {
    using U = unsigned __int128;
    // Adding c/2 before dividing rounds to nearest, and 128 bits hold the product of two 63-bit
    // values. For example, (3, 10, 4) gives (30 + 2) / 4 = 8 for 7.5.
    const U n = static_cast<U>(a) * static_cast<U>(b) + static_cast<U>(c) / 2;
    return static_cast<int64_t>(n / static_cast<U>(c));
}

int ToInt(int64_t v) {
    // Saturates instead of wrapping, because 64-bit pixel positions can exceed what a QRect holds.
    return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

// First and last line of lo..hi shown on screen, where fixed lines 0..fixed-1
// and scrollable lines first..last are shown; false when none is.
bool ShownSpan(int64_t lo, int64_t hi, int64_t fixed, int64_t first, int64_t last,
               int64_t& spanFirst, int64_t& spanLast) {
    const int64_t scrollFirst = std::max(lo, first);
    const int64_t scrollLast = std::min(hi, last);
    // For example, with lo 0, hi 10, fixed 2 and first..last 5..8, the span is 0..8. On screen,
    // fixed row 1 is followed directly by row 5, so the span is contiguous in pixels.
    const bool scrolled = scrollFirst <= scrollLast;
    const bool inFixed = lo < fixed;
    if (!inFixed && !scrolled) {
        return false;
    }
    spanFirst = inFixed ? lo : scrollFirst;
    // With nothing scrolled in view, the span ends at the last fixed line inside lo..hi.
    spanLast = scrolled ? scrollLast : std::min(hi, fixed - 1);
    return true;
}

} // namespace

TVIDGridBase::TVIDGridBase(QWidget* parent) : QAbstractScrollArea(parent) {
    // Widths must be filled before RebuildColStarts sums them.
    FColWidths.assign(static_cast<size_t>(FColCount), FDefaultColWidth);
    FFixedRowHeights.assign(static_cast<size_t>(FFixedRows), FDefaultRowHeight);
    RebuildColStarts();
    // Hover moves as well: the editor chooses the pointer shape on every move.
    viewport()->setMouseTracking(true);
    FSelectTimer.setParent(this);
    FSelectTimer.setObjectName(QStringLiteral("selectingTimer"));
    FSelectTimer.setInterval(kSelectingInterval);
    connect(&FSelectTimer, &QTimer::timeout, this, &TVIDGridBase::SelectingTimerTick);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TVIDGridBase::ScrollBarMoved);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &TVIDGridBase::ScrollBarMoved);
    // Only the vertical bar needs step actions, because its position may be scaled; horizontal
    // steps are whole columns already.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
            &TVIDGridBase::VertScrollAction);
    UpdateScrollBars();
}

TVIDGridBase::~TVIDGridBase() = default;

// --- counts and sizes ---

void TVIDGridBase::SetColCount(int32_t count) {
    // FFixedCols is also cut so that it never exceeds the column count.
    count = std::max(count, 0);
    if (count == FColCount) {
        return;
    }
    FColCount = count;
    FColWidths.resize(static_cast<size_t>(count), FDefaultColWidth);
    FFixedCols = std::min(FFixedCols, count);
    RebuildColStarts();
    GeometryChanged();
}

void TVIDGridBase::SetRowCount(int64_t count) {
    count = std::clamp<int64_t>(count, 0, kMaxRowCount);
    if (count == FRowCount) {
        return;
    }
    FRowCount = count;
    // Fixed rows cannot outnumber rows, so their heights are trimmed along with them.
    if (FFixedRows > count) {
        FFixedRows = static_cast<int32_t>(count);
        FFixedRowHeights.resize(static_cast<size_t>(count));
    }
    GeometryChanged();
}

void TVIDGridBase::SetFixedCols(int32_t count) {
    count = std::clamp(count, 0, FColCount);
    if (count == FFixedCols) {
        return;
    }
    FFixedCols = count;
    GeometryChanged();
}

void TVIDGridBase::SetFixedRows(int32_t count) {
    // FRowCount is 64-bit, so the upper bound is also capped at INT_MAX before narrowing.
    count =
        static_cast<int32_t>(std::clamp<int64_t>(count, 0, std::min<int64_t>(FRowCount, INT_MAX)));
    if (count == FFixedRows) {
        return;
    }
    FFixedRows = count;
    FFixedRowHeights.resize(static_cast<size_t>(count), FDefaultRowHeight);
    GeometryChanged();
}

int32_t TVIDGridBase::ColWidth(int32_t col) const {
    // Out-of-range columns report the default width instead of failing.
    return col >= 0 && col < FColCount ? FColWidths[static_cast<size_t>(col)] : FDefaultColWidth;
}

void TVIDGridBase::SetColWidth(int32_t col, int32_t width) {
    if (col < 0 || col >= FColCount) {
        return;
    }
    width = std::max(width, 0);
    int32_t& stored = FColWidths[static_cast<size_t>(col)];
    if (stored == width) {
        return;
    }
    stored = width;
    RebuildColStarts();
    GeometryChanged();
}

// Existing columns keep their widths; only columns added later get the default.
void TVIDGridBase::SetDefaultColWidth(int32_t width) {
    FDefaultColWidth = std::max(width, 0);
}

void TVIDGridBase::SetDefaultRowHeight(int32_t height) {
    height = std::max(height, 0);
    if (height == FDefaultRowHeight) {
        return;
    }
    FDefaultRowHeight = height;
    GeometryChanged();
}

int32_t TVIDGridBase::RowHeight(int64_t row) const {
    // Every scrollable row shares the default height; only fixed rows have their own.
    return row >= 0 && row < FFixedRows ? FFixedRowHeights[static_cast<size_t>(row)]
                                        : FDefaultRowHeight;
}

void TVIDGridBase::SetFixedRowHeight(int32_t row, int32_t height) {
    if (row < 0 || row >= FFixedRows) {
        return;
    }
    height = std::max(height, 0);
    int32_t& stored = FFixedRowHeights[static_cast<size_t>(row)];
    if (stored == height) {
        return;
    }
    stored = height;
    GeometryChanged();
}

void TVIDGridBase::RebuildColStarts() {
    // Keeps FColCount + 1 entries, the last being the total width. For example, widths 10, 20 and
    // 30 give starts 0, 10, 30 and 60.
    FColStarts.resize(static_cast<size_t>(FColCount) + 1);
    int64_t x = 0;
    for (int32_t c = 0; c < FColCount; ++c) {
        FColStarts[static_cast<size_t>(c)] = x;
        x += FColWidths[static_cast<size_t>(c)];
    }
    FColStarts[static_cast<size_t>(FColCount)] = x;
}

void TVIDGridBase::GeometryChanged() {
    // The current cell is moved silently: the owner of the counts places it.
    if (FColCount > FFixedCols) {
        // Keeps the current cell among the scrollable cells. When there are none, it is parked at
        // the first index past the fixed ones.
        FCol = std::clamp(FCol, FFixedCols, FColCount - 1);
    } else {
        FCol = FFixedCols;
    }
    if (FRowCount > FFixedRows) {
        FRow = std::clamp<int64_t>(FRow, FFixedRows, FRowCount - 1);
    } else {
        FRow = FFixedRows;
    }
    // Passing the current corner re-clamps it against the new limits.
    SetTopLeft(FLeftCol, FTopRow);
    UpdateScrollBars();
    viewport()->update();
    LayoutChanged();
}

// --- axis arithmetic ---

int64_t TVIDGridBase::FixedHeight() const {
    int64_t h = 0;
    for (const int32_t rowHeight : FFixedRowHeights) {
        h += rowHeight;
    }
    return h;
}

int64_t TVIDGridBase::ColX(int32_t col) const {
    const auto at = [this](int32_t c) { return FColStarts[static_cast<size_t>(c)]; };
    // Scrollable columns are measured from FLeftCol. For example, with a fixed width of 40,
    // FLeftCol starting at 100 and column 7 at 150, x is 40 + 150 - 100 = 90.
    return col < FFixedCols ? at(col) : FixedWidth() + at(col) - at(FLeftCol);
}

int64_t TVIDGridBase::RowY(int64_t row) const {
    if (row < FFixedRows) {
        int64_t y = 0;
        for (int64_t r = 0; r < row; ++r) {
            y += FFixedRowHeights[static_cast<size_t>(r)];
        }
        return y;
    }
    // Rows above FTopRow get y values above the scrollable area, which can be negative.
    return FixedHeight() + (row - FTopRow) * FDefaultRowHeight;
}

// Scrollable rows that fit fully under the fixed ones, whether they exist or
// not; zero-high rows count as one pixel so the counts stay finite.
int64_t TVIDGridBase::RowCapacity() const {
    const int64_t avail = viewport()->height() - FixedHeight();
    // For example, a 300-pixel viewport with 20 pixels of fixed rows and 16-pixel rows holds 280 /
    // 16 = 17 rows.
    return std::max<int64_t>(1, avail / std::max(FDefaultRowHeight, 1));
}

int64_t TVIDGridBase::LastTopRow() const {
    // For example, 100 rows, 1 fixed and a capacity of 17 give 83, so rows 83..99 fill the area.
    return std::max<int64_t>(FFixedRows, FRowCount - RowCapacity());
}

// The column from which the remaining columns fit, so that scrolling right
// never leaves empty space that could hold a column.
int32_t TVIDGridBase::LastLeftCol() const {
    if (FColCount <= FFixedCols) {
        return FFixedCols;
    }
    const int64_t avail = std::max<int64_t>(0, viewport()->width() - FixedWidth());
    // The first column starting at or after target leaves the rest within avail. With starts 0,
    // 10, 30, 60 and 35 pixels free, target is 25 and the result is column 2.
    const int64_t target = FColStarts[static_cast<size_t>(FColCount)] - avail;
    const auto first = FColStarts.begin() + FFixedCols;
    const auto it = std::lower_bound(first, FColStarts.begin() + FColCount, target);
    // When no start reaches target, for example with no room at all, the last column is used.
    return std::min(static_cast<int32_t>(it - FColStarts.begin()), FColCount - 1);
}

int32_t TVIDGridBase::LastVisibleCol() const {
    const int64_t avail = viewport()->width() - FixedWidth();
    const auto first = FColStarts.begin() + FLeftCol;
    const auto shown = std::lower_bound(first, FColStarts.begin() + FColCount,
                                        FColStarts[static_cast<size_t>(FLeftCol)] + avail);
    // Counts each column starting before the right edge, including one that is only partly shown.
    return FLeftCol + static_cast<int32_t>(shown - first) - 1;
}

int64_t TVIDGridBase::LastVisibleRow() const {
    const int64_t avail = viewport()->height() - FixedHeight();
    if (avail <= 0) {
        // With no room below the fixed rows, the range FTopRow..result is empty.
        return FTopRow - 1;
    }
    const int64_t h = std::max(FDefaultRowHeight, 1);
    // Rounding up counts a partly shown bottom row.
    return std::min(FRowCount - 1, FTopRow + (avail + h - 1) / h - 1);
}

int64_t TVIDGridBase::FullRowsBottom() const {
    // VisibleRowCount is at least 1, so this can lie beyond the viewport's bottom.
    return FixedHeight() + int64_t{VisibleRowCount()} * FDefaultRowHeight;
}

int64_t TVIDGridBase::FullColsRight() const {
    const int32_t end = std::min(FLeftCol + VisibleColCount(), FColCount);
    return FixedWidth() + FColStarts[static_cast<size_t>(end)] -
           FColStarts[static_cast<size_t>(FLeftCol)];
}

int32_t TVIDGridBase::VisibleRowCount() const {
    return static_cast<int32_t>(
        std::clamp<int64_t>(std::min(RowCapacity(), FRowCount - FTopRow), 1, INT_MAX));
}

int32_t TVIDGridBase::VisibleColCount() const {
    const int64_t avail = std::max<int64_t>(0, viewport()->width() - FixedWidth());
    const auto first = FColStarts.begin() + FLeftCol + 1;
    // Counts column ends at or before the right edge, so only fully shown columns are counted.
    // With starts 0, 10, 30, 60, FLeftCol 0 and 35 pixels free, the ends 10 and 30 give 2.
    const auto end = std::upper_bound(first, FColStarts.end(),
                                      FColStarts[static_cast<size_t>(FLeftCol)] + avail);
    // At least 1, even when a single column is wider than the viewport.
    return std::max(1, static_cast<int32_t>(end - first));
}

// --- scrolling ---

void TVIDGridBase::SetTopRow(int64_t row) {
    SetTopLeft(FLeftCol, row);
}

void TVIDGridBase::SetLeftCol(int32_t col) {
    SetTopLeft(col, FTopRow);
}

void TVIDGridBase::SetTopLeft(int32_t col, int64_t row) {
    // Both limits are recomputed on each call, so any value is accepted and pulled in range.
    col = std::clamp(col, FFixedCols, LastLeftCol());
    row = std::clamp<int64_t>(row, FFixedRows, LastTopRow());
    if (col == FLeftCol && row == FTopRow) {
        return;
    }
    FLeftCol = col;
    FTopRow = row;
    UpdateScrollBars();
    viewport()->update();
    // Runs only after the fields and bars are updated, so listeners see the new corner.
    TopLeftChanged();
}

void TVIDGridBase::ScrollIntoView(int32_t col, int64_t row) {
    int64_t top = FTopRow;
    if (row >= FFixedRows && row < FRowCount) {
        const int64_t capacity = RowCapacity();
        if (row < top) {
            top = row;
        } else if (row >= top + capacity) {
            // Scrolls the least that shows the row. For example, with a capacity of 17, top 10 and
            // row 40, top becomes 24, showing rows 24..40.
            top = row - capacity + 1;
        }
    }
    int32_t left = FLeftCol;
    if (col >= FFixedCols && col < FColCount) {
        if (col < left) {
            left = col;
        } else {
            // The leftmost column from which col still fits, but never past col.
            const int64_t avail = std::max<int64_t>(0, viewport()->width() - FixedWidth());
            // The lower_bound stops at col, so a column wider than the viewport becomes the left
            // column itself.
            const int64_t target = FColStarts[static_cast<size_t>(col) + 1] - avail;
            const auto first = FColStarts.begin() + left;
            const auto it = std::lower_bound(first, FColStarts.begin() + col, target);
            left = static_cast<int32_t>(it - FColStarts.begin());
        }
    }
    SetTopLeft(left, top);
}

int TVIDGridBase::RowToBar(int64_t row) const {
    const int64_t offset = std::max<int64_t>(row - FFixedRows, 0);
    const int64_t range = LastTopRow() - FFixedRows;
    // For example, with a range of 2^31, an offset of 2^30 maps to a bar value of 2^29.
    return static_cast<int>(range <= kBarLimit ? offset : MulDivRound(offset, kBarLimit, range));
}

int64_t TVIDGridBase::BarToRow(int value) const {
    const int64_t range = LastTopRow() - FFixedRows;
    // Scaling back rounds, so a bar value may stand for a row near, not at, the row it came from.
    return FFixedRows + (range <= kBarLimit ? value : MulDivRound(value, range, kBarLimit));
}

void TVIDGridBase::UpdateScrollBars() {
    const int64_t range = LastTopRow() - FFixedRows;
    const int vMax = static_cast<int>(std::min(range, kBarLimit));
    const int64_t page = VisibleRowCount();
    QScrollBar* vBar = verticalScrollBar();
    QScrollBar* hBar = horizontalScrollBar();
    // Ranges are set with signals on, so the area shows or hides the bars;
    // value changes they cause are not scrolling and are ignored.
    FUpdatingBars = true;
    vBar->setRange(0, vMax);
    vBar->setSingleStep(1);
    vBar->setPageStep(static_cast<int>(
        range <= kBarLimit ? page : std::max<int64_t>(1, MulDivRound(page, kBarLimit, range))));
    hBar->setRange(0, LastLeftCol() - FFixedCols);
    hBar->setSingleStep(1);
    hBar->setPageStep(VisibleColCount());
    {
        // Blocking value signals keeps these set-backs from reaching ScrollBarMoved as scrolling.
        const QSignalBlocker vBlock(vBar);
        const QSignalBlocker hBlock(hBar);
        vBar->setValue(RowToBar(FTopRow));
        hBar->setValue(FLeftCol - FFixedCols);
    }
    FUpdatingBars = false;
}

void TVIDGridBase::ScrollBarMoved() {
    if (FUpdatingBars) {
        return;
    }
    // A scaled bar position stands for several rows: keep the top row while
    // the bar still shows it.
    const int value = verticalScrollBar()->value();
    const int64_t row = value == RowToBar(FTopRow) ? FTopRow : BarToRow(value);
    // The horizontal bar counts from the first scrollable column.
    SetTopLeft(FFixedCols + horizontalScrollBar()->value(), row);
}

// Steps are taken on the row number itself, so they stay exact on a scaled bar.
void TVIDGridBase::VertScrollAction(int action) {
    int64_t row = FTopRow;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        row += 1;
        break;
    case QAbstractSlider::SliderSingleStepSub:
        row -= 1;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        row += VisibleRowCount();
        break;
    case QAbstractSlider::SliderPageStepSub:
        row -= VisibleRowCount();
        break;
    case QAbstractSlider::SliderToMinimum:
        row = FFixedRows;
        break;
    case QAbstractSlider::SliderToMaximum:
        row = LastTopRow();
        break;
    default:
        return; // drags arrive as value changes
    }
    SetTopRow(row);
    // The slider applies this position once the action returns.
    verticalScrollBar()->setSliderPosition(RowToBar(FTopRow));
}

void TVIDGridBase::scrollContentsBy(int dx, int dy) {
    (void)dx, (void)dy;
    // Nothing is shifted by pixels: each paint draws from FTopRow and FLeftCol, so the whole
    // viewport is repainted.
    viewport()->update();
}

void TVIDGridBase::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Capacity and last positions depend on the viewport size, so everything is re-clamped after
    // the base handles the resize.
    GeometryChanged();
}

void TVIDGridBase::TopLeftChanged() {
    emit topLeftChanged();
}

// --- current cell ---

bool TVIDGridBase::SelectCell(int32_t col, int64_t row) {
    // Only cells past the fixed rows and columns, and within the counts, can become current.
    return col >= FFixedCols && col < FColCount && row >= FFixedRows && row < FRowCount;
}

void TVIDGridBase::FocusCell(int32_t col, int64_t row, bool moveAnchor, bool scrollIntoView) {
    (void)moveAnchor; // the grid selects no ranges, so it keeps no anchor
    if (!SelectCell(col, row)) {
        return;
    }
    // The old cell is repainted before moving, and the new one after the scroll, so both
    // rectangles are taken in the view they appear in.
    InvalidateCell(FCol, FRow);
    FCol = col;
    FRow = row;
    // Scrolled before the notification, so the handler sees the final view.
    if (scrollIntoView) {
        ScrollIntoView(col, row);
    }
    InvalidateCell(FCol, FRow);
    CurrentCellChanged();
}

// --- geometry ---

int TVIDGridBase::ColLeft(int32_t col) const {
    // Scrollable columns left of FLeftCol, and columns starting at or past the right edge, have no
    // left edge on screen.
    if (col < 0 || col >= FColCount || (col >= FFixedCols && col < FLeftCol)) {
        return -1;
    }
    const int64_t x = ColX(col);
    return x < viewport()->width() ? static_cast<int>(x) : -1;
}

QRect TVIDGridBase::CellRect(int32_t col, int64_t row) const {
    if (row < 0 || row >= FRowCount || (row >= FFixedRows && row < FTopRow) ||
        (row >= FFixedRows && row > LastVisibleRow())) {
        return {};
    }
    const int x = ColLeft(col);
    const int64_t y = RowY(row);
    // A fixed row may still fall below a short viewport.
    if (x < 0 || y >= viewport()->height()) {
        return {};
    }
    return {x, static_cast<int>(y), ColWidth(col), RowHeight(row)};
}

QRect TVIDGridBase::BlockRect(int32_t left, int64_t top, int32_t right, int64_t bottom) const {
    if (left > right) {
        std::swap(left, right);
    }
    if (top > bottom) {
        std::swap(top, bottom);
    }
    // Ends are ordered and clamped first, so a block running off either end of the grid keeps its
    // visible part.
    left = std::max(left, 0);
    right = std::min(right, FColCount - 1);
    top = std::max<int64_t>(top, 0);
    bottom = std::min(bottom, FRowCount - 1);
    int64_t c0 = 0, c1 = 0, r0 = 0, r1 = 0;
    if (left > right || top > bottom ||
        !ShownSpan(left, right, FFixedCols, FLeftCol, LastVisibleCol(), c0, c1) ||
        !ShownSpan(top, bottom, FFixedRows, FTopRow, LastVisibleRow(), r0, r1)) {
        return {};
    }
    const auto lastCol = static_cast<int32_t>(c1);
    const int64_t x0 = ColX(static_cast<int32_t>(c0));
    const int64_t x1 = ColX(lastCol) + ColWidth(lastCol);
    const int64_t y0 = RowY(r0);
    const int64_t y1 = RowY(r1) + RowHeight(r1);
    // The last cell may stick out past the viewport, so the result is trimmed to it.
    return QRect(ToInt(x0), ToInt(y0), ToInt(x1 - x0), ToInt(y1 - y0))
        .intersected(viewport()->rect());
}

// Points beyond the viewport's right or bottom edge continue the grid and
// points left of or above it count as on its edge, so the selecting timer
// still finds a cell while the pointer is dragged outside. Only points beyond
// the last column or below the last row have none.
TGridCoord TVIDGridBase::MouseCoord(int x, int y) const {
    x = std::max(x, 0);
    y = std::max(y, 0);
    int32_t col = -1;
    const int64_t fixedW = FixedWidth();
    if (x < fixedW) {
        const auto end = FColStarts.begin() + FFixedCols + 1;
        // Within the fixed width, upper_bound finds the last fixed column starting at or before x.
        col = static_cast<int32_t>(std::upper_bound(FColStarts.begin(), end, x) -
                                   FColStarts.begin()) -
              1;
    } else {
        // Turns x into a position along all columns, counting from FLeftCol's start.
        const int64_t target = FColStarts[static_cast<size_t>(FLeftCol)] + (x - fixedW);
        const auto first = FColStarts.begin() + FLeftCol;
        col = static_cast<int32_t>(std::upper_bound(first, FColStarts.end(), target) -
                                   FColStarts.begin()) -
              1;
        // Past the total width, there is no column.
        if (col >= FColCount) {
            col = -1;
        }
    }

    int64_t row = -1;
    const int64_t fixedH = FixedHeight();
    if (y < fixedH) {
        int64_t bottom = 0;
        // Stops at the first fixed row whose bottom is below y; since y < fixedH, one always is.
        for (row = 0; row < FFixedRows; ++row) {
            bottom += FFixedRowHeights[static_cast<size_t>(row)];
            if (y < bottom) {
                break;
            }
        }
    } else {
        // Not limited to rows on screen, so points below the viewport reach the rows that follow.
        row = FTopRow + (y - fixedH) / std::max(FDefaultRowHeight, 1);
        if (row >= FRowCount) {
            row = -1;
        }
    }

    if (col < 0 || row < 0) {
        return {};
    }
    return {col, row};
}

TGridAxisInfo TVIDGridBase::HorzAxisInfo() const {
    TGridAxisInfo info;
    info.GridExtent = viewport()->width();
    info.FixedBoundary = ToInt(FixedWidth());
    const int64_t end = FixedWidth() + FColStarts[static_cast<size_t>(FColCount)] -
                        FColStarts[static_cast<size_t>(FLeftCol)];
    // The boundary is where the last column ends, or the viewport edge if the columns go further.
    info.GridBoundary = ToInt(std::min<int64_t>(end, info.GridExtent));
    return info;
}

TGridAxisInfo TVIDGridBase::VertAxisInfo() const {
    TGridAxisInfo info;
    info.GridExtent = viewport()->height();
    info.FixedBoundary = ToInt(FixedHeight());
    // Capping the count at extent + 1 rows keeps the multiplication below from overflowing; that
    // many rows already reach past the edge at any height of at least one pixel.
    const int64_t shownRows = std::min<int64_t>(FRowCount - FTopRow, info.GridExtent + 1);
    const int64_t end = FixedHeight() + std::max<int64_t>(shownRows, 0) * FDefaultRowHeight;
    info.GridBoundary = ToInt(std::min<int64_t>(end, info.GridExtent));
    return info;
}

void TVIDGridBase::InvalidateCell(int32_t col, int64_t row) {
    const QRect r = CellRect(col, row);
    if (!r.isEmpty()) {
        // Off-screen cells give an empty rect and cause no repaint.
        viewport()->update(r);
    }
}

void TVIDGridBase::InvalidateGridRect(const QRect& rect) {
    viewport()->update(rect);
}

void TVIDGridBase::PaintGrid(QPainter& painter, const QRect& dirty) {
    // Fills the dirty area with the palette's base colour and draws no cells.
    painter.fillRect(dirty, palette().color(QPalette::Base));
}

// --- pointer ---

void TVIDGridBase::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x,
                             int y) {
    (void)modifiers;
    if (button != Qt::LeftButton) {
        return;
    }
    const TGridCoord cell = MouseCoord(x, y);
    // Presses on fixed cells, or beyond the grid, neither focus a cell nor start selecting.
    if (cell.Col < FFixedCols || cell.Row < FFixedRows) {
        return;
    }
    FocusCell(cell.Col, cell.Row, true, true);
    FSelecting = true;
    // The timer keeps scrolling while the pointer stays outside during the drag.
    FSelectTimer.start();
}

void TVIDGridBase::MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x,
                             int y) {
    (void)buttons, (void)modifiers;
    if (!FSelecting) {
        return;
    }
    // Cells on screen and the next one beyond; farther cells are reached by
    // the selecting timer one step at a time.
    const TGridCoord cell = MouseCoord(x, y);
    if (cell.Col < FFixedCols || cell.Row < FFixedRows || cell.Col > FLeftCol + VisibleColCount() ||
        cell.Row > FTopRow + VisibleRowCount()) {
        return;
    }
    FocusCell(cell.Col, cell.Row, true, true);
}

void TVIDGridBase::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) {
    (void)button, (void)modifiers, (void)x, (void)y;
    // Any button release ends selecting.
    StopSelecting();
}

void TVIDGridBase::StopSelecting() {
    FSelecting = false;
    FSelectTimer.stop();
}

void TVIDGridBase::SelectingTimerTick() {
    if (!FSelecting) {
        return;
    }
    const QPoint p = PointerPos();
    const int64_t fixedW = FixedWidth();
    const int64_t fixedH = FixedHeight();
    int64_t top = FTopRow;
    if (p.y() < fixedH) {
        --top;
    } else if (p.y() >= FullRowsBottom()) {
        ++top;
    }
    int32_t left = FLeftCol;
    if (p.x() < fixedW) {
        --left;
    } else if (p.x() >= FullColsRight()) {
        ++left;
    }
    SetTopLeft(left, top);
    // The cell under the pointer held inside the fully visible cells, which
    // after a scroll is the cell that just came into view.
    const int64_t y = std::clamp<int64_t>(p.y(), fixedH, std::max(fixedH, FullRowsBottom() - 1));
    const int64_t x = std::clamp<int64_t>(p.x(), fixedW, std::max(fixedW, FullColsRight() - 1));
    const TGridCoord cell = MouseCoord(ToInt(x), ToInt(y));
    // Fixed cells found this way are not focused.
    if (cell.Col >= FFixedCols && cell.Row >= FFixedRows) {
        FocusCell(cell.Col, cell.Row, true, true);
    }
}

bool TVIDGridBase::MouseWheel(Qt::KeyboardModifiers modifiers, int delta, QPoint point) {
    (void)modifiers, (void)point;
    // Fine-grained deltas add up to whole rows; a turn of direction starts afresh.
    if ((FWheelRemainder < 0 && delta > 0) || (FWheelRemainder > 0 && delta < 0)) {
        FWheelRemainder = 0;
    }
    const int64_t total = int64_t{FWheelRemainder} + delta;
    // Division truncates toward zero, and the remainder keeps its sign. For example, 120 gives 3
    // rows, three deltas of 15 give 1 row with 5 left over, and -50 gives -1 row with -10 left
    // over.
    const int64_t rows = total / kWheelDeltaPerRow;
    FWheelRemainder = static_cast<int>(total - rows * kWheelDeltaPerRow);
    if (rows != 0) {
        // A positive delta moves the top row up.
        SetTopRow(FTopRow - rows);
    }
    // Always consumes the event, even when the grid is already at an end.
    return true;
}

bool TVIDGridBase::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint p = mouse->position().toPoint();
        // Stored before dispatch, so the handlers and the timer read the latest position.
        FPointerPos = p;
        if (event->type() == QEvent::MouseButtonPress) {
            MouseDown(mouse->button(), mouse->modifiers(), p.x(), p.y());
        } else if (event->type() == QEvent::MouseMove) {
            MouseMove(mouse->buttons(), mouse->modifiers(), p.x(), p.y());
        } else if (event->type() == QEvent::MouseButtonRelease) {
            MouseUp(mouse->button(), mouse->modifiers(), p.x(), p.y());
        } else {
            DblClick(p.x(), p.y());
        }
        event->accept();
        return true;
    }
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // Only the vertical wheel is used; a horizontal-only event has a zero y delta and goes on
        // to the base class.
        const int delta = wheel->angleDelta().y();
        if (delta != 0 && MouseWheel(wheel->modifiers(), delta, wheel->position().toPoint())) {
            event->accept();
            return true;
        }
        break;
    }
    case QEvent::Paint: {
        QPainter painter(viewport());
        // Only the dirty rectangle from the event is passed on.
        PaintGrid(painter, static_cast<QPaintEvent*>(event)->rect());
        return true;
    }
    default:
        break;
    }
    // Everything else gets the scroll area's default handling.
    return QAbstractScrollArea::viewportEvent(event);
}

} // namespace korvane
