/*
 * Creates every command from one table, then places the same QAction objects in the menus, the
 * tool bar and the pane menu, so a state set on an action shows wherever it appears. Each trigger
 * runs its handler through Guarded. The tool bar's two check boxes mirror Readonly and scrollsyn
 * both ways, and ConnectPanes wires every source of state change (pane selections and edits,
 * focus, clipboard, the pair and the panel) to the idle updater.
 */
#include "app/workbench/main_window.h"

#include "app/workbench/compare_pair.h"
#include "app/workbench/cspin_edit.h"
#include "app/workbench/find_commands.h"
#include "app/workbench/pane_panel.h"
#include "app/workbench/path_text.h"
#include "app/workbench/tool_icons.h"
#include "hexeditor/vid_editor_ex.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QToolBar>

// The window's commands and where they are placed: menus, tool bar, pane
// menu, and the status bar's panels.
namespace korvane {

namespace {

// Status panels: width and alignment.
constexpr int kPanelWidths[3] = {300, 80, 50};

// Shows a hint's long part ("short|long"); a hint without a bar serves both.
QString LongHint(const QString& hint) {
    // Splits at the first bar: Save|Save current file gives the long part Save current file and
    // the short part Save; Search next Difference has no bar and serves as both.
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.mid(bar + 1);
}

QString ShortHint(const QString& hint) {
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.left(bar);
}

} // namespace

void TfmMainKorvane::CreateActions() {
    // One command: where to store the QAction, its object name, caption, shortcut (empty for
    // none), hint (short|long or empty) and handler.
    struct Row {
        QAction** action;
        const char* name;
        const char* caption;
        QKeySequence shortcut;
        const char* hint;
        std::function<void()> run;
    };
    const Row rows[] = {
        {&FileNew1, "FileNew1", "&New", QKeySequence(Qt::CTRL | Qt::Key_N), "New|Create a new file",
         [this] { FileNew1Execute(); }},
        {&FileOpen1, "FileOpen1", "&Open File 1", QKeySequence(Qt::CTRL | Qt::Key_O),
         "Open first file|Open first file", [this] { FileOpen1Execute(); }},
        {&FileOpen2, "FileOpen2", "&Open File 2", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O),
         "Open second file|Open second file", [this] { FileOpen2Execute(); }},
        {&NewWindow, "NewWindow", "New &Window", {}, "", [this] { NewWindowExecute(); }},
        {&FileSave1, "FileSave1", "&Save", QKeySequence(Qt::CTRL | Qt::Key_S),
         "Save|Save current file", [this] { FileSave1Execute(); }},
        {&FileSaveAs1,
         "FileSaveAs1",
         "Save &As...",
         {},
         "Save As|Save current file under a different name",
         [this] { FileSaveAs1Execute(); }},
        {&Savedifferenttofile1,
         "Savedifferenttofile1",
         "Save Differences to File",
         {},
         "",
         [this] { Savedifferenttofile1Click(); }},
        {&FileExit1,
         "FileExit1",
         "E&xit",
         {},
         "Exit|Terminate application",
         [this] { FileExit1Execute(); }},
        {&Readonly, "Readonly", "Readonly", {}, "", [this] { ReadonlyExecute(); }},
        // Also the "-" typed anywhere in the window (eventFilter).
        {&InsertMode1, "InsertMode1", "Insert Mode", {}, "", [this] { InsertMode1Execute(); }},
        {&scrollsyn,
         "scrollsyn",
         "Scroll synchronization",
         {},
         "",
         [this] { Pair().scrollsynExecute(); }},
        {&Jumptooffset1, "Jumptooffset1", "Jump to Offset", QKeySequence(Qt::CTRL | Qt::Key_J), "",
         [this] { FFind->Jumptooffset1Click(); }},
        // The four difference shortcuts belong to the window, not to the panes.
        {&firstdef, "firstdef", "First Difference",
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Left), "Search first Difference",
         [this] { Pair().firstdefExecute(); }},
        {&prevdef, "prevdef", "Previous Difference", QKeySequence(Qt::CTRL | Qt::Key_Left),
         "Search previous Difference", [this] { Pair().prevdefExecute(); }},
        {&nextdef, "nextdef", "Next Difference", QKeySequence(Qt::CTRL | Qt::Key_Right),
         "Search next Difference", [this] { Pair().nextdefExecute(); }},
        {&lastdef, "lastdef", "Last Difference", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Right),
         "Search last Difference.", [this] { Pair().lastdefExecute(); }},
        {&EditUndo1, "EditUndo1", "&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z),
         "Undo|Undo last modification", [this] { EditUndo1Execute(); }},
        {&EditRedo1, "EditRedo1", "&Redo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
         "Redo|Undo last Undo ;-)", [this] { EditRedo1Execute(); }},
        {&EditCut1, "EditCut1", "&Cut", QKeySequence(Qt::CTRL | Qt::Key_X),
         "Cut|Move selection to clipboard", [this] { EditCut1Execute(); }},
        {&EditCopy1, "EditCopy1", "Cop&y", QKeySequence(Qt::CTRL | Qt::Key_C),
         "Copy|Copy selection to clipboard", [this] { EditCopy1Execute(); }},
        {&EditPaste1, "EditPaste1", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V),
         "Paste|Insert clipboard contents", [this] { EditPaste1Execute(); }},
        {&Update1, "Update1", "Update", {}, "", [this] { Pair().Update1Click(); }},
        {&Leng1, "Leng1", "Lengend", {}, "", [this] { Leng1Click(); }},
        {&Bytesperrow1, "Bytesperrow1", "Bytes to Show", {}, "", [this] { Bytesperrow1Click(); }},
        {&File1visible1,
         "File1visible1",
         "File 1 Visible",
         {},
         "",
         [this] { FPanel->File1visible1Click(); }},
        {&File2visible1,
         "File2visible1",
         "File 2 Visible",
         {},
         "",
         [this] { FPanel->File2visible1Click(); }},
        {&Hor, "Hor", "Horizontal", {}, "", [this] { FPanel->HorExecute(); }},
        {&Ver1, "Ver1", "Horizontal", {}, "", [this] { FPanel->Ver1Click(); }},
        {&Search, "Search", "Search", QKeySequence(Qt::CTRL | Qt::Key_F), "Search ...",
         [this] { FFind->SearchExecute(); }},
        {&Content1, "Content1", "Content", QKeySequence(Qt::Key_F1), "",
         [this] { Content1Click(); }},
        {&About2, "About2", "About", {}, "", [this] { About2Click(); }},
        {&HomePage1, "HomePage1", "Home Page", {}, "", [this] { HomePage1Click(); }},
        {&Mailtous1, "Mailtous1", "Mail to Us", {}, "", [this] { Mailtous1Click(); }},
    };
    // Each row becomes an action owned by the window; its pointer is stored through row.action so
    // the named members used below and by the handlers are set.
    for (const Row& row : rows) {
        auto* action = new QAction(QString::fromUtf8(row.caption), this);
        action->setObjectName(QString::fromLatin1(row.name));
        // An empty QKeySequence, written {} in the table, leaves the action without a shortcut.
        if (!row.shortcut.isEmpty()) {
            action->setShortcut(row.shortcut);
            // The panes have keys of their own; the window's commands win.
            action->setShortcutContext(Qt::WindowShortcut);
        }
        const QString hint = QString::fromUtf8(row.hint);
        // Rows with an empty hint get no tips at all.
        if (!hint.isEmpty()) {
            action->setToolTip(ShortHint(hint));
            action->setStatusTip(LongHint(hint));
        }
        // run is captured by value, since rows is a local array that ends with this function.
        connect(action, &QAction::triggered, this, [this, run = row.run] {
            Guarded(run);
            FUpdater->Schedule();
        });
        // Adding the action to the window makes its window-wide shortcut active anywhere in this
        // window.
        addAction(action);
        *row.action = action;
    }
    // Initial states: read-only checked with Insert Mode disabled, matching what UpdateCommands
    // sets for a read-only pane 1, and both files visible with the horizontal layout checked.
    for (QAction* a : {Readonly, InsertMode1, scrollsyn, File1visible1, File2visible1, Hor}) {
        a->setCheckable(true);
    }
    Readonly->setChecked(true);
    InsertMode1->setEnabled(false);
    File1visible1->setChecked(true);
    File2visible1->setChecked(true);
    Hor->setChecked(true);
    // Update1 and Ver1 are created and placed in menus but stay hidden.
    Update1->setVisible(false);
    Ver1->setVisible(false);
}

