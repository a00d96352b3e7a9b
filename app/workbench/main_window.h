// The comparison window: tool bar, menus, status bar and the commands around
// the two hex panes, the file commands and the ways a file arrives (command
// line, open dialog, a second start, a drop).
#pragma once

#include "app/workbench/compare_colors.h"
#include "app/workbench/difference_views.h"
#include "app/workbench/file_dialogs.h"
#include "app/workbench/idle_updater.h"

#include <QMainWindow>
#include <QStringList>

#include <cstdint>
#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QToolBar;

namespace korvane {

class TCSpinEdit;
class TComparePair;
class TFindCommands;
class TFindfrm;
class TForm2;
class TForm4;
class TPanePanel;
class TVIDarOdurirEx;

class TfmMainKorvane : public QMainWindow {
    Q_OBJECT

public:
    // args: the command-line arguments after the program name; up to two
    // existing files among the first two are loaded by the start-up timer.
    explicit TfmMainKorvane(const QStringList& args = {}, QWidget* parent = nullptr);
    ~TfmMainKorvane() override;

    // Panel1: both panes, the splitter and the caption; Pair: what the panes do together.
    TPanePanel& Panel1() { return *FPanel; }
    TComparePair& Pair();
    TVIDarOdurirEx& Pane1();
    TVIDarOdurirEx& Pane2();
    TVIDarOdurirEx& CurrentEditor() { return *FCurrentEditor; }
    TCSpinEdit* CSpinEdit1 = nullptr;

    // The small dialogs, created with the window and living as long.
    TFindCommands& Find() { return *FFind; }
    TFindfrm& Findfrm();
    TForm2* Form2 = nullptr; // Legend
    TForm4* Form4 = nullptr; // Bytes to show

    // Commands, in the order of the command table.
    QAction* FileNew1 = nullptr;
    QAction* FileOpen1 = nullptr;
    QAction* FileOpen2 = nullptr;
    QAction* NewWindow = nullptr;
    QAction* FileSave1 = nullptr;
    QAction* FileSaveAs1 = nullptr;
    QAction* Savedifferenttofile1 = nullptr;
    QAction* FileExit1 = nullptr;
    QAction* Readonly = nullptr;
    QAction* InsertMode1 = nullptr;
    QAction* scrollsyn = nullptr;
    QAction* Jumptooffset1 = nullptr;
    QAction* firstdef = nullptr;
    QAction* prevdef = nullptr;
    QAction* nextdef = nullptr;
    QAction* lastdef = nullptr;
    QAction* EditUndo1 = nullptr;
    QAction* EditRedo1 = nullptr;
    QAction* EditCut1 = nullptr;
    QAction* EditCopy1 = nullptr;
    QAction* EditPaste1 = nullptr;
    QAction* Update1 = nullptr;
    QAction* Leng1 = nullptr;
    QAction* Bytesperrow1 = nullptr;
    QAction* File1visible1 = nullptr;
    QAction* File2visible1 = nullptr;
    QAction* Hor = nullptr;
    QAction* Ver1 = nullptr;
    QAction* Search = nullptr;
    QAction* Content1 = nullptr;
    QAction* About2 = nullptr;
    QAction* HomePage1 = nullptr;
    QAction* Mailtous1 = nullptr;

    QToolBar* ToolBar1 = nullptr;
    QCheckBox* ReadonlyBox = nullptr;
    QCheckBox* ScrollSyncBox = nullptr;
    QMenu* FileMenu = nullptr;
    QMenu* EditMenu = nullptr;
    QMenu* ViewMenu = nullptr;
    QMenu* SearchMenu = nullptr;
    QMenu* HelpMenu = nullptr;
    QMenu* PanePopupMenu = nullptr;

    TOpenDialog OpenDialog;
    TSaveDialog SaveDialog;

    // The three status bar panels.
    QLabel* StatusPanel(int index) const { return FPanels[index]; }
    QString PanelText(int index) const;
    // Writes a panel only when the text differs, so an unchanged status costs no repaint.
    void SetPanelText(int index, const QString& text);

    bool ForwardBusy() const { return FForwardBusy; }
    uint32_t LastFilePanelClick() const { return FLastFilePanelClick; }
    // The millisecond clock of status bar double-clicks (replaceable for tests).
    std::function<uint32_t()> MilliClock;
    TIdleUpdater& Updater() { return *FUpdater; }
    // View > Live Differences, View > Difference Overview and the overview strip.
    const TDifferenceViews& DiffViews() const { return FDiffViews; }

    // Command handlers.
    void FileNew1Execute();
    void FileOpen1Execute();
    void FileOpen2Execute();
    void NewWindowExecute();
    void FileSave1Execute();
    void FileSaveAs1Execute();
    void Savedifferenttofile1Click();
    void FileExit1Execute();
    void Content1Click();
    void About2Click();
    void HomePage1Click();
    void Mailtous1Click();
    void VIDarOdurirEx1Enter();
    void VIDarOdurirEx2Enter();
    // Edit and mode commands: modes on both panes, editing on the current one.
    void ReadonlyExecute();
    void InsertMode1Execute();
    void EditUndo1Execute();
    void EditRedo1Execute();
    void EditCut1Execute();
    void EditCopy1Execute();
    void EditPaste1Execute();
    // View > Lengend and View > Bytes to Show.
    void Leng1Click();
    void Bytesperrow1Click();
    // A file named by a second start of the program.
    void ForwardedFile(const QString& path);
    // A file dropped on the window at pos (window coordinates).
    void DroppedFile(const QString& path, QPoint pos);
    // The status bar was clicked at x (status bar coordinates).
    void StatusBarMouseUp(int x);
    // Updates every command's enabled and checked state now.
    void UpdateCommands();

    // Runs a command; an exception becomes a message box and the window stays usable.
    void Guarded(const std::function<void()>& command);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void ConnectPanes();
    void CommandLineLoad();
    // Open File 1 or 2 (index 1 or 2).
    void OpenFile(int index);
    // Asks whether to save a modified pane; false means Cancel.
    bool QuerySave(TVIDarOdurirEx& pane, const QString& question);
    // Save, or Save As without a file name; false when Save As was cancelled.
    bool SavePane(TVIDarOdurirEx& pane);
    void LoadPane(TVIDarOdurirEx& pane, const QString& path);
    void Enter(TVIDarOdurirEx& pane);
    bool CloseQuery();

    void CreateDialogs();
    // The legend's swatch name was given color; colors holds all four.
    void LegendColorChosen(const char* name, TColor color, const TCompareColors& colors);

    TPanePanel* FPanel = nullptr;
    TVIDarOdurirEx* FCurrentEditor = nullptr;
    TFindCommands* FFind = nullptr;
    QLabel* FPanels[3] = {};
    TIdleUpdater* FUpdater = nullptr;
    QStringList FArgs;
    bool FForwardBusy = false;
    uint32_t FLastFilePanelClick = 0;
    TDifferenceViews FDiffViews;
};

} // namespace korvane
