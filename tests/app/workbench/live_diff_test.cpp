// Live differences: with the setting on, every change of either pane's bytes
// (typing, inserts, removals, undo, redo, loads) brings the difference list,
// the spinner and status panel 0 up to date at once; with it off (the
// default) the list waits for the next rebuild, as it always did.
#include "app/compare/diff_list.h"
#include "app/workbench/compare_pair.h"
#include "app/workbench/cspin_edit.h"
#include "app/workbench/pane_panel.h"
#include "tests/support/editor_fixtures.h"

#include <QSignalSpy>
#include <QtTest>

#include <functional>

using korvane::TComparePair;
using korvane::TCSpinEdit;
using korvane::TDiffList;
using korvane::TPanePanel;
using korvane::TVIDarOdurirEx;
using Bytes = std::vector<uint8_t>;
using Runs = std::vector<std::pair<int32_t, int32_t>>;

namespace {

// Lists each difference run as (start, length) so the pair's list can be compared with a fresh
// build.
Runs RunsOf(const TDiffList& l) {
    Runs r;
    for (int32_t i = 0; i < l.DiffCount(); ++i) {
        r.emplace_back(l.DiffStart(i), l.DiffLength(i));
    }
    return r;
}

Bytes Contents(TVIDarOdurirEx& pane) {
    return testsupport::Contents(pane.Core());
}

// Holds a panel with both panes and their pair, and a separate spinner attached to the pair;
// `pair` is declared after `panel`, so the reference binds to a pair that already exists.
struct Fixture {
    TPanePanel panel;
    TComparePair& pair = panel.Pair();
    TCSpinEdit spin;

    Fixture(const Bytes& a, const Bytes& b) {
        panel.resize(700, 500);
        // Bytes are loaded into both cores before the layouts and the first list are built.
        testsupport::LoadBytes(panel.Pane1().Core(), a);
        testsupport::LoadBytes(panel.Pane2().Core(), b);
        panel.OpenFile1Layout();
        panel.OpenFile2Layout();
        // The pair updates this spinner's range, value and enabled state from its list.
        pair.SetSpinner(&spin);
        // Builds the first list; Base against Changed gives three runs.
        pair.Update1Click();
    }

    // Builds an independent list from the current bytes; the live list must equal it after every
    // step.
    Runs Rebuilt() {
        TDiffList l;
        l.Build(Contents(panel.Pane1()), Contents(panel.Pane2()));
        return RunsOf(l);
    }
};

// 64 bytes, pane 2 differing at 8..9, 20 and 40..43.
Bytes Base() {
    // Byte i holds i, so the two buffers differ only where Changed flips them.
    Bytes b(64);
    for (size_t i = 0; i < b.size(); ++i) {
        b[i] = static_cast<uint8_t>(i);
    }
    return b;
}

Bytes Changed() {
    Bytes b = Base();
    // Flipping all bits of these bytes gives three runs: 8 (length 2), 20 (length 1) and 40
    // (length 4).
    for (size_t i : {8, 9, 20, 40, 41, 42, 43}) {
        b[i] ^= 0xFF;
    }
    return b;
}

} // namespace

class LiveDiffTest : public QObject {
    Q_OBJECT

private slots:
    void offByDefaultTheListWaitsForARebuild() {
        Fixture f(Base(), Changed());
        QVERIFY(!f.pair.LiveDifferences());
        QSignalSpy status(&f.pair, &TComparePair::statusTextChanged);
        // This change in pane 1 makes a fourth run, but with live differences off the list stays
        // at 3 and no status signal is sent until Update1Click rebuilds it.
        f.panel.Pane1().Core().IntChangeByte(30, 0x99, 30, 0, 2);
        QCOMPARE(f.pair.DiffCount(), 3);
        QCOMPARE(status.count(), 0);
        f.pair.Update1Click();
        QCOMPARE(f.pair.DiffCount(), 4);
    }

