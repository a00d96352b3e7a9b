// The hex editor control: the grid on screen for one editor core. It lays
// the grid out from the core's layout and the font, paints every visible cell
// (offering each to OnDrawCell first), and serves as the core's view.
#pragma once

#include "hexeditor/core/edit/vid_editor_core.h"
#include "hexeditor/core/render/vid_cell_look.h"
#include "hexeditor/input/vid_key_table.h"
#include "hexeditor/render/vid_cell_painter.h"
#include "hexeditor/vid_colors.h"
#include "hexeditor/vid_view_place.h"
#include "platform/vid_grid_base.h"

#include <QImage>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

namespace korvane {

class TCustomVIDarOdurir;

// What a draw-cell handler gets to change: the fill (brush) colour, the text
// colour and the text background. Setting the brush colour sets the text
// background too, so a handler's fill covers the character as well.
class TVIDCellCanvas {
public:
    TColor BrushColor() const { return FBrush; }
    void SetBrushColor(TColor c) {
        FBrush = c;
        FTextBackground = c;
    }
    TColor FontColor() const { return FFont; }
    void SetFontColor(TColor c) { FFont = c; }
    TColor TextBackground() const { return FTextBackground; }
    void SetTextBackground(TColor c) { FTextBackground = c; }

private:
    TColor FBrush = 0, FFont = 0, FTextBackground = 0;
};

enum class TVIDCaretKind { ckFull, ckLeft, ckBottom, ckAuto };

using TVIDDrawCellEvent =
    std::function<void(TCustomVIDarOdurir& sender, TVIDCellCanvas& canvas, int32_t col, int64_t row,
                       std::u16string& text, const QRect& rect, bool& defaultDraw)>;

class TCustomVIDarOdurir : public TVIDGridBase, public vid::TVIDViewHooks {
    Q_OBJECT

public:
    // Makes the editor core for a view; the extended control makes an extended core.
    using TCoreFactory = std::function<std::unique_ptr<vid::TVIDEditorCore>(vid::TVIDViewHooks*)>;
    explicit TCustomVIDarOdurir(QWidget* parent = nullptr, const TCoreFactory& makeCore = {});
    ~TCustomVIDarOdurir() override;

    vid::TVIDEditorCore& Core() { return *FCore; }
    const vid::TVIDEditorCore& Core() const { return *FCore; }

    TVIDColors& Colors() { return FColors; }
    void SetColors(const TVIDColors& colors) { FColors.Assign(colors); }

    // Display properties; each setter repaints when the value changes.
    bool DrawGridLines() const { return FDrawGridLines; }
    void SetDrawGridLines(bool value) { SetFlag(FDrawGridLines, value); }
    bool DrawGutter3D() const { return FDrawGutter3D; }
    void SetDrawGutter3D(bool value) { SetFlag(FDrawGutter3D, value); }
    bool FocusFrame() const { return FFocusFrame; }
    void SetFocusFrame(bool value) { SetFlag(FFocusFrame, value); }
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool value) { SetFlag(FHideSelection, value); }
    bool GraySelectionIfNotFocused() const { return FGraySelection; }
    void SetGraySelectionIfNotFocused(bool value) { SetFlag(FGraySelection, value); }
    bool ShowPositionIfNotFocused() const { return FShowPosition; }
    void SetShowPositionIfNotFocused(bool value) { SetFlag(FShowPosition, value); }
    bool SeparateBlocksInCharField() const { return FSeparateBlocks; }
    void SetSeparateBlocksInCharField(bool value);
    int32_t GutterWidth() const { return FGutterWidth; }
    void SetGutterWidth(int32_t value);
    bool ShowRuler() const { return FCore->ShowRuler; }
    void SetShowRuler(bool value);

    TVIDDrawCellEvent OnDrawCell;
    // The byte position of the data cell being drawn (-1 for other cells)
    // and whether it is selected; set just before OnDrawCell.
    int32_t DrawCellPosition() const { return FDrawCellPosition; }
    bool DrawCellSelected() const { return FDrawCellSelected; }

    // The 200 x 10 bookmark icons (ten for the hex field, ten for the characters).
    const QImage& BookmarkBitmap() const { return FBookmarkBitmap; }
    // Raises EVIDarOdurir unless 200 x 10; a null image reloads the default.
    void SetBookmarkBitmap(const QImage& image);

    // --- caret (drawn by the control over the cursor cell, inverting) ---
    TVIDCaretKind CaretKind() const { return FCaretKind; }
    void SetCaretKind(TVIDCaretKind kind);
    // The caret's inverting area inside the cursor cell, for the current mode.
    QRect CaretGlyphRect() const;
    // Places the caret on the cursor cell (off screen when the cell is hidden).
    void CheckSetCaret();
    QPoint CaretPos() const { return FCaretPos; }
    bool CaretVisible() const { return FCaretVisible; }

    // --- keyboard (vid_custom_editor_keys.cpp) ---
    bool WantTabs = true;
    // Runs the key table; returns whether the key was used.
    virtual bool KeyDown(int key, Qt::KeyboardModifiers modifiers);
    // Types one character into the current field.
    virtual void WMChar(char16_t ch);
    // The digit on the physical key of the press being handled, or -1.
    int PhysicalKeyDigit() const { return FPhysicalDigit; }
    std::function<void(int& key, Qt::KeyboardModifiers modifiers)> OnKeyDown;
    std::function<void(char16_t& ch)> OnKeyPress;
    void WrongKey() { emit invalidKey(); }

