/*
 * Makes an editor control both a drop target and a drag source. While active, an event filter on
 * the host's drop widget handles drag enter, move, leave and drop. Each of these steps checks the
 * data with the exchange and picks an effect from the keys held, limited to what the source
 * allows. A mouse press over the selection arms a drag, and MouseMove starts it once the pointer
 * passes the platform drag distance. After the loop, a move is either merged into one undo step
 * or, if the bytes went elsewhere, followed by deleting the selection. FDragging is shared by both
 * sides, so a drop can tell that it came from this control's own drag.
 */
#include "hexeditor/exchange/vid_drop_controller.h"

#include "hexeditor/core/edit/vid_editor_core.h"
#include "hexeditor/core/exchange/vid_clip_editing.h"
#include "hexeditor/exchange/vid_clip_mime_data.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMessageBox>
#include <QWidget>

namespace korvane {

TVIDDropController::TVIDDropController(TVIDExchangeHost& host, TVIDExchange& exchange)
    : FHost(host), FExchange(exchange) {
    // The default loop offers copy or move, with copy as the fallback.
    DragLoop = [](QDrag& drag) {
        return drag.exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    };
}

TVIDDropController::~TVIDDropController() {
    // Withdraws the filter so the widget stops calling into a destroyed object.
    SetActive(false);
}

void TVIDDropController::SetActive(bool value) {
    // A repeated value does nothing, so the filter is installed at most once.
    if (value == FActive) {
        return;
    }
    QWidget* target = FHost.DropWidget();
    FActive = value;
    target->setAcceptDrops(value);
    if (value) {
        target->installEventFilter(this);
    } else {
        target->removeEventFilter(this);
    }
}

Qt::DropAction TVIDDropController::ModifyOLEDropEffect(Qt::KeyboardModifiers keys) const {
    if (FDragging) {
        return keys.testFlag(Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction;
    }
    Qt::DropAction effect = keys.testFlag(Qt::ShiftModifier) ? Qt::MoveAction : Qt::CopyAction;
    // The format remembered by the last SupportsOLEData for a drop; a file list that would be
    // moved is linked instead.
    if (FExchange.ChosenFormat(vid::TVIDOLEOperation::oleDrop) == vid::cfHDrop &&
        effect == Qt::MoveAction) {
        effect = Qt::LinkAction;
    }
    return effect;
}

namespace {

// The effect the keys ask for, when the drag's source allows it; otherwise a
// copy, so that a source (a file manager dropping files) never deletes what
// it was not asked to move.
Qt::DropAction Allowed(Qt::DropAction wanted, const QDropEvent& event) {
    if (event.possibleActions().testFlag(wanted)) {
        return wanted;
    }
    // Example: the keys ask for a move but the source allows only copy, so the result is copy; if
    // the source allows neither, its own proposed action is used.
    return event.possibleActions().testFlag(Qt::CopyAction) ? Qt::CopyAction
                                                            : event.proposedAction();
}

} // namespace

bool TVIDDropController::eventFilter(QObject* watched, QEvent* event) {
    if (watched != FHost.DropWidget()) {
        return false;
    }
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto* e = static_cast<QDragEnterEvent*>(event);
        Qt::DropAction effect = e->proposedAction();
        // Unsupported or missing data is refused, so the cursor shows that no drop is possible.
        if (e->mimeData() == nullptr ||
            !FExchange.SupportsOLEData(*e->mimeData(), effect, vid::TVIDOLEOperation::oleDrop)) {
            e->setDropAction(Qt::IgnoreAction);
            e->ignore();
            return true;
        }
        e->setDropAction(Allowed(ModifyOLEDropEffect(e->modifiers()), *e));
        e->accept();
        FHost.ShowDragCell(e->position().toPoint().x(), e->position().toPoint().y());
        return true;
    }
    case QEvent::DragMove: {
        auto* e = static_cast<QDragMoveEvent*>(event);
        e->setDropAction(Allowed(ModifyOLEDropEffect(e->modifiers()), *e));
        e->accept();
        FHost.ShowDragCell(e->position().toPoint().x(), e->position().toPoint().y());
        return true;
    }
    case QEvent::DragLeave:
        FHost.HideDragCell();
        return true;
    case QEvent::Drop:
        Drop(*static_cast<QDropEvent*>(event));
        return true;
    default:
        return false;
    }
}

