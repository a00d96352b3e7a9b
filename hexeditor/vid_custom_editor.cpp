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
    Q_INIT_RESOURCE(hexeditor);
}

namespace korvane {

namespace {

// The drag cell's mark: a two-pixel bar at the cell's left edge.
void DrawDragCellBar(QPainter& p, const QRect& cell, const QColor& color) {
    p.save();
    p.setPen(QPen(color, 2));
    p.drawLine(cell.left() + 1, cell.top() + 1, cell.left() + 1, cell.bottom() - 1);
    p.restore();
}

// The colour of the top-left pixel is transparent.
QImage WithTransparentKey(QImage image) {
    image = image.convertToFormat(QImage::Format_ARGB32);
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
    FCore = makeCore ? makeCore(this) : std::make_unique<vid::TVIDEditorCore>(this);
    FColors.OnChange = [this] { InvalidateAll(); };
    FBookmarkBitmap = DefaultBookmarkIcons();
    QFont font("Courier New");
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(11);
    setFont(font);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    SetFixedCols(2);
    SetFixedRows(2);
    SetDefaultColWidth(0);
    FCore->CreateEmptyFile({});
    SizesChanged();
    // The caret blinks at the desktop's cursor flash time.
    const int flash = QApplication::cursorFlashTime();
    FCaretTimer.setInterval(flash > 0 ? flash / 2 : 500);
    connect(&FCaretTimer, &QTimer::timeout, this, [this] {
        FCaretBlinkOn = !FCaretBlinkOn;
        InvalidateCaret();
    });
}

TCustomVIDarOdurir::~TCustomVIDarOdurir() = default;

void TCustomVIDarOdurir::SetFlag(bool& field, bool value) {
    if (field != value) {
        field = value;
        InvalidateAll();
    }
}

void TCustomVIDarOdurir::SetSeparateBlocksInCharField(bool value) {
    if (FSeparateBlocks != value) {
        FSeparateBlocks = value;
        AdjustMetrics();
    }
}

void TCustomVIDarOdurir::SetGutterWidth(int32_t value) {
    if (FGutterWidth != value) {
        FGutterWidth = value;
        SetOffsetDisplayWidth();
        InvalidateAll();
    }
}

void TCustomVIDarOdurir::SetShowRuler(bool value) {
    if (FCore->ShowRuler != value) {
        FCore->ShowRuler = value;
        AdjustMetrics();
    }
}

void TCustomVIDarOdurir::SetBookmarkBitmap(const QImage& image) {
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
    FCore->SetOffsetDisplayWidth();
    SetColWidth(0, vid::OffsetColumnWidth(FGutterWidth, FCore->OffsetDisplayLength(), FCharWidth));
}

void TCustomVIDarOdurir::AdjustMetrics() {
    const QFontMetrics fm(font());
    FAscent = fm.ascent();
    FGlyphs.clear();
    FRawFont = QRawFont::fromFont(font());
    FGlyphIndexKnown.fill(false);
    FBatchingText = FRawFont.isValid();
    FCharWidth = std::max(1, fm.horizontalAdvance(QLatin1Char('w')));
    FRowHeight = vid::DataRowHeight(fm.boundingRect(QStringLiteral("yY")).height());
    const std::vector<int32_t> widths = vid::ColumnWidths(
        FCore->Geometry(), FCharWidth, FSeparateBlocks, FGutterWidth, FCore->OffsetDisplayLength());
    for (size_t c = 0; c < widths.size(); ++c) {
        SetColWidth(static_cast<int32_t>(c), widths[c]);
    }
    SetOffsetDisplayWidth();
    SetDefaultRowHeight(FRowHeight);
    SetFixedRowHeight(1, 0);
    SetFixedRowHeight(0, vid::RowHeight(0, FRowHeight, FCore->ShowRuler));
    InvalidateAll();
}

void TCustomVIDarOdurir::changeEvent(QEvent* event) {
    TVIDGridBase::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        AdjustMetrics();
    }
}

void TCustomVIDarOdurir::focusInEvent(QFocusEvent* event) {
    TVIDGridBase::focusInEvent(event);
    FCaretVisible = true;
    FCaretBlinkOn = true;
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
    FCore->SetSelecting(false);
    InvalidateAll();
}

// ---------------------------------------------------------------- caret

void TCustomVIDarOdurir::SetCaretKind(TVIDCaretKind kind) {
    if (kind != FCaretKind) {
        FCaretKind = kind;
        if (hasFocus()) {
            FCaretPos = {-50, -50};
        }
        InvalidateAll();
    }
}

QRect TCustomVIDarOdurir::CaretGlyphRect() const {
    const int h = std::max(1, FRowHeight - 2);
    TVIDCaretKind kind = FCaretKind;
    if (kind == TVIDCaretKind::ckAuto) {
        kind = FCore->ReadOnlyView       ? TVIDCaretKind::ckBottom
               : FCore->InsertModeFlag() ? TVIDCaretKind::ckLeft
                                         : TVIDCaretKind::ckFull;
    }
    switch (kind) {
    case TVIDCaretKind::ckLeft:
        return QRect(0, 0, 2, h);
    case TVIDCaretKind::ckBottom:
        return QRect(0, std::max(0, h - 2), FCharWidth, 2);
    default:
        return QRect(0, 0, FCharWidth, h);
    }
}

void TCustomVIDarOdurir::InvalidateCaret() {
    if (FCaretPos.x() >= 0) {
        viewport()->update(CaretGlyphRect().translated(FCaretPos));
    }
}

void TCustomVIDarOdurir::CheckSetCaret() {
    InvalidateCaret();
    const QRect cell = CellRect(Col(), Row());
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
    if (OnTopLeftChanged) {
        OnTopLeftChanged();
    }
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

void TCustomVIDarOdurir::keyPressEvent(QKeyEvent* event) {
    const bool used = KeyDown(event->key(), event->modifiers());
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

// ---------------------------------------------------------------- view hooks

void TCustomVIDarOdurir::InvalidateAll() {
    viewport()->update();
}

void TCustomVIDarOdurir::InvalidateCell(int32_t col, int32_t row) {
    TVIDGridBase::InvalidateCell(col, row);
}

void TCustomVIDarOdurir::InvalidateRows(int32_t fromRow, int32_t toRow) {
    const QRect r = BlockRect(0, fromRow, ColCount() - 1, toRow);
    if (!r.isEmpty()) {
        InvalidateGridRect(r);
    }
}

void TCustomVIDarOdurir::BeginBusy() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void TCustomVIDarOdurir::EndBusy() {
    QGuiApplication::restoreOverrideCursor();
}

void TCustomVIDarOdurir::SizesChanged() {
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
    FSyncingCursor = true;
    FocusCell(col, row, true, true);
    FSyncingCursor = false;
    const bool inChar = FCore->CaretInCharField();
    if (inChar != FCaretInCharField) {
        FCaretInCharField = inChar;
        InvalidateAll(); // the active-field colours move
    }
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
                if (OnSelectionChanged) {
                    OnSelectionChanged();
                }
            },
            Qt::QueuedConnection);
    }
}

