#include "app/workbench/main_window.h"

#include "app/workbench/bytes_dialog.h"
#include "app/workbench/compare_color_store.h"
#include "app/workbench/compare_pair.h"
#include "app/workbench/cspin_edit.h"
#include "app/workbench/find_commands.h"
#include "app/workbench/find_dialog.h"
#include "app/workbench/legend_dialog.h"
#include "app/workbench/pane_panel.h"
#include "app/workbench/tool_icons.h"
#include "hexeditor/vid_editor_ex.h"
#include "platform/vid_settings_store.h"
#include "platform/vid_shell.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>

namespace korvane {

namespace {

// Status panels: width and alignment.
constexpr int kPanelWidths[3] = {300, 80, 50};
constexpr int kDoubleClickMs = 400;
constexpr int kStartupDelayMs = 300;
// A file that arrives while a search reads the documents waits this long.
constexpr int kBusyRetryMs = 100;

std::string Local(const QString& path) {
    return path.toUtf8().toStdString();
}

QString FromLocal(const std::string& path) {
    return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
}

// Shows a hint's long part ("short|long"); a hint without a bar serves both.
QString LongHint(const QString& hint) {
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.mid(bar + 1);
}

QString ShortHint(const QString& hint) {
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.left(bar);
}

void SetEnabled(QAction* action, bool value) {
    if (action->isEnabled() != value) {
        action->setEnabled(value);
    }
}

void SetChecked(QAction* action, bool value) {
    if (action->isChecked() != value) {
        action->setChecked(value);
    }
}

} // namespace

TfmMainKorvane::TfmMainKorvane(const QStringList& args, QWidget* parent)
    : QMainWindow(parent), FArgs(args) {
    setObjectName(QStringLiteral("fmMainKorvane"));
    setWindowTitle(QStringLiteral("Korvane"));
    resize(679, 407);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    FUpdater = new TIdleUpdater([this] { UpdateCommands(); }, this);
    MilliClock = [] { return static_cast<uint32_t>(QDateTime::currentMSecsSinceEpoch()); };

    FPanel = new TPanePanel(this);
    FPanel->setObjectName(QStringLiteral("Panel1"));
    setCentralWidget(FPanel);
    FCurrentEditor = &Pane1();

    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    ConnectPanes();
    CreateDialogs();
    setAcceptDrops(true);

    const QString first = FArgs.value(0);
    if (!first.isEmpty() && QFileInfo(first).isFile()) {
        FPanel->Caption().setText(QStringLiteral("Loading file: ") + first);
    }
    // The first tick loads the files named on the command line, once.
    QTimer::singleShot(kStartupDelayMs, this, [this] { Guarded([this] { CommandLineLoad(); }); });
    FUpdater->Schedule();
}

TfmMainKorvane::~TfmMainKorvane() = default;

TVIDarOdurirEx& TfmMainKorvane::Pane1() {
    return FPanel->Pane1();
}

TVIDarOdurirEx& TfmMainKorvane::Pane2() {
    return FPanel->Pane2();
}

TComparePair& TfmMainKorvane::Pair() {
    return FPanel->Pair();
}

void TfmMainKorvane::CreateActions() {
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
    for (const Row& row : rows) {
        auto* action = new QAction(QString::fromUtf8(row.caption), this);
        action->setObjectName(QString::fromLatin1(row.name));
        if (!row.shortcut.isEmpty()) {
            action->setShortcut(row.shortcut);
            // The panes have keys of their own; the window's commands win.
            action->setShortcutContext(Qt::WindowShortcut);
        }
        const QString hint = QString::fromUtf8(row.hint);
        if (!hint.isEmpty()) {
            action->setToolTip(ShortHint(hint));
            action->setStatusTip(LongHint(hint));
        }
        connect(action, &QAction::triggered, this, [this, run = row.run] {
            Guarded(run);
            FUpdater->Schedule();
        });
        addAction(action);
        *row.action = action;
    }
    for (QAction* a : {Readonly, InsertMode1, scrollsyn, File1visible1, File2visible1, Hor}) {
        a->setCheckable(true);
    }
    Readonly->setChecked(true);
    InsertMode1->setEnabled(false);
    File1visible1->setChecked(true);
    File2visible1->setChecked(true);
    Hor->setChecked(true);
    Update1->setVisible(false);
    Ver1->setVisible(false);
}

void TfmMainKorvane::CreateMenus() {
    FileMenu = menuBar()->addMenu(QStringLiteral("&File"));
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
        auto* box = new QCheckBox(caption, ToolBar1);
        box->setChecked(action->isChecked());
        box->setEnabled(action->isEnabled());
        connect(box, &QCheckBox::clicked, action, [action, box](bool) {
            // The command decides the check mark; the box follows it.
            action->trigger();
            box->setChecked(action->isChecked());
        });
        connect(action, &QAction::toggled, box, [box](bool on) {
            if (box->isChecked() != on) {
                box->setChecked(on);
            }
        });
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
    const Qt::Alignment aligns[3] = {Qt::AlignLeft | Qt::AlignVCenter,
                                     Qt::AlignRight | Qt::AlignVCenter, Qt::AlignCenter};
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
    for (TVIDarOdurirEx* pane : {&Pane1(), &Pane2()}) {
        connect(pane, &TCustomVIDarOdurir::selectionChanged, FUpdater, &TIdleUpdater::Schedule);
        auto& onChange = pane->Core().OnChange;
        onChange = [this, previous = onChange] {
            if (previous) {
                previous();
            }
            FUpdater->Schedule();
        };
    }
    connect(qApp, &QApplication::focusChanged, FUpdater, &TIdleUpdater::Schedule);
    connect(QApplication::clipboard(), &QClipboard::dataChanged, FUpdater, &TIdleUpdater::Schedule);
    connect(&Pair(), &TComparePair::statusTextChanged, this,
            [this](const QString& text) { SetPanelText(0, text); });
    connect(&Pair(), &TComparePair::commandStatesChanged, FUpdater, &TIdleUpdater::Schedule);
    connect(FPanel, &TPanePanel::commandStatesChanged, FUpdater, &TIdleUpdater::Schedule);
    connect(&Pair(), &TComparePair::paneEntered, this,
            [this](int index) { Enter(index == 2 ? Pane2() : Pane1()); });
    connect(&Pair(), &TComparePair::errorRaised, this, [this](const QString& message) {
        QMessageBox::critical(this, QStringLiteral("Korvane"), message);
    });
    connect(FPanel, &TPanePanel::panelDoubleClicked, FileOpen1, &QAction::trigger);
    Pair().SetSpinner(CSpinEdit1);
}

QString TfmMainKorvane::PanelText(int index) const {
    return FPanels[index]->text();
}

void TfmMainKorvane::SetPanelText(int index, const QString& text) {
    if (FPanels[index]->text() != text) {
        FPanels[index]->setText(text);
        // The narrow panels cut long texts; the tip shows them whole.
        FPanels[index]->setToolTip(text);
    }
}

void TfmMainKorvane::UpdateCommands() {
    TVIDarOdurirEx& cur = *FCurrentEditor;
    SetEnabled(FileSave1, cur.Core().HasFile() && cur.Core().GetModified());
    SetEnabled(FileSaveAs1, cur.Core().GetDataSize() > 0);
    SetEnabled(firstdef, Pair().firstdefEnabled());
    SetEnabled(prevdef, Pair().prevdefEnabled());
    SetEnabled(nextdef, Pair().nextdefEnabled());
    SetEnabled(lastdef, Pair().lastdefEnabled());
    SetChecked(Hor, FPanel->HorChecked());
    SetChecked(scrollsyn, Pair().ScrollSynChecked());
    SetChecked(File1visible1, FPanel->File1VisibleChecked());
    SetChecked(File2visible1, FPanel->File2VisibleChecked());
    // The mode commands follow pane 1; panel 1 names its mode.
    const bool readOnly = Pane1().Core().ReadOnlyView;
    SetChecked(Readonly, readOnly);
    SetEnabled(InsertMode1, !readOnly);
    if (readOnly) {
        SetPanelText(1, QStringLiteral("ReadOnly"));
    } else {
        const bool insert = Pane1().Core().GetInsertMode();
        SetChecked(InsertMode1, insert);
        SetPanelText(1, insert ? QStringLiteral("Insert") : QStringLiteral("Overwrite"));
    }
    SetEnabled(EditUndo1, cur.Core().GetCanUndo());
    SetEnabled(EditRedo1, cur.Core().GetCanRedo());
    SetEnabled(EditCut1, cur.CanCut());
    SetEnabled(EditCopy1, cur.CanCopy());
    SetEnabled(EditPaste1, cur.CanPaste());
}

void TfmMainKorvane::CreateDialogs() {
    FFind = new TFindCommands(*this, [this]() -> TVIDarOdurirEx& { return *FCurrentEditor; });
    Form2 = new TForm2(this);
    Form2->SetColors(LoadCompareColors(TSettingsStore()));
    Pair().SetColors(Form2->Colors());
    connect(Form2, &TForm2::colorChosen, this, &TfmMainKorvane::LegendColorChosen);
    Form4 = new TForm4(this);
}

TFindfrm& TfmMainKorvane::Findfrm() {
    return FFind->Findfrm();
}

void TfmMainKorvane::ReadonlyExecute() {
    // Each pane toggles its own value: panes that differ keep differing.
    for (TVIDarOdurirEx* pane : {&Pane1(), &Pane2()}) {
        pane->Core().ReadOnlyView = !pane->Core().ReadOnlyView;
        pane->InvalidateAll();
    }
}

void TfmMainKorvane::InsertMode1Execute() {
    for (TVIDarOdurirEx* pane : {&Pane1(), &Pane2()}) {
        pane->Core().SetInsertMode(!pane->Core().GetInsertMode());
    }
}

void TfmMainKorvane::EditUndo1Execute() {
    FCurrentEditor->Core().Undo();
    Pair().Update1Click();
}

void TfmMainKorvane::EditRedo1Execute() {
    FCurrentEditor->Core().Redo();
    Pair().Update1Click();
}

void TfmMainKorvane::EditCut1Execute() {
    FCurrentEditor->CBCut();
    Pair().Update1Click();
}

void TfmMainKorvane::EditCopy1Execute() {
    FCurrentEditor->CBCopy();
}

void TfmMainKorvane::EditPaste1Execute() {
    FCurrentEditor->CBPaste();
    Pair().Update1Click();
}

void TfmMainKorvane::Leng1Click() {
    Form2->show();
    Form2->raise();
    Form2->activateWindow();
}

void TfmMainKorvane::LegendColorChosen(const char* name, TColor color,
                                       const TCompareColors& colors) {
    TSettingsStore store;
    const bool stored = StoreCompareColor(store, name, color);
    Pair().SetColors(colors);
    Pane1().InvalidateAll();
    Pane2().InvalidateAll();
    if (!stored) {
        // The colour is in use for this run; the user should know it will not last.
        QMessageBox::critical(
            this, QStringLiteral("Korvane"),
            QStringLiteral("Cannot store the colour in %1.").arg(store.FileName()));
    }
}

void TfmMainKorvane::Bytesperrow1Click() {
    Form4->SetValues(ReadBytesToShow(Pane1().Core()));
    if (Form4->exec() != QDialog::Accepted) {
        return;
    }
    const TBytesToShow value = Form4->Values();
    // A value pane 1 refuses stops here, before pane 2 is touched.
    ApplyBytesToShow(Pane1().Core(), value);
    ApplyBytesToShow(Pane2().Core(), value);
}

void TfmMainKorvane::Guarded(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& e) {
        QMessageBox::critical(this, QStringLiteral("Korvane"), QString::fromUtf8(e.what()));
    }
    FUpdater->Schedule();
}

