// The control's keyboard entry points: KeyDown runs the key table (a chain of
// small handlers under input/), WMChar types a character.
#include "hexeditor/input/vid_typing.h"
#include "hexeditor/vid_custom_editor.h"

namespace korvane {

namespace {

// The control as the key handlers see it.
class TControlKeyContext final : public TVIDKeyContext {
public:
    explicit TControlKeyContext(TCustomVIDarOdurir& control) : FControl(control) {}
    vid::TVIDEditorCore& Core() override { return FControl.Core(); }
    int64_t TopRow() const override { return FControl.TopRow(); }
    void SetTopRow(int64_t row) override { FControl.SetTopRow(row); }
    int32_t VisibleRowCount() const override { return FControl.VisibleRowCount(); }
    int64_t RowCount() const override { return FControl.RowCount(); }
    bool WantTabs() const override { return FControl.WantTabs; }
    void WrongKey() override { FControl.WrongKey(); }

private:
    TCustomVIDarOdurir& FControl;
};

} // namespace

bool TCustomVIDarOdurir::KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers m = KeyTableModifiers(key, modifiers);
    if (OnKeyDown) {
        OnKeyDown(key, m);
    }
    // In overwrite mode a plain key ends the selection.
    if (m == Qt::NoModifier && key != Qt::Key_Shift && !Core().GetInsertMode()) {
        Core().ResetSelection(true);
    }
    TControlKeyContext ctx(*this);
    return FKeyChain.Handle(ctx, key, m);
}

void TCustomVIDarOdurir::WMChar(char16_t ch) {
    if (OnKeyPress) {
        OnKeyPress(ch);
    }
    TControlKeyContext ctx(*this);
    TypeCharacter(ctx, ch);
}

} // namespace korvane
