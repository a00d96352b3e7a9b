// The hex editor controls the application places: TVIDarOdurir, the control
// as it is, and TVIDarOdurirEx, which adds paint batching, range undo, the
// undo and selection key chords, wheel zoom, double-click selection, the
// offset popup menu, saving with backups, and clipboard and drag-and-drop
// exchange (through the controllers of hexeditor/exchange).
#pragma once

#include "hexeditor/core/edit/vid_editor_core_ex.h"
#include "hexeditor/core/print/vid_print_options.h"
#include "hexeditor/core/strings/vid_property_sheet.h"
#include "hexeditor/exchange/vid_drop_controller.h"
#include "hexeditor/exchange/vid_exchange.h"
#include "hexeditor/vid_custom_editor.h"

#include <QPointer>

#include <QMenu>
#include <QPicture>
#include <QPrinter>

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
    // --- printing (vid_editor_ex_print.cpp) ---
    vid::TVIDPrintOptions& PrintOptions() { return FPrintOptions; }
    void SetPrintOptions(const vid::TVIDPrintOptions& options) { FPrintOptions.Assign(options); }
    const QFont& PrintFont() const { return FPrintFont; }
    // Copies the font and prints with it from now on.
    void SetPrintFont(const QFont& font);
    bool UseEditorFontForPrinting = true;
    // The text colour of the font (printed offsets, characters and headers).
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor color) { FFontColor = color; }
    // The printer pages are laid out for; created on first use (high resolution).
    QPrinter& Printer();
    // The page less the margins, in printer pixels.
    QRect PrinterMarginRect();
    // Page 0 counts the pages; pages 1.. are drawn into rect of the painter's
    // device, with the font sized for that device. Returns the page count.
    int32_t PrintToCanvas(QPainter& canvas, int32_t page, const QRect& rect);
    // The page as the printer would get it, recorded in printer pixels.
    std::unique_ptr<QPicture> PrintPreview(int32_t page);
    // Draws a page onto the printer's current page; painter is the caller's
    // painter on Printer() (the caller opens the job and starts new pages).
    void Print(QPainter& printerPainter, int32_t page);
    int32_t PrintNumPages();
    int32_t LastPrintPageCount() const { return FLastPrintPageCount; }
    // Prints pages from..to (0: to the last) as one job on Printer(), keeping
    // the window responsive; raises "Operation Cancelled" after CancelPrinting.
    void PrintPages(int32_t fromPage, int32_t toPage);
    void CancelPrinting() { FPrintCancelled = true; }
    std::function<void(int32_t page, int32_t pageCount)> OnPrintProgress;

    // --- settings and bookmarks as strings (vid_editor_ex_strings.cpp) ---
    std::string GetBookmarksAsString() const;
    // Refuses malformed text as a whole ("Invalid Bookmark Format").
    void SetBookMarksAsString(const std::string& text);
    virtual bool IsPropPublic(const std::string& path);
    virtual std::string GetPropertiesAsString();
    // Conversion errors change nothing; a setter's refusal puts back what
    // the earlier lines set.
    virtual void SetPropertiesAsString(const std::string& text);
    std::function<void(TVIDarOdurirEx& sender, const std::string& propertyName, bool& isPublic)>
        OnQueryPublicProperty;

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
    // Printing and strings.
    int32_t PrintPage(QPainter& canvas, int32_t page, const QRect& rect, int dpi);
    vid::TVIDPropertySheet PropertySheet();
    vid::TVIDPrintOptions FPrintOptions;
    QFont FPrintFont;
    TColor FFontColor = clWindowText;
    TColor FPrintFontColor = clWindowText;
    int32_t FFontCharset = 1; // kept for the property string; Qt picks scripts itself
    int32_t FPrintFontCharset = 1;
    std::unique_ptr<QPrinter> FPrinter;
    int32_t FLastPrintPageCount = 0;
    bool FPrintCancelled = false;
};

} // namespace korvane
