/*
 * Implements the editor widget on the grid base. It creates a core that holds the document and
 * cursor, hands itself to that core, and repaints, resizes and moves its grid cell when the view
 * methods here are called. A grid-side cell move goes to the core through SelectCell and comes
 * back through CursorMoved; FSyncingCursor lets the grid accept that returned move. AdjustMetrics
 * derives the character width and row height from the font and sets every column width. The caret
 * is an XOR rectangle whose position CheckSetCaret takes from the current cell. PaintGrid builds
 * cell looks from the core's paint state, offers each to an optional OnDrawCell handler and paints
 * through the cell painter, flushing glyph batches after each row.
 */
#include "hexeditor/vid_custom_editor.h"

#include "hexeditor/core/bytes/vid_errors.h"
#include "hexeditor/core/layout/vid_color_utils.h"
#include "hexeditor/core/layout/vid_column_widths.h"
#include "hexeditor/core/text/vid_code_pages.h"
#include "hexeditor/core/text/vid_translation.h"
#include "hexeditor/core/text/vid_unicode_mode.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScopeGuard>

// The icons live in this static library; register them before first use.
static void InitHexEditorResources() {
    // Q_INIT_RESOURCE cannot be used inside a namespace, which is why this helper sits outside
    // korvane.
    Q_INIT_RESOURCE(hexeditor);
}

namespace korvane {

namespace {

// The colour of the top-left pixel is transparent.
QImage WithTransparentKey(QImage image) {
    // After conversion every pixel is a 32-bit QRgb, so the scan-line cast below reads whole
    // pixels.
    image = image.convertToFormat(QImage::Format_ARGB32);
    // Every pixel of exactly this colour becomes fully transparent, including the corner pixel
    // itself.
    const QRgb key = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == key) {
                line[x] = qRgba(0, 0, 0, 0);
            }
        }
    }
    return image;
}

// The icon strip is 200 by 10 pixels, holding twenty 10-pixel icons. If the resource is missing, a
// transparent strip of the same size keeps PaintBookmarkIcons' source rectangles valid.
QImage DefaultBookmarkIcons() {
    InitHexEditorResources();
    QImage image(":/BOOKMARKICONS");
    if (image.isNull()) {
        image = QImage(200, 10, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        return image;
    }
    return WithTransparentKey(image);
}

} // namespace

TCustomVIDarOdurir::TCustomVIDarOdurir(QWidget* parent, const TCoreFactory& makeCore)
    : TVIDGridBase(parent) {
    // The factory is optional; without one, a default core is built with this widget.
    FCore = makeCore ? makeCore(this) : std::make_unique<vid::TVIDEditorCore>(this);
    // Every colour change repaints the whole viewport.
    FColors.OnChange = [this] { InvalidateAll(); };
    FBookmarkBitmap = DefaultBookmarkIcons();
    QFont font("Courier New");
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(11);
    setFont(font);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    SetFixedCols(vid::kFirstDataCol);
    SetFixedRows(static_cast<int32_t>(vid::kFirstDataRow));
    // Column widths come from AdjustMetrics, so the default width stays 0.
    SetDefaultColWidth(0);
    // The core gets an empty document before SizesChanged reads its column and row counts.
    FCore->CreateEmptyFile({});
    SizesChanged();
    // The caret blinks at the desktop's cursor flash time.
    const int flash = QApplication::cursorFlashTime();
    // The flash time is a full on-off cycle, so the timer toggles at half of it: 1000 ms toggles
    // every 500 ms. A flash time of 0 or less gives 500.
    FCaretTimer.setInterval(flash > 0 ? flash / 2 : 500);
    connect(&FCaretTimer, &QTimer::timeout, this, [this] {
        FCaretBlinkOn = !FCaretBlinkOn;
        InvalidateCaret();
    });
}

TCustomVIDarOdurir::~TCustomVIDarOdurir() = default;

// Repaints only when the flag actually changes.
void TCustomVIDarOdurir::SetFlag(bool& field, bool value) {
    if (field != value) {
        field = value;
        InvalidateAll();
    }
}

// The separation changes column widths, so the metrics are recomputed instead of just repainting.
void TCustomVIDarOdurir::SetSeparateBlocksInCharField(bool value) {
    if (FSeparateBlocks != value) {
        FSeparateBlocks = value;
        AdjustMetrics();
    }
}

