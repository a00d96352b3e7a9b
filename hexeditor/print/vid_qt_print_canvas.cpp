/*
 * Prints composed lines onto a QPainter, and measures in the pixels of the painter's device. The
 * constructor fixes a point size. Apply turns that size into a pixel font at the device's dpi and
 * measures the cell width, line height and ascent that every drawing call uses. DrawPrintLine
 * splits a line into runs of cells with equal style, fills each run's background when needed and
 * hands the run to DrawRun. DrawRun places each non-space character at its cell's left edge:
 * glyphs that fit go into one glyph run, and the rest go through DrawClipped. Apply also empties
 * the per-weight glyph caches, because their indexes and ink bounds belong to one font size.
 */
#include "hexeditor/print/vid_qt_print_canvas.h"

#include <QFontInfo>

#include <cmath>

namespace korvane {

TVIDQtPrintCanvas::TVIDQtPrintCanvas(QPainter& painter, const QFont& font, int dpi,
                                     const QPalette& palette)
    : FPainter(painter), FFont(font), FDpi(dpi > 0 ? dpi : 96), FPalette(palette) {
    // A font sized in pixels reports a point size of -1, so its pixel size is turned into points
    // at the device's dpi: 16 px at 96 dpi gives 16 * 72 / 96 = 12 points.
    const qreal points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / FDpi;
    // Rounded and kept at least 1, so Apply never asks for a zero-pixel font.
    FPoints = std::max(1, static_cast<int32_t>(std::lround(points)));
    Apply();
}

void TVIDQtPrintCanvas::Apply() {
    // Pixels of the device, so measuring and drawing agree on every device.
    FFont.setPixelSize(std::max(1, static_cast<int>(std::lround(FPoints * FDpi / 72.0))));
    // Cleared so the regular font stays regular even when the caller's font was bold; FBold
    // differs from it only in weight.
    FFont.setBold(false);
    FBold = FFont;
    FBold.setBold(true);
    FPainter.setFont(FFont);
    // Metrics bound to the painter's device use its resolution, not the screen's.
    const QFontMetrics fm(FFont, FPainter.device());
    // Every cell's left edge is a multiple of this advance of 'w', which is at least 1, so cells
    // never collapse.
    FCellWidth = std::max(1, fm.horizontalAdvance(QLatin1Char('w')));
    FLineHeight = std::max(1, fm.height());
    FAscent = fm.ascent();
    // A recorded QPicture keeps drawn texts but not glyph runs, so DrawRun checks this to choose
    // how it draws.
    FRecording = FPainter.device()->devType() == QInternal::Picture;
    // Raw fonts for both weights are rebuilt from the resized fonts, and the caches are cleared
    // because their glyph indexes and ink bounds came from the old fonts.
    FRaw[0] = QRawFont::fromFont(FFont);
    FRaw[1] = QRawFont::fromFont(FBold);
    FGlyphs[0].clear();
    FGlyphs[1].clear();
}

// Looks each character up once per weight: index 0 holds the regular cache, index 1 the bold
// cache.
const TVIDQtPrintCanvas::TGlyph& TVIDQtPrintCanvas::Glyph(char16_t ch, bool bold) {
    auto& cache = FGlyphs[bold ? 1 : 0];
    auto it = cache.find(ch);
    if (it != cache.end()) {
        return it->second;
    }
    TGlyph g;
    const QRawFont& raw = FRaw[bold ? 1 : 0];
    const QChar c(ch);
    // A surrogate half cannot be mapped to a glyph on its own, and an invalid raw font maps
    // nothing. Such characters keep Index 0, and DrawRun sends them through DrawClipped.
    if (raw.isValid() && !c.isSurrogate()) {
        const QList<quint32> indexes = raw.glyphIndexesForString(QString(c));
        g.Index = indexes.isEmpty() ? 0 : indexes.front();
        if (g.Index != 0) {
            const QRectF ink = raw.boundingRect(g.Index);
            // Half a pixel of slack absorbs rounding: with a cell width of 8, ink reaching 8.4
            // still fits, but ink reaching 9 does not.
            g.FitsCell = ink.left() >= -0.5 && ink.right() <= FCellWidth + 0.5;
        }
    }
    // An unordered_map keeps references to its elements valid across rehashing, so the returned
    // reference lasts until Apply clears the cache.
    return cache.emplace(ch, g).first->second;
}

void TVIDQtPrintCanvas::SetFontSize(int32_t points) {
    // Sizes below 1 become 1. An unchanged size skips Apply and keeps the glyph caches.
    points = std::max(1, points);
    if (points != FPoints) {
        FPoints = points;
        Apply();
    }
}

void TVIDQtPrintCanvas::RestoreFont() {
    // With nothing saved, this does nothing. Each call pops exactly one size pushed by SaveFont.
    if (!FSaved.empty()) {
        SetFontSize(FSaved.back());
        FSaved.pop_back();
    }
}

// Measures with the regular font in device pixels; bold text is never measured here.
int32_t TVIDQtPrintCanvas::TextWidth(std::string_view utf8) {
    const QFontMetrics fm(FFont, FPainter.device());
    return fm.horizontalAdvance(
        QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

// Fills with the colour last given to SetBrush, resolving a system colour through the palette.
void TVIDQtPrintCanvas::FillRect(const vid::TVIDPrintRect& r) {
    FPainter.fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), ToQColor(FBrush, FPalette));
}

void TVIDQtPrintCanvas::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // Lines in the pen's colour of a fresh canvas: black, a device pixel wide.
    FPainter.setPen(QPen(Qt::black, 0));
    FPainter.drawLine(x1, y1, x2, y2);
}

