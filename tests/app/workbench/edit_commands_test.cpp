// The Edit menu's mode and editing commands: the read-only start, Readonly and
// Insert Mode on both panes with status panel 1, the "-" key, and undo, redo,
// cut, copy and paste on the current pane with the difference list rebuilt.
#include "app/workbench/compare_pair.h"
#include "app/workbench/main_window.h"
#include "hexeditor/vid_editor_ex.h"
#include "tests/support/window_test_support.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QStatusBar>
#include <QtTest>

using korvane::TfmMainKorvane;
using korvane::TVIDarOdurirEx;
using testsupport::WriteFile;

namespace {

void Settle(TfmMainKorvane& w) {
    // Selection notices are posted: let them arrive first.
    QCoreApplication::processEvents();
    QTRY_VERIFY(!w.Updater().Pending());
}

QByteArray Bytes(TVIDarOdurirEx& p) {
    return QByteArray(reinterpret_cast<const char*>(p.Core().GetFastPointer()),
                      p.Core().GetDataSize());
}

} // namespace

class EditCommandsTest : public QObject {
    Q_OBJECT

    QTemporaryDir FDir;

    std::unique_ptr<TfmMainKorvane> Window(const QByteArray& one, const QByteArray& two) {
        const QString a = WriteFile(FDir, "one.bin", one);
        const QString b = WriteFile(FDir, "two.bin", two);
        auto w = std::make_unique<TfmMainKorvane>(QStringList{a, b});
        w->show();
        if (!QTest::qWaitForWindowActive(w.get()) ||
            !QTest::qWaitFor([&] { return w->Pane2().Core().HasFile(); }, 5000)) {
            qFatal("window not ready");
        }
        return w;
    }

private slots:
    void initTestCase() { QVERIFY(FDir.isValid()); }

    void readOnlyStartAndModeCommands() {
        auto w = Window("AAAA", "AAAA");
        Settle(*w);
        QCOMPARE(w->PanelText(1), QStringLiteral("ReadOnly"));
        QVERIFY(w->Readonly->isChecked() && w->ReadonlyBox->isChecked());
        QVERIFY(!w->InsertMode1->isEnabled());
        QVERIFY(w->Pane1().Core().ReadOnlyView && w->Pane2().Core().ReadOnlyView);

        w->ReadonlyBox->click();
        Settle(*w);
        QVERIFY(!w->Pane1().Core().ReadOnlyView && !w->Pane2().Core().ReadOnlyView);
        QVERIFY(!w->Readonly->isChecked() && !w->ReadonlyBox->isChecked());
        QVERIFY(w->InsertMode1->isEnabled());
        QCOMPARE(w->PanelText(1), QStringLiteral("Overwrite"));

        w->InsertMode1->trigger();
        Settle(*w);
        QVERIFY(w->Pane1().Core().GetInsertMode() && w->Pane2().Core().GetInsertMode());
        QVERIFY(w->InsertMode1->isChecked());
        QCOMPARE(w->PanelText(1), QStringLiteral("Insert"));

        // A click on status panel 1 runs Insert Mode too.
        QLabel* panel1 = w->StatusPanel(1);
        QTest::mouseClick(panel1, Qt::LeftButton, {}, panel1->rect().center());
        Settle(*w);
        QCOMPARE(w->PanelText(1), QStringLiteral("Overwrite"));

        // Each pane toggles its own value: panes that differ keep differing.
        w->Pane2().Core().SetInsertMode(true);
        w->InsertMode1->trigger();
        QVERIFY(w->Pane1().Core().GetInsertMode());
        QVERIFY(!w->Pane2().Core().GetInsertMode());

        w->Readonly->trigger();
        Settle(*w);
        QCOMPARE(w->PanelText(1), QStringLiteral("ReadOnly"));
        QVERIFY(!w->InsertMode1->isEnabled());
        // Insert mode cannot be switched while read-only.
        QTest::mouseClick(panel1, Qt::LeftButton, {}, panel1->rect().center());
        QVERIFY(!w->Pane2().Core().GetInsertMode());
    }