// Only column 0 depends on the gutter, so only the offset column is resized.
void TCustomVIDarOdurir::SetGutterWidth(int32_t value) {
    if (FGutterWidth != value) {
        FGutterWidth = value;
        SetOffsetDisplayWidth();
        InvalidateAll();
    }
}

// The ruler changes row 0's height, which AdjustMetrics sets.
void TCustomVIDarOdurir::SetShowRuler(bool value) {
    if (FCore->ShowRuler != value) {
        FCore->ShowRuler = value;
        AdjustMetrics();
    }
}

void TCustomVIDarOdurir::SetBookmarkBitmap(const QImage& image) {
    // A null image restores the default icons. A wrong-sized image throws before the stored bitmap
    // or the display changes.
    if (image.isNull()) {
        FBookmarkBitmap = DefaultBookmarkIcons();
    } else if (image.width() != 200 || image.height() != 10) {
        throw vid::EVIDarOdurir("Invalid bookmark bitmap (must be 10 x 200 px)");
    } else {
        FBookmarkBitmap = WithTransparentKey(image);
    }
    InvalidateAll();
}

// ---------------------------------------------------------------- metrics

void TCustomVIDarOdurir::SetOffsetDisplayWidth() {
    // The core updates its offset length first, and the column-0 width is computed from that
    // length.
    FCore->SetOffsetDisplayWidth();
    SetColWidth(0, vid::OffsetColumnWidth(FGutterWidth, FCore->OffsetDisplayLength(), FCharWidth));
}

void TCustomVIDarOdurir::AdjustMetrics() {
    const QFontMetrics fm(font());
    // The 'w' advance, at least 1, is the character width used for every column and for the caret.
    FCharWidth = std::max(1, fm.horizontalAdvance(QLatin1Char('w')));
    FCellPainter.SetFont(font(), FCharWidth);
    // The height of "yY" covers both an ascender and a descender.
    FRowHeight = vid::DataRowHeight(fm.boundingRect(QStringLiteral("yY")).height());
    const std::vector<int32_t> widths = vid::ColumnWidths(
        FCore->Geometry(), FCharWidth, FSeparateBlocks, FGutterWidth, FCore->OffsetDisplayLength());
    for (size_t c = 0; c < widths.size(); ++c) {
        SetColWidth(static_cast<int32_t>(c), widths[c]);
    }
    // Runs after the loop, so column 0 ends with the width from the offset computation.
    SetOffsetDisplayWidth();
    SetDefaultRowHeight(FRowHeight);
    // Row 1 gets height 0, and row 0 is as tall as the ruler setting asks.
    SetFixedRowHeight(1, 0);
    SetFixedRowHeight(0, vid::RowHeight(0, FRowHeight, FCore->ShowRuler));
    InvalidateAll();
}

void TCustomVIDarOdurir::changeEvent(QEvent* event) {
    TVIDGridBase::changeEvent(event);
    // A new font means new character widths and row heights.
    if (event->type() == QEvent::FontChange) {
        AdjustMetrics();
    }
}

void TCustomVIDarOdurir::focusInEvent(QFocusEvent* event) {
    TVIDGridBase::focusInEvent(event);
    FCaretVisible = true;
    FCaretBlinkOn = true;
    // The timer runs only when the desktop blinks the cursor; with a flash time of 0, the caret
    // stays on.
    if (FCaretTimer.interval() > 0 && QApplication::cursorFlashTime() > 0) {
        FCaretTimer.start();
    }
    CheckSetCaret();
    InvalidateAll();
}

void TCustomVIDarOdurir::focusOutEvent(QFocusEvent* event) {
    TVIDGridBase::focusOutEvent(event);
    FCaretVisible = false;
    FCaretTimer.stop();
    // Losing focus ends the core's selecting state.
    FCore->SetSelecting(false);
    InvalidateAll();
}

// ---------------------------------------------------------------- caret

void TCustomVIDarOdurir::SetCaretKind(TVIDCaretKind kind) {
    if (kind != FCaretKind) {
        FCaretKind = kind;
        if (hasFocus()) {
            // A negative x parks the caret off the grid, so InvalidateCaret and PaintGrid skip it
            // until CheckSetCaret places it again.
            FCaretPos = {-50, -50};
        }
        InvalidateAll();
    }
}

