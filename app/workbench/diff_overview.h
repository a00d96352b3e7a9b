// A narrow strip beside the panes that shows the whole length of the longer
// file from top to bottom and marks where the differences are: one mark per
// pixel row that holds a difference, darker where several runs share the row,
// the surplus of the longer file in the external-data colour, the current run
// in the different-start colour, and a frame around each pane's visible bytes.
// A click or drag moves both panes to that place and makes the nearest run
// current; a tooltip tells the position and the runs there. A line under the
// strip gives the run count and the share of equal bytes.
//
// The marks are summed per pixel row once per change of the list (in time
// proportional to the runs) and drawn from that cache, so painting costs the
// same whatever the run count.
#pragma once

#include "app/workbench/compare_colors.h"

#include <QImage>
#include <QLabel>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace korvane {

class TComparePair;

// The strip itself.
class TDiffOverviewStrip : public QWidget {
    Q_OBJECT

public:
    explicit TDiffOverviewStrip(TComparePair& pair, QWidget* parent = nullptr);

    // What one pixel row holds.
    struct TRowSummary {
        int32_t Runs = 0;     // runs with a byte in the row (the surplus run not counted)
        bool Surplus = false; // the longer file's surplus reaches into the row
    };
    // The rows as last summed (summed again first if the list changed).
    const std::vector<TRowSummary>& Rows();
    // Pixel row of byte position pos, and the first position a row stands for.
    int RowOf(int64_t pos) const;
    int32_t PositionOf(int y) const;
    // The tooltip text for pixel row y.
    QString ToolTipText(int y);
    // The list changed: sum the rows again before the next paint.
    void Invalidate();

    QSize sizeHint() const override { return {20, 200}; }
    QSize minimumSizeHint() const override { return {12, 40}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Sums the runs into FRows and draws them into FImage.
    void Rebuild();
    void MoveTo(int y);

    TComparePair& FPair;
    std::vector<TRowSummary> FRows;
    QImage FImage;
    bool FDirty = true;
    int64_t FLength = 0; // the longer file's size when last summed
};

class TDiffOverview : public QWidget {
    Q_OBJECT

public:
    explicit TDiffOverview(TComparePair& pair, QWidget* parent = nullptr);

    TDiffOverviewStrip& Strip() { return *FStrip; }
    QLabel& Summary() { return *FSummary; }
    // "n runs" and the share of equal bytes, as the line under the strip shows it.
    QString SummaryText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ListChanged();

    TComparePair& FPair;
    TDiffOverviewStrip* FStrip;
    QLabel* FSummary;
    // The list changed while the overview was hidden.
    bool FSummaryStale = false;
};

} // namespace korvane
