/*
 * Filters one pane, its viewport and its vertical scroll bar so that each event is handled there
 * first and the TComparePair then hears of it with this pane's index. Dispatch delivers the event
 * again with FDispatching set, so that nested delivery passes this filter untouched and the
 * original delivery is then stopped. FBarActed, set by the bar's actionTriggered signal, tells an
 * event that moved the bar from one that did nothing.
 */
#include "app/workbench/pane_event_hook.h"

#include "app/workbench/compare_pair.h"
#include "hexeditor/vid_editor_ex.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollBar>

namespace korvane {

TPaneEventHook::TPaneEventHook(TComparePair& pair, TVIDarOdurirEx& pane, int index)
    : QObject(&pane), FPair(pair), FPane(pane), FIndex(index) {
    pane.installEventFilter(this);
    pane.viewport()->installEventFilter(this);
    pane.verticalScrollBar()->installEventFilter(this);
    // Only the user's actions on the bar trigger actions; setting its value does not.
    connect(pane.verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this] { FBarActed = true; });
}

bool TPaneEventHook::Dispatch(QObject* watched, QEvent* event) {
    FDispatching = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{FDispatching};
    // The nested delivery reaches this filter again and returns false at once, because
    // FDispatching is set.
    const bool result = QCoreApplication::sendEvent(watched, event);
    // Handled (or passed to the parents) once already: the outer delivery
    // must not pass it on again.
    event->accept();
    return result;
}

bool TPaneEventHook::eventFilter(QObject* watched, QEvent* event) {
    if (FDispatching) {
        return false;
    }
    const QEvent::Type type = event->type();
    if (watched == &FPane) {
        if (type == QEvent::FocusIn) {
            emit FPair.paneEntered(FIndex);
        }
        return false;
    }
    if (watched == FPane.viewport()) {
        if (type == QEvent::Wheel) {
            // True stops the original delivery, since the event was already handled once.
            Dispatch(watched, event);
            FPair.PaneScrolled(FIndex);
            return true;
        }
        if (type == QEvent::MouseButtonRelease) {
            // The modifiers are read here and passed to the pair after the viewport has handled
            // the release.
            const Qt::KeyboardModifiers modifiers = static_cast<QMouseEvent*>(event)->modifiers();
            Dispatch(watched, event);
            FPair.PaneMouseUp(FIndex, modifiers);
            return true;
        }
        return false;
    }
    if (watched == FPane.verticalScrollBar()) {
        switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::Timer: // the bar's auto-repeat while a button is held
            // Cleared first, so only an action triggered during this very event counts. Example: a
            // mouse move that drags nothing fires no action, and the pair hears nothing.
            FBarActed = false;
            Dispatch(watched, event);
            if (FBarActed) {
                FBarActed = false;
                FPair.PaneScrolled(FIndex);
            }
            return true;
        default:
            return false;
        }
    }
    return false;
}

} // namespace korvane
