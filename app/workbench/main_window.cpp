/*
 * Builds the comparison window and keeps its command states current: every state change schedules
 * the TIdleUpdater, whose pass UpdateCommands reads the current pane, pane 1's modes and the pair,
 * and writes only what differs. Commands run through Guarded, which turns a std::exception into a
 * message box and schedules a pass. An application-wide event filter, installed while the status
 * bar is built, hands the window typed minus keys and status bar clicks.
 */
#include "app/workbench/main_window.h"

#include "app/workbench/compare_pair.h"
#include "app/workbench/cspin_edit.h"
#include "app/workbench/pane_panel.h"
#include "app/workbench/path_text.h"
#include "hexeditor/vid_editor_ex.h"
#include "platform/vid_shell.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>

// The window itself: construction, command states, status panels, clicks,
// previewed keys and the help and link commands.
namespace korvane {

namespace {

constexpr int kDoubleClickMs = 400;
constexpr int kStartupDelayMs = 300;

// Writes only on a change, so a pass over unchanged states touches no action.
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
    // Centres the window on the primary screen's available area; without a screen it keeps its
    // default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    // The updater must exist before ConnectPanes, which connects signals straight to it, and
    // before any action can trigger, since every handler schedules it.
    FUpdater = new TIdleUpdater([this] { UpdateCommands(); }, this);
    MilliClock = [] { return static_cast<uint32_t>(QDateTime::currentMSecsSinceEpoch()); };

    FPanel = new TPanePanel(this);
    FPanel->setObjectName(QStringLiteral("Panel1"));
    setCentralWidget(FPanel);
    // The current pane starts as pane 1, so UpdateCommands has a pane before any pane gains focus.
    FCurrentEditor = &Pane1();

    // Order matters: menus and tool bar place the actions CreateActions makes, ConnectPanes hands
    // the tool bar's CSpinEdit1 to the pair and wires FileOpen1, and the difference views need
    // ViewMenu.
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    ConnectPanes();
    FDiffViews = InstallDifferenceViews(*this, *FPanel, *ViewMenu);
    CreateDialogs();
    setAcceptDrops(true);

    // value(0) is empty when no argument was given, so the caption only announces an existing
    // file.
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

// Save, Save As and editing commands follow the current pane; read-only and insert mode follow
// pane 1 alone. For example, with pane 1 read-only, Insert Mode is disabled, its check mark is
// left as it was and panel 1 reads ReadOnly.
void TfmMainKorvane::UpdateCommands() {
    TVIDarOdurirEx& cur = *FCurrentEditor;
    // Save needs both a file name and unsaved changes; Save As only needs data.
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

// Only std::exception is caught; a pass is scheduled whether or not the command threw.
void TfmMainKorvane::Guarded(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& e) {
        QMessageBox::critical(this, QStringLiteral("Korvane"), QString::fromUtf8(e.what()));
    }
    FUpdater->Schedule();
}

// Marks the pane current and names its file in panel 2, e.g. File2: followed by pane 2's file
// name.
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

// x is split by the panels' right edges: past panel 1 lies panel 2, the file name; past panel 0
// lies panel 1, the mode; clicks on panel 0 do nothing.
void TfmMainKorvane::StatusBarMouseUp(int x) {
    const int panel1Right = FPanels[1]->geometry().right();
    const int panel0Right = FPanels[0]->geometry().right();
    if (x > panel1Right) {
        const uint32_t now = MilliClock();
        // Unsigned subtraction keeps the gap right across clock wrap-around: a click at 0xFFFFFF00
        // then one at 100 gives 356 ms, a double-click. An empty file panel never reveals.
        if (!PanelText(2).isEmpty() && now - FLastFilePanelClick < kDoubleClickMs) {
            RevealInFileManager(FromLocal(FCurrentEditor->Core().FileName()));
        }
        // Every click restarts the interval, so a third quick click reveals again.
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
        // Takes releases on the status bar or its direct children, the panels, maps them into
        // status bar coordinates and consumes them.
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
        // Only a visible pane under the cursor gets the pane menu; elsewhere the base class
        // handles the request.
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
