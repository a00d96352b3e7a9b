#include "app/workbench/diff_overview.h"

#include "app/compare/diff_list.h"
#include "app/workbench/compare_pair.h"
#include "hexeditor/vid_editor_ex.h"

#include <QEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

constexpr int kStripWidth = 20;
// The current run is drawn at least this tall, so that a one-byte run in a
// large file can still be seen.
constexpr int kCurrentMinHeight = 5;
// A pane's frame is drawn at least this tall, for the same reason.
constexpr int kFrameMinHeight = 4;

QRgb Rgb(TColor c) {
    return qRgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

// Darker the more runs share a row: one run shows the plain colour, 256 or
// more the darkest shade.
QRgb DensityColor(QRgb base, int32_t runs) {
    const double t = std::min(1.0, std::log2(static_cast<double>(runs)) / 8.0);
    const double k = 1.0 - 0.6 * t;
    return qRgb(static_cast<int>(qRed(base) * k), static_cast<int>(qGreen(base) * k),
                static_cast<int>(qBlue(base) * k));
}

} // namespace

// ---------------------------------------------------------------- strip

TDiffOverviewStrip::TDiffOverviewStrip(TComparePair& pair, QWidget* parent)
    : QWidget(parent), FPair(pair) {
    setFixedWidth(kStripWidth);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
    setCursor(Qt::PointingHandCursor);
}

void TDiffOverviewStrip::Invalidate() {
    FDirty = true;
    update();
}

int TDiffOverviewStrip::RowOf(int64_t pos) const {
    const int h = height();
    if (FLength <= 0 || h <= 0) {
        return 0;
    }
    return static_cast<int>(std::clamp<int64_t>(pos * h / FLength, 0, h - 1));
}

int32_t TDiffOverviewStrip::PositionOf(int y) const {
    const int h = height();
    if (FLength <= 0 || h <= 0) {
        return 0;
    }
    // The first position whose row is y.
    const int64_t pos = (int64_t{std::clamp(y, 0, h - 1)} * FLength + h - 1) / h;
    return static_cast<int32_t>(std::min<int64_t>(pos, FLength - 1));
}

const std::vector<TDiffOverviewStrip::TRowSummary>& TDiffOverviewStrip::Rows() {
    if (FDirty || static_cast<int>(FRows.size()) != height() || FImage.size() != size()) {
        Rebuild();
    }
    return FRows;
}

void TDiffOverviewStrip::Rebuild() {
    FDirty = false;
    const int h = std::max(height(), 0);
    const int w = std::max(width(), 1);
    FLength = FPair.LongerSize();
    FRows.assign(static_cast<size_t>(h), TRowSummary{});
    const TDiffList& diffs = FPair.Diffs();
    const int32_t shorter =
        std::min(FPair.Pane1().Core().GetDataSize(), FPair.Pane2().Core().GetDataSize());
    if (FLength > 0 && h > 0) {
        // Runs are sorted and disjoint: neighbours share at most one row, so
        // the rows touched add up to no more than runs + rows, and the row of
        // each end is found by stepping on from the last one (no division per run).
        auto rowStart = [&](int y) { return (int64_t{y} * FLength + h - 1) / h; };
        int y0 = 0;
        int64_t nextStart = rowStart(1);
        for (int32_t i = 0; i < diffs.DiffCount(); ++i) {
            const int32_t start = diffs.DiffStart(i);
            const int32_t length = diffs.DiffLength(i);
            if (length <= 0) {
                continue;
            }
            while (y0 < h - 1 && start >= nextStart) {
                ++y0;
                nextStart = rowStart(y0 + 1);
            }
            const int64_t last = int64_t{start} + length - 1;
            const bool surplus = start >= shorter;
            int y = y0;
            for (int64_t rowEnd = nextStart;; rowEnd = rowStart(y + 1)) {
                TRowSummary& row = FRows[static_cast<size_t>(y)];
                if (surplus) {
                    row.Surplus = true;
                } else {
                    ++row.Runs;
                }
                if (y >= h - 1 || last < rowEnd) {
                    break;
                }
                ++y;
            }
        }
    }

    const TCompareColors& colors = FPair.Colors();
    const QRgb same = Rgb(colors.samec);
    const QRgb diff = Rgb(colors.defc);
    const QRgb external = Rgb(colors.exdc);
    FImage = QImage(w, std::max(h, 1), QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        const TRowSummary& row = FRows[static_cast<size_t>(y)];
        auto* line = reinterpret_cast<QRgb*>(FImage.scanLine(y));
        const QRgb marked = row.Runs > 0 ? DensityColor(diff, row.Runs) : same;
        // A row with both: the runs on the left, the surplus on the right.
        const int split = row.Surplus ? (row.Runs > 0 ? w / 2 : 0) : w;
        std::fill(line, line + split, marked);
        std::fill(line + split, line + w, external);
    }
}