QRect TCustomVIDarOdurir::CaretGlyphRect() const {
    const int h = std::max(1, FRowHeight - 2);
    TVIDCaretKind kind = FCaretKind;
    // ckAuto picks a bottom bar in a read-only view, a left bar in insert mode, and a full cell
    // otherwise.
    if (kind == TVIDCaretKind::ckAuto) {
        kind = FCore->ReadOnlyView       ? TVIDCaretKind::ckBottom
               : FCore->InsertModeFlag() ? TVIDCaretKind::ckLeft
                                         : TVIDCaretKind::ckFull;
    }
    switch (kind) {
    case TVIDCaretKind::ckLeft:
        return QRect(0, 0, 2, h);
    case TVIDCaretKind::ckBottom:
        // With a row height of 20, h is 18 and the bottom bar covers y 16 to 17.
        return QRect(0, std::max(0, h - 2), FCharWidth, 2);
    default:
        return QRect(0, 0, FCharWidth, h);
    }
}

void TCustomVIDarOdurir::InvalidateCaret() {
    // A negative x means there is no caret to repaint.
    if (FCaretPos.x() >= 0) {
        viewport()->update(CaretGlyphRect().translated(FCaretPos));
    }
}

void TCustomVIDarOdurir::CheckSetCaret() {
    // The old spot is invalidated before the move and the new one after it, so no caret ghost
    // remains. Resetting the blink shows the caret at once after a move.
    InvalidateCaret();
    const QRect cell = CellRect(Col(), Row());
    // An empty rectangle means the cell is out of view, and the caret is parked.
    FCaretPos = cell.isEmpty() ? QPoint(-50, -50) : cell.topLeft();
    FCaretBlinkOn = true;
    InvalidateCaret();
}

void TCustomVIDarOdurir::CurrentCellChanged() {
    CheckSetCaret();
}

void TCustomVIDarOdurir::TopLeftChanged() {
    TVIDGridBase::TopLeftChanged();
    CheckSetCaret();
    emit topLeftChanged();
}

void TCustomVIDarOdurir::LayoutChanged() {
    // A new font, column width or offset width moves the cursor cell under a
    // caret that would otherwise stay where the cell was.
    CheckSetCaret();
}

void TCustomVIDarOdurir::resizeEvent(QResizeEvent* event) {
    TVIDGridBase::resizeEvent(event);
    // Re-placed once the resize has been handled.
    QMetaObject::invokeMethod(
        this, [this] { CheckSetCaret(); }, Qt::QueuedConnection);
}

bool TCustomVIDarOdurir::focusNextPrevChild(bool next) {
    // With WantTabs the Tab key switches fields instead of moving the focus.
    return WantTabs ? false : TVIDGridBase::focusNextPrevChild(next);
}

// ---------------------------------------------------------------- view hooks

void TCustomVIDarOdurir::InvalidateAll() {
    viewport()->update();
}

void TCustomVIDarOdurir::InvalidateCell(int32_t col, int32_t row) {
    TVIDGridBase::InvalidateCell(col, row);
}

void TCustomVIDarOdurir::InvalidateRows(int32_t fromRow, int32_t toRow) {
    // Covers every column of the row range. Rows out of view give an empty rectangle, and then
    // nothing is updated.
    const QRect r = BlockRect(0, fromRow, ColCount() - 1, toRow);
    if (!r.isEmpty()) {
        InvalidateGridRect(r);
    }
}

void TCustomVIDarOdurir::BeginBusy() {
    // Override cursors stack, so every BeginBusy needs one EndBusy.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void TCustomVIDarOdurir::EndBusy() {
    QGuiApplication::restoreOverrideCursor();
}

void TCustomVIDarOdurir::SizesChanged() {
    // The grid's counts follow the core before the sizes are measured again.
    SetColCount(FCore->ColCount());
    SetRowCount(FCore->RowCount());
    AdjustMetrics();
}

void TCustomVIDarOdurir::CursorMoved(int32_t col, int32_t row) {
    // The ruler cells of both columns and, when the row changes, the offsets
    // of both rows show where the cursor is.
    const int32_t oldCol = Col();
    const int64_t oldRow = Row();
    if (FCore->ShowRuler && oldCol != col) {
        TVIDGridBase::InvalidateCell(oldCol, 0);
        TVIDGridBase::InvalidateCell(col, 0);
    }
    if (oldRow != row) {
        TVIDGridBase::InvalidateCell(0, oldRow);
        TVIDGridBase::InvalidateCell(0, row);
    }
    // Frames are invalidated at the old place before the move and at the new place after it.
    InvalidateFrames();
    // While this flag is set, SelectCell accepts the move instead of passing it back to the core's
    // MoveCursor.
    FSyncingCursor = true;
    FocusCell(col, row, true, true);
    FSyncingCursor = false;
    InvalidateFrames();
    const bool inChar = FCore->CaretInCharField();
    if (inChar != FCaretInCharField) {
        FCaretInCharField = inChar;
        InvalidateAll(); // the active-field colours move
    }
}

