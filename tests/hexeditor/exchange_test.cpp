// Clipboard exchange and drag and drop of the extended editor, offscreen:
// what copy puts on the clipboard, what each kind of pasted data inserts, the
// format chooser, and drops and drags within and between two editors.
#include "hexeditor/core/exchange/vid_clip_codec.h"
#include "hexeditor/exchange/vid_clip_mime_data.h"
#include "hexeditor/exchange/vid_format_sel_dialog.h"
#include "hexeditor/exchange/vid_mime_formats.h"
#include "hexeditor/vid_editor_ex.h"
#include "tests/support/editor_fixtures.h"
#include "tests/support/temp_dir.h"

#include <QClipboard>
#include <QDrag>
#include <QMessageBox>
#include <QtTest>

#include <memory>

using korvane::TFormatSelDialog;
using korvane::TVIDarOdurirEx;
using Bytes = std::vector<uint8_t>;

namespace {

// The bytes of s without its terminating zero.
Bytes Str(const char* s) {
    return Bytes(s, s + std::strlen(s));
}

QByteArray Qb(const Bytes& b) {
    return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
}

// Each editor is 900 by 400 and shown, since the tests send mouse and drop events to its viewport
// and aim them with CellRect.
std::unique_ptr<TVIDarOdurirEx> MakeEditor(const Bytes& bytes) {
    auto e = std::make_unique<TVIDarOdurirEx>();
    e->resize(900, 400);
    testsupport::LoadBytes(e->Core(), bytes);
    e->show();
    return e;
}

// The range is inclusive: Select(e, 1, 4) covers four bytes, as the paste between editors expects.
void Select(TVIDarOdurirEx& e, int32_t from, int32_t to) {
    e.Core().NewSelection(from, to);
}

// Clearing the selection first makes a following paste or drop land at the caret instead of onto
// an old selection.
void PlaceCaret(TVIDarOdurirEx& e, int32_t pos) {
    e.Core().ResetSelection(false);
    e.Core().MoveCursor(e.Core().GetCursorAtPos(pos, false));
}

Bytes Contents(const TVIDarOdurirEx& e) {
    return testsupport::Contents(e.Core());
}

// Puts foreign data on the clipboard, as another program would.
void Offer(std::initializer_list<std::pair<QString, QByteArray>> formats) {
    auto* data = new QMimeData;
    for (const auto& [type, bytes] : formats) {
        data->setData(type, bytes);
    }
    QGuiApplication::clipboard()->setMimeData(data);
}

QPoint CenterOfPos(const TVIDarOdurirEx& e, int32_t pos) {
    const vid::TVIDCell c = e.Core().GetCursorAtPos(pos, false);
    return e.CellRect(c.Col, c.Row).center();
}

// Sends a drag's enter, move and drop to a widget, as the platform's drag loop
// does; returns the action the target accepted.
Qt::DropAction DropOn(QWidget* target, QPoint p, const QMimeData* data, Qt::KeyboardModifiers keys,
                      Qt::DropActions allowed = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction) {
    // A refused enter ends the sequence without move or drop; by default copy, move and link are
    // all allowed.
    QDragEnterEvent enter(p, allowed, data, Qt::LeftButton, keys);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) {
        return Qt::IgnoreAction;
    }
    QDragMoveEvent move(p, allowed, data, Qt::LeftButton, keys);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(p, allowed, data, Qt::LeftButton, keys);
    QApplication::sendEvent(target, &drop);
    // An accepted drop reports the action the target chose, which may differ from the one
    // proposed.
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

void Mouse(QWidget* viewport, QEvent::Type type, QPoint p, Qt::MouseButtons buttons) {
    // Moves report no changed button while buttons carries the held ones; the global position is
    // mapped from the viewport.
    QMouseEvent ev(type, p, viewport->mapToGlobal(p),
                   type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, {});
    QApplication::sendEvent(viewport, &ev);
}

} // namespace

class ExchangeTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test: the clipboard and the dialog's remembered format are shared across
    // tests, so both start empty.
    void init() {
        QGuiApplication::clipboard()->clear();
        TFormatSelDialog::LastChosenFormat.reset();
    }

    void copyOffersPrivateTextAndContentsOfASnapshot() {
        struct Case {
            Bytes bytes;
            bool hexText;
            QByteArray text;
        };
        // The zero byte ends the plain text at "ab", while hex text writes every byte as two
        // upper-case digits.
        const Case cases[] = {
            {{'a', 'b', 0, 'c'}, false, "ab"},
            {{0x01, 0xAB}, true, "01AB"},
        };
        for (const Case& c : cases) {
            auto e = MakeEditor(c.bytes);
            e->SetClipboardAsHexText(c.hexText);
            Select(*e, 0, static_cast<int32_t>(c.bytes.size()) - 1);
            QVERIFY(e->CanCopy());
            QVERIFY(e->CBCopy());
            // Changing byte 0 after copying must not show on the clipboard, so the checks below
            // read a snapshot taken at copy time.
            e->Core().SetDataAt(0, 'Z'); // later edits do not reach the copy
            const QMimeData* data = QGuiApplication::clipboard()->mimeData();
            QVERIFY(data != nullptr);
            QCOMPARE(data->formats(), (QStringList{korvane::kMimePrivate, "text/plain",
                                                   korvane::kMimeFileContents}));
            QCOMPARE(data->data(korvane::kMimePrivate), Qb(vid::EncodePrivatePayload(c.bytes)));
            QCOMPARE(data->data("text/plain"), c.text);
            // The file contents format holds the raw bytes, zero byte included.
            QCOMPARE(data->data(korvane::kMimeFileContents), Qb(c.bytes));
            QVERIFY(e->OwnsClipBoard());
        }
    }

    void formatsAreRenderedOnlyWhenAskedFor() {
        auto one = MakeEditor(Str("abcdef"));
        auto two = MakeEditor(Str("XY"));
        one->SetClipboardAsHexText(true);
        Select(*one, 0, 5);
        QVERIFY(one->CBCopy());
        // Only the editor's own mime class reports which formats have been rendered.
        const auto* data =
            qobject_cast<const korvane::TVIDMimeData*>(QGuiApplication::clipboard()->mimeData());
        QVERIFY(data != nullptr);
        // Pasting in this process takes the snapshot's bytes, rendering nothing.
        QVERIFY(two->CBPaste());
        QCOMPARE(Contents(*two), Str("abcdefXY"));
        for (const QString& type : data->formats()) {
            QVERIFY(!data->Rendered(type));
        }
        // Reading text/plain renders it on demand, as hex text since that is on: six bytes make
        // twelve digits.
        QCOMPARE(data->data("text/plain"), QByteArray("616263646566"));
        QVERIFY(data->Rendered("text/plain"));
        // Rendering one format leaves the others unrendered.
        QVERIFY(!data->Rendered(korvane::kMimePrivate));
    }

    void copyInOneEditorPastesInTheOtherWithoutTheChooser() {
        auto one = MakeEditor({'a', 'b', 'c', 0, 'd', 'e', 'f'});
        auto two = MakeEditor(Str("XY"));
        Select(*one, 1, 4);
        QVERIFY(one->CBCopy());
        bool chooserShown = false;
        // The hook records a call and would cancel; the paste below must succeed without it.
        two->Exchange().ChooseFormat = [&](const vid::TClipFormats&, bool&) {
            chooserShown = true;
            return std::optional<vid::TVIDClipFormat>();
        };
        PlaceCaret(*two, 1);
        QVERIFY(two->CanPaste());
        QVERIFY(two->CBPaste());
        QVERIFY(!chooserShown);
        // The caret sat between X and Y; the private format carries the zero byte that plain text
        // would have cut off.
        Bytes expected{'X', 'b', 'c', 0, 'd', 'Y'};
        QCOMPARE(Contents(*two), expected);
        QCOMPARE(two->Core().GetUndoDescription(), std::string("Paste from Clipboard"));
    }

    void foreignFormatsPasteByTheirRules() {
        testsupport::TempDir dir;
        testsupport::WriteFile(dir.File("a"), Str("first"));
        testsupport::WriteFile(dir.File("b"), Str("second"));
        const QByteArray uris =
            QUrl::fromLocalFile(QString::fromStdString(dir.File("a"))).toEncoded() + "\r\n" +
            QUrl::fromLocalFile(QString::fromStdString(dir.File("b"))).toEncoded() + "\r\n";
        struct Case {
            const char* what;
            QString type;
            QByteArray block;
            bool hexText, otherFormats;
            int32_t unit;
            bool pasted;
            Bytes inserted;
        };
        // Text stops at the first zero byte; spaced hex text is read as bytes; UTF-16 goes in raw;
        // a URI list inserts only the first file's contents, even with other formats off; plain
        // text needs other formats on; with units of 4 the length is cut to whole units, so 7
        // bytes insert 4 and 3 insert nothing; a private block the codec rejects inserts nothing.
        const Case cases[] = {
            {"text to the zero", "text/plain", QByteArray("hi\0yo", 5), false, true, 1, true,
             Str("hi")},
            {"hex text", "text/plain", "01 ab", true, true, 1, true, {0x01, 0xAB}},
            {"unicode",
             korvane::kMimeUtf16,
             QByteArray("A\0B\0", 4),
             false,
             true,
             1,
             true,
             {'A', 0, 'B', 0}},
            {"regedit", korvane::kMimeRegEdit, QByteArray("\2\0\0\0xyz", 7), false, true, 1, true,
             Str("xy")},
            {"file list: first file", "text/uri-list", uris, false, true, 1, true, Str("first")},
            {"file list without other formats", "text/uri-list", uris, false, false, 1, true,
             Str("first")},
            {"files copied in a file manager", korvane::kMimeGnomeCopiedFiles, "copy\n" + uris,
             false, true, 1, true, Str("first")},
            {"text refused without other formats", "text/plain", "hi", false, false, 1, false, {}},
            {"three bytes, units of 4", "text/plain", "abc", false, true, 4, false, {}},
            {"seven bytes, units of 4", "text/plain", "abcdefg", false, true, 4, true, Str("abcd")},
            {"private with a wrong magic",
             korvane::kMimePrivate,
             "XIDH\1\0\1\0\1\0\0\0z",
             false,
             true,
             1,
             false,
             {}},
        };
        for (const Case& c : cases) {
            // Eight dots with the caret at 0, so whatever is inserted comes before all of them,
            // and a refusal leaves just the dots.
            auto e = MakeEditor(Bytes(8, '.'));
            e->SetClipboardAsHexText(c.hexText);
            e->SetSupportsOtherClipFormats(c.otherFormats);
            e->Core().SetBytesPerUnit(c.unit);
            PlaceCaret(*e, 0);
            Offer({{c.type, c.block}});
            QCOMPARE(e->CBPaste(), c.pasted);
            Bytes expected = c.inserted;
            expected.insert(expected.end(), 8, '.');
            QVERIFY2(Contents(*e) == expected, c.what);
        }
    }

    void severalForeignFormatsAskTheChooserInAcceptedOrder() {
        auto e = MakeEditor(Bytes(4, '.'));
        std::vector<std::string> labels;
        // The hook receives the accepted formats and may set the hex text flag through its
        // reference.
        e->Exchange().ChooseFormat = [&](const vid::TClipFormats& formats, bool& hexText) {
            for (vid::TVIDClipFormat f : formats) {
                labels.push_back(vid::FormatLabel(f));
            }
            hexText = true; // the check box's state persists in the control
            return std::optional<vid::TVIDClipFormat>(vid::cfText);
        };
        PlaceCaret(*e, 0);
        // Offered in another order than the chooser lists them, so the list order comes from the
        // editor, not from the clipboard.
        Offer({{"application/x-qt-windows-mime;value=\"Locale\"", QByteArray("\x09\x04", 2)},
               {"text/plain;charset=ibm437", "x"},
               {korvane::kMimeUtf16, QByteArray("4\0001\0", 4)},
               {"text/plain", "4142"}});
        // Choosing Text with hex text on reads "4142" as two bytes.
        QVERIFY(e->CBPaste());
        QCOMPARE(labels,
                 (std::vector<std::string>{"Text", "Unicode Text", "OEM Text", "Text Locale"}));
        QVERIFY(e->ClipboardAsHexText());
        QCOMPARE(Contents(*e), (Bytes{'A', 'B', '.', '.', '.', '.'}));

        // Cancelling the chooser pastes nothing.
        e->Exchange().ChooseFormat = [](const vid::TClipFormats&, bool&) {
            return std::optional<vid::TVIDClipFormat>();
        };
        // An empty choice cancels: CBPaste returns false and the size stays 6.
        QVERIFY(!e->CBPaste());
        QCOMPARE(e->Core().GetDataSize(), 6);
    }

    void chooserDialogListsSelectsAndConfirms() {
        const vid::TClipFormats formats{vid::cfText, vid::cfUnicodeText, vid::cfLocale};
        {
            TFormatSelDialog dialog(formats, true, nullptr);
            QCOMPARE(dialog.windowTitle(), QString("Select Data Format"));
            QCOMPARE(dialog.List()->count(), 3);
            QCOMPARE(dialog.List()->item(1)->text(), QString("Unicode Text"));
            // With no remembered choice the first entry starts selected.
            QCOMPARE(dialog.List()->currentRow(), 0);
            QVERIFY(dialog.OkButton()->isEnabled());
            QVERIFY(dialog.HexTextBox()->isEnabled());
            QVERIFY(dialog.HexTextBox()->isChecked());
            dialog.List()->setCurrentRow(2);
            // Moving to the locale entry disables the hex text box.
            QVERIFY(!dialog.HexTextBox()->isEnabled());
        }
        // Confirmed by a double click on the second entry.
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<TFormatSelDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            QListWidgetItem* item = dialog->List()->item(1);
            dialog->List()->setCurrentItem(item);
            // A double click on an entry confirms it without the OK button.
            emit dialog->List()->itemDoubleClicked(item);
        });
        bool hexText = true;
        QCOMPARE(TFormatSelDialog::Choose(formats, hexText, nullptr),
                 std::optional<vid::TVIDClipFormat>(vid::cfUnicodeText));
        QVERIFY(hexText); // not a text format: the setting stays
        // The choice is remembered for the next dialog.
        QCOMPARE(TFormatSelDialog::LastChosenFormat, std::optional<uint32_t>(vid::cfUnicodeText));
        // The last choice is selected next time.
        TFormatSelDialog again(formats, false, nullptr);
        QCOMPARE(again.List()->currentRow(), 1);
    }

    void cutAndTheStateThatAllowsEachCommand() {
        auto e = MakeEditor(Str("abcdef"));
        // Without a selection there is nothing to copy and CBCopy returns false.
        QVERIFY(!e->CanCopy());
        QVERIFY(!e->CBCopy());
        Select(*e, 1, 2);
        e->Core().ReadOnlyView = true;
        // A read-only view allows no cut, and CBCut returns false.
        QVERIFY(!e->CanCut());
        QVERIFY(!e->CBCut());
        e->Core().ReadOnlyView = false;
        QVERIFY(e->CBCut());
        QCOMPARE(Contents(*e), Str("adef"));
        QCOMPARE(e->Core().GetUndoDescription(), std::string("Cut to Clipboard"));
        // The cut bytes go to the clipboard as plain text.
        QCOMPARE(QGuiApplication::clipboard()->mimeData()->data("text/plain"), QByteArray("bc"));
        e->Core().ReadOnlyView = true;
        // Read-only also refuses paste.
        QVERIFY(!e->CanPaste());
        e->Core().ReadOnlyView = false;
        QVERIFY(e->CanPaste());
    }

    void keyChordsCopyCutAndPaste() {
        auto e = MakeEditor(Str("abcd"));
        Select(*e, 0, 1);
        // KeyDown returns true when the chord is handled.
        QVERIFY(e->KeyDown(Qt::Key_C, Qt::ControlModifier));
        QCOMPARE(QGuiApplication::clipboard()->mimeData()->data("text/plain"), QByteArray("ab"));
        // Ctrl+X cuts the same selection, "ab", leaving "cd"; with the caret at 1 the paste puts
        // "ab" between c and d.
        QVERIFY(e->KeyDown(Qt::Key_X, Qt::ControlModifier));
        QCOMPARE(Contents(*e), Str("cd"));
        PlaceCaret(*e, 1);
        QVERIFY(e->KeyDown(Qt::Key_V, Qt::ControlModifier));
        QCOMPARE(Contents(*e), Str("cabd"));

        // A pasted file that cannot be read: the error is shown, nothing changes.
        auto* files = new QMimeData;
        files->setUrls({QUrl::fromLocalFile("/nonexistent/korvane-missing")});
        QGuiApplication::clipboard()->setMimeData(files);
        QString shown;
        // The message box is modal, so a zero-time timer reads its text and closes it while
        // KeyDown waits.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            shown = box->text();
            box->accept();
        });
        // The chord still counts as handled although nothing is pasted.
        QVERIFY(e->KeyDown(Qt::Key_V, Qt::ControlModifier));
        QVERIFY(shown.contains("korvane-missing"));
        QCOMPARE(Contents(*e), Str("cabd"));
    }

    void releaseEmptiesOrKeepsTheClipboard() {
        for (bool flush : {false, true}) {
            auto e = MakeEditor(Str("abcd"));
            e->SetFlushClipboardAtShutDown(flush);
            Select(*e, 0, 2);
            QVERIFY(e->CBCopy());
            QVERIFY(e->OwnsClipBoard());
            // Destroying the editor releases the clipboard: with flushing on the data stays,
            // private format and text included; with it off the private data is gone.
            e.reset();
            const QMimeData* data = QGuiApplication::clipboard()->mimeData();
            QCOMPARE(data != nullptr && data->hasFormat(korvane::kMimePrivate), flush);
            if (flush) {
                QCOMPARE(data->data("text/plain"), QByteArray("abc"));
            }
        }
        auto e = MakeEditor(Str("abcd"));
        Select(*e, 0, 2);
        QVERIFY(e->CBCopy());
        Offer({{"text/plain", "other"}});
        // Another program's data replaced the copy, so the editor no longer owns the clipboard.
        QVERIFY(!e->OwnsClipBoard());
        e->ReleaseClipboard(false); // not ours: left alone
        QCOMPARE(QGuiApplication::clipboard()->mimeData()->data("text/plain"), QByteArray("other"));
    }

    void dropsFromOutsideLandByTheirRules() {
        struct Case {
            const char* what;
            bool fixed;
            int32_t selFrom, selTo; // -1: none
            int32_t at;             // byte under the drop point; -1: below the data
            Qt::KeyboardModifiers keys;
            Qt::DropAction action;
            Bytes result;
        };
        // Drops insert at the byte under the point, replace a selection they land on ("de" becomes
        // "12") and append below the data; with NoSizeChange they overwrite in place, and beyond
        // the end they change nothing although the copy is accepted.
        const Case cases[] = {
            {"insert", false, -1, -1, 2, {}, Qt::CopyAction, Str("ab12cdef")},
            {"shift moves", false, -1, -1, 2, Qt::ShiftModifier, Qt::MoveAction, Str("ab12cdef")},
            {"onto the selection", false, 3, 4, 4, {}, Qt::CopyAction, Str("abc12f")},
            {"beyond the end", false, -1, -1, -1, {}, Qt::CopyAction, Str("abcdef12")},
            {"fixed: overwrite", true, -1, -1, 1, {}, Qt::CopyAction, Str("a12def")},
            {"fixed: beyond the end", true, -1, -1, -1, {}, Qt::CopyAction, Str("abcdef")},
        };
        for (const Case& c : cases) {
            auto e = MakeEditor(Str("abcdef"));
            e->SetOleDragDrop(true);
            e->Core().NoSizeChange = c.fixed;
            PlaceCaret(*e, 0);
            if (c.selFrom >= 0) {
                Select(*e, c.selFrom, c.selTo);
            }
            QMimeData data;
            data.setData("text/plain", "12");
            // Beyond the end: the digit cell of byte 10 in the first row.
            const QPoint p = c.at >= 0 ? CenterOfPos(*e, c.at) : e->CellRect(22, 2).center();
            // Shift turns the reported action into a move; the source is outside, so the contents
            // come out as for a copy.
            QCOMPARE(DropOn(e->viewport(), p, &data, c.keys), c.action);
            QVERIFY2(Contents(*e) == c.result, c.what);
            // The cell marking the drop point is hidden again after every drop.
            QVERIFY2(!e->DragCellShown(), c.what);
        }
    }

    void droppedFilesInsertTheFirstOrLinkTheNames() {
        testsupport::TempDir dir;
        testsupport::WriteFile(dir.File("a"), Str("first"));
        testsupport::WriteFile(dir.File("b"), Str("second"));
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(dir.File("a"))),
                      QUrl::fromLocalFile(QString::fromStdString(dir.File("b")))});
        auto e = MakeEditor({});
        e->SetOleDragDrop(true);
        // A plain drop of two files inserts only the first file's contents.
        QCOMPARE(DropOn(e->viewport(), QPoint(200, 200), &data, {}), Qt::CopyAction);
        QCOMPARE(Contents(*e), Str("first"));

        // A source that allows no link: its proposed copy stands.
        auto copied = MakeEditor({});
        copied->SetOleDragDrop(true);
        // Shift asks for a link, but with link not allowed the proposed copy is kept.
        QCOMPARE(DropOn(copied->viewport(), QPoint(200, 200), &data, Qt::ShiftModifier,
                        Qt::CopyAction | Qt::MoveAction),
                 Qt::CopyAction);
        QCOMPARE(Contents(*copied), Str("first"));

        auto linked = MakeEditor({});
        linked->SetOleDragDrop(true);
        // Shift with link allowed links: the names go in instead of the contents.
        QCOMPARE(DropOn(linked->viewport(), QPoint(200, 200), &data, Qt::ShiftModifier),
                 Qt::LinkAction);
        // The expected bytes are each path followed by a zero byte.
        Bytes names = Str(dir.File("a").c_str());
        names.push_back(0);
        const Bytes b = Str(dir.File("b").c_str());
        names.insert(names.end(), b.begin(), b.end());
        names.push_back(0);
        QCOMPARE(Contents(*linked), names);
    }

    void dropsAreRefusedWhenOffReadOnlyOrFailing() {
        QMimeData text;
        text.setData("text/plain", "12");
        auto off = MakeEditor(Str("ab"));
        // Drops are off until SetOleDragDrop(true) turns on acceptDrops.
        QVERIFY(!off->viewport()->acceptDrops());
        off->SetOleDragDrop(true);
        QVERIFY(off->viewport()->acceptDrops());
        off->Core().ReadOnlyView = true;
        // A read-only view refuses the drop and its data stays.
        QCOMPARE(DropOn(off->viewport(), CenterOfPos(*off, 0), &text, {}), Qt::IgnoreAction);
        QCOMPARE(Contents(*off), Str("ab"));

        // A dropped file that cannot be read: the error is shown, nothing changes.
        QMimeData missing;
        missing.setUrls({QUrl::fromLocalFile("/nonexistent/korvane-missing")});
        auto e = MakeEditor(Str("ab"));
        e->SetOleDragDrop(true);
        QString shown;
        // The error box is modal; the timer reads and closes it so DropOn can return.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            shown = box->text();
            box->accept();
        });
        QCOMPARE(DropOn(e->viewport(), CenterOfPos(*e, 0), &missing, {}), Qt::IgnoreAction);
        QVERIFY(shown.contains("korvane-missing"));
        QCOMPARE(Contents(*e), Str("ab"));
        // The drop marker is cleared even though the drop failed.
        QVERIFY(!e->DragCellShown());
    }

    // Drags run through the drag loop hook, which delivers the drop the way
    // the platform's loop would.
    void dragWithinTheEditorMovesAsOneUndoStepOrCopiesWithCtrl() {
        struct Case {
            Qt::KeyboardModifiers keys;
            bool fixed;
            int32_t at; // the byte dropped on
            Bytes result;
            std::string undo;
        };
        // Selection "abc" dropped on byte 6 goes before 'g': "def" + "abc" + "gh", also with
        // NoSizeChange, since a move keeps the size; Ctrl copies there instead and keeps the
        // original.
        const Case cases[] = {
            // Three bytes to the right of the selection's start: byte 6.
            {{}, false, 6, Str("defabcgh"), "Data Moved"},
            {{}, true, 6, Str("defabcgh"), "Data Moved"},
            {Qt::ControlModifier, false, 6, Str("abcdefabcgh"), "Data Dropped"},
            // Onto the selection itself: the drag cell snaps to its start.
            {{}, false, 1, Str("abcdefgh"), "Data Moved"},
        };
        for (const Case& c : cases) {
            auto e = MakeEditor(Str("abcdefgh"));
            e->SetOleDragDrop(true);
            e->Core().NoSizeChange = c.fixed;
            Select(*e, 0, 2);
            int loops = 0;
            // DragLoop takes the place of the platform's drag loop; it runs inside the mouse move
            // that starts the drag and returns the accepted action.
            e->DropTarget().DragLoop = [&](QDrag& drag) {
                ++loops;
                return DropOn(e->viewport(), CenterOfPos(*e, c.at), drag.mimeData(), c.keys,
                              Qt::CopyAction | Qt::MoveAction);
            };
            const QPoint from = CenterOfPos(*e, 1);
            // Pressing on a selected byte only arms a drag, reported by DragPending.
            Mouse(e->viewport(), QEvent::MouseButtonPress, from, Qt::LeftButton);
            QVERIFY(e->DropTarget().DragPending());
            // Moving by exactly the start distance starts the drag.
            Mouse(e->viewport(), QEvent::MouseMove,
                  from + QPoint(QApplication::startDragDistance(), 0), Qt::LeftButton);
            // The release after the drag must start no other one; loops stays 1.
            Mouse(e->viewport(), QEvent::MouseButtonRelease, CenterOfPos(*e, 6), Qt::NoButton);
            QCOMPARE(loops, 1);
            QCOMPARE(Contents(*e), c.result);
            QCOMPARE(e->Core().GetUndoDescription(), c.undo);
            QVERIFY(!e->DropTarget().Dragging());
            // One Undo restores the original bytes, so a move is a single undo step.
            e->Core().Undo();
            QCOMPARE(Contents(*e), Str("abcdefgh"));
        }
    }

    void dragBetweenEditorsCopiesOrMovesWithShift() {
        for (bool shift : {false, true}) {
            auto one = MakeEditor(Str("abcd"));
            auto two = MakeEditor(Str("XY"));
            one->SetOleDragDrop(true);
            two->SetOleDragDrop(true);
            Select(*one, 1, 2);
            // The loop delivers the drop to the second editor at its byte 1, between X and Y.
            one->DropTarget().DragLoop = [&](QDrag& drag) {
                return DropOn(two->viewport(), CenterOfPos(*two, 1), drag.mimeData(),
                              shift ? Qt::ShiftModifier : Qt::NoModifier,
                              Qt::CopyAction | Qt::MoveAction);
            };
            const QPoint from = CenterOfPos(*one, 1);
            Mouse(one->viewport(), QEvent::MouseButtonPress, from, Qt::LeftButton);
            Mouse(one->viewport(), QEvent::MouseMove,
                  from + QPoint(QApplication::startDragDistance(), 0), Qt::LeftButton);
            // The contents are checked straight after the move, as the drag ran within it; Shift
            // also removes "bc" from the source.
            QCOMPARE(Contents(*two), Str("XbcY"));
            QCOMPARE(Contents(*one), shift ? Str("ad") : Str("abcd"));
        }
    }

    void aPressMovedLessThanTheThresholdStartsNoDrag() {
        auto e = MakeEditor(Str("abcdefgh"));
        e->SetOleDragDrop(true);
        Select(*e, 0, 3);
        int loops = 0;
        e->DropTarget().DragLoop = [&](QDrag&) {
            ++loops;
            return Qt::IgnoreAction;
        };
        const QPoint from = CenterOfPos(*e, 1);
        // One pixel less than the start distance along each axis; with a distance of 10 the point
        // moves by (9, 9).
        const int below = QApplication::startDragDistance() - 1;
        Mouse(e->viewport(), QEvent::MouseButtonPress, from, Qt::LeftButton);
        Mouse(e->viewport(), QEvent::MouseMove, from + QPoint(below, below), Qt::LeftButton);
        Mouse(e->viewport(), QEvent::MouseButtonRelease, from + QPoint(below, below), Qt::NoButton);
        // No drag started, so the loop never ran and the bytes are unchanged.
        QCOMPARE(loops, 0);
        QCOMPARE(Contents(*e), Str("abcdefgh"));
    }
};

// QTEST_MAIN creates the application and runs each private slot as a test; the .moc include
// compiles the meta-object code for this class.
QTEST_MAIN(ExchangeTest)
#include "exchange_test.moc"
