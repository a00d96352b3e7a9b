// Pointer handling of the hex editor control: press, drag selection, clicks
// into the selection, pointer shapes, page-wise wheel scrolling, autoscroll
// while selecting, the drag cell that marks where dropped data would land,
// and showing the same place as another editor.
#include "hexeditor/vid_custom_editor.h"

#include <QScopeGuard>
#include <QVariant>

#include <algorithm>
#include <cstdlib>

namespace korvane {

namespace {

// One notch of a common mouse wheel; finer devices add up to it.
constexpr int kWheelStep = 120;

bool IsSameCell(TGridCoord a, TGridCoord b) {
    return a.Col == b.Col && a.Row == b.Row;
}

} // namespace

// ---------------------------------------------------------------- cells under the pointer

TGridCoord TCustomVIDarOdurir::CheckMouseCoord(int& x, int& y) const {
    const TGridCoord cell = MouseCoord(x, y);
    // Only in insert mode does the space right of a row's last byte stand for
    // the gap before the next row's first byte; the ruler and offsets are
    // never moved.
    if (!FCore->InsertModeFlag() || cell.Col < FixedCols() || cell.Row < FixedRows()) {
        return cell;
    }
    const vid::TVIDGeometry& geo = FCore->Geometry();
    int32_t target;
    if (cell.Col == geo.GetLastCharCol()) {
        target = geo.FirstCharCol();
    } else if (cell.Col == geo.H() + 1) {
        target = vid::kFirstDataCol;
    } else {
        return cell;
    }
    // Left edges in viewport coordinates; columns scrolled off to the left
    // get edges left of the fixed area.
    const auto colLeft = [this](int32_t col) {
        int left = 0;
        for (int32_t c = 0; c < FixedCols(); ++c) {
            left += ColWidth(c);
        }
        for (int32_t c = LeftCol(); c < col; ++c) {
            left += ColWidth(c);
        }
        for (int32_t c = col; c < LeftCol(); ++c) {
            left -= ColWidth(c);
        }
        return left;
    };
    if (x - colLeft(cell.Col) <= FCharWidth) {
        return cell;
    }
    x = colLeft(target);
    y += DefaultRowHeight();
    return {target, cell.Row + 1};
}

bool TCustomVIDarOdurir::MouseOverFixed(int x, int y) const {
    const TGridCoord cell = MouseCoord(x, y);
    return cell.Col < FixedCols() || cell.Row < FixedRows();
}

bool TCustomVIDarOdurir::CursorOverSelection(int x, int y) const {
    const vid::TVIDEditorCore& core = *FCore;
    if (!core.HasSelection() || core.GetDataSize() <= 0) {
        return false;
    }
    const TGridCoord cell = MouseCoord(x, y);
    // The separator between the fields shows no byte.
    if (cell.Col < vid::kFirstDataCol || cell.Row < vid::kFirstDataRow ||
        cell.Col == core.Geometry().SeparatorCol()) {
        return false;
    }
    const int32_t pos = core.GetPositionAtCursor(cell.Col, cell.Row);
    return pos >= 0 && pos < core.GetDataSize() && pos >= core.SelLower() && pos <= core.SelUpper();
}

// The last position the viewport reported: it follows the pointer over the
// editor, and while a button is held beyond it.
bool TCustomVIDarOdurir::GetMouseOverSelection() const {
    const QPoint p = PointerPos();
    return CursorOverSelection(p.x(), p.y());
}

// ---------------------------------------------------------------- press, move, release

void TCustomVIDarOdurir::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x,
                                   int y) {
    vid::TVIDEditorCore& core = *FCore;
    core.SetSelecting(false);
    FPendingClick = false;
    if (button == Qt::LeftButton) {
        CheckMouseCoord(x, y);
    }
    const bool overSelection = CursorOverSelection(x, y);
    const bool passed = !overSelection && !MouseOverFixed(x, y);
    if (isEnabled() && (focusPolicy() & Qt::ClickFocus)) {
        setFocus(Qt::MouseFocusReason);
    }
    if (passed) {
        const vid::TVIDMoveIntent intent{modifiers.testFlag(Qt::ShiftModifier),
                                         button == Qt::LeftButton};
        const auto reset = qScopeGuard([this] { FPointerIntent = {}; });
        FPointerIntent = intent;
        TVIDGridBase::MouseDown(button, modifiers, x, y);
        if (hasFocus()) {
            emit mouseDown(button, modifiers, x, y);
        }
    }
    if (window()->focusWidget() == this && !window()->isActiveWindow()) {
        window()->activateWindow();
    }
    if (button == Qt::LeftButton) {
        if (passed) {
            // The grid placed the cursor on the pressed cell; drags extend
            // from there. The second click of a double click never arrives
            // here (it is a DblClick), so it starts no drag.
            core.ResetSelection(true);
            core.SetSelecting(true);
        } else if (overSelection) {
            FPressPoint = {x, y};
            FPendingClick = true;
        }
    }
    if (!passed && hasFocus()) {
        emit mouseDown(button, modifiers, x, y);
    }
}