void TfmMainKorvane::Enter(TVIDarOdurirEx& pane) {
    FCurrentEditor = &pane;
    const QString prefix =
        &pane == &Pane1() ? QStringLiteral("File1: ") : QStringLiteral("File2: ");
    SetPanelText(2, prefix + FromLocal(pane.Core().FileName()));
    FUpdater->Schedule();
}

void TfmMainKorvane::VIDarOdurirEx1Enter() {
    Enter(Pane1());
}

void TfmMainKorvane::VIDarOdurirEx2Enter() {
    Enter(Pane2());
}

void TfmMainKorvane::LoadPane(TVIDarOdurirEx& pane, const QString& path) {
    pane.Core().LoadFromFile(Local(path));
}

void TfmMainKorvane::CommandLineLoad() {
    if (FArgs.isEmpty()) {
        return;
    }
    auto exists = [](const QString& a) { return !a.isEmpty() && QFileInfo(a).isFile(); };
    if (exists(FArgs.value(0))) {
        LoadPane(Pane1(), FArgs.value(0));
        FPanel->SetPaneVisible(1, true);
    }
    if (exists(FArgs.value(1))) {
        LoadPane(Pane2(), FArgs.value(1));
        FPanel->SetPaneVisible(2, true);
    }
    FPanel->Ver1Click();
    Pair().Update1Click();
}

