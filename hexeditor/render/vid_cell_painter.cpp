/*
 * Paints cell looks through a bound QPainter. Begin must come before Draw, because Draw
 * dereferences the painter and palette stored there. Draw fills the cell, then either queues a
 * single fitting glyph in a batch for its raw font and colour, or draws the text at once, clipped.
 * FlushRow draws and empties the batches, so callers flush after each row. Glyph resolves a
 * character in the painter's raw font and, when that font lacks it, in the raw font that a
 * QTextLayout falls back to; AddRawFont records that fallback font. The first 256 code units use
 * array caches, and the rest use a hash map.
 */
#include "hexeditor/render/vid_cell_painter.h"

#include <QFontMetrics>
#include <QTextLayout>

namespace korvane {

void TVIDCellPainter::SetFont(const QFont& font, int charWidth) {
    FFont = font;
    FCharWidth = charWidth;
    FAscent = QFontMetrics(font).ascent();
    FRawFonts.clear();
    FRawFonts.push_back(QRawFont::fromFont(font));
    // Glyph batching is used only when the primary raw font is valid; otherwise Draw always takes
    // the text path.
    FBatching = FRawFonts.front().isValid();
    // Cached glyphs, static texts and queued batches all refer to the old font or its raw-font
    // indexes, so all of them are dropped.
    FLatinKnown.fill(false);
    FOtherGlyphs.clear();
    FStaticTexts.clear();
    FBatches.clear();
}

void TVIDCellPainter::Begin(QPainter& p, const QPalette& palette) {
    FPainter = &p;
    FPalette = &palette;
    FColorCache.clear(); // the palette may have changed since the last paint
    // The text path of Draw uses the painter's current font, so the grid font is set here once per
    // paint.
    p.setFont(FFont);
}

TVIDCellPainter::TGlyph TVIDCellPainter::Glyph(char16_t ch) {
    // Code units below 256 use flat arrays. FLatinKnown tells a character not yet resolved apart
    // from one resolved to glyph index 0.
    if (ch < 256) {
        if (!FLatinKnown[ch]) {
            FLatinGlyphs[ch] = ResolveGlyph(ch);
            FLatinKnown[ch] = true;
        }
        return FLatinGlyphs[ch];
    }
    auto it = FOtherGlyphs.find(ch);
    if (it == FOtherGlyphs.end()) {
        it = FOtherGlyphs.emplace(ch, ResolveGlyph(ch)).first;
    }
    return it->second;
}

// The linear search gives each fallback font one index, so glyphs from the same font share a batch
// in Draw.
int TVIDCellPainter::AddRawFont(const QRawFont& font) {
    for (size_t i = 0; i < FRawFonts.size(); ++i) {
        if (FRawFonts[i] == font) {
            return static_cast<int>(i);
        }
    }
    FRawFonts.push_back(font);
    return static_cast<int>(FRawFonts.size() - 1);
}

TVIDCellPainter::TGlyph TVIDCellPainter::ResolveGlyph(char16_t ch) {
    TGlyph glyph;
    const QChar c(ch);
    const QString s(&c, 1);
    const QRawFont& primary = FRawFonts.front();
    const QList<quint32> indexes = primary.glyphIndexesForString(s);
    glyph.Index = indexes.isEmpty() ? 0 : indexes.front();
    // Surrogate halves are never laid out alone; they keep index 0 of the primary font.
    if (glyph.Index == 0 && !c.isSurrogate()) {
        // Laying the character out lets Qt pick the font that has it.
        QTextLayout layout(s, FFont);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        // The first run with a nonzero glyph and a valid raw font wins. If no run has one, Font
        // stays 0 and Index stays 0.
        for (const QGlyphRun& run : layout.glyphRuns()) {
            const QList<quint32> found = run.glyphIndexes();
            if (!found.isEmpty() && found.front() != 0 && run.rawFont().isValid()) {
                glyph.Font = AddRawFont(run.rawFont());
                glyph.Index = found.front();
                break;
            }
        }
    }
    const QRectF ink = RawFont(glyph.Font).boundingRect(glyph.Index);
    // Half a pixel of slack: with a character width of 8, ink from -0.3 to 8.4 still counts as
    // fitting.
    glyph.FitsWidth = ink.left() >= -0.5 && ink.right() <= FCharWidth + 0.5;
    return glyph;
}

// Each character's static text is laid out once with the painter's font; SetFont empties this
// cache.
const QStaticText& TVIDCellPainter::StaticText(char16_t ch) {
    auto it = FStaticTexts.find(ch);
    if (it == FStaticTexts.end()) {
        QStaticText text{QString(QChar(ch))};
        text.setTextFormat(Qt::PlainText);
        text.prepare(QTransform(), FFont);
        it = FStaticTexts.emplace(ch, std::move(text)).first;
    }
    return it->second;
}

void TVIDCellPainter::DrawGlyphs(int font, const QList<quint32>& indexes,
                                 const QList<QPointF>& positions, const QColor& color) {
    // The single QGlyphRun is reused for every draw. Positions are absolute, so it is drawn from
    // (0, 0), and the pen sets the glyph colour.
    FRun.setRawFont(RawFont(font));
    FRun.setGlyphIndexes(indexes);
    FRun.setPositions(positions);
    FPainter->setPen(color);
    FPainter->drawGlyphRun(QPointF(0, 0), FRun);
}

void TVIDCellPainter::Draw(const vid::TVIDCellLook& look, const QRect& cell,
                           const QRect& textRect) {
    QPainter& p = *FPainter;
    p.fillRect(cell, Color(look.Fill));
    // The text background is painted over textRect only when its colour differs from the fill,
    // which saves a second fill.
    if (look.TextBackground != look.Fill) {
        p.fillRect(textRect, Color(look.TextBackground));
    }
    const std::u16string& text = look.Text;
    if (text.empty()) {
        return;
    }
    // Only a single left-aligned character is batched. Offsets and longer texts never are.
    if (text.size() == 1 && !look.RightAligned && FBatching) {
        const TGlyph g = Glyph(text[0]);
        const QPointF origin(cell.left(), cell.top() + FAscent);
        // Batches are clipped only to the whole row band at flush time, so a glyph that does not
        // fit is drawn now, clipped to its own cell.
        if (!g.FitsWidth) {
            // Ink wider than its character would reach into the next cell.
            p.save();
            p.setClipRect(cell, Qt::IntersectClip);
            DrawGlyphs(g.Font, {g.Index}, {origin}, Color(look.TextColor));
            p.restore();
            return;
        }
        // Batches are searched linearly, and a new font-and-colour pair starts a new batch.
        // FlushRow empties batches but keeps them, so their lists are reused for the next row.
        for (TGlyphBatch& batch : FBatches) {
            if (batch.Font == g.Font && batch.Color == look.TextColor) {
                batch.Indexes.push_back(g.Index);
                batch.Positions.push_back(origin);
                return;
            }
        }
        FBatches.push_back({g.Font, look.TextColor, {g.Index}, {origin}});
        return;
    }
    // When batching is off, a single character is drawn as a static text clipped to its cell; any
    // other text is clipped to textRect.
    const bool glyph = text.size() == 1 && !look.RightAligned;
    p.save();
    p.setClipRect(glyph ? cell : textRect, Qt::IntersectClip);
    p.setPen(Color(look.TextColor));
    if (glyph) {
        p.drawStaticText(cell.topLeft(), StaticText(text[0]));
    } else {
        const QString s = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
        // Right-aligned text ends 4 pixels inside the cell: for a cell spanning 0 to 99 and text
        // 60 wide, x = 100 - 60 - 4 = 36.
        const int x = look.RightAligned
                          ? cell.right() + 1 - p.fontMetrics().horizontalAdvance(s) - 4
                          : cell.left();
        p.drawText(QPoint(x, cell.top() + FAscent), s);
    }
    p.restore();
}

// The painter is saved only if some batch holds glyphs, and it is then restored exactly once after
// all batches are drawn.
void TVIDCellPainter::FlushRow(const QRect& band) {
    bool clipped = false;
    for (TGlyphBatch& batch : FBatches) {
        if (batch.Indexes.empty()) {
            continue;
        }
        if (!clipped) {
            // Glyphs taller than the row stay inside it, as a repaint of the
            // neighbouring rows would cut them anyway.
            FPainter->save();
            FPainter->setClipRect(band, Qt::IntersectClip);
            clipped = true;
        }
        DrawGlyphs(batch.Font, batch.Indexes, batch.Positions, Color(batch.Color));
        batch.Indexes.clear();
        batch.Positions.clear();
    }
    if (clipped) {
        FPainter->restore();
    }
}

void TVIDCellPainter::DrawFrame(const QRect& rect, TColor color, bool inverting) {
    QPainter& p = *FPainter;
    // A one-pixel pen on drawRect covers width + 1 pixels, so shrinking the rectangle by one keeps
    // the frame inside rect.
    const QRect r = rect.adjusted(0, 0, -1, -1);
    p.save();
    p.setBrush(Qt::NoBrush);
    if (inverting) {
        // A dotted frame that inverts what lies under it.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.setPen(QPen(Qt::white, 1, Qt::DotLine));
    } else {
        p.setPen(QPen(Color(color), 1));
    }
    p.drawRect(r);
    p.restore();
}

void TVIDCellPainter::DrawLine(int x1, int y1, int x2, int y2, TColor color) {
    FPainter->setPen(Color(color));
    FPainter->drawLine(x1, y1, x2, y2);
}

void TVIDCellPainter::DrawGridLines(const vid::TVIDCellLook& look, const QRect& cell,
                                    TColor color) {
    if (look.GridBottom) {
        DrawLine(cell.left(), cell.bottom(), cell.right(), cell.bottom(), color);
    }
    if (look.GridLeft) {
        DrawLine(cell.left(), cell.top(), cell.left(), cell.bottom(), color);
    }
    if (look.GridRight) {
        // The right line stops one pixel above the cell's bottom edge, unlike the left line.
        DrawLine(cell.right(), cell.top(), cell.right(), cell.bottom() - 1, color);
    }
}

void TVIDCellPainter::DrawDragBar(const QRect& cell, TColor color) {
    QPainter& p = *FPainter;
    p.save();
    // The two-pixel pen is centred on cell.left() + 1 and runs from one pixel below the top to one
    // pixel above the bottom.
    p.setPen(QPen(Color(color), 2));
    p.drawLine(cell.left() + 1, cell.top() + 1, cell.left() + 1, cell.bottom() - 1);
    p.restore();
}

} // namespace korvane
