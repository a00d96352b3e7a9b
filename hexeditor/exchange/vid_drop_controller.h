// Drag and drop of an editor control: the drop target (watching the grid's
// viewport for drags), the choice of drop effect, and dragging the selection
// out, with a move inside the control kept as one undo step.
#pragma once

#include "hexeditor/exchange/vid_exchange.h"

#include <QObject>
#include <QPoint>

#include <functional>

class QDrag;
class QDropEvent;

namespace korvane {

class TVIDDropController : public QObject {
    Q_OBJECT

public:
    TVIDDropController(TVIDExchangeHost& host, TVIDExchange& exchange);
    ~TVIDDropController() override;

    // Registers or withdraws the control as a drop target.
    void SetActive(bool value);
    bool Active() const { return FActive; }

    // The effect for the keys held: inside a drag of this control, Ctrl
    // copies and anything else moves; from elsewhere Shift moves and anything
    // else copies, and a moved file list becomes a link.
    Qt::DropAction ModifyOLEDropEffect(Qt::KeyboardModifiers keys) const;

    // The drag source side, after the control's own mouse handling.
    void MouseDown(Qt::MouseButton button, int x, int y);
    void MouseMove(Qt::MouseButtons buttons, int x, int y);
    void MouseUp();

    bool DragPending() const { return FDragPending; }
    bool Dragging() const { return FDragging; }

    // Runs the drag loop; QDrag::exec unless replaced (a display without a
    // drag loop, tests).
    std::function<Qt::DropAction(QDrag& drag)> DragLoop;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StartDrag();
    void Drop(QDropEvent& event);

    TVIDExchangeHost& FHost;
    TVIDExchange& FExchange;
    bool FActive = false;
    bool FDragPending = false;
    bool FDragging = false;
    bool FDroppedOnSelf = false;
    QPoint FDragStartPoint;
};

} // namespace korvane