void TCustomVIDarOdurir::InvalidateFrames() {
    const auto frame = [this](int32_t col, int64_t row) {
        const QRect cell = CellRect(col, row);
        if (!cell.isEmpty()) {
            // A frame is only one character wide; FrameRepaintRect widens it by one pixel on each
            // side for scaled devices.
            const QRect charRect(cell.left(), cell.top(), FCharWidth, cell.height());
            viewport()->update(TVIDCellPainter::FrameRepaintRect(charRect));
        }
    };
    // Both the cursor cell and its counterpart in the other field carry a frame.
    frame(FCore->GetOtherFieldColCheck(Col()), Row());
    frame(Col(), Row());
}

void TCustomVIDarOdurir::SelectionChanged() {
    // Coalesced: one notification for all changes before the loop runs again.
    if (FPendingSelectionChanges++ == 0) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (FPendingSelectionChanges == 0) {
                    return;
                }
                const auto reset = qScopeGuard([this] { FPendingSelectionChanges = 0; });
                emit selectionChanged();
            },
            Qt::QueuedConnection);
    }
}

bool TCustomVIDarOdurir::CanFocus() const {
    const QWidget* form = window();
    // The widget must also be enabled and visible within an enabled, visible window.
    return focusPolicy() != Qt::NoFocus && isEnabled() && isVisible() && form->isEnabled() &&
           form->isVisible();
}

bool TCustomVIDarOdurir::SelectCell(int32_t col, int64_t row) {
    if (FSyncingCursor) {
        // This is the grid's own move from CursorMoved, so it is allowed.
        return true;
    }
    // The core decides: admission, selection extension, then it moves the
    // grid's cell back through CursorMoved.
    FCore->MoveCursor(col, row, FPointerIntent);
    // Returns false so the grid does not move by itself; the core's CursorMoved moves it.
    return false;
}

// ---------------------------------------------------------------- painting

void TCustomVIDarOdurir::PaintBookmarkIcons(QPainter& p, int64_t row, const QRect& cell) {
    // In index order, so a later bookmark of the row lies on top.
    for (int i = 0; i < 10; ++i) {
        // A negative position marks an unused bookmark slot. Char-field bookmarks use the second
        // ten icons: slot 3 in the char field draws icon 13, at x 130 of the strip.
        const vid::TVIDBookmark b = FCore->Bookmarks()[static_cast<size_t>(i)];
        if (b.Position >= 0 && FCore->GetRow(b.Position) == row) {
            const int icon = b.InCharField ? i + 10 : i;
            // The icon sits 3 pixels from the cell's left edge and is centred vertically.
            p.drawImage(QPoint(cell.left() + 3, cell.top() + (cell.height() - 10) / 2),
                        FBookmarkBitmap, QRect(icon * 10, 0, 10, 10));
        }
    }
}

vid::TVIDPaintState TCustomVIDarOdurir::PaintState() const {
    vid::TVIDPaintState state;
    state.Colors = FColors.Values();
    // The resolver reads the widget's palette each time a colour is resolved.
    state.Resolve = [this](uint32_t sys) { return SystemColor(sys, palette()); };
    state.Focused = hasFocus();
    state.CaretInCharField = FCaretInCharField;
    state.HideSelection = FHideSelection;
    state.GraySelectionIfNotFocused = FGraySelection;
    state.ShowPositionIfNotFocused = FShowPosition;
    state.DrawGridLines = FDrawGridLines;
    state.Current = {Col(), Row()};
    return state;
}

