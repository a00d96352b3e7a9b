#include "hexeditor/exchange/vid_key_clipboard.h"

#include "hexeditor/exchange/vid_exchange.h"

namespace korvane {

bool TVIDKeyClipboard::Handle(TVIDKeyContext& /*ctx*/, int key, Qt::KeyboardModifiers modifiers) {
    if (modifiers != Qt::ControlModifier) {
        return false;
    }
    switch (key) {
    case Qt::Key_C:
        if (FExchange.CanCopy()) {
            FExchange.CBCopy();
        }
        return true;
    case Qt::Key_V:
        if (FExchange.CanPaste()) {
            FExchange.CBPaste();
        }
        return true;
    case Qt::Key_X:
        if (FExchange.CanCut()) {
            FExchange.CBCut();
        }
        return true;
    default:
        return false;
    }
}

} // namespace korvane
