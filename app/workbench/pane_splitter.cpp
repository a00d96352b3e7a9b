/*
 * Drag handling for the bar between the panes. A press notes where inside the bar the pointer
 * grabbed it and shows a separate 2-pixel line at the boundary the drag would give. Each move puts
 * that line at the new boundary, and the release hides it and passes pane 2's new size to the
 * panel's SplitterMoved. Pane2SizeAt turns a panel coordinate into that size, measured along the
 * panel's height for a horizontal bar and along its width otherwise.
 */
#include "app/workbench/pane_splitter.h"

#include "app/workbench/pane_panel.h"

#include <QMouseEvent>

#include <algorithm>

namespace korvane {

TPaneSplitter::TPaneSplitter(TPanePanel& panel) : QWidget(&panel), FPanel(panel) {
    setObjectName(QStringLiteral("Splitter1"));
    setCursor(Qt::SplitVCursor);
    // Opaque, so the panel's caption underneath never shows between the panes.
    setAutoFillBackground(true);
    // The line is a child of the panel rather than of the bar, so it can be placed anywhere across
    // the panel, outside the bar's own geometry.
    FLine = new QWidget(&panel);
    FLine->setObjectName(QStringLiteral("splitterLine"));
    FLine->setAttribute(Qt::WA_TransparentForMouseEvents);
    FLine->setAutoFillBackground(true);
    QPalette pal = FLine->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Dark));
    FLine->setPalette(pal);
    FLine->hide();
}

void TPaneSplitter::SetHorizontal(bool horizontal) {
    if (horizontal == FHorizontal) {
        return;
    }
    FHorizontal = horizontal;
    // A horizontal bar (stacked panes) gets the vertical-split cursor, a vertical bar the
    // horizontal one.
    setCursor(horizontal ? Qt::SplitVCursor : Qt::SplitHCursor);
}

int TPaneSplitter::Pane2SizeAt(int v) const {
    const int extent = FHorizontal ? FPanel.height() : FPanel.width();
    // The boundary is the bar's far edge: pane 2 starts right after it.
    const int size = extent - (v - FGrabOffset + 2);
    const int upper = std::max(MinSize, extent - 2 - MinSize);
    // Example: height 400, grab offset 1, pointer at 200 gives 400 - 201 = 199 within [30, 368].
    // In a 50-pixel panel upper is max(30, 18) = 30, so the lower bound never passes the upper
    // one, as std::clamp requires.
    return std::clamp(size, std::min(MinSize, upper), upper);
}

void TPaneSplitter::PlaceLine(int pane2Size) {
    // With 400 and 199 the line covers rows 199 and 200, where the bar itself would stand.
    const int at = (FHorizontal ? FPanel.height() : FPanel.width()) - pane2Size - 2;
    FLine->setGeometry(FHorizontal ? QRect(0, at, FPanel.width(), 2)
                                   : QRect(at, 0, 2, FPanel.height()));
}

void TPaneSplitter::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    FDragging = true;
    const QPoint p = event->position().toPoint();
    // Subtracting this offset keeps the boundary at the bar's edge, so the press does not make it
    // jump to the pointer.
    FGrabOffset = FHorizontal ? p.y() : p.x();
    const QPoint inPanel = mapTo(&FPanel, p);
    PlaceLine(Pane2SizeAt(FHorizontal ? inPanel.y() : inPanel.x()));
    // Raised so the line shows above both panes.
    FLine->raise();
    FLine->show();
}

void TPaneSplitter::mouseMoveEvent(QMouseEvent* event) {
    if (!FDragging) {
        return;
    }
    const QPoint inPanel = mapTo(&FPanel, event->position().toPoint());
    PlaceLine(Pane2SizeAt(FHorizontal ? inPanel.y() : inPanel.x()));
}

void TPaneSplitter::mouseReleaseEvent(QMouseEvent* event) {
    if (!FDragging || event->button() != Qt::LeftButton) {
        return;
    }
    FDragging = false;
    FLine->hide();
    const QPoint inPanel = mapTo(&FPanel, event->position().toPoint());
    // The panes are laid out again only here, not during the drag.
    FPanel.SplitterMoved(Pane2SizeAt(FHorizontal ? inPanel.y() : inPanel.x()));
}

} // namespace korvane
