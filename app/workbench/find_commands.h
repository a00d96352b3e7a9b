// Find and Jump to Offset for the comparison window: the Search command that
// shows the Find dialog, Find Next on the current pane with the search state
// both panes share, and the input box of Jump to Offset.
//
// A long search shows a progress box with a Cancel button and keeps the
// window painting: the pane's find progress turns the event loop (at most
// every few dozen milliseconds), and Cancel ends the search where it is,
// leaving the caret and the search state as they were. While the box is up
// every other window is blocked; Searching() lets the window hold back files
// that arrive meanwhile.
#pragma once

#include "app/find/find_search.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QProgressDialog;
class QWidget;

namespace korvane {

class TFindfrm;
class TVIDarOdurirEx;

class TFindCommands : public QObject {
    Q_OBJECT

public:
    // window: the owner of the dialogs; currentEditor: the pane commands act on.
    TFindCommands(QWidget& window, std::function<TVIDarOdurirEx&()> currentEditor);
    ~TFindCommands() override;

    TFindfrm& Findfrm() { return *FFindfrm; }
    TFindState& State() { return FState; }

    // Search (Ctrl+F): shows the dialog in front; the next Find Next starts anew.
    void SearchExecute();
    // Find Next on the current pane.
    void Button1Click();
    // Jump to Offset (Ctrl+J).
    void Jumptooffset1Click();

    bool Searching() const { return FSearching; }
    // Ends a running search at its next progress step.
    void CancelSearch() { FCancelRequested = true; }

    // A plain message box (replaceable so that benchmarks need no answers).
    std::function<void(const QString& text)> ShowMessage;
    // How long a search runs before its progress box shows.
    int ProgressDelayMs = 300;
    // How often, once the box shows, the search lets events run.
    int EventIntervalMs = 40;

private:
    class TProgress;
    void cbCurPosClick(bool checked);

    QWidget& FWindow;
    std::function<TVIDarOdurirEx&()> FCurrentEditor;
    TFindfrm* FFindfrm = nullptr;
    TFindState FState;
    bool FSearching = false;
    bool FCancelRequested = false;
};

} // namespace korvane