bool TCustomVIDarOdurir::CanFocus() const {
    const QWidget* form = window();
    return focusPolicy() != Qt::NoFocus && isEnabled() && isVisible() && form->isEnabled() &&
           form->isVisible();
}

bool TCustomVIDarOdurir::SelectCell(int32_t col, int64_t row) {
    if (FSyncingCursor) {
        return true;
    }
    // The core decides: admission, selection extension, then it moves the
    // grid's cell back through CursorMoved.
    FCore->MoveCursor(col, row, FPointerIntent);
    return false;
}

// ---------------------------------------------------------------- painting

void TCustomVIDarOdurir::DrawFrame(QPainter& p, const QRect& rect, TColor color) {
    const QRect r = rect.adjusted(0, 0, -1, -1);
    p.save();
    p.setBrush(Qt::NoBrush);
    if (FFocusFrame) {
        // A dotted frame that inverts what lies under it.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.setPen(QPen(Qt::white, 1, Qt::DotLine));
    } else {
        p.setPen(QPen(Q(color), 1));
    }
    p.drawRect(r);
    p.restore();
}

void TCustomVIDarOdurir::DrawCell(QPainter& p, int32_t col, int64_t row, const QRect& cell,
                                  std::u16string text, TCellColors colors, int32_t position,
                                  bool selected) {
    TVIDCellCanvas canvas;
    canvas.SetBrushColor(colors.Fill);
    canvas.SetTextBackground(colors.TextBackground);
    canvas.SetFontColor(colors.Text);
    FDrawCellPosition = position;
    FDrawCellSelected = selected;
    const QRect charRect(cell.left(), cell.top(), FCharWidth, cell.height());
    const QRect& handlerRect = col == 0 ? cell : charRect;
    bool defaultDraw = true;
    if (OnDrawCell) {
        OnDrawCell(*this, canvas, col, row, text, handlerRect, defaultDraw);
    }
    // Over the drawn cell, and also over one the handler left undrawn.
    const auto dragBar = qScopeGuard([&] {
        if (position >= 0 && FDragCellShown && col == FDragCell.Col && row == FDragCell.Row) {
            DrawDragCellBar(p, cell, Q(canvas.FontColor()));
        }
    });
    if (!defaultDraw) {
        return;
    }
    p.fillRect(cell, Q(canvas.BrushColor()));
    const QRect textRect = col == 0 ? cell : charRect.intersected(cell);
    if (canvas.TextBackground() != canvas.BrushColor()) {
        p.fillRect(textRect, Q(canvas.TextBackground()));
    }
    if (text.empty()) {
        return;
    }
    p.setPen(Q(canvas.FontColor()));
    if (col == 0) {
        const QString s = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
        const int w = p.fontMetrics().horizontalAdvance(s);
        p.save();
        p.setClipRect(textRect);
        p.drawText(QPoint(cell.right() + 1 - w - 4, cell.top() + FAscent), s);
        p.restore();
    } else if (text.size() == 1 && FBatchingText) {
        // One glyph fits its character rectangle: collected and drawn with the
        // others of its colour in one run at the end of the row.
        TGlyphBatch& batch = FGlyphBatches[canvas.FontColor()];
        batch.Indexes.push_back(GlyphIndex(text[0]));
        batch.Positions.emplace_back(cell.left(), cell.top() + FAscent);
    } else if (text.size() == 1) {
        p.drawStaticText(cell.topLeft(), Glyph(text[0]));
    } else {
        const QString s = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
        p.save();
        p.setClipRect(textRect);
        p.drawText(QPoint(cell.left(), cell.top() + FAscent), s);
        p.restore();
    }
}

