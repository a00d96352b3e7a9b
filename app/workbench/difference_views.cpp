/*
 * Moves the panel out of the window's central slot into a new client widget that holds it beside
 * the difference overview. It then adds the two checkable View commands and ties them to the pair,
 * the overview and the per-user store. Stored values are applied to the actions before their
 * toggled signals are connected, so startup never writes the settings back. Afterwards each toggle
 * changes the pair or the overview's visibility and stores the new value.
 */
#include "app/workbench/difference_views.h"

#include "app/workbench/compare_pair.h"
#include "app/workbench/diff_overview.h"
#include "app/workbench/pane_panel.h"
#include "platform/vid_settings_store.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMenu>
#include <QSignalBlocker>

namespace korvane {

namespace {

// Through the settings store, so a damaged value keeps the default.
bool Stored(const QString& key, bool fallback) {
    return TSettingsStore().ReadInteger(key, fallback ? 1 : 0, 0, 1) != 0;
}

void Store(const QString& key, bool value) {
    TSettingsStore().WriteInteger(key, value ? 1 : 0);
}

} // namespace

TDifferenceViews InstallDifferenceViews(QMainWindow& window, TPanePanel& panel, QMenu& viewMenu) {
    TDifferenceViews views;
    TComparePair& pair = panel.Pair();

    // Panel1 and the strip side by side; Panel1 keeps everything inside it.
    auto* client = new QWidget(&window);
    client->setObjectName(QStringLiteral("ClientArea"));
    auto* row = new QHBoxLayout(client);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // takeCentralWidget releases the panel without deleting it; otherwise setCentralWidget would
    // delete the old central widget when the client takes its place.
    window.takeCentralWidget();
    row->addWidget(&panel, 1);
    views.Overview = new TDiffOverview(pair, client);
    views.Overview->setObjectName(QStringLiteral("DiffOverview"));
    row->addWidget(views.Overview);
    window.setCentralWidget(client);

    views.LiveDifferences1 = new QAction(QStringLiteral("Live Differences"), &window);
    views.LiveDifferences1->setObjectName(QStringLiteral("LiveDifferences1"));
    views.LiveDifferences1->setStatusTip(
        QStringLiteral("Keep the difference list up to date while editing"));
    views.LiveDifferences1->setCheckable(true);
    views.DiffOverview1 = new QAction(QStringLiteral("Difference Overview"), &window);
    views.DiffOverview1->setObjectName(QStringLiteral("DiffOverview1"));
    views.DiffOverview1->setStatusTip(
        QStringLiteral("Show where in the files the differences are"));
    views.DiffOverview1->setCheckable(true);
    viewMenu.addSeparator();
    viewMenu.addActions({views.LiveDifferences1, views.DiffOverview1});

    const bool live = Stored(kLiveDifferencesKey, false);
    const bool shown = Stored(kDifferenceOverviewKey, true);
    views.LiveDifferences1->setChecked(live);
    pair.SetLiveDifferences(live);
    views.DiffOverview1->setChecked(shown);
    views.Overview->setVisible(shown);

    TDiffOverview* overview = views.Overview;
    // The pair is the connection's context object, so the handler is dropped when the pair is
    // destroyed.
    QObject::connect(views.LiveDifferences1, &QAction::toggled, &pair, [&pair](bool on) {
        pair.SetLiveDifferences(on);
        Store(kLiveDifferencesKey, on);
    });
    // The pair turns live mode off by itself when an update fails; the check
    // follows without changing what is stored.
    QAction* liveAction = views.LiveDifferences1;
    QObject::connect(&pair, &TComparePair::commandStatesChanged, liveAction, [&pair, liveAction] {
        if (liveAction->isChecked() != pair.LiveDifferences()) {
            // Blocking keeps toggled from reaching the handler above, which would call
            // SetLiveDifferences again and store the value.
            const QSignalBlocker quiet(liveAction);
            liveAction->setChecked(pair.LiveDifferences());
        }
    });
    QObject::connect(views.DiffOverview1, &QAction::toggled, overview, [overview](bool on) {
        // Hiding the overview this way also lets it put off rebuilding its summary text until it
        // is shown again.
        overview->setVisible(on);
        Store(kDifferenceOverviewKey, on);
    });
    return views;
}

} // namespace korvane
