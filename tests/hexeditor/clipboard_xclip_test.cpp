// The clipboard between processes on a real X server: another program
// (xclip) reads what an editor copied, in the private format and as text;
// text it offers pastes into the editor; and with FlushClipboardAtShutDown
// the data outlives the control.
#include "hexeditor/core/exchange/vid_clip_codec.h"
#include "hexeditor/exchange/vid_mime_formats.h"
#include "hexeditor/vid_editor_ex.h"
#include "tests/support/editor_fixtures.h"

#include <QClipboard>
#include <QProcess>
#include <QtTest>

#include <memory>

using korvane::TVIDarOdurirEx;
using Bytes = std::vector<uint8_t>;

namespace {

// Runs xclip, keeping this process's event loop turning: the X11 clipboard
// is served by its owner, so a blocking wait would never get an answer.
struct XclipResult {
    bool finished = false;
    int exitCode = -1;
    QByteArray out;
};

XclipResult ReadClipboard(const QString& type) {
    QProcess p;
    p.start("xclip", {"-selection", "clipboard", "-o", "-t", type});
    XclipResult r;
    if (!p.waitForStarted(5000)) {
        return r;
    }
    QDeadlineTimer deadline(10000);
    while (p.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    r.finished = p.state() == QProcess::NotRunning;
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    return r;
}

std::unique_ptr<TVIDarOdurirEx> CopyFrom(const Bytes& bytes, bool flush) {
    auto e = std::make_unique<TVIDarOdurirEx>();
    e->SetFlushClipboardAtShutDown(flush);
    testsupport::LoadBytes(e->Core(), bytes);
    e->show();
    // The X server refuses a selection owner whose time stamp is older than
    // the last owner's (xclip in the test before); the events of mapping the
    // window bring a fresh one, as a key press does for a user.
    if (!QTest::qWaitForWindowExposed(e.get())) {
        return nullptr;
    }
    e->Core().NewSelection(0, static_cast<int32_t>(bytes.size()) - 1);
    if (!e->CBCopy()) {
        return nullptr;
    }
    return e;
}

} // namespace

class ClipboardXclipTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QString("xcb")); }

    void anotherProgramReadsWhatWasCopied() {
        const Bytes bytes{'K', 'o', 'r', 'v', 0, 0xFF, 'x'};
        auto e = CopyFrom(bytes, false);
        QVERIFY(e != nullptr);
        const XclipResult priv = ReadClipboard(korvane::kMimePrivate);
        QVERIFY(priv.finished);
        QCOMPARE(priv.exitCode, 0);
        const Bytes payload = vid::EncodePrivatePayload(bytes);
        QCOMPARE(priv.out, QByteArray(reinterpret_cast<const char*>(payload.data()),
                                      static_cast<qsizetype>(payload.size())));
        const XclipResult text = ReadClipboard("text/plain");
        QCOMPARE(text.exitCode, 0);
        QCOMPARE(text.out, QByteArray("Korv"));
        const XclipResult targets = ReadClipboard("TARGETS");
        QVERIFY(targets.out.contains("application/x-tvidarodurirex-clipboard-format"));
    }

    void textOfferedByAnotherProgramPastes() {
        QProcess xclip;
        // -quiet keeps xclip in the foreground, serving until it is ended.
        xclip.start("xclip", {"-selection", "clipboard", "-quiet", "-t", "text/plain", "-i"});
        QVERIFY(xclip.waitForStarted(5000));
        xclip.write("from xclip");
        xclip.closeWriteChannel();
        QClipboard* clipboard = QGuiApplication::clipboard();
        QTRY_VERIFY_WITH_TIMEOUT(!clipboard->ownsClipboard() && clipboard->mimeData() &&
                                     clipboard->mimeData()->data("text/plain") == "from xclip",
                                 10000);
        auto e = std::make_unique<TVIDarOdurirEx>();
        testsupport::LoadBytes(e->Core(), {'[', ']'});
        e->show();
        e->Core().MoveCursor(e->Core().GetCursorAtPos(1, false));
        QVERIFY(e->CanPaste());
        QVERIFY(e->CBPaste());
        const Bytes expected{'[', 'f', 'r', 'o', 'm', ' ', 'x', 'c', 'l', 'i', 'p', ']'};
        QCOMPARE(testsupport::Contents(e->Core()), expected);
        xclip.kill();
        xclip.waitForFinished(5000);
    }

    void flushAtShutDownKeepsTheDataAfterTheControlIsGone() {
        for (bool flush : {true, false}) {
            auto e = CopyFrom({'k', 'e', 'p', 't'}, flush);
            QVERIFY(e != nullptr);
            e.reset();
            const XclipResult text = ReadClipboard("text/plain");
            QVERIFY(text.finished);
            if (flush) {
                QCOMPARE(text.exitCode, 0);
                QCOMPARE(text.out, QByteArray("kept"));
            } else {
                QVERIFY(text.exitCode != 0 || text.out.isEmpty());
            }
        }
    }
};

QTEST_MAIN(ClipboardXclipTest)
#include "clipboard_xclip_test.moc"