quint32 TCustomVIDarOdurir::GlyphIndex(char16_t ch) {
    if (ch < 256 && FGlyphIndexKnown[ch]) {
        return FGlyphIndexes[ch];
    }
    const QChar c(ch);
    const QList<quint32> indexes = FRawFont.glyphIndexesForString(QString(&c, 1));
    const quint32 index = indexes.isEmpty() ? 0 : indexes.front();
    if (ch < 256) {
        FGlyphIndexes[ch] = index;
        FGlyphIndexKnown[ch] = true;
    }
    return index;
}

void TCustomVIDarOdurir::FlushGlyphs(QPainter& p) {
    for (auto& [color, batch] : FGlyphBatches) {
        if (batch.Indexes.empty()) {
            continue;
        }
        QGlyphRun run;
        run.setRawFont(FRawFont);
        run.setGlyphIndexes(batch.Indexes);
        run.setPositions(batch.Positions);
        p.setPen(Q(color));
        p.drawGlyphRun(QPointF(0, 0), run);
        batch.Indexes.clear();
        batch.Positions.clear();
    }
}

const QStaticText& TCustomVIDarOdurir::Glyph(char16_t ch) {
    auto it = FGlyphs.find(ch);
    if (it == FGlyphs.end()) {
        QStaticText text{QString(QChar(ch))};
        text.setTextFormat(Qt::PlainText);
        text.prepare(QTransform(), font());
        it = FGlyphs.emplace(ch, std::move(text)).first;
    }
    return it->second;
}

void TCustomVIDarOdurir::PaintRulerCell(QPainter& p, int32_t col, const QRect& cell) {
    const vid::TVIDGeometry& geo = FCore->Geometry();
    const int32_t h = geo.H();
    std::u16string text;
    if (col >= 2 && col <= h + 1) {
        const std::string& ruler = FCore->HexRulerText();
        const size_t i = static_cast<size_t>(col - 2);
        if (i < ruler.size()) {
            text.push_back(static_cast<char16_t>(static_cast<unsigned char>(ruler[i])));
        }
    } else if (col == h + 2) {
        text = u"  ";
    } else if (col >= h + 3) {
        const std::string& ruler = FCore->CharRulerText();
        const size_t i = static_cast<size_t>(col - h - 3);
        if (i < ruler.size()) {
            text.push_back(static_cast<char16_t>(static_cast<unsigned char>(ruler[i])));
        }
    }
    const bool current = col == Col();
    DrawCell(p, col, 0, cell, text,
             {FColors.OffsetBackGround(), current ? FColors.CurrentOffset() : FColors.Offset(),
              current ? FColors.CurrentOffsetBackground() : FColors.OffsetBackGround()},
             -1, false);
}

