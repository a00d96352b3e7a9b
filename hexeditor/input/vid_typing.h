// Typed characters: a hexadecimal digit in the hex field, a character in the
// character field, each written, inserted or appended as the mode says.
#pragma once

#include "hexeditor/input/vid_key_chain.h"

namespace korvane {

// Types one character at the cursor. Characters that cannot be typed there
// (not a digit in the hex field, not in the ANSI code page, not enterable in
// the document's translation) call ctx.WrongKey(); masked characters and a
// read-only view change nothing.
void TypeCharacter(TVIDKeyContext& ctx, char16_t k);

} // namespace korvane
