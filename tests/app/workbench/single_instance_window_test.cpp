// A second start of the real program hands its file to the window this test
// hosts and ends without a window of its own.
#include "app/start/window_start.h"
#include "app/workbench/main_window.h"
#include "hexeditor/vid_editor_ex.h"
#include "platform/vid_single_instance.h"
#include "tests/support/window_test_support.h"

#include <QProcess>
#include <QtTest>

using korvane::TfmMainKorvane;
using testsupport::TBoxAnswerer;
using testsupport::WriteFile;

namespace {

QString Name(korvane::TVIDarOdurirEx& pane) {
    return pane.Core().HasFile() ? QString::fromStdString(pane.Core().FileName()) : QString();
}

struct TSecondStart {
    QProcess process;
    explicit TSecondStart(const QStringList& args, const QString& folder = QString()) {
        process.setProgram(QStringLiteral(KORVANE_EXE));
        process.setWorkingDirectory(folder);
        process.setArguments(args);
        process.start();
    }
    // Waits with the event loop turning, so the hosted window can serve it.
    bool Finished() const { return process.state() == QProcess::NotRunning; }
};

} // namespace

class SingleInstanceWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir FDir;

private slots:
    void secondStartHandsItsFileOver() {
        const QString a = WriteFile(FDir, "a.bin", "0123456789");
        const QString b = WriteFile(FDir, "b.bin", "0123x56789");
        const QString c = WriteFile(FDir, "c.bin", "c");
        TfmMainKorvane w;
        korvane::TInstanceServer server;
        QVERIFY(server.Listen());
        korvane::ConnectInstance(server, w);
        w.show();

        // A relative name arrives as the absolute path of the second start's folder.
        for (const auto& [arg, pane, expected] :
             {std::tuple{a, &w.Pane1(), a}, std::tuple{QString("b.bin"), &w.Pane2(), b}}) {
            TSecondStart second({arg}, FDir.path());
            QTRY_VERIFY_WITH_TIMEOUT(second.Finished(), 10000);
            QCOMPARE(second.process.exitStatus(), QProcess::NormalExit);
            QCOMPARE(second.process.exitCode(), 0);
            QTRY_COMPARE(Name(*pane), expected);
            QVERIFY(pane->isVisible());
        }

        // Both panes hold a file: the window asks which one to replace.
        TBoxAnswerer answerer({QMessageBox::No});
        TSecondStart third({c});
        QTRY_VERIFY_WITH_TIMEOUT(third.Finished(), 10000);
        QCOMPARE(third.process.exitCode(), 0);
        QTRY_COMPARE(answerer.Seen().count, 1);
        QCOMPARE(answerer.Seen().title, QStringLiteral("Question"));
        QTRY_COMPARE(Name(w.Pane1()), c);
        QCOMPARE(Name(w.Pane2()), b);

        // No argument only raises the running window.
        TSecondStart bare({});
        QTRY_VERIFY_WITH_TIMEOUT(bare.Finished(), 10000);
        QCOMPARE(bare.process.exitCode(), 0);
        QCOMPARE(bare.process.readAllStandardOutput(), QByteArray());
        QCOMPARE(Name(w.Pane1()), c);
        QCOMPARE(Name(w.Pane2()), b);
    }

    // "new_window" opens a window of its own: it hands nothing over and does
    // not take the hand-over from the running window.
    void newWindowNeitherHandsOverNorListens() {
        const QString a = WriteFile(FDir, "n.bin", "n");
        TfmMainKorvane w;
        korvane::TInstanceServer server;
        QVERIFY(server.Listen());
        korvane::ConnectInstance(server, w);
        w.show();
        TSecondStart other({"new_window"});
        QVERIFY(other.process.waitForStarted());
        TSecondStart second({a});
        QTRY_VERIFY_WITH_TIMEOUT(second.Finished(), 10000);
        QCOMPARE(second.process.exitCode(), 0);
        QTRY_COMPARE(Name(w.Pane1()), a);
        // A start that had handed over would have ended by now, like the one above.
        QCOMPARE(other.process.state(), QProcess::Running);
        other.process.terminate();
        QTRY_VERIFY(other.Finished());
    }
};

QTEST_MAIN(SingleInstanceWindowTest)
#include "single_instance_window_test.moc"