void TVIDDropController::Drop(QDropEvent& event) {
    const QMimeData* data = event.mimeData();
    // This value only seeds SupportsOLEData; the effect actually used is recomputed from the keys
    // below.
    Qt::DropAction effect = event.proposedAction();
    bool ok = false;
    if (data != nullptr &&
        FExchange.SupportsOLEData(*data, effect, vid::TVIDOLEOperation::oleDrop)) {
        effect = Allowed(ModifyOLEDropEffect(event.modifiers()), event);
        try {
            ok = FExchange.InsertOLEData(
                *data, effect, vid::TVIDOLEOperation::oleDrop,
                [this](std::span<const uint8_t> bytes, Qt::DropAction placed) {
                    // A move counts as within the control only when this control's own drag lands
                    // here as a move; FDroppedOnSelf then tells StartDrag to merge undo steps
                    // instead of deleting the selection.
                    const bool moveWithin = FDragging && placed == Qt::MoveAction;
                    const bool done = vid::PlaceDroppedBytes(FHost.Core(), bytes,
                                                             FHost.DropPosition(), moveWithin);
                    FDroppedOnSelf = done && moveWithin;
                    return done;
                });
        } catch (const std::exception& error) {
            // A drop event has no caller that could take the error, so it is shown here and the
            // drop is refused.
            ok = false;
            QMessageBox::critical(FHost.Widget(), QStringLiteral("Korvane"),
                                  QString::fromStdString(error.what()));
        }
    }
    FHost.HideDragCell();
    if (!ok) {
        event.setDropAction(Qt::IgnoreAction);
        event.ignore();
        return;
    }
    event.setDropAction(effect);
    event.accept();
    // A drag of a control of this process learns what was done with its data.
    if (auto* own = qobject_cast<const TVIDMimeData*>(data)) {
        // mimeData is const; recording the effect lets StartDrag learn, when the loop returns,
        // what an in-process target actually did.
        const_cast<TVIDMimeData*>(own)->PerformedEffect = effect;
    }
}

void TVIDDropController::MouseDown(Qt::MouseButton button, int x, int y) {
    if (FExchange.Settings.OleDragDrop && button == Qt::LeftButton &&
        FHost.CursorOverSelection(x, y) && !FHost.Core().Selecting()) {
        // A press only arms the drag; it starts in MouseMove once the threshold is passed, so a
        // press without movement never starts one.
        FDragPending = true;
        FDragging = false;
        FDragStartPoint = QPoint(x, y);
    }
}

void TVIDDropController::MouseMove(Qt::MouseButtons buttons, int x, int y) {
    if (!FExchange.Settings.OleDragDrop || !buttons.testFlag(Qt::LeftButton) || FDragging ||
        !FDragPending || !FHost.CursorOverSelection(x, y) || FHost.Core().Selecting()) {
        return;
    }
    // Example: with a distance of 10, moving from (100,50) to (110,50) starts the drag, because 10
    // >= 10.
    const int threshold = QApplication::startDragDistance();
    if (std::abs(x - FDragStartPoint.x()) >= threshold ||
        std::abs(y - FDragStartPoint.y()) >= threshold) {
        try {
            StartDrag();
        } catch (const std::exception& error) {
            // Called from mouse handling, with no caller to take the error, so it goes to
            // ReportError.
            FExchange.ReportError(error);
        }
    }
}

void TVIDDropController::MouseUp() {
    // State is cleared only while dragging; a drag that was armed but never started stays pending.
    if (FDragging) {
        FDragging = false;
        FDragPending = false;
    }
}

void TVIDDropController::StartDrag() {
    FDragPending = false;
    FDragging = true;
    FDroppedOnSelf = false;
    // The guard clears the drag state and the drag cell on every exit from StartDrag, including an
    // exception.
    struct TReset {
        TVIDDropController& c;
        ~TReset() {
            c.FDragging = false;
            c.FDroppedOnSelf = false;
            c.FHost.HideDragCell();
        }
    } reset{*this};

    // The drag owns its data object; both go when the loop has ended.
    auto* drag = new QDrag(FHost.Widget());
    TVIDMimeData* data = FExchange.MakeDataObject();
    drag->setMimeData(data);
    Qt::DropAction effect = DragLoop(*drag);
    // An in-process target's recorded effect replaces what the loop returned.
    if (data->PerformedEffect) {
        effect = *data->PerformedEffect;
    }
    // Deleted later, not at once; the drag takes its data object with it.
    drag->deleteLater();
    if (effect == Qt::MoveAction) {
        vid::TVIDEditorCore& core = FHost.Core();
        if (FDroppedOnSelf) {
            // A move within this control: the last two undo steps become one step labelled as a
            // move.
            core.CombineUndo(2, vid::kDescMoved);
        } else if (core.HasSelection() && !core.IsFileSizeFixed() && !core.ReadOnlyView) {
            // Moved elsewhere: the bytes leave this document, unless its
            // size is fixed or it is read-only, where the move stays a copy.
            core.DeleteSelection();
        }
    }
}

} // namespace korvane
