// The difference overview: marks at the pixel rows of the runs, darker where
// runs crowd one row, the surplus in the external-data colour, the current run
// highlighted, clicks and drags that move both panes and pick the nearest run,
// the tooltip, and the line under the strip.
#include "app/workbench/compare_pair.h"
#include "app/workbench/cspin_edit.h"
#include "app/workbench/diff_overview.h"
#include "app/workbench/pane_panel.h"
#include "tests/support/editor_fixtures.h"

#include <QtTest>

using korvane::TComparePair;
using korvane::TCSpinEdit;
using korvane::TDiffOverview;
using korvane::TDiffOverviewStrip;
using korvane::TPanePanel;
using Bytes = std::vector<uint8_t>;

namespace {

constexpr QRgb kLime = 0xFF00FF00;
constexpr QRgb kYellow = 0xFFFFFF00;
constexpr QRgb kMoneyGreen = 0xFFC0DCC0;
constexpr QRgb kWhite = 0xFFFFFFFF;

// 1000 bytes; pane 2 differs at the given positions and has the given size.
struct Fixture {
    TPanePanel panel;
    TComparePair& pair = panel.Pair();
    TCSpinEdit spin;
    TDiffOverview overview{pair};
    // A strip of its own, so that no layout changes its size.
    TDiffOverviewStrip strip{pair};

    Fixture(const std::vector<int32_t>& differ, size_t size2 = 1000) {
        Bytes a(1000);
        for (size_t i = 0; i < a.size(); ++i) {
            a[i] = static_cast<uint8_t>(i * 13);
        }
        Bytes b(a.begin(), a.begin() + static_cast<long>(std::min<size_t>(size2, a.size())));
        for (int32_t p : differ) {
            b[static_cast<size_t>(p)] ^= 0x5A;
        }
        testsupport::LoadBytes(panel.Pane1().Core(), a);
        testsupport::LoadBytes(panel.Pane2().Core(), b);
        pair.SetSpinner(&spin);
        pair.Update1Click();
        QObject::connect(&pair, &TComparePair::diffsChanged, &strip,
                         &TDiffOverviewStrip::Invalidate);
        // 100 rows of 10 bytes each.
        strip.resize(20, 100);
    }

    QRgb Pixel(int y) { return strip.grab().toImage().pixel(10, y); }
};

} // namespace

class DiffOverviewTest : public QObject {
    Q_OBJECT

private slots:
    void marksSitAtTheRowsOfTheirRuns() {
        Fixture f({100, 505, 900});
        const auto& rows = f.strip.Rows();
        QCOMPARE(static_cast<int>(rows.size()), 100);
        for (int y = 0; y < 100; ++y) {
            const bool marked = y == 10 || y == 50 || y == 90;
            QCOMPARE(rows[static_cast<size_t>(y)].Runs, marked ? 1 : 0);
            QVERIFY(!rows[static_cast<size_t>(y)].Surplus);
        }
        QCOMPARE(f.Pixel(50), kLime);
        QCOMPARE(f.Pixel(90), kLime);
        QCOMPARE(f.Pixel(30), kWhite);
        QCOMPARE(f.Pixel(10), kYellow); // the current run
    }

    void aLongRunMarksEveryRowItCrosses() {
        std::vector<int32_t> run;
        for (int32_t p = 300; p < 420; ++p) {
            run.push_back(p);
        }
        Fixture f(run);
        const auto& rows = f.strip.Rows();
        for (int y = 0; y < 100; ++y) {
            QCOMPARE(rows[static_cast<size_t>(y)].Runs, y >= 30 && y < 42 ? 1 : 0);
        }
    }

    void crowdedRowsAreDarker() {
        // Five runs in the bytes of row 50, one in row 70.
        Fixture f({100, 500, 502, 504, 506, 508, 700});
        QCOMPARE(f.strip.Rows()[50].Runs, 5);
        const QRgb crowded = f.Pixel(50);
        QCOMPARE(f.Pixel(70), kLime);
        QVERIFY(qGreen(crowded) < 255 && qGreen(crowded) > 0);
        QCOMPARE(qRed(crowded), 0);
    }

    void theSurplusHasTheExternalDataColour() {
        Fixture f({100}, 600); // the current run at 100, the surplus from 600
        QCOMPARE(f.pair.DiffCount(), 2);
        const auto& rows = f.strip.Rows();
        for (int y = 0; y < 100; ++y) {
            QCOMPARE(rows[static_cast<size_t>(y)].Surplus, y >= 60);
            QCOMPARE(rows[static_cast<size_t>(y)].Runs, y == 10 ? 1 : 0);
        }
        f.pair.SetColors({}); // unchanged colours: nothing to redraw
        QCOMPARE(f.Pixel(30), kWhite);
        QCOMPARE(f.Pixel(80), kMoneyGreen);
    }

