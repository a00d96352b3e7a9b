// The control's keyboard entry points: a key press runs the key table (a chain
// of small handlers under input/) through KeyDown, then types its text.
#include "hexeditor/input/vid_typing.h"
#include "hexeditor/vid_custom_editor.h"

#include <QKeyEvent>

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
    int PhysicalDigit() const override { return FControl.PhysicalKeyDigit(); }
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

void TCustomVIDarOdurir::keyPressEvent(QKeyEvent* event) {
    // The physical key's digit counts for this press only; KeyDown called
    // directly knows no physical key.
    FPhysicalDigit = DigitOfScanCode(event->nativeScanCode());
    const bool used = KeyDown(event->key(), event->modifiers());
    FPhysicalDigit = -1;
    const QString text = event->text();
    // Ctrl and Alt combinations are commands, never typed text.
    if (!used && !text.isEmpty() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        for (QChar ch : text) {
            WMChar(ch.unicode());
        }
        event->accept();
        return;
    }
    if (used) {
        event->accept();
    } else {
        TVIDGridBase::keyPressEvent(event);
    }
}

void TCustomVIDarOdurir::WMChar(char16_t ch) {
    if (OnKeyPress) {
        OnKeyPress(ch);
    }
    TControlKeyContext ctx(*this);
    TypeCharacter(ctx, ch);
}

} // namespace korvane
