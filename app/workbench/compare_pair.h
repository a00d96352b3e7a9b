// What the comparison window's two panes do as a pair: the difference list
// and its navigation, the comparison colouring of every digit cell, scroll
// synchronisation, the double-click jump to the same offset, and the
// position and difference texts of status panel 0.
//
// For the window (every method runs on the GUI thread):
//  - statusTextChanged(text): put text into status panel 0. Sent each time a
//    command or a mouse release sets the panel, also with an unchanged text
//    (another writer may have changed the panel meanwhile).
//  - commandStatesChanged(): an enabled or checked state may have changed
//    (difference list rebuilt, current run moved, synchronisation toggled,
//    layout checks); schedule the coalesced idle update.
//  - paneEntered(index): pane 1 or 2 received the focus (VIDarOdurirEx1Enter /
//    VIDarOdurirEx2Enter).
//  - errorRaised(message): a pane refused an operation started from one of its
//    own events (a shift-click with no anchor); show it in a message box.
//  - Update1Click(): rebuild the list from both panes and repaint them.
//  - firstdef/prevdef/nextdef/lastdef: Execute() and Enabled() each.
//  - SetSpinner(spin): the tool bar's CSpinEdit1, kept in step from then on.
//  - scrollsynExecute() / ScrollSynChecked(): the Scroll synchronization command.
//  - WriteDifferences(fileName): the differences report of the current list.
//  - Colors() / SetColors(): the four comparison colours.
//  - SetLiveDifferences(on) / LiveDifferences(): View > Live Differences (the
//    window stores it per user). While on, every change of either document
//    updates the list, the spinner and status panel 0 at once.
//  - diffsChanged(): the list, its current run or the colours changed
//    (rebuild, live update, navigation); views drawn from the list (the
//    overview) follow it.
#pragma once

#include "app/compare/diff_list.h"
#include "app/workbench/compare_colors.h"
#include "app/workbench/cspin_edit.h"
#include "app/workbench/pane_pair.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <stdexcept>
#include <string>

namespace korvane {

class TPaneEventHook;
class TPanePanel;
class TVIDarOdurirEx;

// The differences report could not be written; what() is the text to show.
class EDiffReportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TComparePair : public QObject {
    Q_OBJECT

public:
    explicit TComparePair(TPanePanel& panel);
    ~TComparePair() override;

    TVIDarOdurirEx& Pane1() { return FPane1; }
    TVIDarOdurirEx& Pane2() { return FPane2; }

    // --- colours ---
    const TCompareColors& Colors() const { return FColors; }
    // Stores changed colours and repaints both panes; the same-data colour
    // becomes both panes' Background and ActiveFieldBackground. Equal colours
    // change nothing.
    void SetColors(const TCompareColors& colors);

    // --- difference list ---
    const TDiffList& Diffs() const { return FDiffs; }
    int32_t DiffCount() const { return FDiffs.DiffCount(); }
    int32_t DiffIndex() const { return FDiffs.DiffIndex(); }
    // Rebuilds the list from the bytes both panes hold now, sets the spinner's
    // bounds and repaints both panes. The current index is kept.
    void Update1Click();

    // --- live differences ---
    bool LiveDifferences() const { return FLive; }
    // Turning it on rebuilds the list (it may be stale); off leaves the list
    // to the rebuilds of loads and edit commands again.
    void SetLiveDifferences(bool on);
    // Moves both panes to position pos (their carets, scrolled into view),
    // makes the run at or nearest to pos current and shows it.
    void ShowPosition(int32_t pos);
    // Longest of the two documents, in bytes.
    int32_t LongerSize() const;

    void firstdefExecute();
    void prevdefExecute();
    void nextdefExecute();
    void lastdefExecute();
    bool firstdefEnabled() const { return FDiffs.FirstEnabled(); }
    bool prevdefEnabled() const { return FDiffs.PreviousEnabled(); }
    bool nextdefEnabled() const { return FDiffs.NextEnabled(); }
    bool lastdefEnabled() const { return FDiffs.LastEnabled(); }

    // The spinner follows the list (bounds, enabled, value) and jumps on change.
    void SetSpinner(TCSpinEdit* spin);
    TCSpinEdit* Spinner() const { return FSpin; }
    // The spinner shows one-based run v: out of range does nothing.
    void CSpinEdit1Change(int v);

    // Status panel 0 text for run i, with a note when the list is full.
    QString DiffStatusText(int32_t i) const;
    // The text last sent with statusTextChanged.
    const QString& StatusText() const { return FStatusText; }

    // --- report ---
    // Writes the report of the list as last built and the bytes as the panes
    // hold them now. Throws EDiffReportError when the file cannot be created
    // or written.
    void WriteDifferences(const std::string& fileName) const;

    // --- scroll synchronisation ---
    bool ScrollSynChecked() const { return FScrollSyn; }
    // Toggles; turning it on brings the pane not clicked last to the other's top row.
    void scrollsynExecute();

    // --- clicks ---
    int32_t ClickPos1() const { return FClickPos[0]; }
    int32_t ClickPos2() const { return FClickPos[1]; }
    int32_t SelAnchor1() const { return FSelAnchor[0]; }
    int32_t SelAnchor2() const { return FSelAnchor[1]; }
    int LastClickedPane() const { return FLastClickedPane; }

signals:
    void statusTextChanged(const QString& text);
    void commandStatesChanged();
    void paneEntered(int index);
    void errorRaised(const QString& message);
    void diffsChanged();

private:
    friend class TPaneEventHook;
    TVIDarOdurirEx& Other(int index) { return index == 1 ? FPane2 : FPane1; }
    TVIDarOdurirEx& Pane(int index) { return index == 1 ? FPane1 : FPane2; }
    // The colouring callback both panes share.
    void DrawCell(TCustomVIDarOdurir& sender, TVIDCellCanvas& canvas, int32_t col, int64_t row);
    // Moves both panes to run i and describes it in status panel 0.
    void ShowRun(int32_t i);
    // Shows the current run and puts its one-based number into the spinner.
    void ShowCurrentAndSpin();
    void SetStatus(const QString& text);
    void SyncSpinnerBounds();
    // Pane index's vertical scroll bar or the wheel moved it (the hooks call this).
    void PaneScrolled(int index);
    void PaneMouseUp(int index, Qt::KeyboardModifiers modifiers);
    void PaneDblClick(int index);
    // A document's bytes changed (live mode follows it).
    void DataChanged(const vid::TVIDDataChange& change);

    TPanePanel& FPanel;
    TVIDarOdurirEx& FPane1;
    TVIDarOdurirEx& FPane2;
    TPanePair FPair;
    TDiffList FDiffs;
    TCompareColors FColors;
    QPointer<TCSpinEdit> FSpin;
    QString FStatusText;
    bool FScrollSyn = false;
    bool FLive = false;
    int32_t FClickPos[2] = {0, 0};
    int32_t FSelAnchor[2] = {-1, -1};
    int FLastClickedPane = 1;
    TPaneEventHook* FHooks[2] = {nullptr, nullptr};
};

} // namespace korvane