bool TfmMainKorvane::SavePane(TVIDarOdurirEx& pane) {
    if (pane.Core().HasFile()) {
        pane.Save();
        return true;
    }
    if (!SaveDialog.Run(this)) {
        return false;
    }
    pane.Core().SaveToFile(Local(SaveDialog.FileName), true);
    return true;
}

bool TfmMainKorvane::QuerySave(TVIDarOdurirEx& pane, const QString& question) {
    if (!pane.Core().GetModified()) {
        return true;
    }
    const auto answer =
        QMessageBox::question(this, QStringLiteral("Save"), question,
                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes) {
        return SavePane(pane);
    }
    return answer == QMessageBox::No;
}

void TfmMainKorvane::FileOpen1Execute() {
    OpenFile(1);
}

void TfmMainKorvane::FileOpen2Execute() {
    OpenFile(2);
}

void TfmMainKorvane::OpenFile(int index) {
    if (OpenDialog.Tag != 1) {
        OpenDialog.Files.clear();
        if (!OpenDialog.Run(this)) {
            return;
        }
    }
    if (OpenDialog.Files.size() > 1 && OpenDialog.Tag == 1) {
        OpenDialog.FileName = OpenDialog.Files[index == 1 ? 0 : 1];
    }
    OpenDialog.Tag = 0;
    TVIDarOdurirEx& pane = index == 1 ? Pane1() : Pane2();
    TVIDarOdurirEx& other = index == 1 ? Pane2() : Pane1();
    FCurrentEditor = &pane;
    if (!QuerySave(pane, QStringLiteral("Save changes to file?"))) {
        return;
    }
    // The pane is shown even when loading fails, with its empty document.
    const QStringList files = OpenDialog.Files;
    auto layout = [&] {
        if (index == 1) {
            FPanel->OpenFile1Layout();
        } else {
            FPanel->OpenFile2Layout();
        }
        FPanel->Ver1Click();
        Pair().Update1Click();
    };
    try {
        LoadPane(pane, OpenDialog.FileName);
    } catch (...) {
        layout();
        throw;
    }
    layout();
    Enter(pane);
    if (files.size() > 1) {
        const QString next = files[index == 1 ? 1 : 0];
        if (Local(next) != other.Core().FileName()) {
            OpenDialog.Tag = 1;
            OpenFile(index == 1 ? 2 : 1);
        }
    }
    if (index == 1) {
        Pane2().Core().ReadOnlyView = Pane1().Core().ReadOnlyView;
        Pane2().Core().SetInsertMode(Pane1().Core().GetInsertMode());
    }
}