void TCustomVIDarOdurir::MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x,
                                   int y) {
    if (buttons == Qt::LeftButton) {
        CheckMouseCoord(x, y);
    }
    {
        const auto reset = qScopeGuard([this] { FPointerIntent = {}; });
        FPointerIntent = {modifiers.testFlag(Qt::ShiftModifier), buttons.testFlag(Qt::LeftButton)};
        TVIDGridBase::MouseMove(buttons, modifiers, x, y);
    }
    if (FPendingClick && QPoint(x, y) != FPressPoint) {
        FPendingClick = false;
    }
    const bool idle =
        buttons == Qt::NoButton && (modifiers & ~Qt::KeypadModifier) == Qt::NoModifier;
    const Qt::CursorShape shape = idle && (CursorOverSelection(x, y) || MouseOverFixed(x, y))
                                      ? Qt::ArrowCursor
                                      : Qt::IBeamCursor;
    if (viewport()->cursor().shape() != shape) {
        viewport()->setCursor(shape);
    }
}

void TCustomVIDarOdurir::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x,
                                 int y) {
    const TGridCoord cell = CheckMouseCoord(x, y);
    TVIDGridBase::MouseUp(button, modifiers, x, y);
    if (FPendingClick) {
        // A click into the selection without moving places the cursor there.
        FPendingClick = false;
        FCore->ResetSelection(true);
        if (cell.Col >= 0 && cell.Row >= 0) {
            FCore->MoveCursor(cell.Col, cell.Row);
        }
    }
    if (FDragCellShown) {
        HideDragCell();
    }
}

void TCustomVIDarOdurir::SelectingTimerTick() {
    if (!IsSelecting()) {
        return;
    }
    QPoint p = PointerPos();
    int x = p.x(), y = p.y();
    const TGridCoord cell = CheckMouseCoord(x, y);
    // Beyond the last column or below the last row there is no cell: the
    // scrolling stops there.
    if (cell.Col != -1 && cell.Row != -1) {
        // The timer runs only while the left button drags a selection.
        const auto reset = qScopeGuard([this] { FPointerIntent = {}; });
        FPointerIntent = {false, true};
        TVIDGridBase::SelectingTimerTick();
    }
}

// ---------------------------------------------------------------- wheel

bool TCustomVIDarOdurir::MouseWheel(Qt::KeyboardModifiers modifiers, int delta, QPoint point) {
    if ((modifiers & ~Qt::KeypadModifier) != Qt::NoModifier) {
        return TVIDGridBase::MouseWheel(modifiers, delta, point);
    }
    int remainder = FWheelRemainder;
    if ((remainder < 0 && delta > 0) || (remainder > 0 && delta < 0)) {
        remainder = 0; // a turn of direction starts afresh
    }
    const int64_t total = int64_t{remainder} + delta;
    const int64_t steps = total / kWheelStep;
    FWheelRemainder = static_cast<int>(total - steps * kWheelStep);
    // A page less one row per step, so one row stays in view.
    for (int64_t i = 0; i < std::abs(steps); ++i) {
        const int64_t visible = VisibleRowCount();
        const int64_t top = TopRow();
        if (steps < 0) {
            SetTopRow(
                std::min(std::max(vid::kFirstDataRow, RowCount() - visible), top + visible - 1));
        } else {
            SetTopRow(std::max(vid::kFirstDataRow, top - visible + 1));
        }
    }
    return true;
}

// ---------------------------------------------------------------- drag cell

