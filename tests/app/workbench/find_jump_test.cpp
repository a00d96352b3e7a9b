// Find and Jump to Offset in the comparison window: successive matches, "Not
// found" and starting over in every mode, overlapping matches, continuing in
// the other pane, when a new search starts, refused empty patterns, a long
// search's progress box and its Cancel, and the jump's integer texts.
#include "app/workbench/find_commands.h"
#include "app/workbench/find_dialog.h"
#include "app/workbench/main_window.h"
#include "hexeditor/vid_editor_ex.h"
#include "tests/support/window_test_support.h"

#include <QAction>
#include <QCheckBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using korvane::TFindfrm;
using korvane::TfmMainKorvane;
using korvane::TVIDarOdurirEx;
using testsupport::TBoxAnswerer;
using testsupport::TModalAnswerer;
using testsupport::WriteFile;
using Btn = QMessageBox::StandardButton;

namespace {

// Reads the caret from the pane's core, which is where the find code leaves a match's start
// offset.
int32_t Caret(TVIDarOdurirEx& pane) {
    return pane.Core().GetCursorPos();
}

// Clicks a radio button by its caption.
void ChooseMode(TFindfrm& f, const QString& mode) {
    // Any caption other than "Hex" or "Unicode" picks the text radio, so the "Anscii" rows land on
    // cbFindText.
    QRadioButton* radio = mode == "Hex" ? f.cbHex : mode == "Unicode" ? f.cbUnicode : f.cbFindText;
    // click() emits clicked as a user's click would, so the dialog's handlers for a mode change
    // run; setChecked alone would not emit clicked.
    radio->click();
}

} // namespace

// Each test builds its own window through Window; FDir lives for the whole run and holds the files
// those windows load.
class FindJumpTest : public QObject {
    Q_OBJECT

    QTemporaryDir FDir;

    // A shown window with file 1 and file 2 holding these bytes.
    std::unique_ptr<TfmMainKorvane> Window(const QByteArray& one, const QByteArray& two) {
        // The names are the same in every test, so each call overwrites the files the previous
        // test wrote.
        const QString a = WriteFile(FDir, "one.bin", one);
        const QString b = WriteFile(FDir, "two.bin", two);
        // The paths go in as the window's argument list, the way a command line would pass them,
        // and loading happens after construction.
        auto w = std::make_unique<TfmMainKorvane>(QStringList{a, b});
        w->show();
        // qFatal ends the whole run instead of failing one test, because every later step needs
        // the focus and both loaded files.
        if (!QTest::qWaitForWindowActive(w.get())) {
            qFatal("window not active");
        }
        // Polls for up to 5 s until pane 2 holds its file, since loading does not finish inside
        // the constructor.
        if (!QTest::qWaitFor([&] { return w->Pane2().Core().HasFile(); }, 5000)) {
            qFatal("files not loaded");
        }
        return w;
    }

    // Find Next through the dialog's button; returns the texts of the boxes it showed.
    QStringList FindNext(TfmMainKorvane& w) {
        // The queued Ok answers close any message box the click raises, such as "Not found", so
        // the click cannot block; the texts the answerer saw are what this returns.
        TBoxAnswerer boxes({Btn::Ok, Btn::Ok});
        w.Findfrm().Button1->click();
        // Lets events queued by the search run before the box texts are read.
        QCoreApplication::processEvents();
        return boxes.Texts();
    }

private slots:
    void initTestCase() { QVERIFY(FDir.isValid()); }

