// The 2-pixel bar between the panes. Dragging it shows a line where the
// boundary would go; releasing the button moves the boundary there.
#pragma once

#include <QWidget>

namespace korvane {

class TPanePanel;

class TPaneSplitter : public QWidget {
    Q_OBJECT

public:
    // Neither pane is made smaller than this by a drag.
    static constexpr int MinSize = 30;

    explicit TPaneSplitter(TPanePanel& panel);
    // Horizontal bar (stacked panes) or vertical bar (side by side).
    void SetHorizontal(bool horizontal);
    bool Horizontal() const { return FHorizontal; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Pane 2's size for a pointer at panel coordinate v, kept within the limits.
    int Pane2SizeAt(int v) const;
    void PlaceLine(int pane2Size);

    TPanePanel& FPanel;
    QWidget* FLine = nullptr;
    bool FHorizontal = true;
    bool FDragging = false;
    int FGrabOffset = 0;
};

} // namespace korvane
