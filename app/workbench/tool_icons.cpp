/*
 * ToolIcon gives each tool bar icon as a 16-by-16 pixmap drawn by Draw. For the kinds that
 * ThemeName names, it asks the desktop theme first and keeps the drawing as the fallback. Draw
 * starts with an antialiased dark 1-pixel pen, and then each case sets its own brush and shapes.
 * The helpers Page, Folder, Digit and Arrow change the painter's brush, pen or font and leave them
 * changed, so any drawing after them in the same case inherits that state. Coordinates ending in
 * .5 put 1-pixel outlines on whole pixel rows and columns.
 */
#include "app/workbench/tool_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace korvane {

namespace {

constexpr int kSize = 16;

// Filled white and outlined with the current pen. Copy draws two pages, and the second covers part
// of the first.
void Page(QPainter& p, QRectF r) {
    p.setBrush(Qt::white);
    p.drawRect(r);
}

void Folder(QPainter& p) {
    p.setBrush(QColor(0xE8, 0xC0, 0x50));
    QPainterPath path;
    path.moveTo(1.5, 3.5);
    path.lineTo(6.5, 3.5);
    // The tab's sloped step, from y 3.5 down to 5.5, before the folder's full width.
    path.lineTo(7.5, 5.5);
    path.lineTo(14.5, 5.5);
    path.lineTo(14.5, 13.5);
    path.lineTo(1.5, 13.5);
    path.closeSubpath();
    p.drawPath(path);
}

void Digit(QPainter& p, const QString& digit) {
    QFont f = p.font();
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    // The 9-by-9 square from 6 to 15 sits in the lower right, over the folder. The black pen stays
    // set afterwards.
    p.drawText(QRectF(6, 6, 9, 9), Qt::AlignCenter, digit);
}

// A triangle pointing left or right, with an optional bar at its tip.
void Arrow(QPainter& p, bool right, bool bar) {
    p.setBrush(QColor(0x20, 0x50, 0xA0));
    p.setPen(Qt::NoPen);
    const qreal tip = right ? 11.5 : 4.5, base = right ? 4.5 : 11.5;
    // For right, the points are (4.5,3), (11.5,8) and (4.5,13). Since the pen is NoPen, the
    // triangle has no outline.
    p.drawPolygon(QPolygonF({QPointF(base, 3), QPointF(tip, 8), QPointF(base, 13)}));
    if (bar) {
        // The bar stands just beyond the tip: x 12 to 14 for right, x 2 to 4 before the left tip
        // at 4.5.
        p.drawRect(QRectF(right ? 12 : 2, 3, 2, 10));
    }
}

QPixmap Draw(TToolIcon kind) {
    QPixmap pm(kSize, kSize);
    // Transparent, so only the shapes show over the tool bar.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
    switch (kind) {
    case TToolIcon::tiNew:
        Page(p, QRectF(3.5, 1.5, 9, 13));
        break;
    case TToolIcon::tiOpen1:
    case TToolIcon::tiOpen2:
        Folder(p);
        Digit(p, kind == TToolIcon::tiOpen1 ? QStringLiteral("1") : QStringLiteral("2"));
        break;
    case TToolIcon::tiSave:
        p.setBrush(QColor(0x40, 0x60, 0xB0));
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        break;
    // The braces give the path variable a scope of its own within the switch.
    case TToolIcon::tiUndo: {
        QPainterPath path;
        path.moveTo(4, 7);
        path.cubicTo(7, 2, 14, 4, 13, 10);
        p.setPen(QPen(QColor(0x20, 0x50, 0xA0), 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        // Dropping the pen leaves the filled head without an outline.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x20, 0x50, 0xA0));
        p.drawPolygon(QPolygonF({QPointF(1, 4), QPointF(7, 9), QPointF(1, 10)}));
        break;
    }
    case TToolIcon::tiCut:
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(2.5, 10.5, 4, 4));
        p.drawEllipse(QRectF(9.5, 10.5, 4, 4));
        p.drawLine(QPointF(5.5, 10.5), QPointF(11, 1.5));
        p.drawLine(QPointF(10.5, 10.5), QPointF(5, 1.5));
        break;
    case TToolIcon::tiCopy:
        Page(p, QRectF(1.5, 1.5, 8, 10));
        Page(p, QRectF(6.5, 4.5, 8, 10));
        break;
    case TToolIcon::tiPaste:
        p.setBrush(QColor(0xC0, 0x90, 0x50));
        p.drawRect(QRectF(2.5, 2.5, 11, 12));
        Page(p, QRectF(5.5, 5.5, 8, 9));
        p.setBrush(QColor(0x80, 0x80, 0x80));
        p.drawRect(QRectF(5.5, 1.5, 5, 3));
        break;
    case TToolIcon::tiFirst:
        Arrow(p, false, true);
        break;
    case TToolIcon::tiPrevious:
        Arrow(p, false, false);
        break;
    case TToolIcon::tiNext:
        Arrow(p, true, false);
        break;
    case TToolIcon::tiLast:
        Arrow(p, true, true);
        break;
    case TToolIcon::tiSearch:
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
        // The handle is drawn after the lens with a thicker pen, so it covers the lens outline
        // where they meet.
        p.setPen(QPen(QColor(0x30, 0x30, 0x30), 2.5));
        p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
        break;
    }
    return pm;
}

const char* ThemeName(TToolIcon kind) {
    switch (kind) {
    case TToolIcon::tiNew:
        return "document-new";
    case TToolIcon::tiSave:
        return "document-save";
    case TToolIcon::tiUndo:
        return "edit-undo";
    case TToolIcon::tiCut:
        return "edit-cut";
    case TToolIcon::tiCopy:
        return "edit-copy";
    case TToolIcon::tiPaste:
        return "edit-paste";
    case TToolIcon::tiSearch:
        return "edit-find";
    default:
        // The numbered opens and the four difference steps have no theme
        // counterpart that tells them apart.
        return nullptr;
    }
}

} // namespace

QIcon ToolIcon(TToolIcon kind) {
    // The drawing is always made, because even a theme icon needs it as the fallback.
    const QIcon drawn(Draw(kind));
    const char* theme = ThemeName(kind);
    // If the theme has no icon of that name, fromTheme returns the drawn one.
    return theme != nullptr ? QIcon::fromTheme(QString::fromLatin1(theme), drawn) : drawn;
}

} // namespace korvane