void TfmMainKorvane::FileNew1Execute() {
    if (!QuerySave(*FCurrentEditor, QStringLiteral("Save changes to file?"))) {
        return;
    }
    FCurrentEditor->Core().CreateEmptyFile(std::string());
    Pane1().Core().ReadOnlyView = false;
    Pane1().Core().SetInsertMode(true);
    Pane2().Core().ReadOnlyView = false;
    Pane2().Core().SetInsertMode(Pane1().Core().GetInsertMode());
    FPanel->NewFileLayout(FCurrentEditor == &Pane1() ? 1 : 2);
    Pair().Update1Click();
    Enter(*FCurrentEditor);
}

void TfmMainKorvane::FileSave1Execute() {
    FCurrentEditor->Save();
}

void TfmMainKorvane::FileSaveAs1Execute() {
    if (SaveDialog.Run(this)) {
        FCurrentEditor->Core().SaveToFile(Local(SaveDialog.FileName), true);
        Enter(*FCurrentEditor);
    }
}

void TfmMainKorvane::Savedifferenttofile1Click() {
    // The report's filter stays for every later use of the save dialog.
    SaveDialog.Filter = QStringLiteral("Text|*.txt|All file|*.*");
    if (!SaveDialog.Run(this)) {
        return;
    }
    QString name = SaveDialog.FileName;
    if (name.isEmpty()) {
        return;
    }
    if (SaveDialog.FilterIndex == 1) {
        const QFileInfo info(name);
        const QString suffix = info.suffix();
        if (suffix.isEmpty() && !info.fileName().endsWith(QLatin1Char('.'))) {
            name += QStringLiteral(".txt");
        } else {
            name.chop(suffix.size() + 1);
            name += QStringLiteral(".txt");
        }
    }
    Pair().WriteDifferences(Local(name));
}