    void theHighlightFollowsTheCurrentRunAndTheColours() {
        Fixture f({100, 505, 900});
        f.pair.nextdefExecute();
        QCOMPARE(f.Pixel(50), kYellow);
        QCOMPARE(f.Pixel(10), kLime);
        korvane::TCompareColors c;
        c.defc = 0x0000FF; // red
        f.pair.SetColors(c);
        QCOMPARE(f.Pixel(90), 0xFFFF0000u);
    }

    void aClickMovesBothPanesAndPicksTheNearestRun() {
        Fixture f({100, 505, 900});
        // Row 52 stands for position 520: the run at 505 is nearer than 900.
        QTest::mouseClick(&f.strip, Qt::LeftButton, {}, QPoint(10, 52));
        QCOMPARE(f.pair.DiffIndex(), 1);
        QCOMPARE(f.panel.Pane1().Core().GetCursorPos(), 520);
        QCOMPARE(f.panel.Pane2().Core().GetCursorPos(), 520);
        QCOMPARE(f.spin.Value(), 2);
        QCOMPARE(f.pair.StatusText(), f.pair.DiffStatusText(1));
        // Dragging on: past the middle between 505 and 900 the last run is nearer.
        QMouseEvent drag(QEvent::MouseMove, QPointF(10, 75), QPointF(10, 75), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&f.strip, &drag);
        QCOMPARE(f.pair.DiffIndex(), 2);
        QCOMPARE(f.panel.Pane1().Core().GetCursorPos(), 750);
        QCOMPARE(f.panel.Pane2().Core().GetCursorPos(), 750);
        // A position inside a run picks that run.
        QTest::mouseClick(&f.strip, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(f.pair.DiffIndex(), 0);
    }

    void tooltipAndSummaryLine() {
        Fixture f({100, 500, 502, 504, 506, 508, 700});
        QCOMPARE(f.strip.ToolTipText(50),
                 QStringLiteral("Position: 0X000001F4 Decimal(500)\nRuns here: 5"));
        QCOMPARE(f.strip.ToolTipText(20),
                 QStringLiteral("Position: 0X000000C8 Decimal(200)\nRuns here: 0"));
        QCOMPARE(f.overview.Summary().text(), QStringLiteral("7 runs\n99.3% equal"));
        Fixture surplus({}, 600);
        QCOMPARE(surplus.overview.Summary().text(), QStringLiteral("1 run\n60.0% equal"));
        QCOMPARE(surplus.strip.ToolTipText(80).right(12), QStringLiteral("Runs here: 1"));
        Fixture same({});
        QCOMPARE(same.overview.Summary().text(), QStringLiteral("0 runs\n100% equal"));
        // One differing byte in 1000 is not rounded up to 100%.
        Fixture one({3});
        QCOMPARE(one.overview.Summary().text(), QStringLiteral("1 run\n99.9% equal"));
    }

    void eachVisiblePaneIsFramed() {
        Fixture f({});
        f.panel.resize(600, 400);
        f.panel.OpenFile1Layout();
        f.panel.OpenFile2Layout();
        f.panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.panel));
        TPanePanel& p = f.panel;
        // Pane 2 scrolled to its end: its frame (right half) sits at the bottom,
        // pane 1's (left half) at the top.
        p.Pane2().SetTopRow(p.Pane2().RowCount() - 1);
        const QImage image = f.strip.grab().toImage();
        const QRgb frame = f.strip.palette().color(QPalette::Highlight).darker(130).rgb();
        const int xLeft = 9;   // the left frame's right edge
        const int xRight = 10; // the right frame's left edge
        QCOMPARE(image.pixel(xLeft, 5), frame);
        QVERIFY(image.pixel(xLeft, 95) != frame);
        QCOMPARE(image.pixel(xRight, 95), frame);
        QVERIFY(image.pixel(xRight, 5) != frame);
    }

    void liveEditsRedrawTheMarks() {
        Fixture f({100});
        f.pair.SetLiveDifferences(true);
        QCOMPARE(f.Pixel(60), kWhite);
        f.panel.Pane2().Core().IntChangeByte(f.panel.Pane2().Core().GetDataAt(600), 0, 600, 0, 2);
        QCOMPARE(f.Pixel(60), kLime);
        QCOMPARE(f.overview.Summary().text(), QStringLiteral("2 runs\n99.8% equal"));
        // Hidden, the line waits for the next show.
        f.overview.hide();
        f.panel.Pane2().Core().IntChangeByte(0, 1, 600, 0, 2);
        f.panel.Pane2().Core().IntChangeByte(f.panel.Pane2().Core().GetDataAt(700), 0, 700, 0, 2);
        QCOMPARE(f.overview.Summary().text(), QStringLiteral("2 runs\n99.8% equal"));
        f.overview.show();
        QCOMPARE(f.overview.Summary().text(), QStringLiteral("3 runs\n99.7% equal"));
    }
};

QTEST_MAIN(DiffOverviewTest)
#include "diff_overview_test.moc"
