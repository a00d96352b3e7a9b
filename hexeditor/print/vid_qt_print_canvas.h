// The print canvas on a QPainter (a printer page, a PDF, a recorded QPicture):
// measures in the painter's device pixels with a font of a given point size
// at the device's resolution, and draws composed print lines cell by cell.
#pragma once

#include "hexeditor/core/print/vid_canvas_printer.h"
#include "hexeditor/render/vid_qt_colors.h"

#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QPalette>
#include <QRawFont>

#include <unordered_map>
#include <vector>

namespace korvane {

class TVIDQtPrintCanvas : public vid::TVIDPrintCanvas {
public:
    // font's point size is what FontSize reports; dpi is the device's
    // vertical resolution; system colours resolve through palette.
    TVIDQtPrintCanvas(QPainter& painter, const QFont& font, int dpi, const QPalette& palette);

    int32_t FontSize() const override { return FPoints; }
    void SetFontSize(int32_t points) override;
    void SaveFont() override { FSaved.push_back(FPoints); }
    void RestoreFont() override;
    int32_t CellWidth() override { return FCellWidth; }
    int32_t LineHeight() override { return FLineHeight; }
    int32_t TextWidth(std::string_view utf8) override;
    void SetBrush(vid::TVIDColor color) override { FBrush = color; }
    void SetFontColor(vid::TVIDColor color) override { FFontColor = color; }
    void FillRect(const vid::TVIDPrintRect& rect) override;
    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
    void TextOut(int32_t x, int32_t y, std::string_view utf8) override;
    void DrawPrintLine(const vid::TVIDPrintLine& line, int32_t x, int32_t y, int32_t h, bool ruler,
                       vid::TVIDPrintFlags flags, const vid::TVIDPrintCellStyle& base) override;

    // The colour resolver the cell styles invert and compare with.
    vid::TVIDSysColorResolver Resolver() const;

private:
    struct TGlyph {
        quint32 Index = 0;     // 0: the font lacks the character
        bool FitsCell = false; // the ink stays inside one cell
    };
    void Apply();
    const TGlyph& Glyph(char16_t ch, bool bold);
    // Characters first..last of line from x, each at its cell's left edge.
    void DrawRun(const vid::TVIDPrintLine& line, size_t first, size_t last, int32_t x, int32_t y,
                 bool bold, const QColor& color);
    // One character clipped to its cell, through the text layout (fallback fonts).
    void DrawClipped(char16_t ch, int32_t x, int32_t y, bool bold);

    QPainter& FPainter;
    QFont FFont;
    QFont FBold;
    int FDpi;
    const QPalette& FPalette;
    int32_t FPoints = 10;
    std::vector<int32_t> FSaved;
    int32_t FCellWidth = 1;
    int32_t FLineHeight = 1;
    int32_t FAscent = 1;
    vid::TVIDColor FBrush = vid::clWhite;
    vid::TVIDColor FFontColor = vid::clBlack;
    // Glyphs are placed cell by cell: one glyph run per run of cells.
    QRawFont FRaw[2];
    std::unordered_map<char16_t, TGlyph> FGlyphs[2];
    QList<quint32> FIndexes;
    QList<QPointF> FPositions;
    QGlyphRun FGlyphRun;
    bool FRecording = false; // painting into a QPicture
};

} // namespace korvane