void TVIDQtPrintCanvas::TextOut(int32_t x, int32_t y, std::string_view utf8) {
    // DrawRun may leave the bold font set on the painter, so the regular font is set again before
    // drawing.
    FPainter.setFont(FFont);
    FPainter.setPen(ToQColor(FFontColor, FPalette));
    // y is the top of the text line; adding the ascent gives the baseline that drawText expects.
    FPainter.drawText(QPoint(x, y + FAscent),
                      QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

// The styles are built with this resolver, and drawing also uses FPalette, so a style compares
// equal exactly when it would draw the same.
vid::TVIDSysColorResolver TVIDQtPrintCanvas::Resolver() const {
    const QPalette* palette = &FPalette;
    return [palette](uint32_t sys) { return SystemColor(sys, *palette); };
}

// Goes through Qt's text layout, which may choose a fallback font for a character the raw font
// lacks. The ink is clipped to the cell so it cannot spill into its neighbours.
void TVIDQtPrintCanvas::DrawClipped(char16_t ch, int32_t x, int32_t y, bool bold) {
    const QRect cell(x, y, FCellWidth, FLineHeight);
    // save and restore undo the font and the narrowed clip, so the next cell starts from the
    // painter's earlier state.
    FPainter.save();
    FPainter.setFont(bold ? FBold : FFont);
    FPainter.setClipRect(cell, Qt::IntersectClip);
    FPainter.drawText(QPoint(x, y + FAscent), QString(QChar(ch)));
    FPainter.restore();
}

// Character k lands at x + (k - first) * cell width: with first 4, k 6 and a cell width of 8, it
// lands at x + 16.
void TVIDQtPrintCanvas::DrawRun(const vid::TVIDPrintLine& line, size_t first, size_t last,
                                int32_t x, int32_t y, bool bold, const QColor& color) {
    FPainter.setPen(color);
    // The member lists are reused for each run and emptied first, so nothing from the previous run
    // gets drawn again.
    FIndexes.clear();
    FPositions.clear();
    for (size_t k = first; k < last; ++k) {
        const char16_t ch = line[k].Ch;
        // Spaces draw no ink, and the run's background was already filled by the caller.
        if (ch == u' ') {
            continue;
        }
        const int32_t left = x + static_cast<int32_t>(k - first) * FCellWidth;
        const TGlyph& g = Glyph(ch, bold);
        if (g.Index != 0 && g.FitsCell && FRecording) {
            // A picture keeps texts but not glyph runs.
            FPainter.setFont(bold ? FBold : FFont);
            FPainter.drawText(QPoint(left, y + FAscent), QString(QChar(ch)));
        } else if (g.Index != 0 && g.FitsCell) {
            FIndexes.push_back(g.Index);
            FPositions.push_back(QPointF(left, y + FAscent));
        } else {
            DrawClipped(ch, left, y, bold);
        }
    }
    // The positions are absolute, so the whole run is drawn once from origin (0, 0) with the raw
    // font of this run's weight.
    if (!FIndexes.isEmpty()) {
        FGlyphRun.setRawFont(FRaw[bold ? 1 : 0]);
        FGlyphRun.setGlyphIndexes(FIndexes);
        FGlyphRun.setPositions(FPositions);
        FPainter.drawGlyphRun(QPointF(0, 0), FGlyphRun);
    }
}

// Draws a line cell by cell with the same cell width that layout measured. A ruler is underlined
// when background colours are off or printing is monochrome, and then its cells reach one and a
// half line heights: with h = 20, cellBottom is y + 30.
void TVIDQtPrintCanvas::DrawPrintLine(const vid::TVIDPrintLine& line, int32_t x0, int32_t y,
                                      int32_t h, bool ruler, vid::TVIDPrintFlags flags,
                                      const vid::TVIDPrintCellStyle& base) {
    const bool underlined =
        ruler && (!flags.Has(vid::pfUseBackgroundColor) || flags.Has(vid::pfMonochrome));
    const int32_t cellBottom = underlined ? y + 3 * h / 2 : y + h;
    const vid::TVIDSysColorResolver resolve = Resolver();
    // Cells of one style form a run: one fill and one text per run.
    size_t i = 0;
    while (i < line.size()) {
        // The style of every cell is computed and compared, so a colour change or a weight change
        // starts a new run.
        const vid::TVIDPrintCellStyle style = vid::PrintCellStyle(line[i], flags, base, resolve);
        size_t j = i + 1;
        while (j < line.size() && vid::PrintCellStyle(line[j], flags, base, resolve) == style) {
            ++j;
        }
        const int32_t left = x0 + static_cast<int32_t>(i) * FCellWidth;
        const int32_t right = x0 + static_cast<int32_t>(j) * FCellWidth;
        // The page was filled with the base brush already.
        if (style.Brush != base.Brush || underlined) {
            FPainter.fillRect(QRect(left, y, right - left, cellBottom - y),
                              ToQColor(style.Brush, FPalette));
        }
        DrawRun(line, i, j, left, y, style.Bold, ToQColor(style.FontColor, FPalette));
        i = j;
    }
    // Each cell gets its own underline one pixel below the line height, drawn in the base font
    // colour. Width 0 makes a cosmetic pen one device pixel wide.
    if (underlined) {
        FPainter.setPen(QPen(ToQColor(base.FontColor, FPalette), 0));
        for (size_t k = 0; k < line.size(); ++k) {
            const int32_t left = x0 + static_cast<int32_t>(k) * FCellWidth;
            FPainter.drawLine(left, y + h + 1, left + FCellWidth, y + h + 1);
        }
    }
}

} // namespace korvane
