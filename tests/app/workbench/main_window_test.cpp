// The comparison window: commands and their states, status texts, the file
// commands with every save question, files from a second start and from drops.
#include "app/workbench/compare_pair.h"
#include "app/workbench/cspin_edit.h"
#include "app/workbench/main_window.h"
#include "app/workbench/pane_panel.h"
#include "hexeditor/vid_editor_ex.h"
#include "platform/vid_shell.h"
#include "tests/support/window_test_support.h"

#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QToolBar>
#include <QtTest>

using korvane::TfmMainKorvane;
using korvane::TVIDarOdurirEx;
using testsupport::ReadFile;
using testsupport::TBoxAnswerer;
using testsupport::WriteFile;
using Btn = QMessageBox::StandardButton;

// Registers StandardButton so it can be a data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(QMessageBox::StandardButton)

namespace {

// The file a pane holds; empty for none.
QString Name(TVIDarOdurirEx& pane) {
    // An empty string stands for a pane without a file, which keeps comparisons with missing paths
    // simple.
    return pane.Core().HasFile() ? QString::fromStdString(pane.Core().FileName()) : QString();
}

// Changes byte 0 of a pane so that it is modified.
void Touch(TVIDarOdurirEx& pane) {
    // XOR with 0xFF always gives a different byte, so the pane is modified whatever byte 0 held;
    // 'A' becomes 'A' ^ 0xFF, which later checks read back.
    const uint8_t b = static_cast<uint8_t>(pane.Core().GetDataAt(0) ^ 0xFF);
    pane.Core().WriteBuffer(&b, 0, 1);
}

// Lets the pending idle pass run.
void Settle(TfmMainKorvane& w) {
    // Retries until the updater has no pass pending, so command states are up to date before they
    // are checked.
    QTRY_VERIFY(!w.Updater().Pending());
}

// Opens paths through Open File 1 or 2 with the dialog answered by the test.
void Open(TfmMainKorvane& w, int command, const QStringList& picked) {
    // Replaces the dialog: every pick goes into Files and the first into FileName; `picked` is
    // captured by value because the lambda outlives this call.
    w.OpenDialog.Execute = [picked](korvane::TOpenDialog& d) {
        d.Files = picked;
        d.FileName = picked.first();
        return true;
    };
    (command == 1 ? w.FileOpen1 : w.FileOpen2)->trigger();
}

// Separators become "-" so a menu's layout can be compared as a list of strings.
QStringList Texts(const QList<QAction*>& actions) {
    QStringList out;
    for (QAction* a : actions) {
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    }
    return out;
}

} // namespace

// Receives the links the window asks the desktop to open.
class TUrlSink : public QObject {
    Q_OBJECT

public:
    // The URLs in the order they were received.
    QList<QUrl> Urls;

public slots:
    // setUrlHandler calls the slot by the name "open" with the URL.
    void open(const QUrl& url) { Urls.append(url); }
};

class MainWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir FDir;
    // Paths of a.bin, b.bin and c.bin, set once in initTestCase.
    QString FA, FB, FC;