void TCustomVIDarOdurir::OfferCell(vid::TVIDCellLook& look, int32_t col, int64_t row,
                                   const QRect& cell) {
    // The canvas carries the look's colours to the handler, and they are read back afterwards, so
    // the handler can recolour a cell even when the default drawing runs.
    TVIDCellCanvas canvas;
    canvas.SetBrushColor(look.Fill);
    canvas.SetTextBackground(look.TextBackground);
    canvas.SetFontColor(look.TextColor);
    // The cell's position and selection are stored before the handler runs.
    FDrawCellPosition = look.Position;
    FDrawCellSelected = look.Selected;
    // Offsets get their whole cell, other cells their character rectangle.
    const QRect charRect(cell.left(), cell.top(), FCharWidth, cell.height());
    const QRect& handlerRect = col == 0 ? cell : charRect;
    bool defaultDraw = true;
    if (OnDrawCell) {
        OnDrawCell(*this, canvas, col, row, look.Text, handlerRect, defaultDraw);
    }
    look.Fill = canvas.BrushColor();
    look.TextColor = canvas.FontColor();
    look.TextBackground = canvas.TextBackground();
    if (defaultDraw) {
        // The text rectangle is the character area, cut to the cell.
        FCellPainter.Draw(look, cell, col == 0 ? cell : charRect.intersected(cell));
    }
    // Over the drawn cell, and also over one the handler left undrawn.
    if (look.Position >= 0 && FDragCellShown && col == FDragCell.Col && row == FDragCell.Row) {
        FCellPainter.DrawDragBar(cell, look.TextColor);
    }
}

bool TCustomVIDarOdurir::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Paint) {
        // The paint event's exact region is kept for PaintGrid; its bounding rectangle could span
        // many cells.
        FPaintRegion = static_cast<QPaintEvent*>(event)->region();
    }
    return TVIDGridBase::viewportEvent(event);
}

