// The clipboard chords of the extended editor: Ctrl+C copies, Ctrl+V pastes,
// Ctrl+X cuts, each only when allowed. The modifiers must match exactly.
#pragma once

#include "hexeditor/input/vid_key_chain.h"

namespace korvane {

class TVIDExchange;

class TVIDKeyClipboard : public TVIDKeyController {
public:
    explicit TVIDKeyClipboard(TVIDExchange& exchange) : FExchange(exchange) {}
    bool Handle(TVIDKeyContext& ctx, int key, Qt::KeyboardModifiers modifiers) override;

private:
    // Errors are shown here: a key press has no caller to take them.
    void Run(int key);

    TVIDExchange& FExchange;
};

} // namespace korvane