private slots:
    void initTestCase() {
        // No session bus: revealing a file falls back to opening its folder,
        // which the test sees through a URL handler.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        QVERIFY(FDir.isValid());
        // a.bin against b.bin gives three runs: offset 1, offsets 4 and 5, and the two surplus
        // bytes at 20.
        FA = WriteFile(FDir, "a.bin", QByteArray("AAAAAAAAAAAAAAAAAAAA"));
        FB = WriteFile(FDir, "b.bin", QByteArray("AxAAxxAAAAAAAAAAAAAAyy"));
        FC = WriteFile(FDir, "c.bin", QByteArray("ccccc"));
    }

    void init() {
        // Every test starts from the same three files.
        WriteFile(FDir, "a.bin", QByteArray("AAAAAAAAAAAAAAAAAAAA"));
        // Restored before each test because saves and Touch change them on disk.
        WriteFile(FDir, "b.bin", QByteArray("AxAAxxAAAAAAAAAAAAAAyy"));
        WriteFile(FDir, "c.bin", QByteArray("ccccc"));
    }

    void layoutOfCommands() {
        TfmMainKorvane w;
        const QList<QMenu*> menus = w.menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly);
        QStringList titles;
        for (QAction* a : w.menuBar()->actions()) {
            titles << a->text();
        }
        // Top-level menus in order, checked through the menu bar's actions.
        QCOMPARE(titles, QStringList({"&File", "&Edit", "View", "Search", "Help"}));
        QCOMPARE(Texts(w.FileMenu->actions()),
                 QStringList({"&New", "&Open File 1", "&Open File 2", "New &Window", "-", "&Save",
                              "Save &As...", "Save Differences to File", "-", "E&xit"}));
        QCOMPARE(Texts(w.EditMenu->actions()),
                 QStringList({"Readonly", "Insert Mode", "Scroll synchronization", "-",
                              "Jump to Offset", "First Difference", "Previous Difference",
                              "Next Difference", "Last Difference", "-", "&Undo", "&Redo", "-",
                              "&Cut", "Cop&y", "&Paste", "Update"}));
        // Update is in the Edit menu but hidden.
        QVERIFY(!w.Update1->isVisible());
        // The second "Horizontal" entry is Ver1, which stays hidden.
        QCOMPARE(Texts(w.ViewMenu->actions()),
                 QStringList({"Lengend", "Bytes to Show", "File 1 Visible", "File 2 Visible", "-",
                              "Horizontal", "Horizontal"}));
        QVERIFY(!w.Ver1->isVisible());
        QCOMPARE(Texts(w.HelpMenu->actions()),
                 QStringList({"Content", "-", "About", "Home Page", "Mail to Us"}));
        QCOMPARE(Texts(w.PanePopupMenu->actions()),
                 QStringList({"Readonly", "-", "&Undo", "&Redo", "-", "&Cut", "Cop&y", "&Paste",
                              "-", "First Difference", "Previous Difference", "Next Difference",
                              "Last Difference"}));

        // Tool bar, left to right; widgets stand for the check boxes and the spinner.
        QStringList tools;
        // Walks the tool bar left to right; actions backed by widgets are named by what the widget
        // is.
        for (QAction* a : w.ToolBar1->actions()) {
            QWidget* widget = w.ToolBar1->widgetForAction(a);
            // A check box is written as its caption in brackets.
            if (auto* box = qobject_cast<QCheckBox*>(widget)) {
                tools << "[" + box->text() + "]";
            } else if (widget == w.CSpinEdit1) {
                tools << "#";
            } else {
                tools << (a->isSeparator() ? QStringLiteral("-") : a->text());
            }
        }
        QCOMPARE(tools,
                 QStringList({"&New", "&Open File 1", "&Open File 2", "&Save", "-", "[ReadOnly]",
                              "[Scroll Synchronization]", "&Undo", "&Cut", "Cop&y", "&Paste", "-",
                              "First Difference", "Previous Difference", "Next Difference",
                              "Last Difference", "#", "-", "Search"}));
        // The spinner has a fixed width and stays disabled while there are no differences.
        QCOMPARE(w.CSpinEdit1->width(), 73);
        QVERIFY(!w.CSpinEdit1->isEnabled());
        QCOMPARE(w.ToolBar1->height(), 30);

        // Shortcuts as the command table stores them.
        const QList<std::pair<QAction*, QKeySequence>> keys = {
            {w.FileNew1, QKeySequence("Ctrl+N")},
            {w.FileOpen1, QKeySequence("Ctrl+O")},
            {w.FileOpen2, QKeySequence("Ctrl+Shift+O")},
            {w.FileSave1, QKeySequence("Ctrl+S")},
            {w.Jumptooffset1, QKeySequence("Ctrl+J")},
            {w.firstdef, QKeySequence("Ctrl+Shift+Left")},
            {w.prevdef, QKeySequence("Ctrl+Left")},
            {w.nextdef, QKeySequence("Ctrl+Right")},
            {w.lastdef, QKeySequence("Ctrl+Shift+Right")},
            {w.EditUndo1, QKeySequence("Ctrl+Z")},
            {w.EditRedo1, QKeySequence("Ctrl+Shift+Z")},
            {w.EditCut1, QKeySequence("Ctrl+X")},
            {w.EditCopy1, QKeySequence("Ctrl+C")},
            {w.EditPaste1, QKeySequence("Ctrl+V")},
            {w.Search, QKeySequence("Ctrl+F")},
            {w.Content1, QKeySequence("F1")},
            {w.NewWindow, QKeySequence()},
        };
        // NewWindow is expected to have no shortcut at all.
        for (const auto& [action, key] : keys) {
            QCOMPARE(action->shortcut(), key);
        }

        // Status panels: widths and alignments.
        const int widths[] = {300, 80, 50};
        const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(w.StatusPanel(i)->width(), widths[i]);
            // Tested with & because the alignment may carry vertical flags as well.
            QVERIFY(w.StatusPanel(i)->alignment() & aligns[i]);
        }
        // The window's starting size and title.
        QCOMPARE(w.size(), QSize(679, 407));
        QCOMPARE(w.windowTitle(), QStringLiteral("Korvane"));
    }

    // The long part of a hint goes to panel 0, the short part is the tool tip.
    void hints_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("panel");
        // When a hint has no separate long part, the tool tip and panel 0 show the same text.
        QTest::newRow("New") << "FileNew1"
                             << "New"
                             << "Create a new file";
        QTest::newRow("Open 2") << "FileOpen2"
                                << "Open second file"
                                << "Open second file";
        QTest::newRow("Save As") << "FileSaveAs1"
                                 << "Save As"
                                 << "Save current file under a different name";
        QTest::newRow("Redo") << "EditRedo1"
                              << "Redo"
                              << "Undo last Undo ;-)";
        QTest::newRow("Last") << "lastdef"
                              << "Search last Difference."
                              << "Search last Difference.";
        QTest::newRow("Search") << "Search"
                                << "Search ..."
                                << "Search ...";
    }
    void hints() {
        QFETCH(QString, name);
        QFETCH(QString, tip);
        QFETCH(QString, panel);
        TfmMainKorvane w;
        // Panel 1 gets "keep" so the test can show a hint writes panel 0 only.
        w.SetPanelText(1, "keep");
        auto* action = w.findChild<QAction*>(name);
        QVERIFY(action);
        QCOMPARE(action->toolTip(), tip);
        // Sends the action's status tip to the window, as hovering it would.
        action->showStatusText(&w);
        QCOMPARE(w.PanelText(0), panel);
        QCOMPARE(w.PanelText(1), QStringLiteral("keep"));
    }

    // The start-up timer loads what the command line names, skipping the rest.
    void commandLineLoad_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("file1");
        QTest::addColumn<QString>("file2");
        QTest::addColumn<int>("diffs");
        // Each row: the arguments, the files panes 1 and 2 end up with, and the run count.
        QTest::newRow("two files") << QStringList{FA, FB} << FA << FB << 3;
        // Against an empty pane, the whole file is one surplus run.
        QTest::newRow("one file") << QStringList{FA} << FA << QString() << 1;
        // A missing first file is skipped without a box; pane 2 still loads and b.bin alone is one
        // run.
        QTest::newRow("missing first")
            << QStringList{FDir.filePath("none"), FB} << QString() << FB << 1;
        // "new_window" as the only argument loads nothing.
        QTest::newRow("new_window") << QStringList{"new_window"} << QString() << QString() << 0;
        // Larger than a document may be: refused on loading, skipped silently.
        QTest::newRow("unreadable first")
            << QStringList{FDir.filePath("huge.bin"), FB} << QString() << FB << 1;
        // An empty third argument changes nothing about the first two.
        QTest::newRow("empty report name") << QStringList{FA, FB, ""} << FA << FB << 3;
    }
    void commandLineLoad() {
        QFETCH(QStringList, args);
        QFETCH(QString, file1);
        QFETCH(QString, file2);
        QFETCH(int, diffs);
        QFile huge(FDir.filePath("huge.bin"));
        // resize makes a 3 GiB file without writing its bytes; it is made for every row, though
        // only one row names it.
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(3) << 30));
        huge.close();
        // An Ok is queued in case a box appears; the seen count of 0 shows no file was reported.
        TBoxAnswerer answerer({QMessageBox::Ok});
        TfmMainKorvane w(args);
        w.show();
        if (!file1.isEmpty()) {
            // Before the timer fires, the caption already names the file being loaded.
            QCOMPARE(w.Panel1().Caption().text(), "Loading file: " + file1);
        }
        // Nothing is loaded before the timer fires.
        QVERIFY(!w.Pane1().Core().HasFile() && !w.Pane2().Core().HasFile());
        // The timer is 300 ms; past it, the panes hold what they will hold.
        QTest::qWait(350);
        // Retried, since loading may end a little after the wait.
        QTRY_COMPARE(Name(w.Pane1()), file1);
        QTRY_COMPARE(Name(w.Pane2()), file2);
        // A pane without a file is hidden.
        QCOMPARE(w.Pane1().isVisible(), !file1.isEmpty());
        QCOMPARE(w.Pane2().isVisible(), !file2.isEmpty());
        QCOMPARE(w.Pair().DiffCount(), diffs);
        Settle(w);
        // Run 0 is current: Next and Last lead on, First and Previous do not.
        QCOMPARE(w.nextdef->isEnabled(), diffs > 1);
        QCOMPARE(w.lastdef->isEnabled(), diffs > 1);
        QVERIFY(!w.firstdef->isEnabled() && !w.prevdef->isEnabled());
        QCOMPARE(w.CSpinEdit1->isEnabled(), diffs != 0);
        // Panel 1 shows the read-only state by default.
        QCOMPARE(w.PanelText(1), QStringLiteral("ReadOnly"));
        QCOMPARE(answerer.Seen().count, 0);
    }

    void commandStatesFollowLoadsEditsAndFocus() {
        TfmMainKorvane w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        Settle(w);
        // With nothing loaded, Save, Save As and Insert Mode are all disabled and read-only is
        // checked on both the command and the box.
        QVERIFY(!w.FileSave1->isEnabled());
        QVERIFY(!w.FileSaveAs1->isEnabled());
        QVERIFY(!w.InsertMode1->isEnabled());
        QVERIFY(w.Readonly->isChecked() && w.ReadonlyBox->isChecked());
        Open(w, 1, {FA, FB});
        Settle(w);
        // The second pick went to pane 2 last, so pane 2 is current.
        QCOMPARE(&w.CurrentEditor(), &w.Pane2());
        // Panel 2 names the current pane's file.
        QCOMPARE(w.PanelText(2), "File2: " + FB);
        QVERIFY(!w.FileSave1->isEnabled()); // unmodified
        QVERIFY(w.FileSaveAs1->isEnabled());
        // At run 0 Next is enabled and Previous is not.
        QVERIFY(w.nextdef->isEnabled() && !w.prevdef->isEnabled());
        w.nextdef->trigger();
        Settle(w);
        QVERIFY(w.prevdef->isEnabled() && w.firstdef->isEnabled());
        // The spinner is one-based, so run 1 shows as 2.
        QCOMPARE(w.CSpinEdit1->value(), 2);
        // Run 1 of b.bin starts at offset 4.
        QVERIFY(w.PanelText(0).startsWith("The 2/3 different. Position: 0X00000004"));

        Touch(w.Pane1());
        Settle(w);
        // Pane 2 is current and unmodified: an edit in pane 1 does not enable Save.
        QVERIFY(!w.FileSave1->isEnabled());
        w.Pane1().setFocus();
        Settle(w);
        QCOMPARE(&w.CurrentEditor(), &w.Pane1());
        QCOMPARE(w.PanelText(2), "File1: " + FA);
        // Save follows the modified state of the current pane, which is now pane 1.
        QVERIFY(w.FileSave1->isEnabled());
        w.Pane2().setFocus();
        Settle(w);
        QCOMPARE(w.PanelText(2), "File2: " + FB);
        QVERIFY(!w.FileSave1->isEnabled());

        // Saving clears the modified state; the command follows on the next pass.
        w.Pane1().setFocus();
        Settle(w);
        // Save writes the current pane, pane 1, to a.bin.
        w.FileSave1->trigger();
        Settle(w);
        QVERIFY(!w.FileSave1->isEnabled());
        // Byte 0 on disk is now the touched byte.
        QCOMPARE(ReadFile(FA).at(0), char('A' ^ 0xFF));
    }

    // Check marks follow the commands on the next pass; the tool bar's check
    // box shows the same as its command.
    void checkMarksFollowCommands_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("initially");
        QTest::newRow("Horizontal") << "Hor" << true;
        QTest::newRow("Scroll synchronization") << "scrollsyn" << false;
        QTest::newRow("File 1 Visible") << "File1visible1" << true;
        QTest::newRow("File 2 Visible") << "File2visible1" << true;
    }
    void checkMarksFollowCommands() {
        QFETCH(QString, name);
        QFETCH(bool, initially);
        TfmMainKorvane w({FA, FB});
        w.show();
        QTRY_VERIFY(w.Pane2().Core().HasFile());
        Settle(w);
        auto* action = w.findChild<QAction*>(name);
        QCOMPARE(action->isChecked(), initially);
        // Two triggers: the mark flips, then comes back.
        for (bool expected : {!initially, initially}) {
            action->trigger();
            Settle(w);
            QCOMPARE(action->isChecked(), expected);
            if (action == w.scrollsyn) {
                QCOMPARE(w.ScrollSyncBox->isChecked(), expected);
            }
        }
        // The box runs the command as well.
        if (action == w.scrollsyn) {
            // After the loop the mark is back off, so one click on the box turns it on for both.
            w.ScrollSyncBox->click();
            Settle(w);
            QVERIFY(w.scrollsyn->isChecked() && w.ScrollSyncBox->isChecked());
        }
    }

    // The difference shortcuts work while a pane has the focus.
    void differenceKeysFromAPane() {
        TfmMainKorvane w({FA, FB});
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Retried because the files load on a timer.
        QTRY_COMPARE(w.Pair().DiffCount(), 3);
        w.Pane1().setFocus();
        QTRY_VERIFY(w.Pane1().hasFocus());
        // From run 0: Ctrl+Right to 1, Ctrl+Shift+Right to the last (2), Ctrl+Left back to 1,
        // Ctrl+Shift+Left to the first (0).
        const QList<std::pair<QKeyCombination, int>> steps = {
            {Qt::CTRL | Qt::Key_Right, 1},
            {Qt::CTRL | Qt::SHIFT | Qt::Key_Right, 2},
            {Qt::CTRL | Qt::Key_Left, 1},
            {Qt::CTRL | Qt::SHIFT | Qt::Key_Left, 0},
        };
        for (const auto& [key, index] : steps) {
            // Each key waits for the idle pass, because a disabled action does not take its
            // shortcut.
            Settle(w);
            QTest::keyClick(&w.Pane1(), key.key(), key.keyboardModifiers());
            QCOMPARE(w.Pair().DiffIndex(), index);
        }
        // Back at run 0, panel 0 reads 1/3.
        QCOMPARE(w.PanelText(0).left(16), QStringLiteral("The 1/3 differen"));
    }

    // State changes share one pass; an idle window runs none.
    void idlePassesAreCoalesced() {
        TfmMainKorvane w({FA, FB});
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTRY_VERIFY(w.Pane2().Core().HasFile());
        Settle(w);
        const int before = w.Updater().PassCount();
        // Fifty explicit schedules and fifty edits, each of which could ask for a pass.
        for (int i = 0; i < 50; ++i) {
            w.Updater().Schedule();
            Touch(w.Pane1());
        }
        Settle(w);
        // All of them were handled by one pass.
        QCOMPARE(w.Updater().PassCount(), before + 1);
        // 200 ms of idleness add no further pass.
        QTest::qWait(200);
        QCOMPARE(w.Updater().PassCount(), before + 1);
        QVERIFY(!w.Updater().Pending());
    }

    // Selecting two files opens the first into pane 1 and the second into
    // pane 2, whichever command started it.
    void twoFilesInOneDialog_data() {
        QTest::addColumn<int>("command");
        QTest::newRow("Open File 1") << 1;
        QTest::newRow("Open File 2") << 2;
    }
    void twoFilesInOneDialog() {
        QFETCH(int, command);
        TfmMainKorvane w;
        w.show();
        Open(w, command, {FA, FB});
        QCOMPARE(Name(w.Pane1()), FA);
        QCOMPARE(Name(w.Pane2()), FB);
        QVERIFY(w.Pane1().isVisible() && w.Pane2().isVisible());
        // The dialog's Tag is 0 afterwards, whichever command opened it.
        QCOMPARE(w.OpenDialog.Tag, 0);
        QCOMPARE(w.Pair().DiffCount(), 3);
    }

    // The second pick is not loaded again when the other pane already holds it.
    void secondPickAlreadyOpenIsKept() {
        TfmMainKorvane w;
        w.show();
        Open(w, 2, {FB});
        // Pane 2 holds b.bin, modified.
        Touch(w.Pane2());
        // b.bin is the second pick; since pane 2 already holds it, it is not loaded again and its
        // modification survives.
        Open(w, 1, {FA, FB});
        QCOMPARE(Name(w.Pane1()), FA);
        QVERIFY(w.Pane2().Core().GetModified());
        QCOMPARE(w.Pane2().Core().GetDataAt(0), uint8_t('A' ^ 0xFF));
    }

    // Every save question answered Yes, No and Cancel.
    void saveQuestions_data() {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        const QList<std::pair<const char*, Btn>> answers = {
            {"Yes", QMessageBox::Yes}, {"No", QMessageBox::No}, {"Cancel", QMessageBox::Cancel}};
        // Five triggers times three answers give fifteen rows.
        for (const char* trigger : {"open", "new", "drop", "close1", "close2"}) {
            for (const auto& [name, button] : answers) {
                QTest::newRow(qPrintable(QString("%1 %2").arg(trigger, name)))
                    << QString(trigger) << button;
            }
        }
    }
    void saveQuestions() {
        QFETCH(QString, trigger);
        QFETCH(QMessageBox::StandardButton, answer);
        auto w = std::make_unique<TfmMainKorvane>();
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        Open(*w, 1, {FA, FB});
        // "close2" touches pane 2 and expects the question for file 2; every other trigger uses
        // pane 1.
        const bool second = trigger == "close2";
        TVIDarOdurirEx& pane = second ? w->Pane2() : w->Pane1();
        const QString file = second ? FB : FA;
        const QByteArray onDisk = ReadFile(file);
        Touch(pane);
        if (trigger == "new") {
            // New acts on the current pane, so pane 1 is focused first.
            pane.setFocus();
        }
        // The answer is queued before the trigger so the question does not block.
        TBoxAnswerer answerer({answer});
        QString question = "Save changes to file?";
        if (trigger == "open") {
            Open(*w, 1, {FC});
        } else if (trigger == "new") {
            w->FileNew1->trigger();
        } else if (trigger == "drop") {
            // Over pane 1 (the top half), away from pane 2.
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(FC)});
            // Events go to the window, so the point inside pane 1 is mapped into window
            // coordinates.
            const QPoint at = w->Pane1().mapTo(w.get(), QPoint(20, 20));
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(w.get(), &enter);
            // The enter event must be accepted, or no drop would follow.
            QVERIFY(enter.isAccepted());
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(w.get(), &drop);
            // Retried, since the question may come after the drop returns.
            QTRY_COMPARE(answerer.Seen().count, 1);
        } else {
            // Exit asks about each modified pane by number.
            question = second ? "Save file 2 changes to file?" : "Save file 1 changes to file?";
            w->FileExit1->trigger();
        }
        QCOMPARE(answerer.Seen().count, 1);
        QCOMPARE(answerer.Seen().title, QStringLiteral("Save"));
        QCOMPARE(answerer.Seen().text, question);
        // A save shows as a change of the file on disk.
        const bool saved = ReadFile(file) != onDisk;
        QCOMPARE(saved, answer == QMessageBox::Yes);
        const bool isClose = trigger.startsWith("close");
        if (answer == QMessageBox::Cancel) {
            // The document and the window stay as they were.
            QVERIFY(pane.Core().GetModified());
            QCOMPARE(Name(pane), file);
            QVERIFY(w->isVisible());
            return;
        }
        if (isClose) {
            QVERIFY(!w->isVisible());
            // After closing, pane 2 is the current editor.
            QCOMPARE(&w->CurrentEditor(), &w->Pane2());
        } else if (trigger == "new") {
            // New leaves the current pane empty, makes both panes writable and puts both in insert
            // mode.
            QCOMPARE(pane.Core().GetDataSize(), 0);
            QVERIFY(!w->Pane1().Core().ReadOnlyView && !w->Pane2().Core().ReadOnlyView);
            QVERIFY(w->Pane1().Core().GetInsertMode() && w->Pane2().Core().GetInsertMode());
            Settle(*w);
            QCOMPARE(w->PanelText(1), QStringLiteral("Insert"));
            QVERIFY(!w->Readonly->isChecked() && !w->ReadonlyBox->isChecked());
        } else {
            // Open and drop load c.bin into the pane, unmodified.
            QTRY_COMPARE(Name(pane), FC);
            QVERIFY(!pane.Core().GetModified());
        }
    }

    // Save As writes the current pane under the chosen name, which it keeps.
    void saveAs() {
        TfmMainKorvane w;
        w.show();
        Open(w, 1, {FA});
        Touch(w.Pane1());
        const QString out = FDir.filePath("copy.bin");
        w.SaveDialog.Execute = [&](korvane::TSaveDialog& d) {
            d.FileName = out;
            return true;
        };
        w.FileSaveAs1->trigger();
        // The copy holds the touched byte and the 19 untouched ones; a.bin keeps its original 20
        // bytes.
        QCOMPARE(ReadFile(out), QByteArray(1, char('A' ^ 0xFF)) + QByteArray(19, 'A'));
        QCOMPARE(ReadFile(FA), QByteArray(20, 'A'));
        // The pane now names the new file and is no longer modified.
        QCOMPARE(Name(w.Pane1()), out);
        QVERIFY(!w.Pane1().Core().GetModified());
        QCOMPARE(w.PanelText(2), "File1: " + out);
    }

    // Yes on a document without a file runs Save As; cancelling it keeps the window.
    void closeSavesUntitledThroughSaveAs() {
        TfmMainKorvane w;
        w.show();
        w.FileNew1->trigger();
        const uint8_t b = 7;
        // An appended byte makes the untitled document modified.
        w.Pane1().Core().AppendBuffer(&b, 1);
        QVERIFY(w.Pane1().Core().GetModified());
        int dialogs = 0;
        w.SaveDialog.Execute = [&](korvane::TSaveDialog&) {
            ++dialogs;
            return false;
        };
        {
            TBoxAnswerer answerer({QMessageBox::Yes});
            // close returns false when the Save As that Yes starts is cancelled.
            QVERIFY(!w.close());
        }
        QCOMPARE(dialogs, 1);
        QVERIFY(w.isVisible());
        const QString out = FDir.filePath("untitled.bin");
        w.SaveDialog.Execute = [&](korvane::TSaveDialog& d) {
            d.FileName = out;
            return true;
        };
        TBoxAnswerer answerer({QMessageBox::Yes});
        // With Save As answered, close succeeds and the byte is written to the chosen file.
        QVERIFY(w.close());
        QCOMPARE(ReadFile(out), QByteArray(1, 7));
    }

    // Where a file from a second start goes.
    void forwardedFile_data() {
        QTest::addColumn<int>("loaded"); // panes holding a file beforehand
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<int>("target"); // 0: nowhere
        // Each row: panes loaded beforehand, the answer to the question, and which pane gets
        // c.bin.
        QTest::newRow("empty window") << 0 << QMessageBox::NoButton << 1;
        QTest::newRow("pane 2 free") << 1 << QMessageBox::NoButton << 2;
        QTest::newRow("both full, Yes") << 2 << QMessageBox::Yes << 2;
        QTest::newRow("both full, No") << 2 << QMessageBox::No << 1;
        QTest::newRow("both full, Cancel") << 2 << QMessageBox::Cancel << 0;
    }
    void forwardedFile() {
        QFETCH(int, loaded);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(int, target);
        TfmMainKorvane w;
        w.show();
        if (loaded >= 1) {
            Open(w, 1, {FA});
        }
        if (loaded == 2) {
            Open(w, 2, {FB});
        }
        bool busyWhileAsking = false;
        // A hand-over arriving while the question is open is ignored.
        TBoxAnswerer answerer({answer}, [&] {
            busyWhileAsking = w.ForwardBusy();
            w.ForwardedFile(FDir.filePath("other.bin"));
        });
        w.ForwardedFile(FC);
        // The busy flag is cleared once the first hand-over is done.
        QVERIFY(!w.ForwardBusy());
        if (loaded == 2) {
            QCOMPARE(answerer.Seen().count, 1);
            QCOMPARE(answerer.Seen().title, QStringLiteral("Question"));
            // The question names the new file and both loaded files, and says which button picks
            // which pane.
            QCOMPARE(answerer.Seen().text, "Which file do you want to compare current file:\n" +
                                               FC + " with?\nFile 1:\n" + FA + "\nor File 2:\n" +
                                               FB +
                                               "\n\n\"Yes\" means file 1 and \"No\" means file 2");
            QVERIFY(busyWhileAsking);
        } else {
            QCOMPARE(answerer.Seen().count, 0);
        }
        // Only the target pane gets c.bin; the other keeps what it held.
        QCOMPARE(Name(w.Pane1()), target == 1 ? FC : (loaded >= 1 ? FA : QString()));
        QCOMPARE(Name(w.Pane2()), target == 2 ? FC : (loaded == 2 ? FB : QString()));
        if (target != 0) {
            QVERIFY((target == 1 ? w.Pane1() : w.Pane2()).isVisible());
            // The pane that got the file becomes the current editor.
            QCOMPARE(&w.CurrentEditor(), target == 1 ? &w.Pane1() : &w.Pane2());
        }
    }

    // Dropped files: over pane 2 into pane 2, elsewhere into pane 1 unless
    // only pane 1 shows.
    void droppedFileTarget_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("hidePane2");
        QTest::addColumn<int>("target");
        QTest::newRow("over pane 2") << "pane2" << false << 2;
        QTest::newRow("over pane 1") << "pane1" << false << 1;
        QTest::newRow("over the tool bar") << "toolbar" << false << 1;
        // With pane 2 hidden, a drop on pane 1 still goes into pane 2.
        QTest::newRow("only pane 1 shows") << "pane1" << true << 2;
    }
    void droppedFileTarget() {
        QFETCH(QString, where);
        QFETCH(bool, hidePane2);
        QFETCH(int, target);
        TfmMainKorvane w;
        w.show();
        Open(w, 1, {FA, FB});
        if (hidePane2) {
            w.File2visible1->trigger();
            QVERIFY(!w.Pane2().isVisible());
        }
        QPoint at = where == "pane2"   ? w.Pane2().mapTo(&w, QPoint(30, 30))
                    : where == "pane1" ? w.Pane1().mapTo(&w, QPoint(30, 30))
                                       : w.ToolBar1->mapTo(&w, QPoint(2, 2));
        QMimeData data;
        // Two URLs are dropped; only c.bin is loaded, and the other pane keeps its file.
        data.setUrls({QUrl::fromLocalFile(FC), QUrl::fromLocalFile(FA)});
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &drop);
        TVIDarOdurirEx& pane = target == 1 ? w.Pane1() : w.Pane2();
        QTRY_COMPARE(Name(pane), FC);
        QVERIFY(pane.isVisible());
        QCOMPARE(Name(target == 1 ? w.Pane2() : w.Pane1()), target == 1 ? FB : FA);
        // Panel 0 is empty after the drop.
        QCOMPARE(w.PanelText(0), QString());
    }

    void dropRefusesNonLocalData() {
        TfmMainKorvane w;
        QMimeData data;
        data.setText("not a file");
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &enter);
        // Data with no local file URL is refused on entering.
        QVERIFY(!enter.isAccepted());
    }

    // Panel 2 double-clicked within 400 ms shows the file in the file manager;
    // panel 1 runs Insert Mode only while it is enabled.
    void statusBarClicks() {
        TfmMainKorvane w;
        w.show();
        Open(w, 1, {FA});
        TUrlSink catcher;
        const QList<QUrl>& opened = catcher.Urls;
        QDesktopServices::setUrlHandler("file", &catcher, "open");
        // The window's millisecond clock is replaced so click times can be set by hand.
        uint32_t now = 1000;
        w.MilliClock = [&] { return now; };
        // Real clicks, each counted once.
        auto clickPanel2 = [&] { QTest::mouseClick(w.StatusPanel(2), Qt::LeftButton); };
        // Clicks at 1000, 1500 and 1899: the 500 ms gap is too long for a double-click, and the
        // 399 ms gap counts as one.
        clickPanel2();
        now += 500;
        clickPanel2();
        QCOMPARE(opened.size(), 0);
        now += 399;
        clickPanel2();
        QTRY_COMPARE(opened.size(), 1);
        // The reveal opens a.bin's folder.
        QCOMPARE(opened.first().toLocalFile(), FDir.path());
        // The time of the last click on panel 2 is recorded.
        QCOMPARE(w.LastFilePanelClick(), now);
        QDesktopServices::unsetUrlHandler("file");

        int inserts = 0;
        connect(w.InsertMode1, &QAction::triggered, this, [&] { ++inserts; });
        // Insert Mode is disabled while read-only, so the click does nothing.
        QTest::mouseClick(w.StatusPanel(1), Qt::LeftButton);
        QCOMPARE(inserts, 0);
        w.InsertMode1->setEnabled(true);
        QTest::mouseClick(w.StatusPanel(1), Qt::LeftButton);
        QCOMPARE(inserts, 1);
        // Beyond panel 2 is still the file panel's side.
        now += 5000;
        // An x past panel 2's right edge still counts as a click on the file panel, so its time is
        // recorded.
        w.StatusBarMouseUp(w.StatusPanel(2)->geometry().right() + 20);
        QCOMPARE(w.LastFilePanelClick(), now);
        // A click on panel 0 runs nothing.
        w.StatusBarMouseUp(w.StatusPanel(0)->geometry().center().x());
        QCOMPARE(inserts, 1);
    }

    // "-" typed anywhere in the window is Insert Mode, while that is enabled.
    void minusKeyIsInsertMode() {
        TfmMainKorvane w({FA, FB});
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTRY_VERIFY(w.Pane2().Core().HasFile());
        w.Pane2().setFocus();
        int inserts = 0;
        connect(w.InsertMode1, &QAction::triggered, this, [&] { ++inserts; });
        // Insert Mode is disabled, so "-" does nothing.
        QTest::keyClick(&w.Pane2(), Qt::Key_Minus);
        QCOMPARE(inserts, 0);
        w.InsertMode1->setEnabled(true);
        QTest::keyClick(&w.Pane2(), Qt::Key_Minus);
        // "-" on the spinner also runs the command, so it works anywhere in the window.
        QTest::keyClick(w.CSpinEdit1, Qt::Key_Minus);
        QCOMPARE(inserts, 2);
        // Other keys do not trigger it.
        QTest::keyClick(&w.Pane2(), Qt::Key_A);
        QCOMPARE(inserts, 2);
    }

    // Help and the vendor's links go to the desktop; without a help file
    // beside the program, help is the online page.
    void helpAndLinks_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("url");
        QTest::newRow("Content") << "Content1"
                                 << "https" << korvane::kOnlineHelpAddress;
        QTest::newRow("Home Page") << "HomePage1"
                                   << "https" << korvane::kHomePageAddress;
        QTest::newRow("Mail to Us")
            << "Mailtous1"
            << "mailto"
            << "mailto:support@quillmar.example?subject=Question about Korvane";
    }
    void helpAndLinks() {
        QFETCH(QString, name);
        QFETCH(QString, scheme);
        QFETCH(QString, url);
        TfmMainKorvane w;
        TUrlSink sink;
        // Each scheme's URLs go to the sink; the handler is removed again after the trigger.
        QDesktopServices::setUrlHandler(scheme, &sink, "open");
        w.findChild<QAction*>(name)->trigger();
        QDesktopServices::unsetUrlHandler(scheme);
        QCOMPARE(sink.Urls.size(), 1);
        QCOMPARE(sink.Urls.first(), QUrl(url));
    }

    // A pane's error reaches a box titled "Korvane"; the window stays usable.
    void errorsReachAMessageBox() {
        TfmMainKorvane w;
        w.show();
        Open(w, 1, {FA, FB});
        QCOMPARE(w.Pair().DiffCount(), 3);
        {
            TBoxAnswerer answerer({QMessageBox::Ok});
            Open(w, 2, {FDir.filePath("missing.bin")});
            QCOMPARE(answerer.Seen().count, 1);
            QCOMPARE(answerer.Seen().title, QStringLiteral("Korvane"));
            // A missing file gives a box titled like the window, starting "Cannot open".
            QVERIFY(answerer.Seen().text.startsWith("Cannot open"));
        }
        // A file that cannot be opened leaves the pane and the list as they were.
        QCOMPARE(Name(w.Pane2()), FB);
        // The list keeps its three runs; opening c.bin afterwards still works.
        QCOMPARE(w.Pair().DiffCount(), 3);
        Open(w, 2, {FC});
        QCOMPARE(Name(w.Pane2()), FC);
    }

    // The report's dialog: its filter, the ".txt" rule and Cancel.
    void saveDifferences_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("filterIndex");
        QTest::addColumn<QString>("written");
        // Filter 1 is Text and forces ".txt", replacing an extension or adding one; filter 2 keeps
        // the name; an empty name cancels.
        QTest::newRow("Text filter replaces the extension") << "r.dat" << 1 << "r.txt";
        QTest::newRow("Text filter adds one") << "plain" << 1 << "plain.txt";
        QTest::newRow("All files keeps the name") << "r.dat" << 2 << "r.dat";
        QTest::newRow("cancelled") << "" << 0 << "";
    }
    void saveDifferences() {
        QFETCH(QString, typed);
        QFETCH(int, filterIndex);
        QFETCH(QString, written);
        TfmMainKorvane w;
        w.show();
        Open(w, 1, {FA, FB});
        // A directory of its own, so its listing shows only the report.
        QTemporaryDir out;
        QString filter;
        w.SaveDialog.Execute = [&](korvane::TSaveDialog& d) {
            filter = d.Filter;
            if (typed.isEmpty()) {
                return false;
            }
            d.FileName = out.filePath(typed);
            d.FilterIndex = filterIndex;
            return true;
        };
        w.Savedifferenttofile1->trigger();
        // The filter is caption and pattern pairs separated by "|".
        QCOMPARE(filter, QStringLiteral("Text|*.txt|All file|*.*"));
        QCOMPARE(w.SaveDialog.Filter, filter);
        const QStringList files = QDir(out.path()).entryList(QDir::Files);
        if (written.isEmpty()) {
            QVERIFY(files.isEmpty());
            return;
        }
        QCOMPARE(files, QStringList{written});
        const QByteArray report = ReadFile(out.filePath(written));
        // The report starts with the run count, a CRLF and the first file's path.
        QVERIFY(report.startsWith("There are 3 differents.\r\nFirst File :\t" + FA.toUtf8()));
    }

    void reportThatCannotBeWrittenIsReported() {
        TfmMainKorvane w;
        w.show();
        Open(w, 1, {FA, FB});
        w.SaveDialog.Execute = [&](korvane::TSaveDialog& d) {
            // The folder does not exist, so writing fails and the box names the path.
            d.FileName = FDir.filePath("no/such/folder/r.txt");
            return true;
        };
        TBoxAnswerer answerer({QMessageBox::Ok});
        w.Savedifferenttofile1->trigger();
        QCOMPARE(answerer.Seen().count, 1);
        QCOMPARE(answerer.Seen().title, QStringLiteral("Korvane"));
        QVERIFY(answerer.Seen().text.contains("no/such/folder/r.txt"));
    }

    // A right click in a pane's data opens the shared pane menu.
    void paneContextMenu() {
        TfmMainKorvane w({FA, FB});
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTRY_VERIFY(w.Pane2().isVisible());
        QWidget* viewport = w.Pane2().viewport();
        // The centre of the viewport lies over the pane's data.
        const QPoint at(viewport->width() / 2, viewport->height() / 2);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &event);
        // Retried, since the menu may show after the event returns.
        QTRY_VERIFY(w.PanePopupMenu->isVisible());
        w.PanePopupMenu->close();
    }

    // A double-click on the bare panel is Open File 1.
    void doubleClickOnPanelOpensFile1() {
        TfmMainKorvane w;
        w.show();
        int dialogs = 0;
        w.OpenDialog.Execute = [&](korvane::TOpenDialog&) {
            ++dialogs;
            return false;
        };
        // No file is loaded, so the panes are hidden and the point falls on the bare panel.
        QTest::mouseDClick(&w.Panel1(), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(dialogs, 1);
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
