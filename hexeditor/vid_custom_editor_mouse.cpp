// Placeholder until the pointer handling lands.
#include "vid_custom_editor.h"

namespace korvane {
TGridCoord TCustomVIDarOdurir::CheckMouseCoord(int& x, int& y) const {
    return MouseCoord(x, y);
}
bool TCustomVIDarOdurir::MouseOverFixed(int, int) const {
    return false;
}
bool TCustomVIDarOdurir::CursorOverSelection(int, int) const {
    return false;
}
bool TCustomVIDarOdurir::GetMouseOverSelection() const {
    return false;
}
int32_t TCustomVIDarOdurir::ShowDragCell(int, int) {
    return -1;
}
void TCustomVIDarOdurir::HideDragCell() {}
int32_t TCustomVIDarOdurir::DropPosition() const {
    return -1;
}
void TCustomVIDarOdurir::SyncView(TCustomVIDarOdurir&, int32_t) {}
void TCustomVIDarOdurir::MouseDown(Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
    TVIDGridBase::MouseDown(b, m, x, y);
}
void TCustomVIDarOdurir::MouseMove(Qt::MouseButtons b, Qt::KeyboardModifiers m, int x, int y) {
    TVIDGridBase::MouseMove(b, m, x, y);
}
void TCustomVIDarOdurir::MouseUp(Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
    TVIDGridBase::MouseUp(b, m, x, y);
}
void TCustomVIDarOdurir::SelectingTimerTick() {
    TVIDGridBase::SelectingTimerTick();
}
bool TCustomVIDarOdurir::MouseWheel(Qt::KeyboardModifiers m, int d, QPoint p) {
    return TVIDGridBase::MouseWheel(m, d, p);
}
} // namespace korvane
