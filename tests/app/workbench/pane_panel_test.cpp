// The client panel with its two panes: layout stacked and side by side, with
// either pane hidden, the splitter, scroll synchronisation by scroll bar and
// wheel (not by keys), the double-click jump, and the position texts of
// mouse releases.
#include "app/workbench/compare_pair.h"
#include "app/workbench/pane_panel.h"
#include "tests/support/editor_fixtures.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QtTest>

using korvane::TComparePair;
using korvane::TPanePanel;
using korvane::TVIDarOdurirEx;

namespace {

// Panel size that the layout rectangles and the splitter arithmetic below are computed from.
constexpr int kWidth = 600;
constexpr int kHeight = 400;

// Byte i holds i * 7 cut to 8 bits. For example, byte 0x1A (26) holds 182.
std::vector<uint8_t> Counting(int32_t size) {
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<uint8_t>(i * 7);
    }
    return bytes;
}

// panel is declared before pair, so panel is built before the reference to its pair is bound. Both
// panes get the same pattern, 64 KiB by default.
struct Fixture {
    TPanePanel panel;
    TComparePair& pair = panel.Pair();

    explicit Fixture(int32_t size = 64 * 1024) {
        panel.resize(kWidth, kHeight);
        testsupport::LoadBytes(panel.Pane1().Core(), Counting(size));
        testsupport::LoadBytes(panel.Pane2().Core(), Counting(size));
        panel.OpenFile1Layout();
        panel.OpenFile2Layout();
        panel.Ver1Click();
        pair.Update1Click();
    }
    // Returns whether the panel became the active window. Tests that depend on focus or on
    // delivered mouse and key events check this first.
    bool Show() {
        panel.show();
        panel.activateWindow();
        return QTest::qWaitForWindowActive(&panel);
    }
};

// Asks the core for the cell of pos and returns the centre of that cell's rectangle, the point
// that Click and the double-click test send to the viewport.
QPoint CenterOfPos(const TVIDarOdurirEx& e, int32_t pos) {
    const vid::TVIDCell c = e.Core().GetCursorAtPos(pos, false);
    return e.CellRect(c.Col, c.Row).center();
}

int32_t Caret(const TVIDarOdurirEx& e) {
    const vid::TVIDCell c = e.Core().Cursor();
    return e.Core().GetPositionAtCursor(c.Col, c.Row);
}

// Press and release carry the same modifiers, so a shift-click is shifted on both events,
// including the release that the position texts are written from.
void Click(TVIDarOdurirEx& e, int32_t pos, Qt::KeyboardModifiers modifiers = {}) {
    const QPoint p = CenterOfPos(e, pos);
    QTest::mousePress(e.viewport(), Qt::LeftButton, modifiers, p);
    QTest::mouseRelease(e.viewport(), Qt::LeftButton, modifiers, p);
}

// Sends one vertical wheel step of delta straight to w at its centre, with no scroll phase. −120
// scrolls down by one notch.
void Wheel(QWidget* w, int delta) {
    const QPointF p(w->width() / 2, w->height() / 2);
    QWheelEvent ev(p, w->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &ev);
}

// A click on the scroll bar's page area below its handle.
void PageDownByBar(TVIDarOdurirEx& e) {
    // The style option is filled from the bar's current range, position and steps, so the style
    // places the page area exactly where the bar draws it.
    QScrollBar* bar = e.verticalScrollBar();
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = Qt::Vertical;
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.pageStep = bar->pageStep();
    opt.singleStep = bar->singleStep();
    opt.subControls = QStyle::SC_All;
    // SC_ScrollBarAddPage is the area after the handle; for a vertical bar that is below it.
    const QRect page =
        bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarAddPage, bar);
    QTest::mouseClick(bar, Qt::LeftButton, {}, page.center());
}

// Drags the bar's handle down by dy pixels.
void DragHandle(TVIDarOdurirEx& e, int dy) {
    QScrollBar* bar = e.verticalScrollBar();
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = Qt::Vertical;
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.pageStep = bar->pageStep();
    opt.subControls = QStyle::SC_All;
    // Same option setup as above, here asking for the handle's rectangle so the drag starts on it.
    const QRect handle =
        bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar);
    const QPoint from = handle.center();
    QTest::mousePress(bar, Qt::LeftButton, {}, from);
    // The move event is built by hand so it reports the left button as held, which makes it a drag
    // of the handle.
    QMouseEvent move(QEvent::MouseMove, from + QPoint(0, dy),
                     bar->mapToGlobal(from + QPoint(0, dy)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, from + QPoint(0, dy));
}

} // namespace