    // "-" typed anywhere in the window toggles insert mode, but only while
    // the panes are editable.
    void minusKeyTogglesInsertModeWhileEditable_data() {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("panel");
        QTest::newRow("read-only") << true << "ReadOnly";
        QTest::newRow("editable") << false << "Insert";
    }
    void minusKeyTogglesInsertModeWhileEditable() {
        QFETCH(bool, readOnly);
        QFETCH(QString, panel);
        auto w = Window("AAAA", "AAAA");
        if (!readOnly) {
            w->Readonly->trigger();
        }
        Settle(*w);
        w->Pane2().setFocus();
        QTest::keyClick(&w->Pane2(), '-');
        Settle(*w);
        QCOMPARE(w->Pane1().Core().GetInsertMode(), !readOnly);
        QCOMPARE(w->Pane2().Core().GetInsertMode(), !readOnly);
        QCOMPARE(w->PanelText(1), panel);
        // Elsewhere in the window, too; the key is not typed into the pane.
        QTest::keyClick(w->ReadonlyBox, '-');
        Settle(*w);
        QVERIFY(!w->Pane1().Core().GetInsertMode());
        QCOMPARE(Bytes(w->Pane2()), QByteArray("AAAA"));
    }

    // Undo acts on the current pane only, and rebuilds the difference list.
    void undoRedoOnTheCurrentPane() {
        auto w = Window("AAAA", "AAAA");
        w->Readonly->trigger();
        w->Pane1().setFocus();
        QTest::keyClicks(&w->Pane1(), "42");
        QCOMPARE(Bytes(w->Pane1()), QByteArray("BAAA"));
        Settle(*w);
        // Typing does not rebuild the list.
        QCOMPARE(w->Pair().DiffCount(), 0);
        QVERIFY(w->EditUndo1->isEnabled());

        w->Pane2().setFocus();
        Settle(*w);
        QCOMPARE(&w->CurrentEditor(), &w->Pane2());
        QVERIFY(!w->EditUndo1->isEnabled());
        QTest::keyClick(&w->Pane2(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Bytes(w->Pane1()), QByteArray("BAAA"));

        w->Pane1().setFocus();
        Settle(*w);
        w->Pair().Update1Click();
        QCOMPARE(w->Pair().DiffCount(), 1);
        QVERIFY(w->EditUndo1->isEnabled() && !w->EditRedo1->isEnabled());
        QTest::keyClick(&w->Pane1(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Bytes(w->Pane1()), QByteArray("AAAA"));
        QCOMPARE(w->Pair().DiffCount(), 0);
        Settle(*w);
        QVERIFY(w->EditRedo1->isEnabled());
        w->EditRedo1->trigger();
        QCOMPARE(Bytes(w->Pane1()), QByteArray("BAAA"));
        QCOMPARE(w->Pair().DiffCount(), 1);
        QCOMPARE(Bytes(w->Pane2()), QByteArray("AAAA"));
    }

    // Cut and Paste change the data and rebuild the list; Copy changes neither.
    void cutCopyPasteRebuildTheList() {
        auto w = Window("ABCD", "ABCD");
        w->Readonly->trigger();
        w->InsertMode1->trigger();
        w->Pane1().setFocus();
        Settle(*w);
        QVERIFY(!w->EditCut1->isEnabled() && !w->EditCopy1->isEnabled());
        w->Pane1().Core().SetSelStart(0);
        w->Pane1().Core().SetSelEnd(1);
        Settle(*w);
        QVERIFY(w->EditCut1->isEnabled() && w->EditCopy1->isEnabled());

        w->EditCopy1->trigger();
        QCOMPARE(Bytes(w->Pane1()), QByteArray("ABCD"));
        QCOMPARE(w->Pair().DiffCount(), 0);

        w->EditCut1->trigger();
        QCOMPARE(Bytes(w->Pane1()), QByteArray("CD"));
        // Differing bytes, then bytes only file 2 has: two runs.
        QCOMPARE(w->Pair().DiffCount(), 2);
        Settle(*w);
        QVERIFY(w->EditPaste1->isEnabled());

        w->Pane1().Core().Seek(0, 0);
        w->EditPaste1->trigger();
        QCOMPARE(Bytes(w->Pane1()), QByteArray("ABCD"));
        QCOMPARE(w->Pair().DiffCount(), 0);
        QCOMPARE(Bytes(w->Pane2()), QByteArray("ABCD"));

        // Paste into pane 2 acts there only.
        w->Pane2().setFocus();
        w->Pane2().Core().Seek(0, 0);
        Settle(*w);
        w->EditPaste1->trigger();
        QCOMPARE(Bytes(w->Pane2()), QByteArray("ABABCD"));
        QCOMPARE(Bytes(w->Pane1()), QByteArray("ABCD"));
        QCOMPARE(w->Pair().DiffCount(), 2);
    }
};

QTEST_MAIN(EditCommandsTest)
#include "edit_commands_test.moc"
