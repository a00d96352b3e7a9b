// The window's views of the difference list beyond the panes: View > Live
// Differences (the list follows every edit) and View > Difference Overview
// (the strip at the window's right edge, beside Panel1, which keeps its own
// layout). Both settings are stored per user.
#pragma once

#include <QString>

class QAction;
class QMainWindow;
class QMenu;

namespace korvane {

class TComparePair;
class TDiffOverview;
class TPanePanel;

// Setting names in the per-user store (integers, 0 or 1).
inline const QString kLiveDifferencesKey = QStringLiteral("LiveDifferences");
inline const QString kDifferenceOverviewKey = QStringLiteral("DifferenceOverview");

struct TDifferenceViews {
    QAction* LiveDifferences1 = nullptr;
    QAction* DiffOverview1 = nullptr;
    TDiffOverview* Overview = nullptr;
};

// Puts the overview beside panel (the window's central widget so far), adds
// both commands to viewMenu and applies the stored settings (live off and the
// overview shown when nothing is stored).
TDifferenceViews InstallDifferenceViews(QMainWindow& window, TPanePanel& panel, QMenu& viewMenu);

} // namespace korvane
