/*
 * Extends the base grid control with a core that can dump its undo storage, a paint lock that
 * suppresses grid painting until the outermost EndUpdate, wheel gestures that change bytes per row
 * or font size, single-byte selection on double-click, and an offset popup menu. The constructor
 * gives the base a factory for the extended core, appends the key chords, then builds the
 * clipboard and drop controllers, which the destructor releases. DblClick and MouseUp share
 * FDblClickSelect, so the click that ends a double-click selection is discarded before the base
 * handles it.
 */
#include "hexeditor/vid_editor_ex.h"

#include "hexeditor/input/vid_key_chords.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace korvane {

TVIDarOdurirEx::TVIDarOdurirEx(QWidget* parent)
    : TCustomVIDarOdurir(parent, [](vid::TVIDViewHooks* hooks) {
          // The core made here is the one Core() returns, which the casts to vid::TVIDEditorCoreEx
          // in this class rely on.
          return std::make_unique<vid::TVIDEditorCoreEx>(hooks);
      }) {
    // Select all, undo and redo, after the base key table.
    KeyChain().Add(std::make_unique<TVIDKeyChords>());
    // Runs after the chords are added, so the clipboard key handler comes after them in the key
    // chain.
    InitExchange();
}

TVIDarOdurirEx::~TVIDarOdurirEx() {
    DoneExchange();
}

int32_t TVIDarOdurirEx::EndUpdate() {
    // Clamped so an unmatched call cannot push the depth below zero. Only the call that reaches
    // zero repaints: Begin, Begin, End, End gives 2, 1, then 0 and a full repaint.
    FPaintLockCount = std::max(0, FPaintLockCount - 1);
    if (FPaintLockCount == 0) {
        InvalidateAll();
    }
    return FPaintLockCount;
}

void TVIDarOdurirEx::PaintGrid(QPainter& painter, const QRect& dirty) {
    // Paints dropped while locked are not queued; the InvalidateAll in EndUpdate repaints
    // everything at once.
    if (FPaintLockCount > 0) {
        return;
    }
    TCustomVIDarOdurir::PaintGrid(painter, dirty);
}

bool TVIDarOdurirEx::DumpUndoStorage(const std::string& fileName) const {
    return static_cast<const vid::TVIDEditorCoreEx&>(Core()).DumpUndoStorage(fileName);
}

bool TVIDarOdurirEx::MouseWheel(Qt::KeyboardModifiers modifiers, int delta, QPoint point) {
    // The keypad flag is masked out so the exact modifier comparisons below still match.
    const Qt::KeyboardModifiers m = modifiers & ~Qt::KeypadModifier;
    if (ZoomOnWheel && delta != 0) {
        const bool down = delta < 0;
        vid::TVIDEditorCore& core = Core();
        if (m == Qt::ControlModifier) {
            const int32_t bpr = core.BytesPerRow();
            // Bytes per row stays within 1 to 256. At a limit the wheel falls through to the base
            // handler, so Ctrl plus wheel-down at 1 byte per row scrolls instead.
            if (down && bpr > 1) {
                core.SetBytesPerRow(bpr - 1);
                InvalidateAll();
                return true;
            }
            if (!down && bpr < 256) {
                core.SetBytesPerRow(bpr + 1);
                InvalidateAll();
                return true;
            }
        } else if (m == (Qt::ControlModifier | Qt::ShiftModifier)) {
            QFont f = font();
            const qreal size = f.pointSizeF();
            // The font only shrinks while it is above 2 points, so it cannot reach zero or below.
            if (down && size > 2) {
                f.setPointSizeF(size - 1);
                setFont(f);
                return true;
            }
            if (!down) {
                f.setPointSizeF(size + 1);
                setFont(f);
                return true;
            }
        }
    }
    return TCustomVIDarOdurir::MouseWheel(modifiers, delta, point);
}

void TVIDarOdurirEx::DblClick(int x, int y) {
    TGridCoord cell = CheckMouseCoord(x, y);
    vid::TVIDEditorCore& core = Core();
    if (cell.Col >= 0 && cell.Row >= 0) {
        const int32_t pos = core.GetPositionAtCursor(cell.Col, cell.Row);
        // Only a data cell inside the document, and not the separator column, is selected; other
        // cells still reach OnDblClick.
        if (pos >= 0 && pos < core.GetDataSize() && cell.Col >= vid::kFirstDataCol &&
            cell.Row >= vid::kFirstDataRow && cell.Col != core.Geometry().SeparatorCol()) {
            // Selects the single byte under the pointer, and stops selecting so the following
            // mouse-up does not extend the selection.
            core.SetSelection(pos, pos, pos);
            core.RedrawPos(pos, pos);
            FDblClickSelect = true;
            ClearPendingClick();
            core.SetSelecting(false);
        }
    }
    if (OnDblClick) {
        OnDblClick();
    }
}

void TVIDarOdurirEx::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x,
                             int y) {
    if (FDblClickSelect) {
        FDblClickSelect = false;
        ClearPendingClick();
    }
    TCustomVIDarOdurir::MouseUp(button, modifiers, x, y);
    FDropTarget->MouseUp();
}

void TVIDarOdurirEx::contextMenuEvent(QContextMenuEvent* event) {
    // A keyboard-invoked menu has no point: it never opens the offset menu.
    const bool keyboard = event->reason() == QContextMenuEvent::Keyboard;
    // Pointer menus arrive through the viewport, in its coordinates.
    const QPoint p = event->pos();
    // The offset column and the ruler take the first two columns and the first two rows, whose
    // sizes are summed here.
    const bool inOffsets = p.x() >= 0 && p.x() < ColWidth(0) + ColWidth(1);
    const bool inTopRows = p.y() >= 0 && p.y() < RowHeight(0) + RowHeight(1);
    // FOffsetPopupMenu is a QPointer, so a destroyed menu reads as null and the base menu is
    // shown.
    if (FOffsetPopupMenu && !keyboard && (inOffsets || inTopRows)) {
        StopSelecting();
        FOffsetPopupMenu->popup(event->globalPos());
        event->accept();
        return;
    }
    TCustomVIDarOdurir::contextMenuEvent(event);
}

} // namespace korvane