void TfmMainKorvane::FileExit1Execute() {
    close();
}

bool TfmMainKorvane::CloseQuery() {
    FCurrentEditor = &Pane1();
    if (!QuerySave(Pane1(), QStringLiteral("Save file 1 changes to file?"))) {
        return false;
    }
    FCurrentEditor = &Pane2();
    return QuerySave(Pane2(), QStringLiteral("Save file 2 changes to file?"));
}

void TfmMainKorvane::closeEvent(QCloseEvent* event) {
    if (FFind->Searching()) {
        // The search reads the documents: end it first, close on the next request.
        FFind->CancelSearch();
        event->ignore();
        return;
    }
    bool mayClose = false;
    Guarded([&] { mayClose = CloseQuery(); });
    if (mayClose) {
        event->accept();
    } else {
        event->ignore();
    }
}

void TfmMainKorvane::ForwardedFile(const QString& path) {
    if (FForwardBusy) {
        return;
    }
    if (FFind->Searching()) {
        QTimer::singleShot(kBusyRetryMs, this, [this, path] { ForwardedFile(path); });
        return;
    }
    struct Busy {
        bool& flag;
        ~Busy() { flag = false; }
    } busy{FForwardBusy};
    activateWindow();
    raise();
    int target = 0;
    if (!Pane1().Core().HasFile()) {
        target = 1;
    } else if (!Pane2().Core().HasFile()) {
        target = 2;
    } else {
        FForwardBusy = true;
        QMessageBox box(
            QMessageBox::Question, QStringLiteral("Question"),
            QStringLiteral("Which file do you want to compare current file:\n") + path +
                QStringLiteral(" with?\nFile 1:\n") + FromLocal(Pane1().Core().FileName()) +
                QStringLiteral("\nor File 2:\n") + FromLocal(Pane2().Core().FileName()) +
                QStringLiteral("\n\n\"Yes\" means file 1 and \"No\" means file 2"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        const int answer = box.exec();
        FForwardBusy = false;
        // Yes compares with file 1, so the new file goes to pane 2.
        target = answer == QMessageBox::Yes ? 2 : answer == QMessageBox::No ? 1 : 0;
        activateWindow();
        raise();
    }
    if (target == 0) {
        return;
    }
    OpenDialog.Files.clear();
    OpenDialog.FileName = path;
    OpenDialog.Tag = 1;
    TVIDarOdurirEx& pane = target == 1 ? Pane1() : Pane2();
    Guarded([&] { OpenFile(target); });
    if (pane.CanFocus()) {
        pane.setFocus();
    }
}

void TfmMainKorvane::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* data = event->mimeData();
    if (data->hasUrls() && !data->urls().isEmpty() && data->urls().first().isLocalFile()) {
        event->acceptProposedAction();
    }
}

void TfmMainKorvane::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile()) {
        return;
    }
    event->acceptProposedAction();
    const QString path = urls.first().toLocalFile();
    const QPoint pos = event->position().toPoint();
    // The drop's data must be released before a question box runs its own loop.
    QTimer::singleShot(0, this, [this, path, pos] { DroppedFile(path, pos); });
}