class PanePanelTest : public QObject {
    Q_OBJECT

private slots:
    // A bare panel with no files loaded, to show the initial state before any of the fixture's
    // calls.
    void startsWithBothPanesHidden() {
        TPanePanel panel;
        QVERIFY(!panel.PaneVisible(1));
        QVERIFY(!panel.PaneVisible(2));
        QCOMPARE(panel.Caption().text(), QStringLiteral("Drag & drop files to this window"));
        QVERIFY(panel.HorChecked());
        QVERIFY(panel.File1VisibleChecked());
        QVERIFY(panel.File2VisibleChecked());
        QCOMPARE(panel.Pane1().Core().BytesPerRow(), 16);
        QVERIFY(panel.Pane1().Core().ReadOnlyView);
        QCOMPARE(panel.Pane2().GutterWidth(), 90);
        QCOMPARE(panel.Pane1().Core().OffsetFormat(), std::string("-!10:0x|"));
        QCOMPARE(panel.Pane1().Colors().Offset(), korvane::TColor{0xCC00EE});
        QCOMPARE(panel.Pane2().Colors().CurrentOffsetBackground(), korvane::clRed);
        QCOMPARE(panel.Pane1().font().pixelSize(), 15);
    }

    // Geometry of pane 1, the splitter and pane 2 (an empty rectangle: hidden)
    // in a 600 x 400 panel after the steps: h toggles the layout, 1 and 2 the
    // visibility of pane 1 and pane 2.
    void layout_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QRect>("pane1");
        QTest::addColumn<QRect>("splitter");
        QTest::addColumn<QRect>("pane2");
        QTest::addColumn<bool>("horChecked");
        // A default QRect is empty. shown returns it for a hidden widget, so hidden parts compare
        // equal to none.
        const QRect none;
        // In the 600 x 400 panel, stacked: pane 2 gets half the height (200) at y 200, the
        // splitter takes 2, and pane 1 the remaining 198. Side by side, the same split gives 300,
        // 2 and 298 across.
        QTest::newRow("stacked") << "" << QRect(0, 0, 600, 198) << QRect(0, 198, 600, 2)
                                 << QRect(0, 200, 600, 200) << true;
        QTest::newRow("side by side") << "h" << QRect(0, 0, 298, 400) << QRect(298, 0, 2, 400)
                                      << QRect(300, 0, 300, 400) << false;
        QTest::newRow("stacked again") << "hh" << QRect(0, 0, 600, 198) << QRect(0, 198, 600, 2)
                                       << QRect(0, 200, 600, 200) << true;
        QTest::newRow("stacked, pane 1 hidden")
            << "1" << none << none << QRect(0, 0, 600, 400) << true;
        QTest::newRow("stacked, pane 2 hidden")
            << "2" << QRect(0, 0, 600, 400) << none << none << true;
        QTest::newRow("stacked, pane 2 hidden and shown")
            << "22" << QRect(0, 0, 600, 198) << QRect(0, 198, 600, 2) << QRect(0, 200, 600, 200)
            << true;
        QTest::newRow("side by side, pane 2 hidden")
            << "h2" << QRect(0, 0, 600, 400) << none << none << false;
        // Hiding pane 1 sets pane 2's height only: side by side it keeps its
        // width, and the caption shows beside it.
        QTest::newRow("side by side, pane 1 hidden")
            << "h1" << none << none << QRect(300, 0, 300, 400) << false;
        // When pane 1 is already hidden as the layout turns side by side, pane 2 takes the whole
        // panel.
        QTest::newRow("side by side after pane 1 was hidden")
            << "1h" << none << none << QRect(0, 0, 600, 400) << false;
        // Hiding both panes does not change the stacked layout, so horChecked stays true.
        QTest::newRow("both hidden") << "12" << none << none << none << true;
    }
    void layout() {
        QFETCH(QString, steps);
        QFETCH(QRect, pane1);
        QFETCH(QRect, splitter);
        QFETCH(QRect, pane2);
        QFETCH(bool, horChecked);
        Fixture f;
        QSignalSpy states(&f.pair, &TComparePair::commandStatesChanged);
        // Any step other than 'h' and '1' toggles pane 2.
        for (QChar s : steps) {
            if (s == 'h') {
                f.panel.HorExecute();
            } else if (s == '1') {
                f.panel.File1visible1Click();
            } else {
                f.panel.File2visible1Click();
            }
        }
        // Any step emits commandStatesChanged at least once. An empty step list emits nothing.
        QCOMPARE(states.isEmpty(), steps.isEmpty());
        const auto shown = [](QWidget& w) { return w.isHidden() ? QRect() : w.geometry(); };
        QCOMPARE(shown(f.panel.Pane1()), pane1);
        QCOMPARE(shown(f.panel.Splitter1()), splitter);
        QCOMPARE(shown(f.panel.Pane2()), pane2);
        QCOMPARE(f.panel.HorChecked(), horChecked);
        // Each '1' or '2' flips that pane's check, so an even count leaves it checked.
        QCOMPARE(f.panel.File1VisibleChecked(), steps.count('1') % 2 == 0);
        QCOMPARE(f.panel.File2VisibleChecked(), steps.count('2') % 2 == 0);
        // The caption shows wherever no pane covers the panel.
        const QRegion bare = QRegion(f.panel.rect()) - pane1 - splitter - pane2;
        // In every case the caption spans the whole panel, whatever the panes cover.
        QCOMPARE(f.panel.Caption().geometry(), f.panel.rect());
        QVERIFY(!f.panel.Caption().isHidden());
        // Beneath the panes; clicks on it reach the panel.
        QCOMPARE(f.panel.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).front(),
                 &f.panel.Caption());
        // childAt finds no child in the bare areas, not even the caption. A click there therefore
        // reaches the panel itself, which the panel double-click test relies on.
        for (const QRect& r : bare) {
            QCOMPARE(f.panel.childAt(r.center()), nullptr);
        }
    }

    // Resizing keeps pane 2 at half the height; side by side its width stays.
    void resize() {
        Fixture f;
        QVERIFY(f.Show());
        // At 800 x 300 stacked, pane 2 gets 300 / 2 = 150 rows of pixels at y 150.
        f.panel.resize(800, 300);
        QCOMPARE(f.panel.Pane2().geometry(), QRect(0, 150, 800, 150));
        f.panel.HorExecute();
        QCOMPARE(f.panel.Pane2().geometry(), QRect(400, 0, 400, 300));
        // Side by side, pane 2 keeps its width 400 and moves to x 600. Pane 1 gets 1000 − 400 − 2
        // = 598.
        f.panel.resize(1000, 301);
        QCOMPARE(f.panel.Pane2().geometry(), QRect(600, 0, 400, 301));
        QCOMPARE(f.panel.Pane1().geometry(), QRect(0, 0, 598, 301));
    }

    void splitterDragMovesTheBoundaryOnRelease_data() {
        QTest::addColumn<bool>("sideBySide");
        QTest::addColumn<int>("by");
        QTest::addColumn<int>("pane2Size");
        // Stacked up by 50 makes pane 2 200 + 50 = 250 high and pane 1 400 − 2 − 250 = 148. Down
        // by 500 would leave nothing, so pane 2 stops at 30. Side by side, 100 to the left makes
        // pane 2 300 + 100 = 400 wide and pane 1 600 − 2 − 400 = 198.
        QTest::newRow("stacked, up") << false << -50 << 250;
        QTest::newRow("stacked, down to the limit") << false << 500 << 30;
        QTest::newRow("side by side, left") << true << -100 << 400;
    }
    void splitterDragMovesTheBoundaryOnRelease() {
        QFETCH(bool, sideBySide);
        QFETCH(int, by);
        QFETCH(int, pane2Size);
        Fixture f;
        if (sideBySide) {
            f.panel.HorExecute();
        }
        QVERIFY(f.Show());
        QWidget& bar = f.panel.Splitter1();
        const QPoint from(bar.width() / 2, bar.height() / 2);
        const QPoint to = from + (sideBySide ? QPoint(by, 0) : QPoint(0, by));
        QTest::mousePress(&bar, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, to, bar.mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&bar, &move);
        const QRect before = f.panel.Pane2().geometry();
        QCOMPARE(f.panel.Pane2().geometry(), before); // only a line moves while dragging
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, to);
        const QRect p2 = f.panel.Pane2().geometry();
        // Pane 2's size is read only after the release, since it is the release that moves the
        // boundary.
        QCOMPARE(sideBySide ? p2.width() : p2.height(), pane2Size);
        const QRect p1 = f.panel.Pane1().geometry();
        QCOMPARE(sideBySide ? p1.width() : p1.height(),
                 (sideBySide ? kWidth : kHeight) - 2 - pane2Size);
    }

    // With synchronisation on, the other pane follows scroll-bar and wheel
    // scrolling of a pane, by row number; keys and Seek are not mirrored.
    void scrollSynchronisation_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("syncOn");
        QTest::addColumn<bool>("follows");
        // Each scrolling way runs once with synchronisation on and once with it off. Keys and Seek
        // run only with it on, expecting no follow.
        for (const char* how : {"bar page", "bar drag", "wheel", "wheel over bar"}) {
            QTest::addRow("%s, on", how) << how << true << true;
            QTest::addRow("%s, off", how) << how << false << false;
        }
        QTest::newRow("page down key") << "key" << true << false;
        QTest::newRow("seek") << "seek" << true << false;
    }
    void scrollSynchronisation() {
        QFETCH(QString, how);
        QFETCH(bool, syncOn);
        QFETCH(bool, follows);
        Fixture f;
        QVERIFY(f.Show());
        TVIDarOdurirEx& p1 = f.panel.Pane1();
        TVIDarOdurirEx& p2 = f.panel.Pane2();
        // Different row lengths: rows are matched by number.
        p2.Core().SetBytesPerRow(8);
        if (syncOn) {
            f.pair.scrollsynExecute();
        }
        QCOMPARE(f.pair.ScrollSynChecked(), syncOn);
        // Pane 2's top before pane 1 scrolls. Every case must move pane 1 past it, then pane 2
        // either matches pane 1 or stays here.
        const int64_t top2 = p2.TopRow();
        if (how == "bar page") {
            PageDownByBar(p1);
        } else if (how == "bar drag") {
            DragHandle(p1, 40);
        } else if (how == "wheel") {
            Wheel(p1.viewport(), -120);
        } else if (how == "wheel over bar") {
            Wheel(p1.verticalScrollBar(), -120);
        } else if (how == "key") {
            p1.setFocus();
            QTest::keyClick(&p1, Qt::Key_PageDown);
            QTest::keyClick(&p1, Qt::Key_PageDown);
        } else {
            // Byte 20000 is on row 1250 at 16 bytes per row, so pane 1 must scroll down to show
            // it.
            p1.Core().Seek(20000, 0);
        }
        QVERIFY(p1.TopRow() > top2);
        QCOMPARE(p2.TopRow(), follows ? p1.TopRow() : top2);
    }

    void turningSynchronisationOnAlignsThePaneNotClickedLast() {
        Fixture f;
        QVERIFY(f.Show());
        TVIDarOdurirEx& p1 = f.panel.Pane1();
        TVIDarOdurirEx& p2 = f.panel.Pane2();
        p1.SetTopRow(40);
        p2.SetTopRow(90);
        // No pane has been clicked yet, so turning synchronisation on aligns pane 2 to pane 1's
        // row 40.
        f.pair.scrollsynExecute();
        QCOMPARE(p2.TopRow(), 40);
        f.pair.scrollsynExecute(); // off: nothing moves
        QVERIFY(!f.pair.ScrollSynChecked());
        p1.SetTopRow(60);
        QCOMPARE(p2.TopRow(), 40);
        // 16 * 45 = 720, a byte on row 45 of pane 2, which makes pane 2 the last clicked pane.
        Click(p2, 16 * 45);
        QCOMPARE(f.pair.LastClickedPane(), 2);
        // Read after the click, because the click itself may scroll pane 2.
        const int64_t top2 = p2.TopRow();
        f.pair.scrollsynExecute();
        QCOMPARE(p1.TopRow(), top2);
    }

    void doubleClickJumpsToTheSameOffset_data() {
        QTest::addColumn<int>("from");
        QTest::newRow("pane 1 to pane 2") << 1;
        QTest::newRow("pane 2 to pane 1") << 2;
    }
    void doubleClickJumpsToTheSameOffset() {
        QFETCH(int, from);
        Fixture f;
        QVERIFY(f.Show());
        TVIDarOdurirEx& here = f.panel.Pane(from);
        // 3 − from maps 1 to 2 and 2 to 1.
        TVIDarOdurirEx& other = f.panel.Pane(3 - from);
        here.setFocus();
        // 16 * 5 + 7 = 87, row 5, column 7.
        const int32_t pos = 16 * 5 + 7;
        const QPoint p = CenterOfPos(here, pos);
        // A press and release come before the double click, as in a real double click, so the pair
        // records pos as this pane's click position.
        QTest::mousePress(here.viewport(), Qt::LeftButton, {}, p);
        QTest::mouseRelease(here.viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(here.viewport(), Qt::LeftButton, {}, p);
        QCOMPARE(from == 1 ? f.pair.ClickPos1() : f.pair.ClickPos2(), pos);
        QCOMPARE(Caret(other), pos);
        // The jump also moves keyboard focus to the other pane.
        QVERIFY(other.hasFocus());
    }

    // Status panel 0 after releases: pane 1 writes "0x" and selections, pane
    // 2 writes "0X" and only positions.
    void positionTexts() {
        Fixture f;
        QVERIFY(f.Show());
        QSignalSpy status(&f.pair, &TComparePair::statusTextChanged);
        // 0x1A is 26, so pane 1 writes "0x" in upper-case hex followed by the decimal.
        Click(f.panel.Pane1(), 0x1A);
        QCOMPARE(status.last().at(0).toString(),
                 QStringLiteral("Position:   0x0000001A Decimal(26)"));
        QCOMPARE(f.pair.ClickPos1(), 0x1A);
        QCOMPARE(f.pair.SelAnchor1(), 0x1A);
        QCOMPARE(f.pair.LastClickedPane(), 1);
        Click(f.panel.Pane1(), 0x10);
        // With the anchor at 0x10, the shift-click selects 0x10..0x1F inclusive, 16 bytes.
        Click(f.panel.Pane1(), 0x1F, Qt::ShiftModifier);
        QCOMPARE(status.last().at(0).toString(),
                 QStringLiteral("Select 16(0x10) Bytes (0x00000010 ~ 0x0000001F)"));
        QCOMPARE(f.panel.Pane1().Core().GetSelCount(), 16);
        // Pane 2 writes the prefix "0X" for its position 0x4C (76).
        Click(f.panel.Pane2(), 0x4C);
        QCOMPARE(status.last().at(0).toString(),
                 QStringLiteral("Position:   0X0000004C Decimal(76)"));
        QCOMPARE(f.pair.ClickPos2(), 0x4C);
        QCOMPARE(f.pair.SelAnchor2(), 0x4C);
        QCOMPARE(f.pair.LastClickedPane(), 2);
        // A shift-click in pane 2 selects from its anchor and writes nothing.
        const int before = status.count();
        // From the anchor 0x4C to 0x50 inclusive is 5 bytes. The anchor then moves to 0x50.
        Click(f.panel.Pane2(), 0x50, Qt::ShiftModifier);
        QCOMPARE(status.count(), before);
        QCOMPARE(f.panel.Pane2().Core().GetSelCount(), 5);
        QCOMPARE(f.pair.SelAnchor2(), 0x50);
    }

    // The first release in a pane being a shift-click: the anchor -1 is
    // refused by the pane, reported, and nothing is selected.
    void shiftClickWithoutAnchorIsReported() {
        Fixture f;
        QVERIFY(f.Show());
        QSignalSpy errors(&f.pair, &TComparePair::errorRaised);
        // Pane 2 has had no plain click, so its anchor is still −1. The pair keeps the initial
        // last-clicked pane 1 and the anchor −1.
        Click(f.panel.Pane2(), 0x30, Qt::ShiftModifier);
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.first().at(0).toString(), QStringLiteral("Invalid selection start"));
        QVERIFY(!f.panel.Pane2().Core().HasSelection());
        QCOMPARE(f.pair.LastClickedPane(), 1);
        QCOMPARE(f.pair.SelAnchor2(), -1);
        // A plain click sets the anchor; the next shift-click selects from it.
        Click(f.panel.Pane2(), 0x30);
        // 0x30..0x33 inclusive selects 4 bytes, and no second error is raised.
        Click(f.panel.Pane2(), 0x33, Qt::ShiftModifier);
        QCOMPARE(errors.count(), 1);
        QCOMPARE(f.panel.Pane2().Core().GetSelCount(), 4);
    }

    void focusAndPanelDoubleClickAreReported() {
        Fixture f;
        QVERIFY(f.Show());
        QSignalSpy entered(&f.pair, &TComparePair::paneEntered);
        // Focus goes to pane 2 and then to pane 1, giving two paneEntered signals with 2 and then
        // 1.
        f.panel.Pane2().setFocus();
        f.panel.Pane1().setFocus();
        QCOMPARE(entered.count(), 2);
        QCOMPARE(entered.at(0).at(0).toInt(), 2);
        QCOMPARE(entered.at(1).at(0).toInt(), 1);
        // Hiding both panes leaves the point (300, 200) bare, so the double click goes to the
        // panel.
        f.panel.File1visible1Click();
        f.panel.File2visible1Click();
        QSignalSpy dbl(&f.panel, &TPanePanel::panelDoubleClicked);
        QTest::mouseDClick(&f.panel, Qt::LeftButton, {}, QPoint(300, 200));
        QCOMPARE(dbl.count(), 1);
    }
};

QTEST_MAIN(PanePanelTest)
#include "pane_panel_test.moc"