int32_t TCustomVIDarOdurir::ShowDragCell(int x, int y) {
    vid::TVIDEditorCore& core = *FCore;
    // Each axis on its own: a point below the data still has a column, and
    // stands for the last row (likewise right of the last column).
    int32_t c = MouseCoord(x, 0).Col;
    int64_t r = MouseCoord(0, y).Row;
    if (c < 0) {
        c = ColCount() - 1;
    }
    if (r < 0) {
        r = RowCount() - 1;
    }
    const int32_t col = std::max(c, vid::kFirstDataCol);
    const int64_t row =
        std::clamp(r, vid::kFirstDataRow, std::max(vid::kFirstDataRow, RowCount() - 1));

    const bool inChar = core.GetIsCharFieldCol(col);
    int32_t p = std::clamp(core.GetPositionAtCursor(col, row), 0, core.GetDataSize());
    // Data is never dropped into itself.
    if (core.HasSelection() && p >= core.SelLower() && p <= core.SelUpper()) {
        p = core.SelLower();
    }
    core.CheckUnit(p);
    const bool wasShown = FDragCellShown;
    FDragCellShown = true;

    // At an edge, scroll one step toward it.
    const int64_t top = TopRow();
    if (r > vid::kFirstDataRow && r <= top) {
        SetTopRow(top - 1);
    } else if (r >= top + VisibleRowCount() - 1 && r < RowCount() - 1) {
        SetTopRow(top + 1);
    }
    const int32_t left = LeftCol();
    if (c > vid::kFirstDataCol && c <= left) {
        SetLeftCol(left - 1);
    } else if (c >= left + VisibleColCount() - 1 && c < ColCount() - 1) {
        SetLeftCol(left + 1);
    }

    const vid::TVIDCell at = core.GetCursorAtPos(p, inChar);
    const TGridCoord cell{at.Col, at.Row};
    if (!wasShown || !IsSameCell(cell, FDragCell)) {
        if (wasShown) {
            TVIDGridBase::InvalidateCell(FDragCell.Col, FDragCell.Row);
        }
        FDragCell = cell;
        TVIDGridBase::InvalidateCell(FDragCell.Col, FDragCell.Row);
    }
    return p;
}

void TCustomVIDarOdurir::HideDragCell() {
    FDragCellShown = false;
    FDragCell = {};
    InvalidateAll();
}

int32_t TCustomVIDarOdurir::DropPosition() const {
    if (!FDragCellShown) {
        return -1;
    }
    int32_t p = FCore->GetPositionAtCursor(FDragCell.Col, FDragCell.Row);
    FCore->CheckUnit(p);
    return p;
}

// ---------------------------------------------------------------- place

TVIDViewPlace TCustomVIDarOdurir::Place() const {
    const vid::TVIDEditorCore& core = *FCore;
    TVIDViewPlace p;
    p.Col = Col();
    p.Row = Row();
    p.LeftCol = LeftCol();
    p.TopRow = TopRow();
    p.CursorShown = Col() >= LeftCol() && Col() < LeftCol() + VisibleColCount() &&
                    Row() >= TopRow() && Row() < TopRow() + VisibleRowCount();
    p.InCharField = core.CaretInCharField();
    p.CursorPos = core.GetPositionAtCursor(Col(), Row());
    p.TopLeftPos = core.GetPositionAtCursor(LeftCol(), TopRow());
    p.HasSelection = core.HasSelection();
    p.SelLower = core.SelLower();
    p.SelUpper = core.SelUpper();
    p.BytesPerRow = core.BytesPerRow();
    p.BytesPerColumn = core.BytesPerColumn();
    p.BytesPerUnit = core.BytesPerUnit();
    p.DataSize = core.GetDataSize();
    return p;
}

void TCustomVIDarOdurir::ShowPlace(const TVIDViewPlace& other, int32_t offset) {
    vid::TVIDEditorCore& core = *FCore;
    const int32_t size = core.GetDataSize();
    const auto shifted = [&](int32_t pos) {
        return static_cast<int32_t>(
            std::clamp<int64_t>(int64_t{pos} + offset, 0, std::max(0, size - 1)));
    };
    // A plain move: no extension of a selection this editor may be making.
    core.SetSelecting(false);
    if (offset == 0 && core.BytesPerRow() == other.BytesPerRow &&
        core.BytesPerColumn() == other.BytesPerColumn &&
        core.BytesPerUnit() == other.BytesPerUnit && size == other.DataSize) {
        // Moving the cursor scrolls it into view; the view is copied after.
        core.MoveCursor(other.Col, other.Row);
        SetTopRow(other.TopRow);
        SetLeftCol(other.LeftCol);
    } else if (other.CursorShown) {
        core.MoveCursor(core.GetCursorAtPos(shifted(other.CursorPos), other.InCharField));
    } else {
        const vid::TVIDCell topLeft =
            core.GetCursorAtPos(shifted(other.TopLeftPos), other.InCharField);
        SetTopRow(topLeft.Row);
        SetLeftCol(topLeft.Col);
    }
    if (other.HasSelection && size > 0) {
        core.NewSelection(shifted(other.SelLower), shifted(other.SelUpper));
    } else if (core.HasSelection()) {
        core.ResetSelection(true);
        SelectionChanged();
    }
}

} // namespace korvane