void TCustomVIDarOdurir::PaintGrid(QPainter& p, const QRect& dirty) {
    // Painted directly (not through a paint event) the rectangle is the region.
    const QRegion region = FPaintRegion.isEmpty() ? QRegion(dirty) : FPaintRegion;
    // Cleared so a later direct paint does not reuse a stale region.
    FPaintRegion = QRegion();
    const QPalette pal = palette();
    FCellPainter.Begin(p, pal);
    // A short name for colours cached by the cell painter during this paint.
    const auto Q = [this](TColor c) -> const QColor& { return FCellPainter.Color(c); };
    const vid::TVIDPaintState state = PaintState();
    const vid::TVIDCellLooks looks(*FCore, state);
    vid::TVIDCellLook look;
    const vid::TVIDGeometry& geo = FCore->Geometry();
    const TGridAxisInfo horz = HorzAxisInfo();
    const TGridAxisInfo vert = VertAxisInfo();
    // Visits the visible cells of a row from a column on, inside the dirty area.
    auto eachCell = [&](int64_t row, int32_t fromCol, int32_t toCol, auto&& paint) {
        // Empty cells before LeftCol are skipped. The first empty cell at or after LeftCol, or the
        // first cell starting right of the dirty area, ends the row.
        for (int32_t c = fromCol; c <= toCol && c < ColCount(); ++c) {
            const QRect r = CellRect(c, row);
            if (r.isEmpty()) {
                if (c >= LeftCol()) {
                    break;
                }
                continue;
            }
            if (r.left() > dirty.right()) {
                break;
            }
            // The region, not its bounding rectangle: a cursor move dirties a
            // few cells far apart.
            if (r.intersects(dirty) && region.intersects(r)) {
                paint(c, r);
            }
        }
    };
    // The ruler row paints corner cells for the fixed columns, then ruler cells from LeftCol, and
    // flushes its glyphs clipped to row 0.
    if (FCore->ShowRuler) {
        eachCell(0, 0, vid::kFirstDataCol - 1, [&](int32_t c, const QRect& r) {
            looks.CornerCell(look);
            OfferCell(look, c, 0, r);
        });
        eachCell(0, LeftCol(), ColCount() - 1, [&](int32_t c, const QRect& r) {
            looks.RulerCell(c, look);
            OfferCell(look, c, 0, r);
        });
        FCellPainter.FlushRow(QRect(0, 0, horz.GridExtent, RowHeight(0)));
    }
    // Offsets first (with the bookmark icons), then the data cells.
    auto eachRow = [&](auto&& paint) {
        // Rows start at TopRow and stop at the first row that is out of view or below the dirty
        // area.
        for (int64_t row = TopRow(); row < RowCount(); ++row) {
            const QRect r0 = CellRect(0, row);
            if (r0.isEmpty() || r0.top() > dirty.bottom()) {
                break;
            }
            if (r0.bottom() >= dirty.top()) {
                paint(row, r0);
            }
        }
    };
    // In the offset columns, column 0 gets the offset text and bookmark icons; spacer columns get
    // only grid lines.
    eachRow([&](int64_t row, const QRect&) {
        eachCell(row, 0, vid::kFirstDataCol - 1, [&](int32_t c, const QRect& r) {
            if (c == 0) {
                looks.OffsetCell(row, look);
                OfferCell(look, 0, row, r);
                PaintBookmarkIcons(p, row, r);
            } else {
                looks.SpacerCell(look);
                FCellPainter.DrawGridLines(look, r, FColors.Grid());
            }
        });
    });
    eachRow([&](int64_t row, const QRect& r0) {
        eachCell(row, LeftCol(), ColCount() - 1, [&](int32_t c, const QRect& r) {
            looks.DataCell(c, row, look);
            // Non-data cells get no look drawn, only a possible drag bar, frame and grid lines.
            if (look.Kind == vid::TVIDCellKind::Data) {
                OfferCell(look, c, row, r);
            } else if (FDragCellShown && c == FDragCell.Col && row == FDragCell.Row &&
                       c != geo.SeparatorCol()) {
                // A drop after the last byte: the bar stands in the empty cell.
                FCellPainter.DrawDragBar(r, clWindowText);
            }
            // The frame covers the character area, not the whole cell.
            if (look.Frame != vid::TVIDFrameKind::None) {
                FCellPainter.DrawFrame(QRect(r.left(), r.top(), FCharWidth, r.height()),
                                       look.FrameColor, FFocusFrame);
            }
            FCellPainter.DrawGridLines(look, r, FColors.Grid());
        });
        // Flushing after each row draws its glyphs over that row's fills and grid lines, clipped
        // to the row band.
        FCellPainter.FlushRow(QRect(0, r0.top(), horz.GridExtent, r0.height()));
    });
    const QColor& background = Q(FColors.Background());
    // Right of the last column, the background is filled first, then the two top rows get the
    // offset background.
    if (horz.GridBoundary < horz.GridExtent) {
        p.fillRect(
            QRect(horz.GridBoundary, 0, horz.GridExtent - horz.GridBoundary, vert.GridBoundary),
            background);
        p.fillRect(QRect(horz.GridBoundary, 0, horz.GridExtent - horz.GridBoundary,
                         RowHeight(0) + RowHeight(1)),
                   Q(FColors.OffsetBackGround()));
    }
    // Below the last row, the data part gets the background and the offset column, including its
    // line at w0, gets the offset background.
    if (vert.GridBoundary < vert.GridExtent) {
        const int w0 = ColWidth(0);
        p.fillRect(QRect(w0 + 1, vert.GridBoundary, horz.GridExtent - w0 - 1,
                         vert.GridExtent - vert.GridBoundary),
                   background);
        p.fillRect(QRect(0, vert.GridBoundary, w0 + 1, vert.GridExtent - vert.GridBoundary),
                   Q(FColors.OffsetBackGround()));
    }
    const int top = RowHeight(0) + RowHeight(1);
    const int w0 = ColWidth(0);
    if (w0 > 0) {
        // The 3D gutter puts a shadow line at w0 and a highlight line at w0 - 1; the flat style
        // draws only a grid line at w0 - 1.
        if (FDrawGutter3D) {
            p.setPen(Q(clBtnShadow));
            p.drawLine(w0, top, w0, vert.GridExtent);
            p.setPen(Q(clBtnHighlight));
            p.drawLine(w0 - 1, top, w0 - 1, vert.GridExtent);
        } else if (FDrawGridLines) {
            p.setPen(Q(FColors.Grid()));
            p.drawLine(w0 - 1, top, w0 - 1, vert.GridExtent);
        }
    }
    // The caret is drawn after every cell, so XOR inverts what was painted there.
    if (FCaretVisible && FCaretBlinkOn && FCaretPos.x() >= 0) {
        // A white area inverts what lies under the caret.
        p.save();
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.fillRect(CaretGlyphRect().translated(FCaretPos), Qt::white);
        p.restore();
    }
    // The ruler's lower edge uses the same 3D or flat style as the gutter, one and two pixels
    // above the first data row.
    if (FCore->ShowRuler) {
        if (FDrawGutter3D) {
            p.setPen(Q(clBtnShadow));
            p.drawLine(w0 - 1, top - 1, horz.GridExtent, top - 1);
            p.setPen(Q(clBtnHighlight));
            p.drawLine(w0 - 1, top - 2, horz.GridExtent, top - 2);
        } else if (FDrawGridLines) {
            p.setPen(Q(FColors.Grid()));
            p.drawLine(w0 - 1, top - 1, horz.GridExtent, top - 1);
        }
    }
}

} // namespace korvane
