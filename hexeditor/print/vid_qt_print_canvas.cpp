#include "hexeditor/print/vid_qt_print_canvas.h"

#include <QFontInfo>

#include <cmath>

namespace korvane {

TVIDQtPrintCanvas::TVIDQtPrintCanvas(QPainter& painter, const QFont& font, int dpi,
                                     const QPalette& palette)
    : FPainter(painter), FFont(font), FDpi(dpi > 0 ? dpi : 96), FPalette(palette) {
    const qreal points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / FDpi;
    FPoints = std::max(1, static_cast<int32_t>(std::lround(points)));
    Apply();
}

void TVIDQtPrintCanvas::Apply() {
    // Pixels of the device, so measuring and drawing agree on every device.
    FFont.setPixelSize(std::max(1, static_cast<int>(std::lround(FPoints * FDpi / 72.0))));
    FFont.setBold(false);
    FBold = FFont;
    FBold.setBold(true);
    FPainter.setFont(FFont);
    const QFontMetrics fm(FFont, FPainter.device());
    FCellWidth = std::max(1, fm.horizontalAdvance(QLatin1Char('w')));
    FLineHeight = std::max(1, fm.height());
    FAscent = fm.ascent();
    const QFontMetrics bm(FBold, FPainter.device());
    const QString probe = QStringLiteral("0123456789ABCDEFabcdef .:|Wiw");
    FFixedPitch = fm.horizontalAdvance(probe) == FCellWidth * probe.size();
    FBoldFixedPitch = bm.horizontalAdvance(probe) == FCellWidth * probe.size();
}

void TVIDQtPrintCanvas::SetFontSize(int32_t points) {
    FPoints = std::max(1, points);
    Apply();
}

void TVIDQtPrintCanvas::RestoreFont() {
    if (!FSaved.empty()) {
        FPoints = FSaved.back();
        FSaved.pop_back();
        Apply();
    }
}

int32_t TVIDQtPrintCanvas::TextWidth(std::string_view utf8) {
    const QFontMetrics fm(FFont, FPainter.device());
    return fm.horizontalAdvance(
        QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

void TVIDQtPrintCanvas::FillRect(const vid::TVIDPrintRect& r) {
    FPainter.fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), ToQColor(FBrush, FPalette));
}

void TVIDQtPrintCanvas::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // Lines in the pen's colour of a fresh canvas: black, a device pixel wide.
    FPainter.setPen(QPen(Qt::black, 0));
    FPainter.drawLine(x1, y1, x2, y2);
}

void TVIDQtPrintCanvas::TextOut(int32_t x, int32_t y, std::string_view utf8) {
    FPainter.setFont(FFont);
    FPainter.setPen(ToQColor(FFontColor, FPalette));
    FPainter.drawText(QPoint(x, y + FAscent),
                      QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

vid::TVIDSysColorResolver TVIDQtPrintCanvas::Resolver() const {
    const QPalette* palette = &FPalette;
    return [palette](uint32_t sys) { return SystemColor(sys, *palette); };
}

void TVIDQtPrintCanvas::DrawRun(const QString& text, int32_t x, int32_t y, bool bold,
                                const QColor& color) {
    FPainter.setFont(bold ? FBold : FFont);
    FPainter.setPen(color);
    if (bold ? FBoldFixedPitch : FFixedPitch) {
        FPainter.drawText(QPoint(x, y + FAscent), text);
        return;
    }
    // Each character in its own cell, clipped to it.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QRect cell(x + static_cast<int>(i) * FCellWidth, y, FCellWidth, FLineHeight);
        FPainter.save();
        FPainter.setClipRect(cell, Qt::IntersectClip);
        FPainter.drawText(QPoint(cell.left(), y + FAscent), QString(text[i]));
        FPainter.restore();
    }
}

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
        const vid::TVIDPrintCellStyle style = vid::PrintCellStyle(line[i], flags, base, resolve);
        size_t j = i + 1;
        while (j < line.size() && vid::PrintCellStyle(line[j], flags, base, resolve) == style) {
            ++j;
        }
        const int32_t left = x0 + static_cast<int32_t>(i) * FCellWidth;
        const int32_t right = x0 + static_cast<int32_t>(j) * FCellWidth;
        FPainter.fillRect(QRect(left, y, right - left, cellBottom - y),
                          ToQColor(style.Brush, FPalette));
        FRun.resize(static_cast<qsizetype>(j - i));
        bool blank = true;
        for (size_t k = i; k < j; ++k) {
            FRun[static_cast<qsizetype>(k - i)] = QChar(line[k].Ch);
            blank = blank && line[k].Ch == u' ';
        }
        if (!blank) {
            DrawRun(FRun, left, y, style.Bold, ToQColor(style.FontColor, FPalette));
        }
        i = j;
    }
    if (underlined) {
        FPainter.setPen(QPen(ToQColor(base.FontColor, FPalette), 0));
        for (size_t k = 0; k < line.size(); ++k) {
            const int32_t left = x0 + static_cast<int32_t>(k) * FCellWidth;
            FPainter.drawLine(left, y + h + 1, left + FCellWidth, y + h + 1);
        }
    }
}

} // namespace korvane
