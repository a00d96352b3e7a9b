// What the user means by a cursor move, as the caller knows it from its key
// or mouse event: the core asks no input device.
#pragma once

namespace vid {

struct TVIDMoveIntent {
    bool Extend = false; // Shift held: a selection in progress goes on
    bool Drag = false;   // the left button held: dragging a selection
};

} // namespace vid