    // Each row: mode, text, ignore case, the data, the matches in order.
    void successiveMatchesThenNotFoundThenStartOver_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("noCase");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QList<int>>("matches");
        // Case-sensitive text: in "ab.Ab.ab" the "Ab" at 3 is skipped, leaving matches at 0 and 6.
        QTest::newRow("Anscii") << "Anscii"
                                << "ab" << false << QByteArray("ab.Ab.ab") << QList{0, 6};
        // With ignore case, "AB" matches "ab", "Ab" and "aB", at 0, 3 and 6.
        QTest::newRow("Anscii ignoring case")
            << "Anscii"
            << "AB" << true << QByteArray("ab.Ab.aB") << QList{0, 3, 6};
        // In Unicode mode "ab" is searched as the bytes a, 0, b, 0, which occur at 0 and 8; the
        // plain "ab" at 5 has no zero bytes and is not a match.
        QTest::newRow("Unicode") << "Unicode"
                                 << "ab" << false << QByteArray("a\0b\0.ab.a\0b\0", 12)
                                 << QList{0, 8};
        // "41 41" is two 'A' bytes; in "AAA" it matches at 0 and again at 1, because the next
        // search starts one byte past the last match's start, not past its end.
        QTest::newRow("Hex overlapping") << "Hex"
                                         << "41 41" << false << QByteArray("AAA") << QList{0, 1};
        // "0d0A" has no separator and mixed-case digits; in "x\r\n..\r\n" the matches are 1 and 5,
        // the last one ending on the file's final byte.
        QTest::newRow("Hex at the very end")
            << "Hex"
            << "0d0A" << false << QByteArray("x\r\n..\r\n") << QList{1, 5};
    }
    void successiveMatchesThenNotFoundThenStartOver() {
        QFETCH(QString, mode);
        QFETCH(QString, text);
        QFETCH(bool, noCase);
        QFETCH(QByteArray, data);
        QFETCH(QList<int>, matches);
        auto w = Window(data, "zzzz");
        // The focused pane becomes the current editor, which is the one searched.
        w->Pane1().setFocus();
        w->Search->trigger();
        TFindfrm& f = w->Findfrm();
        QVERIFY(f.isVisible());
        // Find Next stays disabled until the field first gets text.
        QVERIFY(!f.Button1->isEnabled());
        f.Edit1->setText(text);
        QVERIFY(f.Button1->isEnabled());
        ChooseMode(f, mode);
        if (noCase) {
            f.cbNoCase->click();
        }
        // Two rounds show that after "Not found" the next Find Next starts over at offset 0 and
        // finds the same matches again.
        for (int round = 0; round < 2; ++round) {
            for (int m : matches) {
                QCOMPARE(FindNext(*w), QStringList());
                QCOMPARE(Caret(w->Pane1()), m);
                // FindPos is one past the match start, e.g. 1 after a match at 0, which is what
                // lets overlapping matches be found.
                QCOMPARE(w->Find().State().FindPos, m + 1);
            }
            w->Pane1().Core().Seek(2, 0); // the caret does not steer a running search
            // After the last match the box reads "Not found", and both the caret and FindPos go
            // back to 0.
            QCOMPARE(FindNext(*w), QStringList({"Not found"}));
            QCOMPARE(Caret(w->Pane1()), 0);
            QCOMPARE(w->Find().State().FindPos, 0);
        }
        // The dialog's title names the pane that was searched, here pane 1.
        QCOMPARE(f.windowTitle(), QStringLiteral("VIDarOdurirEx1"));
    }

    // The search goes on from where it stopped, in whichever pane is current.
    void switchingPanesContinuesFromFindPos() {
        // Pane 1 has "xy" at 0 and 5, pane 2 at 2 and 6, so each hit shows which offset the search
        // went on from.
        auto w = Window("xy...xy.", "..xy..xy");
        TFindfrm& f = w->Findfrm();
        w->Search->trigger();
        f.Edit1->setText("xy");
        w->Pane1().setFocus();
        QCOMPARE(FindNext(*w), QStringList());
        QCOMPARE(Caret(w->Pane1()), 0);
        QCOMPARE(f.windowTitle(), QStringLiteral("VIDarOdurirEx1"));
        w->Pane2().setFocus();
        QCOMPARE(&w->CurrentEditor(), &w->Pane2());
        QCOMPARE(FindNext(*w), QStringList());
        // FindPos was 1 after pane 1's hit at 0, so pane 2's search finds its first "xy" at 2;
        // pane 1's caret does not move.
        QCOMPARE(Caret(w->Pane2()), 2);
        QCOMPARE(Caret(w->Pane1()), 0);
        // The title follows the pane searched.
        QCOMPARE(f.windowTitle(), QStringLiteral("VIDarOdurirEx2"));
        QVERIFY(w->Pane2().hasFocus());
        w->Pane1().setFocus();
        QCOMPARE(FindNext(*w), QStringList());
        // FindPos is now 3, so in pane 1 the next "xy" is the one at 5; pane 2 then goes on from 6
        // and finds 6.
        QCOMPARE(Caret(w->Pane1()), 5);
        w->Pane2().setFocus();
        QCOMPARE(FindNext(*w), QStringList());
        QCOMPARE(Caret(w->Pane2()), 6);
    }

    // What starts a new search (Tag 0) and what leaves the current one going.
    void newSearchOrContinue_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("findPos");
        // In "...ab..ab" the first hit is at 3, so FindPos is 4 and Tag is 1 unless an action
        // resets them.
        QTest::newRow("nothing") << "" << 1 << 4;
        QTest::newRow("text edited") << "edit" << 0 << 4;
        // Emptying the field leaves the search going (Tag 1), unlike typing new text.
        QTest::newRow("text emptied") << "empty" << 1 << 4;
        QTest::newRow("mode") << "unicode" << 0 << 4;
        // Clicking the already chosen Anscii radio still starts a new search.
        QTest::newRow("same mode clicked again") << "anscii" << 0 << 4;
        QTest::newRow("ignore case") << "nocase" << 0 << 4;
        // Ticking "From current position" keeps Tag 1 but takes FindPos from the caret, which is
        // at 6 here.
        QTest::newRow("from current position ticked") << "curpos" << 1 << 6;
        QTest::newRow("search command") << "search" << 0 << 4;
        // Cancel only hides the dialog; the search state is kept.
        QTest::newRow("cancel hides") << "cancel" << 1 << 4;
    }
    void newSearchOrContinue() {
        QFETCH(QString, action);
        QFETCH(int, tag);
        QFETCH(int, findPos);
        auto w = Window("...ab..ab", "..");
        TFindfrm& f = w->Findfrm();
        w->Pane1().setFocus();
        w->Search->trigger();
        f.Edit1->setText("ab");
        // The first Find Next hits "ab" at 3 and sets Tag to 1, marking a search in progress.
        FindNext(*w);
        QCOMPARE(w->Find().State().Tag, 1);
        // The caret is moved to 6 before the action, so the "curpos" row can show that the caret
        // is read.
        w->Pane1().Core().Seek(6, 0);
        if (action == "edit") {
            f.Edit1->setText("abc");
        } else if (action == "empty") {
            f.Edit1->clear();
            // Only setText enabled the button; clearing the field does not disable it again.
            QVERIFY(f.Button1->isEnabled());
        } else if (action == "unicode") {
            f.cbUnicode->click();
        } else if (action == "anscii") {
            f.cbFindText->click();
        } else if (action == "nocase") {
            f.cbNoCase->click();
        } else if (action == "curpos") {
            f.cbCurPos->click();
        } else if (action == "search") {
            w->Search->trigger();
        } else if (action == "cancel") {
            f.Button2->click();
            QVERIFY(!f.isVisible());
        }
        QCOMPARE(w->Find().State().Tag, tag);
        QCOMPARE(w->Find().State().FindPos, findPos);
        // "Ignore case" is offered in Anscii mode only, and cleared with it.
        f.cbNoCase->setChecked(true);
        f.cbHex->click();
        // Hex mode disables "Ignore case" and unchecks it.
        QVERIFY(!f.cbNoCase->isEnabled() && !f.cbNoCase->isChecked());
        f.cbFindText->click();
        QVERIFY(f.cbNoCase->isEnabled());
    }

    // "From current position" starts a new search at the caret.
    void newSearchFromCurrentPosition() {
        // "ab" occurs at 0, 3 and 6.
        auto w = Window("ab.ab.ab", "..");
        TFindfrm& f = w->Findfrm();
        w->Pane1().setFocus();
        w->Search->trigger();
        f.Edit1->setText("ab");
        f.cbCurPos->click();
        w->Pane1().Core().Seek(1, 0);
        // With "From current position" ticked, the Search command starts a new search at the caret
        // (1), so the first hit is the "ab" at 3, not the one at 0.
        w->Search->trigger();
        QCOMPARE(FindNext(*w), QStringList());
        QCOMPARE(Caret(w->Pane1()), 3);
    }

    // A pattern with no bytes is refused, not "found" at the start position.
    void emptyPatternIsRefused_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("hex without digits") << "Hex"
                                            << "zz"
                                            << "The search text holds no hexadecimal digits.";
        // A single digit makes no whole byte, so " 4 " is refused with the same message as text
        // with no digits.
        QTest::newRow("hex with one digit") << "Hex"
                                            << " 4 "
                                            << "The search text holds no hexadecimal digits.";
        // An emptied Unicode field gives its own message.
        QTest::newRow("unicode emptied") << "Unicode"
                                         << ""
                                         << "The search text is empty.";
        QTest::newRow("hex of dashes") << "Hex"
                                       << "- -"
                                       << "The search text holds no hexadecimal digits.";
    }
    void emptyPatternIsRefused() {
        QFETCH(QString, mode);
        QFETCH(QString, text);
        QFETCH(QString, message);
        auto w = Window("zzzz", "..");
        TFindfrm& f = w->Findfrm();
        // Editable panes: "-" is Insert Mode in the window, but the dialog types it.
        w->Readonly->trigger();
        // The Insert Mode command is enabled by a later idle pass, so the check retries until it
        // is.
        QTRY_VERIFY(w->InsertMode1->isEnabled());
        w->Pane1().setFocus();
        w->Search->trigger();
        f.Edit1->setText("x"); // enables Find Next; an emptied field keeps it enabled
        f.Edit1->clear();
        // Typed key by key as a user would, so for "- -" the window-wide "-" shortcut gets its
        // chance to take the key.
        QTest::keyClicks(f.Edit1, text);
        QCOMPARE(f.Edit1->text(), text);
        // The typed "-" went into the field and did not switch the pane into insert mode.
        QVERIFY(!w->Pane1().Core().GetInsertMode());
        ChooseMode(f, mode);
        // The caret is placed at 2 to show a refused pattern leaves it there.
        w->Pane1().Core().Seek(2, 0);
        QCOMPARE(FindNext(*w), QStringList({message}));
        QCOMPARE(Caret(w->Pane1()), 2);
        // Tag 0: the refused pattern started no search.
        QCOMPARE(w->Find().State().Tag, 0);
    }

    // A long search shows its progress, keeps the event loop turning and
    // stops on Cancel with the caret and the search state untouched.
    void longSearchCanBeCancelled() {
        // 4 << 20 is 4194304 bytes of 'a', then "needle" at offset 4194304.
        QByteArray big(4 << 20, 'a');
        big.append("needle");
        auto w = Window(big, "..");
        w->Pane1().setFocus();
        w->Search->trigger();
        TFindfrm& f = w->Findfrm();
        f.Edit1->setText("needle");
        // The caret is set to 7 to show that Cancel leaves it untouched.
        w->Pane1().Core().Seek(7, 0);
        // A zero delay shows the progress box at once, and a zero interval makes the search hand
        // events to the loop as often as it can.
        w->Find().ProgressDelayMs = 0;
        w->Find().EventIntervalMs = 0;
        int ticks = 0;
        // A zero-interval timer that counts its ticks; a count above zero shows the event loop
        // turned during the search.
        QTimer ticker;
        ticker.setInterval(0);
        connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
        ticker.start();
        QString label;
        // The callback is given each modal widget; only the progress box is answered.
        TModalAnswerer cancel([&](QWidget* modal) {
            auto* box = qobject_cast<QProgressDialog*>(modal);
            if (box == nullptr) {
                return;
            }
            label = box->labelText();
            QVERIFY(w->Find().Searching());
            // The box's push button is its Cancel.
            box->findChild<QPushButton*>()->click();
        });
        // An Ok is queued in case a box appears; a seen count of 0 shows that Cancel raised no
        // "Not found" or other box.
        TBoxAnswerer boxes({Btn::Ok});
        f.Button1->click();
        QCoreApplication::processEvents();
        QCOMPARE(cancel.Count(), 1);
        QCOMPARE(label, QStringLiteral("Searching VIDarOdurirEx1..."));
        QVERIFY(ticks > 0);
        QCOMPARE(boxes.Seen().count, 0);
        QCOMPARE(Caret(w->Pane1()), 7);
        // A cancelled search leaves no search in progress.
        QCOMPARE(w->Find().State().Tag, 0);
        QVERIFY(!w->Find().Searching());
        // The pane's own progress settings are back.
        QVERIFY(!w->Pane1().Core().FindProgress);
        QVERIFY(!w->Pane1().Core().OnProgress);
        // Run to the end this time, without the box.
        ticker.stop();
        // A delay of 1 << 30 ms keeps the progress box from showing on this run.
        w->Find().ProgressDelayMs = 1 << 30;
        QCOMPARE(FindNext(*w), QStringList());
        // The needle starts 6 bytes before the end, at 4194304.
        QCOMPARE(Caret(w->Pane1()), big.size() - 6);
    }

    // Jump to Offset: the input box, and the text read as an integer.
    void jumpToOffset_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("caret");
        // Each row: the typed text, accept or cancel, and the caret expected in the 40-byte pane
        // 1.
        QTest::newRow("decimal") << "20" << true << 20;
        // Accepted text that is not a number puts the caret at 0.
        QTest::newRow("not a number") << "abc" << true << 0;
        // Both "0x" and "$" prefixes read the rest as hexadecimal, so "10" means 16.
        QTest::newRow("0x hex") << "0x10" << true << 16;
        QTest::newRow("$ hex") << "$10" << true << 16;
        // 1000 is past the 40-byte data; the caret stops on the last byte, 39.
        QTest::newRow("beyond the end") << "1000" << true << 39;
        // A negative offset puts the caret at 0.
        QTest::newRow("negative") << "-5" << true << 0;
        // When the box is rejected the caret stays where Seek put it, at 3.
        QTest::newRow("cancelled") << "20" << false << 3;
    }
    void jumpToOffset() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, caret);
        auto w = Window(QByteArray(40, 'x'), QByteArray(10, 'y'));
        w->Pane1().setFocus();
        w->Pane1().Core().Seek(3, 0);
        QString title, prompt, initial;
        TModalAnswerer answer([&](QWidget* modal) {
            auto* box = qobject_cast<QInputDialog*>(modal);
            QVERIFY(box != nullptr);
            title = box->windowTitle();
            prompt = box->labelText();
            initial = box->textValue();
            box->setTextValue(text);
            // Accept or reject after setting the text, as OK or Cancel would.
            ok ? box->accept() : box->reject();
        });
        w->Jumptooffset1->trigger();
        QCOMPARE(answer.Count(), 1);
        QCOMPARE(title, QStringLiteral("Go to following postion"));
        QCOMPARE(prompt, QStringLiteral("Please an integer:"));
        // The box starts at "0", not at the caret's offset.
        QCOMPARE(initial, QStringLiteral("0"));
        QCOMPARE(Caret(w->Pane1()), caret);
        // Only the current pane moves.
        QCOMPARE(Caret(w->Pane2()), 0);
    }
};

QTEST_MAIN(FindJumpTest)
#include "find_jump_test.moc"
