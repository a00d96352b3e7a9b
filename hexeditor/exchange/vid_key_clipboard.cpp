/*
 * Routes Ctrl+C, Ctrl+V and Ctrl+X to the exchange object's copy, paste and cut, each run only
 * when its Can check allows it. Any other modifier combination passes the key on, and an exception
 * from the action is reported instead of thrown.
 */
#include "hexeditor/exchange/vid_key_clipboard.h"

#include "hexeditor/exchange/vid_exchange.h"

namespace korvane {

bool TVIDKeyClipboard::Handle(TVIDKeyContext& /*ctx*/, int key, Qt::KeyboardModifiers modifiers) {
    if (modifiers != Qt::ControlModifier ||
        (key != Qt::Key_C && key != Qt::Key_V && key != Qt::Key_X)) {
        return false;
    }
    try {
        Run(key);
    } catch (const std::exception& error) {
        FExchange.ReportError(error);
    }
    // The chord counts as used even when the action was not allowed, so it is never typed as a
    // character.
    return true;
}

void TVIDKeyClipboard::Run(int key) {
    switch (key) {
    case Qt::Key_C:
        if (FExchange.CanCopy()) {
            FExchange.CBCopy();
        }
        break;
    case Qt::Key_V:
        if (FExchange.CanPaste()) {
            FExchange.CBPaste();
        }
        break;
    case Qt::Key_X:
        if (FExchange.CanCut()) {
            FExchange.CBCut();
        }
        break;
    default:
        break;
    }
}

} // namespace korvane