void TfmMainKorvane::CreateMenus() {
    FileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    // The menu title's status tip reaches panel 0 through the window's StatusTip handling.
    FileMenu->menuAction()->setStatusTip(QStringLiteral("File commands"));
    FileMenu->addActions({FileNew1, FileOpen1, FileOpen2, NewWindow});
    FileMenu->addSeparator();
    FileMenu->addActions({FileSave1, FileSaveAs1, Savedifferenttofile1});
    FileMenu->addSeparator();
    FileMenu->addAction(FileExit1);

    EditMenu = menuBar()->addMenu(QStringLiteral("&Edit"));
    EditMenu->menuAction()->setStatusTip(QStringLiteral("Edit commands"));
    EditMenu->addActions({Readonly, InsertMode1, scrollsyn});
    EditMenu->addSeparator();
    EditMenu->addActions({Jumptooffset1, firstdef, prevdef, nextdef, lastdef});
    EditMenu->addSeparator();
    EditMenu->addActions({EditUndo1, EditRedo1});
    EditMenu->addSeparator();
    EditMenu->addActions({EditCut1, EditCopy1, EditPaste1, Update1});

    ViewMenu = menuBar()->addMenu(QStringLiteral("View"));
    ViewMenu->addActions({Leng1, Bytesperrow1, File1visible1, File2visible1});
    ViewMenu->addSeparator();
    ViewMenu->addActions({Hor, Ver1});

    SearchMenu = menuBar()->addMenu(QStringLiteral("Search"));
    SearchMenu->addAction(Search);

    HelpMenu = menuBar()->addMenu(QStringLiteral("Help"));
    HelpMenu->addAction(Content1);
    HelpMenu->addSeparator();
    HelpMenu->addActions({About2, HomePage1, Mailtous1});

    // PanePopupMenu has no menu bar entry; contextMenuEvent pops it up over a pane.
    PanePopupMenu = new QMenu(this);
    PanePopupMenu->addAction(Readonly);
    PanePopupMenu->addSeparator();
    PanePopupMenu->addActions({EditUndo1, EditRedo1});
    PanePopupMenu->addSeparator();
    PanePopupMenu->addActions({EditCut1, EditCopy1, EditPaste1});
    PanePopupMenu->addSeparator();
    PanePopupMenu->addActions({firstdef, prevdef, nextdef, lastdef});
}

