// The print canvas on a QPainter (a printer page, a PDF, a recorded QPicture):
// measures in the painter's device pixels with a font of a given point size
// at the device's resolution, and draws composed print lines cell by cell.
#pragma once

#include "hexeditor/core/print/vid_canvas_printer.h"
#include "hexeditor/render/vid_qt_colors.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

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
    void Apply();
    void DrawRun(const QString& text, int32_t x, int32_t y, bool bold, const QColor& color);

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
    // Whether every character of the plain or bold font advances one cell:
    // then a run of cells is drawn as one text.
    bool FFixedPitch = false;
    bool FBoldFixedPitch = false;
    vid::TVIDColor FBrush = vid::clWhite;
    vid::TVIDColor FFontColor = vid::clBlack;
    QString FRun;
};

} // namespace korvane