void TCustomVIDarOdurir::PaintOffsetCell(QPainter& p, int64_t row, const QRect& cell) {
    const int64_t first = (row - 2) * FCore->BytesPerRow();
    const std::string offset = FCore->GetOffsetString(static_cast<uint32_t>(first));
    const std::u16string text(offset.begin(), offset.end());
    const bool current = row == Row();
    const TColor fill = current ? FColors.CurrentOffsetBackground() : FColors.OffsetBackGround();
    DrawCell(p, 0, row, cell, text,
             {fill, current ? FColors.CurrentOffset() : FColors.Offset(), fill}, -1, false);
    // Bookmark icons of this row, in index order.
    for (int i = 0; i < 10; ++i) {
        const vid::TVIDBookmark b = FCore->Bookmarks()[static_cast<size_t>(i)];
        if (b.Position >= 0 && FCore->GetRow(b.Position) == row) {
            const int icon = b.InCharField ? i + 10 : i;
            p.drawImage(QPoint(cell.left() + 3, cell.top() + (cell.height() - 10) / 2),
                        FBookmarkBitmap, QRect(icon * 10, 0, 10, 10));
        }
    }
}

void TCustomVIDarOdurir::PaintDataCell(QPainter& p, int32_t col, int64_t row, const QRect& cell,
                                       bool focused) {
    vid::TVIDEditorCore& core = *FCore;
    const vid::TVIDGeometry& geo = core.Geometry();
    const int32_t h = geo.H();
    const int32_t lastCol = geo.GetLastCharCol();
    const int32_t size = core.GetDataSize();
    if (col != h + 2 && col >= 2) {
        const int32_t pos = core.GetPositionAtCursor(col, row);
        if (pos < size) {
            const bool inChar = geo.GetIsCharFieldCol(col);
            const bool active = inChar == FCaretInCharField;
            const bool wideEnd = col == h + 1 || col == lastCol;
            const auto rgb = [this](TColor c) { return ColorToRGB(c, palette()); };
            TColor fill =
                active && !wideEnd ? FColors.ActiveFieldBackground() : FColors.Background();
            TColor text, background;
            std::u16string s;
            const uint8_t* data = core.GetFastPointer();
            if (inChar) {
                if (geo.UnicodeChars()) {
                    char16_t w = vid::ReadWideChar(data + pos, std::min(2, size - pos),
                                                   geo.UnicodeBigEndian());
                    s.push_back(vid::MaskWideChar(w, core.MaskChar(), core.MaskedChars()));
                } else {
                    const uint8_t ansi = vid::TranslateToAnsiChar(
                        core.Translation(), data[pos], core.MaskChar(), core.MaskedChars());
                    s.push_back(vid::AnsiToUnicode(ansi));
                }
            } else {
                const uint8_t v = data[pos];
                const bool high = ((col - 2) % 2) == (core.SwapNibbles ? 1 : 0);
                s.push_back(static_cast<char16_t>(core.HexDigits()[high ? v >> 4 : v & 15]));
            }
            const bool changed =
                core.HasChanged(pos) || (inChar && geo.UnicodeChars() && core.HasChanged(pos + 1));
            if (changed) {
                text = FColors.ChangedText();
                background = FColors.ChangedBackground();
            } else {
                background = active ? FColors.ActiveFieldBackground() : FColors.Background();
                if (inChar) {
                    text = clWindowText;
                } else {
                    const int32_t group = (col - 2) / (2 * geo.BytesPerColumn());
                    text = group % 2 == 0 ? FColors.OddColumn() : FColors.EvenColumn();
                }
            }
            const bool selected =
                core.HasSelection() && pos >= core.SelLower() && pos <= core.SelUpper();
            if (selected && !(FHideSelection && !focused)) {
                text = vid::InvertColor(rgb(text));
                background = vid::InvertColor(rgb(background));
                if (!wideEnd && pos != core.SelUpper()) {
                    fill = vid::InvertColor(rgb(fill));
                }
                if (FGraySelection && !focused) {
                    text = vid::FadeToGray(text);
                    background = vid::FadeToGray(background);
                }
            }
            DrawCell(p, col, row, cell, s, {fill, text, background}, pos, selected);
        } else if (FDragCellShown && col == FDragCell.Col && row == FDragCell.Row) {
            // A drop after the last byte: the bar stands in the empty cell.
            DrawDragCellBar(p, cell, Q(clWindowText));
        }
    }
    // Frames over the character rectangle.
    const QRect frame(cell.left(), cell.top(), FCharWidth, cell.height());
    if (focused && row == Row() && col == core.GetOtherFieldColCheck(Col())) {
        DrawFrame(p, frame, FColors.CursorFrame());
    }
    if (FShowPosition && !focused && row == Row() && col == Col()) {
        DrawFrame(p, frame, FColors.NonFocusCursorFrame());
    }
    if (FDrawGridLines) {
        p.setPen(Q(FColors.Grid()));
        p.drawLine(cell.left(), cell.bottom(), cell.right(), cell.bottom());
        if (col == h + 2) {
            p.drawLine(cell.left(), cell.top(), cell.left(), cell.bottom());
        }
        if (col == lastCol) {
            p.drawLine(cell.right(), cell.top(), cell.right(), cell.bottom() - 1);
        }
    }
}