void TfmMainKorvane::DroppedFile(const QString& path, QPoint pos) {
    if (FFind->Searching()) {
        QTimer::singleShot(kBusyRetryMs, this, [this, path, pos] { DroppedFile(path, pos); });
        return;
    }
    activateWindow();
    raise();
    const QPoint inPane2 = Pane2().mapFrom(this, pos);
    int target;
    if (Pane2().isVisible() && inPane2.x() > 0 && inPane2.x() < Pane2().width() &&
        inPane2.y() > 0 && inPane2.y() < Pane2().height()) {
        target = 2;
    } else if (!Pane2().isVisible() && Pane1().isVisible()) {
        target = 2;
    } else {
        target = 1;
    }
    TVIDarOdurirEx& pane = target == 1 ? Pane1() : Pane2();
    Guarded([&] {
        // Replacing a modified document asks first, as opening does.
        FCurrentEditor = &pane;
        if (!QuerySave(pane, QStringLiteral("Save changes to file?"))) {
            return;
        }
        SetPanelText(0, QStringLiteral("Loading: ") + QFileInfo(path).fileName());
        FPanels[0]->repaint();
        struct Clear {
            TfmMainKorvane* w;
            ~Clear() { w->SetPanelText(0, QString()); }
        } clear{this};
        LoadPane(pane, path);
        FPanel->SetPaneVisible(target, true);
        FPanel->Ver1Click();
        Pair().Update1Click();
        Enter(pane);
    });
}

void TfmMainKorvane::StatusBarMouseUp(int x) {
    const int panel1Right = FPanels[1]->geometry().right();
    const int panel0Right = FPanels[0]->geometry().right();
    if (x > panel1Right) {
        const uint32_t now = MilliClock();
        if (!PanelText(2).isEmpty() && now - FLastFilePanelClick < kDoubleClickMs) {
            RevealInFileManager(FromLocal(FCurrentEditor->Core().FileName()));
        }
        FLastFilePanelClick = now;
    } else if (x > panel0Right) {
        if (InsertMode1->isEnabled()) {
            InsertMode1->trigger();
        }
    }
}

bool TfmMainKorvane::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // The window sees typed keys before its controls: "-" is Insert Mode.
        auto* w = qobject_cast<QWidget*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (w != nullptr && w->window() == this && key->text() == QLatin1String("-") &&
            InsertMode1->isEnabled()) {
            InsertMode1->trigger();
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w != nullptr && (w == statusBar() || w->parentWidget() == statusBar())) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint at = w->mapTo(statusBar(), mouse->position().toPoint());
            StatusBarMouseUp(at.x());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TfmMainKorvane::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        // A command's long hint goes to panel 0; the other panels keep their texts.
        SetPanelText(0, static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void TfmMainKorvane::contextMenuEvent(QContextMenuEvent* event) {
    // A pane that opens no menu of its own passes the request up to here.
    for (TVIDarOdurirEx* pane : {&Pane1(), &Pane2()}) {
        if (pane->isVisible() && pane->rect().contains(pane->mapFromGlobal(event->globalPos()))) {
            PanePopupMenu->popup(event->globalPos());
            event->accept();
            return;
        }
    }
    QMainWindow::contextMenuEvent(event);
}

void TfmMainKorvane::NewWindowExecute() {
    StartNewWindow();
}

void TfmMainKorvane::Content1Click() {
    OpenHelp();
}

void TfmMainKorvane::About2Click() {
    QMessageBox::about(
        this, QStringLiteral("About Korvane"),
        QStringLiteral("Korvane %1\nCompares two files byte by byte.\n%2")
            .arg(QCoreApplication::applicationVersion(), QString::fromLatin1(kHomePageAddress)));
}

void TfmMainKorvane::HomePage1Click() {
    OpenHomePage();
}

void TfmMainKorvane::Mailtous1Click() {
    OpenSupportMail();
}

} // namespace korvane
