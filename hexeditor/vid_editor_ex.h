// The hex editor controls the application places: TVIDarOdurir, the control
// as it is, and TVIDarOdurirEx, which adds paint batching, range undo, the
// undo and selection key chords, wheel zoom, double-click selection, the
// offset popup menu, saving with backups, and clipboard and drag-and-drop
// exchange (through the controllers of hexeditor/exchange).
#pragma once

#include "hexeditor/core/edit/vid_editor_core_ex.h"
#include "hexeditor/exchange/vid_drop_controller.h"
#include "hexeditor/exchange/vid_exchange.h"
#include "hexeditor/vid_custom_editor.h"

#include <QPointer>

#include <QMenu>

#include <memory>

namespace korvane {

class TVIDarOdurir : public TCustomVIDarOdurir {
    Q_OBJECT

public:
    using TCustomVIDarOdurir::TCustomVIDarOdurir;
};

class TVIDarOdurirEx : public TCustomVIDarOdurir {
    Q_OBJECT

public:
    explicit TVIDarOdurirEx(QWidget* parent = nullptr);
    ~TVIDarOdurirEx() override;

    vid::TVIDEditorCoreEx& CoreEx() { return static_cast<vid::TVIDEditorCoreEx&>(Core()); }

    // Paint batching: nothing is painted while the depth is above 0.
    int32_t BeginUpdate() { return ++FPaintLockCount; }
    int32_t EndUpdate();
    int32_t PaintLockCount() const { return FPaintLockCount; }

    bool ZoomOnWheel = true;
    QMenu* OffsetPopupMenu() const { return FOffsetPopupMenu; }
    void SetOffsetPopupMenu(QMenu* menu) { FOffsetPopupMenu = menu; }

    // Saves under the current file name; raises "No Filename specified" without one.
    void Save() { CoreEx().Save(); }
    bool DumpUndoStorage(const std::string& fileName) const;
    std::function<void()> OnDblClick;

    // --- clipboard and drag and drop (vid_editor_ex_exchange.cpp) ---
    bool OleDragDrop() const;
    void SetOleDragDrop(bool value);
    bool ClipboardAsHexText() const;
    void SetClipboardAsHexText(bool value);
    bool FlushClipboardAtShutDown() const;
    void SetFlushClipboardAtShutDown(bool value);
    bool SupportsOtherClipFormats() const;
    void SetSupportsOtherClipFormats(bool value);
    bool CanCopy() const;
    bool CanCut() const;
    bool CanPaste();
    bool CBCopy();
    bool CBCut();
    bool CBPaste();
    bool OwnsClipBoard() const;
    void ReleaseClipboard(bool flush);
    TVIDExchange& Exchange() { return *FExchange; }
    TVIDDropController& DropTarget() { return *FDropTarget; }

protected:
    void PaintGrid(QPainter& painter, const QRect& dirty) override;
    bool MouseWheel(Qt::KeyboardModifiers modifiers, int delta, QPoint point) override;
    void DblClick(int x, int y) override;
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) override;
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) override;
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x,
                   int y) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int32_t FPaintLockCount = 0;
    bool FDblClickSelect = false;
    QPointer<QMenu> FOffsetPopupMenu;

    // Clipboard and drag and drop.
    void InitExchange();
    void DoneExchange();
    std::unique_ptr<TVIDExchangeHost> FExchangeHost;
    std::unique_ptr<TVIDExchange> FExchange;
    std::unique_ptr<TVIDDropController> FDropTarget;
};

} // namespace korvane
