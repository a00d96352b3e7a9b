// The window's View > Live Differences and View > Difference Overview: their
// first-start values, the overview's place at the right edge outside Panel1,
// and both settings kept for the next window.
#include "app/workbench/compare_pair.h"
#include "app/workbench/cspin_edit.h"
#include "app/workbench/diff_overview.h"
#include "app/workbench/difference_views.h"
#include "app/workbench/main_window.h"
#include "app/workbench/pane_panel.h"
#include "tests/support/editor_fixtures.h"

#include <QAction>
#include <QMenu>
#include <QSettings>
#include <QtTest>

using korvane::TfmMainKorvane;

// Each slot builds its own main window and checks it against the settings stored under the same
// organization and application names.
class DifferenceViewsTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs init before every slot, so clearing the store here makes each slot start with
    // first-start values.
    void init() { QSettings(QStringLiteral("Quillmar"), QStringLiteral("Korvane")).clear(); }

    void firstStartLiveOffOverviewShownBesidePanel1() {
        TfmMainKorvane w;
        const korvane::TDifferenceViews& v = w.DiffViews();
        QVERIFY(v.LiveDifferences1 && v.DiffOverview1 && v.Overview);
        QVERIFY(w.ViewMenu->actions().contains(v.LiveDifferences1));
        QVERIFY(w.ViewMenu->actions().contains(v.DiffOverview1));
        QCOMPARE(v.LiveDifferences1->text(), QStringLiteral("Live Differences"));
        QCOMPARE(v.DiffOverview1->text(), QStringLiteral("Difference Overview"));
        QVERIFY(!v.LiveDifferences1->isChecked());
        QVERIFY(!w.Pair().LiveDifferences());
        QVERIFY(v.DiffOverview1->isChecked());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Checked only after the window is exposed, because a child of a hidden window never
        // reports itself visible.
        QVERIFY(v.Overview->isVisible());
        // Outside Panel1, at the right edge of the client area.
        QWidget* client = w.centralWidget();
        QCOMPARE(w.Panel1().parentWidget(), client);
        QVERIFY(!w.Panel1().isAncestorOf(v.Overview));
        // right() is x + width - 1, so this equality puts the overview flush with the client
        // area's right edge.
        QCOMPARE(v.Overview->geometry().right(), client->width() - 1);
        QVERIFY(w.Panel1().geometry().right() < v.Overview->geometry().left());
        // Hidden, Panel1 takes the whole width again.
        v.DiffOverview1->trigger();
        QVERIFY(!v.Overview->isVisible());
        // Polled, because the layout may give Panel1 the freed width only after the event loop has
        // run.
        QTRY_COMPARE(w.Panel1().width(), client->width());
    }

    void liveEditsReachTheToolBarSpinnerAndTheStatusBar() {
        TfmMainKorvane w;
        std::vector<uint8_t> a(64, 0);
        std::vector<uint8_t> b = a;
        b[10] = 1;
        testsupport::LoadBytes(w.Pane1().Core(), a);
        testsupport::LoadBytes(w.Pane2().Core(), b);
        w.Pair().Update1Click();
        // One differing byte at position 10 makes one run, so the spinner maximum is 1.
        QCOMPARE(w.CSpinEdit1->MaxValue(), 1);
        w.DiffViews().LiveDifferences1->trigger();
        w.Pane2().Core().IntChangeByte(0, 7, 40, 0, 4);
        // With live differences on, the edit on pane 2 adds a second run far from the first, and
        // the spinner maximum counts it without Update1Click.
        QCOMPARE(w.CSpinEdit1->MaxValue(), 2);
        QCOMPARE(w.PanelText(0), w.Pair().DiffStatusText(w.Pair().DiffIndex()));
        // Polled, because the action's enabled state may be updated after the edit returns.
        QTRY_VERIFY(w.nextdef->isEnabled());
        // Off again: the next edit waits for a rebuild, as without the setting.
        w.DiffViews().LiveDifferences1->trigger();
        w.Pane2().Core().IntChangeByte(0, 7, 50, 0, 4);
        // The maximum stays at 2 although this edit adds a further differing byte away from the
        // others.
        QCOMPARE(w.CSpinEdit1->MaxValue(), 2);
    }

    void bothSettingsAreKeptForTheNextWindow() {
        {
            TfmMainKorvane w;
            w.DiffViews().LiveDifferences1->trigger();
            QVERIFY(w.Pair().LiveDifferences());
            w.DiffViews().DiffOverview1->trigger();
        }
        QSettings s(QStringLiteral("Quillmar"), QStringLiteral("Korvane"));
        // The settings are stored as integers: 1 for on and 0 for off.
        QCOMPARE(s.value(korvane::kLiveDifferencesKey).toInt(), 1);
        QCOMPARE(s.value(korvane::kDifferenceOverviewKey).toInt(), 0);
        TfmMainKorvane next;
        QVERIFY(next.DiffViews().LiveDifferences1->isChecked());
        QVERIFY(next.Pair().LiveDifferences());
        QVERIFY(!next.DiffViews().DiffOverview1->isChecked());
        next.show();
        QVERIFY(QTest::qWaitForWindowExposed(&next));
        // The overview stays hidden after show, because the stored unchecked setting applies to
        // the new window.
        QVERIFY(!next.DiffViews().Overview->isVisible());
    }
};

QTEST_MAIN(DifferenceViewsTest)
#include "difference_views_test.moc"
