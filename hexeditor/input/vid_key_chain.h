// Key handling of the hex editor, split into small handlers that each know a
// few keys. The control runs them in order for every key press until one of
// them uses the key; the extended control appends its own.
#pragma once

#include "hexeditor/core/edit/vid_move_intent.h"

#include <Qt>

#include <cstdint>
#include <memory>
#include <vector>

namespace vid {
class TVIDEditorCore;
}

namespace korvane {

// What a key handler may reach of the editor: its core, the scroll position
// of the view and the invalid-key notification.
class TVIDKeyContext {
public:
    virtual vid::TVIDEditorCore& Core() = 0;
    virtual int64_t TopRow() const = 0;
    virtual void SetTopRow(int64_t row) = 0;
    // Fully visible data rows.
    virtual int32_t VisibleRowCount() const = 0;
    virtual int64_t RowCount() const = 0;
    virtual bool WantTabs() const = 0;
    // The digit printed on the physical key being handled (the digit row), or
    // -1: the same on every keyboard layout, unlike the key code.
    virtual int PhysicalDigit() const = 0;
    // A typed character was refused.
    virtual void WrongKey() = 0;

protected:
    ~TVIDKeyContext() = default;
};

class TVIDKeyController {
public:
    virtual ~TVIDKeyController() = default;
    // Returns whether the key is one of this handler's, done or not: a used
    // key is not typed as a character afterwards.
    virtual bool Handle(TVIDKeyContext& ctx, int key, Qt::KeyboardModifiers modifiers) = 0;
};

class TVIDKeyChain {
public:
    void Add(std::unique_ptr<TVIDKeyController> controller);
    // Offers the key to each handler in turn; true when one used it.
    bool Handle(TVIDKeyContext& ctx, int key, Qt::KeyboardModifiers modifiers) const;

private:
    std::vector<std::unique_ptr<TVIDKeyController>> FControllers;
};

// The modifiers that count for the key table: Shift, Ctrl and Alt, with the
// key's own modifier included when the key is a modifier key (the platform
// may report the state from before the press).
Qt::KeyboardModifiers KeyTableModifiers(int key, Qt::KeyboardModifiers modifiers);

// The digit-row key of a native scan code (XKB key codes, as X11 and Wayland
// report them: evdev codes + 8, "1" to "9" then "0"), or -1.
int DigitOfScanCode(quint32 nativeScanCode);

inline bool HasCtrl(Qt::KeyboardModifiers m) {
    return m.testFlag(Qt::ControlModifier);
}

// A move by key extends the selection in progress while Shift is held.
inline vid::TVIDMoveIntent KeyMoveIntent(Qt::KeyboardModifiers m) {
    return {m.testFlag(Qt::ShiftModifier), false};
}

} // namespace korvane
