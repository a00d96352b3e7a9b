// Draws cell looks onto any QPainter (a widget now, a printer page later).
// Single glyphs are collected per font and colour and drawn as one glyph run
// per row, clipped to the row, which keeps a full repaint at a few runs per
// row instead of a text layout per cell. A glyph the font lacks is taken from
// the font Qt falls back to.
#pragma once

#include "hexeditor/core/render/vid_cell_look.h"
#include "hexeditor/render/vid_qt_colors.h"

#include <QFont>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QStaticText>

#include <array>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

namespace korvane {

class TVIDCellPainter {
public:
    // Where a character's glyph comes from.
    struct TGlyph {
        int Font = 0;          // index into the raw fonts, 0 being the painter's font
        quint32 Index = 0;     // glyph index in that font
        bool FitsWidth = true; // the glyph's ink stays inside one character's width
    };

    // Prepares the glyph caches for a font and measures it.
    void SetFont(const QFont& font, int charWidth);
    const QFont& Font() const { return FFont; }
    int Ascent() const { return FAscent; }

    // Starts painting on p; system colours resolve through palette.
    void Begin(QPainter& p, const QPalette& palette);
    QPainter& Painter() { return *FPainter; }
    // The colour of a colour number, resolved once per paint.
    const QColor& Color(TColor c) const {
        for (const auto& [key, color] : FColorCache) {
            if (key == c) {
                return color;
            }
        }
        FColorCache.emplace_back(c, ToQColor(c, *FPalette));
        return FColorCache.back().second;
    }

    // Fill of the cell, the text background over textRect, then the text: right
    // aligned for offsets, else from textRect's left edge. Single glyphs wait
    // for FlushRow.
    void Draw(const vid::TVIDCellLook& look, const QRect& cell, const QRect& textRect);
    // Draws the glyphs collected since the last flush, clipped to band.
    void FlushRow(const QRect& band);
    // A frame inside rect: dotted and inverting, or solid in color.
    void DrawFrame(const QRect& rect, TColor color, bool inverting);
    // The grid lines a look asks for along its cell.
    void DrawGridLines(const vid::TVIDCellLook& look, const QRect& cell, TColor color);
    void DrawLine(int x1, int y1, int x2, int y2, TColor color);
    // The drop mark: a two-pixel bar at the cell's left edge.
    void DrawDragBar(const QRect& cell, TColor color);
    // Everything a frame inside rect may touch on a device of any pixel ratio:
    // a one-pixel pen on a scaled device reaches past the logical rectangle.
    static QRect FrameRepaintRect(const QRect& rect) { return rect.adjusted(-1, -1, 1, 1); }

    // The glyph drawn for a character, falling back to another font when the
    // painter's font has none.
    TGlyph Glyph(char16_t ch);
    const QRawFont& RawFont(int index) const { return FRawFonts[static_cast<size_t>(index)]; }

private:
    struct TGlyphBatch {
        int Font;
        TColor Color;
        QList<quint32> Indexes;
        QList<QPointF> Positions;
    };
    TGlyph ResolveGlyph(char16_t ch);
    int AddRawFont(const QRawFont& font);
    void DrawGlyphs(int font, const QList<quint32>& indexes, const QList<QPointF>& positions,
                    const QColor& color);
    const QStaticText& StaticText(char16_t ch);

    QPainter* FPainter = nullptr;
    const QPalette* FPalette = nullptr;
    // A handful of colours per paint: a short list beats hashing.
    mutable std::deque<std::pair<TColor, QColor>> FColorCache;
    QFont FFont;
    int FAscent = 12;
    int FCharWidth = 8;
    bool FBatching = false;
    std::vector<QRawFont> FRawFonts;
    std::array<TGlyph, 256> FLatinGlyphs{};
    std::array<bool, 256> FLatinKnown{};
    std::unordered_map<char16_t, TGlyph> FOtherGlyphs;
    std::vector<TGlyphBatch> FBatches;
    std::unordered_map<char16_t, QStaticText> FStaticTexts;
    QGlyphRun FRun;
};

} // namespace korvane
