// The extended control's clipboard and drag and drop: it hands them to the
// exchange controllers and serves as their host.
#include "hexeditor/exchange/vid_drop_controller.h"
#include "hexeditor/exchange/vid_exchange.h"
#include "hexeditor/exchange/vid_key_clipboard.h"
#include "hexeditor/vid_editor_ex.h"

namespace korvane {

namespace {

// Adapter that gives the exchange and drop controllers the editor's core, widget and drag-cell
// feedback. It holds a reference, so it must not outlive the editor, which owns it in
// FExchangeHost.
class TVIDExHost final : public TVIDExchangeHost {
public:
    explicit TVIDExHost(TVIDarOdurirEx& editor) : FEditor(editor) {}
    vid::TVIDEditorCore& Core() override { return FEditor.Core(); }
    QWidget* Widget() override { return &FEditor; }
    // Drops are taken on the viewport, whose coordinates the drag-cell calls below receive.
    QWidget* DropWidget() override { return FEditor.viewport(); }
    int32_t ShowDragCell(int x, int y) override { return FEditor.ShowDragCell(x, y); }
    void HideDragCell() override { FEditor.HideDragCell(); }
    int32_t DropPosition() const override { return FEditor.DropPosition(); }
    bool CursorOverSelection(int x, int y) const override {
        return FEditor.CursorOverSelection(x, y);
    }

private:
    TVIDarOdurirEx& FEditor;
};

} // namespace

void TVIDarOdurirEx::InitExchange() {
    // The order is required: the exchange keeps a reference to the host, the drop controller to
    // both, and the clipboard key handler to the exchange.
    FExchangeHost = std::make_unique<TVIDExHost>(*this);
    FExchange = std::make_unique<TVIDExchange>(*FExchangeHost);
    FDropTarget = std::make_unique<TVIDDropController>(*FExchangeHost, *FExchange);
    KeyChain().Add(std::make_unique<TVIDKeyClipboard>(*FExchange));
}

void TVIDarOdurirEx::DoneExchange() {
    // Destruction must not throw: a clipboard that cannot be released stays as it is.
    try {
        // Whether the clipboard is flushed follows the FlushClipboardAtShutDown setting at the
        // time of destruction.
        FExchange->ReleaseClipboard(FExchange->Settings.FlushClipboardAtShutDown);
    } catch (...) {
    }
    // The drop controller is released here, in the destructor body, while the editor is still
    // whole; the exchange and host go later with the members.
    FDropTarget.reset();
}

bool TVIDarOdurirEx::OleDragDrop() const {
    return FExchange->Settings.OleDragDrop;
}

void TVIDarOdurirEx::SetOleDragDrop(bool value) {
    FExchange->Settings.OleDragDrop = value;
    // The drop controller is switched together with the setting so both agree.
    FDropTarget->SetActive(value);
}

bool TVIDarOdurirEx::ClipboardAsHexText() const {
    return FExchange->Settings.ClipboardAsHexText;
}

void TVIDarOdurirEx::SetClipboardAsHexText(bool value) {
    // These setters only store the value; the exchange reads it on its next copy, paste or
    // release.
    FExchange->Settings.ClipboardAsHexText = value;
}

bool TVIDarOdurirEx::FlushClipboardAtShutDown() const {
    return FExchange->Settings.FlushClipboardAtShutDown;
}

void TVIDarOdurirEx::SetFlushClipboardAtShutDown(bool value) {
    FExchange->Settings.FlushClipboardAtShutDown = value;
}

bool TVIDarOdurirEx::SupportsOtherClipFormats() const {
    return FExchange->Settings.SupportsOtherClipFormats;
}

void TVIDarOdurirEx::SetSupportsOtherClipFormats(bool value) {
    FExchange->Settings.SupportsOtherClipFormats = value;
}

bool TVIDarOdurirEx::CanCopy() const {
    return FExchange->CanCopy();
}

bool TVIDarOdurirEx::CanCut() const {
    return FExchange->CanCut();
}

bool TVIDarOdurirEx::CanPaste() {
    return FExchange->CanPaste();
}

bool TVIDarOdurirEx::CBCopy() {
    return FExchange->CBCopy();
}

bool TVIDarOdurirEx::CBCut() {
    return FExchange->CBCut();
}

bool TVIDarOdurirEx::CBPaste() {
    return FExchange->CBPaste();
}

bool TVIDarOdurirEx::OwnsClipBoard() const {
    return FExchange->OwnsClipBoard();
}

void TVIDarOdurirEx::ReleaseClipboard(bool flush) {
    FExchange->ReleaseClipboard(flush);
}

void TVIDarOdurirEx::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x,
                               int y) {
    // The base handles the press first, so the drop controller sees the selection the base has
    // left.
    TCustomVIDarOdurir::MouseDown(button, modifiers, x, y);
    FDropTarget->MouseDown(button, x, y);
}

void TVIDarOdurirEx::MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x,
                               int y) {
    TCustomVIDarOdurir::MouseMove(buttons, modifiers, x, y);
    // As with MouseDown, the base moves the selection before the drop controller sees the move.
    FDropTarget->MouseMove(buttons, x, y);
}

} // namespace korvane