void TfmMainKorvane::CreateToolBar() {
    ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(30);
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolBar1->setIconSize(QSize(16, 16));
    // Icons are set on the actions themselves, so menus holding them show them too.
    const std::pair<QAction*, TToolIcon> icons[] = {
        {FileNew1, TToolIcon::tiNew},    {FileOpen1, TToolIcon::tiOpen1},
        {FileOpen2, TToolIcon::tiOpen2}, {FileSave1, TToolIcon::tiSave},
        {EditUndo1, TToolIcon::tiUndo},  {EditCut1, TToolIcon::tiCut},
        {EditCopy1, TToolIcon::tiCopy},  {EditPaste1, TToolIcon::tiPaste},
        {firstdef, TToolIcon::tiFirst},  {prevdef, TToolIcon::tiPrevious},
        {nextdef, TToolIcon::tiNext},    {lastdef, TToolIcon::tiLast},
        {Search, TToolIcon::tiSearch}};
    for (const auto& [action, icon] : icons) {
        action->setIcon(ToolIcon(icon));
    }
    ToolBar1->addActions({FileNew1, FileOpen1, FileOpen2, FileSave1});
    ToolBar1->addSeparator();

    // Check boxes that mirror a checkable command both ways.
    auto bindBox = [this](QAction* action, const QString& caption) {
        // The box starts in the action's checked and enabled state; later changes arrive through
        // the connections below.
        auto* box = new QCheckBox(caption, ToolBar1);
        box->setChecked(action->isChecked());
        box->setEnabled(action->isEnabled());
        // clicked fires only on a user click. The click has already flipped the box; trigger flips
        // the action's check and runs its command, and the box is then set to whatever the action
        // ends up holding.
        connect(box, &QCheckBox::clicked, action, [action, box](bool) {
            // The command decides the check mark; the box follows it.
            action->trigger();
            box->setChecked(action->isChecked());
        });
        // Keeps the box in step when the action's mark changes elsewhere, such as from
        // UpdateCommands or a menu.
        connect(action, &QAction::toggled, box, [box](bool on) {
            if (box->isChecked() != on) {
                box->setChecked(on);
            }
        });
        // changed covers the enabled state; the box copies it only when it differs.
        connect(action, &QAction::changed, box, [box, action] {
            if (box->isEnabled() != action->isEnabled()) {
                box->setEnabled(action->isEnabled());
            }
        });
        ToolBar1->addWidget(box);
        return box;
    };
    ReadonlyBox = bindBox(Readonly, QStringLiteral("ReadOnly"));
    ReadonlyBox->setObjectName(QStringLiteral("ReadonlyBox"));
    ScrollSyncBox = bindBox(scrollsyn, QStringLiteral("Scroll Synchronization"));
    ScrollSyncBox->setObjectName(QStringLiteral("ScrollSyncBox"));
    ToolBar1->addActions({EditUndo1, EditCut1, EditCopy1, EditPaste1});
    ToolBar1->addSeparator();
    ToolBar1->addActions({firstdef, prevdef, nextdef, lastdef});
    // Starts disabled with bounds 1 to 1; ConnectPanes later hands it to the pair.
    CSpinEdit1 = new TCSpinEdit(ToolBar1);
    CSpinEdit1->setObjectName(QStringLiteral("CSpinEdit1"));
    CSpinEdit1->setFixedWidth(73);
    CSpinEdit1->SetBounds(1, 1);
    CSpinEdit1->setEnabled(false);
    ToolBar1->addWidget(CSpinEdit1);
    ToolBar1->addSeparator();
    ToolBar1->addAction(Search);
}