bool TCustomVIDarOdurir::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Paint) {
        FPaintRegion = static_cast<QPaintEvent*>(event)->region();
    }
    return TVIDGridBase::viewportEvent(event);
}

void TCustomVIDarOdurir::PaintGrid(QPainter& p, const QRect& dirty) {
    // Painted directly (not through a paint event) the rectangle is the region.
    const QRegion region = FPaintRegion.isEmpty() ? QRegion(dirty) : FPaintRegion;
    FPaintRegion = QRegion();
    FColorCache.clear(); // the palette may have changed since the last paint
    p.setFont(font());
    const bool focused = hasFocus();
    const TGridAxisInfo horz = HorzAxisInfo();
    const TGridAxisInfo vert = VertAxisInfo();
    // Visits the visible cells of a row from a column on, inside the dirty area.
    auto eachCell = [&](int64_t row, int32_t fromCol, int32_t toCol, auto&& paint) {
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
    if (FCore->ShowRuler) {
        eachCell(0, 0, 1, [&](int32_t c, const QRect& r) {
            DrawCell(p, c, 0, r, {},
                     {FColors.OffsetBackGround(), FColors.Offset(), FColors.OffsetBackGround()}, -1,
                     false);
        });
        eachCell(0, LeftCol(), ColCount() - 1,
                 [&](int32_t c, const QRect& r) { PaintRulerCell(p, c, r); });
    }
    // Offsets first (with the bookmark icons), then the data cells.
    auto eachRow = [&](auto&& paint) {
        for (int64_t row = TopRow(); row < RowCount(); ++row) {
            const QRect r0 = CellRect(0, row);
            if (r0.isEmpty() || r0.top() > dirty.bottom()) {
                break;
            }
            if (r0.bottom() >= dirty.top()) {
                paint(row);
            }
        }
    };
    eachRow([&](int64_t row) {
        eachCell(row, 0, 1, [&](int32_t c, const QRect& r) {
            if (c == 0) {
                PaintOffsetCell(p, row, r);
            } else if (FDrawGridLines) {
                p.setPen(Q(FColors.Grid()));
                p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
            }
        });
    });
    eachRow([&](int64_t row) {
        eachCell(row, LeftCol(), ColCount() - 1,
                 [&](int32_t c, const QRect& r) { PaintDataCell(p, c, row, r, focused); });
        if (FBatchingText) {
            FlushGlyphs(p);
        }
    });
    const QColor background = Q(FColors.Background());
    if (horz.GridBoundary < horz.GridExtent) {
        p.fillRect(
            QRect(horz.GridBoundary, 0, horz.GridExtent - horz.GridBoundary, vert.GridBoundary),
            background);
        p.fillRect(QRect(horz.GridBoundary, 0, horz.GridExtent - horz.GridBoundary,
                         RowHeight(0) + RowHeight(1)),
                   Q(FColors.OffsetBackGround()));
    }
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
    if (FCaretVisible && FCaretBlinkOn && FCaretPos.x() >= 0) {
        // A white area inverts what lies under the caret.
        p.save();
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.fillRect(CaretGlyphRect().translated(FCaretPos), Qt::white);
        p.restore();
    }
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
