/*
 * Holds the ordered key handlers and asks each in turn, stopping at the first one that takes the
 * key, so a handler added earlier wins a shared key. Also normalises modifiers for the key table
 * and maps native scan codes to digits.
 */
#include "hexeditor/input/vid_key_chain.h"

namespace korvane {

void TVIDKeyChain::Add(std::unique_ptr<TVIDKeyController> controller) {
    FControllers.push_back(std::move(controller));
}

bool TVIDKeyChain::Handle(TVIDKeyContext& ctx, int key, Qt::KeyboardModifiers modifiers) const {
    for (const auto& controller : FControllers) {
        if (controller->Handle(ctx, key, modifiers)) {
            return true;
        }
    }
    return false;
}

Qt::KeyboardModifiers KeyTableModifiers(int key, Qt::KeyboardModifiers modifiers) {
    // Any other modifier, such as Meta or Keypad, is dropped.
    modifiers &= Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    switch (key) {
    case Qt::Key_Shift:
        return modifiers | Qt::ShiftModifier;
    case Qt::Key_Control:
        return modifiers | Qt::ControlModifier;
    case Qt::Key_Alt:
        return modifiers | Qt::AltModifier;
    default:
        return modifiers;
    }
}

int DigitOfScanCode(quint32 nativeScanCode) {
    constexpr quint32 kKeyOne = 10, kKeyZero = 19;
    if (nativeScanCode < kKeyOne || nativeScanCode > kKeyZero) {
        return -1;
    }
    // Code 10 is the 1 key and code 18 is the 9 key; code 19 is the 0 key at the end of the row.
    return nativeScanCode == kKeyZero ? 0 : static_cast<int>(nativeScanCode - kKeyOne + 1);
}

} // namespace korvane