    void everyKindOfEditUpdatesListSpinnerAndStatus() {
        struct Step {
            const char* name;
            std::function<void(Fixture&)> edit;
        };
        const std::vector<Step> steps = {
            {"typed digit",
             [](Fixture& f) {
                 f.panel.Pane1().Core().ReadOnlyView = false; // the design value is true
                 f.panel.Pane1().Core().Seek(30, 0);
                 // A key typed into a writable pane is the path a user's edit takes.
                 QTest::keyClick(&f.panel.Pane1(), Qt::Key_F);
             }},
            {"byte made equal",
             [](Fixture& f) { f.panel.Pane2().Core().IntChangeByte(~20, 20, 20, 0, 3); }},
            {"insert in pane 2",
             [](Fixture& f) {
                 const uint8_t b[2] = {1, 2};
                 // Two bytes inserted at 50 shift pane 2's later bytes, so every comparison from
                 // there on changes.
                 f.panel.Pane2().Core().InsertBuffer(b, 2, 50);
             }},
            {"delete in pane 1",
             [](Fixture& f) {
                 // Three bytes removed from the start shift all of pane 1 against pane 2.
                 f.panel.Pane1().Core().NewSelection(0, 3);
                 f.panel.Pane1().Core().DeleteSelection();
             }},
            {"undo", [](Fixture& f) { f.panel.Pane1().Core().Undo(); }},
            {"redo", [](Fixture& f) { f.panel.Pane1().Core().Redo(); }},
            {"nibble inserted", [](Fixture& f) { f.panel.Pane2().Core().InsertNibble(10, true); }},
            {"new file loaded",
             [](Fixture& f) { testsupport::LoadBytes(f.panel.Pane2().Core(), Base()); }},
        };
        Fixture f(Base(), Changed());
        f.panel.show();
        f.panel.activateWindow();
        // The typed-digit step needs a focused pane in an active window.
        QVERIFY(QTest::qWaitForWindowActive(&f.panel));
        f.panel.Pane1().setFocus();
        f.pair.SetLiveDifferences(true);
        QSignalSpy changed(&f.pair, &TComparePair::diffsChanged);
        for (const Step& s : steps) {
            const Bytes before = Contents(f.panel.Pane1());
            const Bytes before2 = Contents(f.panel.Pane2());
            const int seen = static_cast<int>(changed.count());
            s.edit(f);
            // Each step must change some bytes, otherwise the checks below would prove nothing
            // about an update.
            QVERIFY2(Contents(f.panel.Pane1()) != before || Contents(f.panel.Pane2()) != before2,
                     s.name);
            QVERIFY2(RunsOf(f.pair.Diffs()) == f.Rebuilt(), s.name);
            QVERIFY2(changed.count() > seen, s.name);
            const int32_t count = f.pair.DiffCount();
            // The spinner's maximum is the run count, it is disabled at zero runs, and its value
            // is the current index plus one.
            QCOMPARE(f.spin.MaxValue(), count);
            QCOMPARE(f.spin.isEnabled(), count != 0);
            if (count > 0) {
                QCOMPARE(f.spin.Value(), f.pair.DiffIndex() + 1);
                QCOMPARE(f.pair.StatusText(), f.pair.DiffStatusText(f.pair.DiffIndex()));
            } else {
                QCOMPARE(f.pair.StatusText(), QStringLiteral("No differences"));
            }
        }
    }

    void theCurrentRunStaysAndTheCaretsStayPut() {
        Fixture f(Base(), Changed());
        f.pair.nextdefExecute(); // run 2: the byte at 20
        QCOMPARE(f.pair.DiffIndex(), 1);
        f.pair.SetLiveDifferences(true);
        TVIDarOdurirEx& p1 = f.panel.Pane1();
        // The caret is parked at 2 so the check below can show it did not move.
        p1.Core().Seek(2, 0);
        QSignalSpy spinChanges(&f.spin, &TCSpinEdit::Change);
        // A new run at 2 comes before the current one, so the current index goes from 1 to 2 and
        // still points at the run at 20.
        p1.Core().IntChangeByte(2, 0x77, 2, 0, 2); // a new run before it
        QCOMPARE(f.pair.DiffCount(), 4);
        QCOMPARE(f.pair.DiffIndex(), 2);
        QCOMPARE(f.pair.Diffs().DiffStart(2), 20);
        QCOMPARE(f.spin.Value(), 3);
        QCOMPARE(spinChanges.count(), 0); // no jump of the carets
        QCOMPARE(p1.Core().GetCursorPos(), 2);
        // The status shows the index one-based out of the new count: 3/4.
        QVERIFY(f.pair.StatusText().startsWith(QStringLiteral("The 3/4 different.")));
    }

    void turningItOnRebuildsAStaleList() {
        Fixture f(Base(), Changed());
        f.panel.Pane1().Core().IntChangeByte(30, 0x99, 30, 0, 2);
        QCOMPARE(f.pair.DiffCount(), 3);
        // Turning the setting on rebuilds at once, so the count goes from the stale 3 to 4.
        f.pair.SetLiveDifferences(true);
        QCOMPARE(f.pair.DiffCount(), 4);
        f.pair.SetLiveDifferences(false);
        // This puts byte 30 back, which would leave 3 runs after a rebuild.
        f.panel.Pane1().Core().IntChangeByte(0x99, 30, 30, 0, 2);
        QCOMPARE(f.pair.DiffCount(), 4); // off again: stale until the next rebuild
    }
};

QTEST_MAIN(LiveDiffTest)
#include "live_diff_test.moc"