    // --- mouse (vid_custom_editor_mouse.cpp) ---
    // The cell under a point with the insert-mode correction; may move the point.
    TGridCoord CheckMouseCoord(int& x, int& y) const;
    bool MouseOverFixed(int x, int y) const;
    bool CursorOverSelection(int x, int y) const;
    bool GetMouseOverSelection() const;
    int32_t ShowDragCell(int x, int y);
    void HideDragCell();
    int32_t DropPosition() const;
    bool DragCellShown() const { return FDragCellShown; }
    TGridCoord DragCell() const { return FDragCell; }
    // Where this view is, and showing another view's place shifted by offset
    // bytes (a pair of panes keeps them in step through these).
    TVIDViewPlace Place() const;
    void ShowPlace(const TVIDViewPlace& place, int32_t offset);

    // Measured character width and row height of the font.
    int32_t CharWidth() const { return FCharWidth; }
    int32_t TextRowHeight() const { return FRowHeight; }
    // Widths and heights from the font and the layout.
    void AdjustMetrics();
    void SetOffsetDisplayWidth();

    // --- the core's view ---
    void InvalidateAll() override;
    void InvalidateCell(int32_t col, int32_t row) override;
    void InvalidateRows(int32_t fromRow, int32_t toRow) override;
    void BeginBusy() override;
    void EndBusy() override;
    void SizesChanged() override;
    void CursorMoved(int32_t col, int32_t row) override;
    void SelectionChanged() override;
    bool Enabled() const override { return isEnabled(); }
    int32_t VisibleRowCount() const override { return TVIDGridBase::VisibleRowCount(); }
    int64_t TopRow() const override { return TVIDGridBase::TopRow(); }

    // Whether the editor can take the focus now.
    bool CanFocus() const;
    // The busy pointer for long operations; calls nest.
    void WaitCursor() { BeginBusy(); }
    void OldCursor() { EndBusy(); }

signals:
    // Selection changes of one event-loop turn come as one signal.
    void selectionChanged();
    // The visible part scrolled.
    void topLeftChanged();
    // A press on the focused control (the application's own pointer handling).
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    // A key or typed character was refused.
    void invalidKey();

protected:
    // The key table KeyDown runs; the extended control appends its handlers.
    TVIDKeyChain& KeyChain() { return FKeyChain; }
    // Forgets a press on the selection, so the release does not collapse it.
    void ClearPendingClick() { FPendingClick = false; }
    bool SelectCell(int32_t col, int64_t row) override;
    void TopLeftChanged() override;
    void LayoutChanged() override;
    void CurrentCellChanged() override;
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) override;
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x,
                   int y) override;
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) override;
    void SelectingTimerTick() override;
    bool MouseWheel(Qt::KeyboardModifiers modifiers, int delta, QPoint point) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void PaintGrid(QPainter& painter, const QRect& dirty) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void SetFlag(bool& field, bool value);
    // The state the cell looks depend on, as plain values.
    vid::TVIDPaintState PaintState() const;
    // Offers a cell to OnDrawCell, then draws what the handler left.
    void OfferCell(vid::TVIDCellLook& look, int32_t col, int64_t row, const QRect& cell);
    void PaintBookmarkIcons(QPainter& p, int64_t row, const QRect& cell);
    void InvalidateCaret();
    // The frames around the cursor's cell and its byte in the other field,
    // with every device pixel their pens reach.
    void InvalidateFrames();

    std::unique_ptr<vid::TVIDEditorCore> FCore;
    TVIDColors FColors;
    bool FDrawGridLines = false;
    bool FDrawGutter3D = true;
    bool FFocusFrame = true;
    bool FHideSelection = false;
    bool FGraySelection = false;
    bool FShowPosition = false;
    bool FSeparateBlocks = true;
    int32_t FGutterWidth = -1;
    int32_t FCharWidth = 8;
    int32_t FRowHeight = 16;
    int32_t FDrawCellPosition = -1;
    bool FDrawCellSelected = false;
    bool FSyncingCursor = false;
    // What the pointer event being handled means for the cells the grid selects.
    vid::TVIDMoveIntent FPointerIntent;
    QRegion FPaintRegion;
    TVIDCellPainter FCellPainter;
    QImage FBookmarkBitmap;
    bool FCaretInCharField = false;
    TVIDCaretKind FCaretKind = TVIDCaretKind::ckAuto;
    QPoint FCaretPos{-50, -50};
    bool FCaretVisible = false;
    bool FCaretBlinkOn = true;
    QTimer FCaretTimer;
    // Mouse state.
    bool FPendingClick = false;
    QPoint FPressPoint;
    bool FDragCellShown = false;
    int FWheelRemainder = 0; // partial wheel deltas carried between events
    int FPendingSelectionChanges = 0;
    TGridCoord FDragCell;
    TVIDKeyChain FKeyChain = MakeEditorKeyTable();
    int FPhysicalDigit = -1;
};

} // namespace korvane