void TDiffOverviewStrip::paintEvent(QPaintEvent*) {
    Rows(); // brings the cache up to date
    QPainter p(this);
    p.drawImage(0, 0, FImage);
    const int w = width();
    const TDiffList& diffs = FPair.Diffs();
    const int32_t index = diffs.DiffIndex();
    if (FLength > 0 && index >= 0 && index < diffs.DiffCount()) {
        const int32_t start = diffs.DiffStart(index);
        const int y0 = RowOf(start);
        const int y1 = RowOf(int64_t{start} + std::max(diffs.DiffLength(index), 1) - 1);
        const int hgt = std::max(y1 - y0 + 1, kCurrentMinHeight);
        const int top = std::clamp(y0 - (hgt - (y1 - y0 + 1)) / 2, 0, std::max(height() - hgt, 0));
        p.fillRect(0, top, w, hgt, QColor::fromRgb(Rgb(FPair.Colors().defsc)));
        // Outlined, so that it stands out from marks of any colour.
        p.setPen(palette().color(QPalette::WindowText));
        p.drawRect(0, top - 1, w - 1, hgt + 1);
    }
    // Each visible pane's bytes: pane 1 framed on the left half, pane 2 on the right.
    if (FLength > 0) {
        p.setPen(palette().color(QPalette::Highlight).darker(130));
        for (int index2 : {1, 2}) {
            TVIDarOdurirEx& pane = index2 == 1 ? FPair.Pane1() : FPair.Pane2();
            if (!pane.isVisible() || pane.Core().GetDataSize() == 0) {
                continue;
            }
            const int64_t bpr = pane.Core().BytesPerRow();
            const int64_t first = std::max<int64_t>(pane.TopRow() - 2, 0) * bpr;
            const int64_t last =
                std::min<int64_t>(first + pane.VisibleRowCount() * bpr, pane.Core().GetDataSize()) -
                1;
            if (last < first) {
                continue;
            }
            const int y0 = RowOf(first);
            const int y1 = std::max(RowOf(last), y0 + kFrameMinHeight - 1);
            const int x = index2 == 1 ? 0 : w / 2;
            p.drawRect(x, y0, w / 2 - 1, y1 - y0);
        }
    }
    // Side edges only: a mark in the first or last row stays visible.
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(0, 0, 0, height() - 1);
    p.drawLine(w - 1, 0, w - 1, height() - 1);
}

void TDiffOverviewStrip::resizeEvent(QResizeEvent* event) {
    FDirty = true;
    QWidget::resizeEvent(event);
}

void TDiffOverviewStrip::MoveTo(int y) {
    Rows();
    if (FLength <= 0) {
        return;
    }
    FPair.ShowPosition(PositionOf(y));
}

void TDiffOverviewStrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        MoveTo(event->position().toPoint().y());
    }
}

void TDiffOverviewStrip::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons().testFlag(Qt::LeftButton)) {
        MoveTo(event->position().toPoint().y());
    }
}

QString TDiffOverviewStrip::ToolTipText(int y) {
    const auto& rows = Rows();
    if (FLength <= 0 || rows.empty()) {
        return QStringLiteral("No data");
    }
    const TRowSummary& row = rows[static_cast<size_t>(std::clamp(y, 0, height() - 1))];
    const int32_t pos = PositionOf(y);
    return QStringLiteral("Position: 0X%1 Decimal(%2)\nRuns here: %3")
        .arg(QString::number(static_cast<uint32_t>(pos), 16).toUpper().rightJustified(8, u'0'))
        .arg(pos)
        .arg(row.Runs + (row.Surplus ? 1 : 0));
}

bool TDiffOverviewStrip::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(), ToolTipText(help->pos().y()), this);
        return true;
    }
    return QWidget::event(event);
}

// ---------------------------------------------------------------- column

TDiffOverview::TDiffOverview(TComparePair& pair, QWidget* parent)
    : QWidget(parent), FPair(pair), FStrip(new TDiffOverviewStrip(pair, this)),
      FSummary(new QLabel(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(FStrip, 1, Qt::AlignHCenter);
    layout->addWidget(FSummary);
    FSummary->setAlignment(Qt::AlignCenter);
    QFont small = FSummary->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    FSummary->setFont(small);
    // Wide enough for the longest summary, which sets the column's width.
    setFixedWidth(QFontMetrics(small).horizontalAdvance(QStringLiteral("999999+ runs")) + 8);
    connect(&pair, &TComparePair::diffsChanged, this, &TDiffOverview::ListChanged);
    // Frames follow scrolling, clicks and layout changes of the panes.
    connect(&pair, &TComparePair::statusTextChanged, FStrip, qOverload<>(&QWidget::update));
    for (TVIDarOdurirEx* pane : {&pair.Pane1(), &pair.Pane2()}) {
        connect(pane, &TVIDarOdurirEx::topLeftChanged, FStrip, qOverload<>(&QWidget::update));
        pane->installEventFilter(this);
    }
    ListChanged();
}

bool TDiffOverview::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        FStrip->update();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TDiffOverview::ListChanged() {
    FStrip->Invalidate();
    // Summing the runs waits while nobody can see the result.
    FSummaryStale = isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide);
    if (!FSummaryStale) {
        FSummary->setText(SummaryText());
    }
}

void TDiffOverview::showEvent(QShowEvent* event) {
    if (FSummaryStale) {
        FSummaryStale = false;
        FSummary->setText(SummaryText());
    }
    QWidget::showEvent(event);
}

QString TDiffOverview::SummaryText() const {
    const TDiffList& diffs = FPair.Diffs();
    const int32_t count = diffs.DiffCount();
    int64_t differing = 0;
    for (int32_t i = 0; i < count; ++i) {
        differing += diffs.DiffLength(i);
    }
    const int64_t length = FPair.LongerSize();
    QString runs = count == 1 ? QStringLiteral("1 run") : QStringLiteral("%1 runs").arg(count);
    if (diffs.Overflowed()) {
        // Runs beyond the list's capacity were not counted.
        runs = QStringLiteral("%1+ runs").arg(count);
    }
    QString equal;
    if (differing == 0 || length == 0) {
        equal = QStringLiteral("100% equal");
    } else {
        // Rounded down, so that a file with any difference never reads 100%.
        const int64_t permille = std::max<int64_t>(length - differing, 0) * 1000 / length;
        equal = QStringLiteral("%1%2.%3% equal")
                    .arg(diffs.Overflowed() ? QStringLiteral("\u2264") : QString())
                    .arg(permille / 10)
                    .arg(permille % 10);
    }
    return runs + u'\n' + equal;
}

} // namespace korvane
