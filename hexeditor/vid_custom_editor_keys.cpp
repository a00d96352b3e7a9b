// Placeholder until the key table lands.
#include "vid_custom_editor.h"

namespace korvane {
bool TCustomVIDarOdurir::KeyDown(int, Qt::KeyboardModifiers) {
    return false;
}
void TCustomVIDarOdurir::WMChar(char16_t) {}
} // namespace korvane