void TfmMainKorvane::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setSizeGripEnabled(false);
    // Panel 0 (300 wide, left) takes hints and status text, panel 1 (80, right) the edit mode,
    // panel 2 (50, centred) the current file name.
    const Qt::Alignment aligns[3] = {Qt::AlignLeft | Qt::AlignVCenter,
                                     Qt::AlignRight | Qt::AlignVCenter, Qt::AlignCenter};
    // Each panel is a fixed-width sunken label added left to right and kept at its index in
    // FPanels.
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(bar);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        label->setFixedWidth(kPanelWidths[i]);
        label->setAlignment(aligns[i]);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        // Long names must not widen the panel.
        label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        bar->addWidget(label);
        FPanels[i] = label;
    }
    FPanels[1]->setLayoutDirection(Qt::RightToLeft);
    // Key preview and status bar clicks, each seen once, before the controls.
    qApp->installEventFilter(this);
}

void TfmMainKorvane::ConnectPanes() {
    // Both panes feed the updater: selection changes directly, data changes through the core's
    // OnChange.
    for (TVIDarOdurirEx* pane : {&Pane1(), &Pane2()}) {
        connect(pane, &TCustomVIDarOdurir::selectionChanged, FUpdater, &TIdleUpdater::Schedule);
        auto& onChange = pane->Core().OnChange;
        // OnChange holds one handler, so the new one wraps whatever was set before and calls it
        // first; the wrapper then schedules a pass.
        onChange = [this, previous = onChange] {
            if (previous) {
                previous();
            }
            FUpdater->Schedule();
        };
    }
    // Focus and clipboard changes schedule a pass as well; requests arriving before it runs share
    // it.
    connect(qApp, &QApplication::focusChanged, FUpdater, &TIdleUpdater::Schedule);
    connect(QApplication::clipboard(), &QClipboard::dataChanged, FUpdater, &TIdleUpdater::Schedule);
    // The pair's status text goes to panel 0 through SetPanelText, so an unchanged text costs no
    // repaint.
    connect(&Pair(), &TComparePair::statusTextChanged, this,
            [this](const QString& text) { SetPanelText(0, text); });
    connect(&Pair(), &TComparePair::commandStatesChanged, FUpdater, &TIdleUpdater::Schedule);
    connect(FPanel, &TPanePanel::commandStatesChanged, FUpdater, &TIdleUpdater::Schedule);
    // Index 2 selects pane 2; any other index selects pane 1.
    connect(&Pair(), &TComparePair::paneEntered, this,
            [this](int index) { Enter(index == 2 ? Pane2() : Pane1()); });
    // Pair errors show as a message box here rather than passing through Guarded.
    connect(&Pair(), &TComparePair::errorRaised, this, [this](const QString& message) {
        QMessageBox::critical(this, QStringLiteral("Korvane"), message);
    });
    // A double-click on the panel acts as Open File 1, run through its action and so through
    // Guarded.
    connect(FPanel, &TPanePanel::panelDoubleClicked, FileOpen1, &QAction::trigger);
    // CSpinEdit1 comes from CreateToolBar, so the tool bar must be built before this runs.
    Pair().SetSpinner(CSpinEdit1);
}

} // namespace korvane
