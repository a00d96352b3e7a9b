// The shell services with the desktop replaced: links are caught by URL
// handlers, the file manager is a helper process on a private session bus.
#include "platform/vid_shell.h"

#include <QApplication>
#include <QDBusInterface>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

namespace {

const QString kHelper = QStringLiteral(PLATFORM_TEST_HELPER);
// Generous: starting a process on a loaded machine can be slow.
constexpr int kProcessWait = 20000;

// A bus of our own: no activatable services, so nothing real is ever started.
constexpr char kBusConfig[] = "<busconfig>\n"
                              "  <type>session</type>\n"
                              "  <listen>unix:tmpdir=/tmp</listen>\n"
                              "  <auth>EXTERNAL</auth>\n"
                              "  <policy context=\"default\">\n"
                              "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                              "    <allow eavesdrop=\"true\"/>\n"
                              "    <allow own=\"*\"/>\n"
                              "  </policy>\n"
                              "</busconfig>\n";

} // namespace

// Every URL the code under test opens goes to Open and is recorded, not shown on the desktop.
// FOpened is cleared before each test, so each test checks only its own opens.
class ShellTest : public QObject {
    Q_OBJECT

public slots:
    // Registered by name in initTestCase, so this must stay a slot called exactly "Open". Every
    // file, https and mailto URL passed to QDesktopServices ends up appended here in call order.
    void Open(const QUrl& url) { FOpened << url; }

private slots:
    // The handlers, the private bus config, the daemon and the bus address are all set up before
    // any test opens a URL or connects to D-Bus.
    void initTestCase() {
        for (const char* scheme : {"file", "https", "mailto"}) {
            QDesktopServices::setUrlHandler(scheme, this, "Open");
        }
        QVERIFY(FFolder.isValid());
        const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
        QVERIFY2(!daemon.isEmpty(), "dbus-daemon is needed (scripts/install-deps.sh)");
        QFile config(FFolder.filePath("bus.conf"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(kBusConfig);
        config.close();
        // --nofork keeps the daemon as this QProcess's own child, so cleanupTestCase can kill it.
        // --print-address=1 writes the bus address to standard output.
        FBus.start(daemon, {"--config-file=" + config.fileName(), "--nofork", "--nopidfile",
                            "--print-address=1"});
        // The first line the daemon prints is its address; the test waits for it before reading.
        QVERIFY(FBus.waitForReadyRead(kProcessWait));
        const QByteArray address = FBus.readLine().trimmed();
        QVERIFY(address.startsWith("unix:"));
        // Before anything connects: the session bus is looked up once.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    }

    // The handlers are removed and the daemon is killed and reaped, so neither outlives the test
    // run.
    void cleanupTestCase() {
        for (const char* scheme : {"file", "https", "mailto"}) {
            QDesktopServices::unsetUrlHandler(scheme);
        }
        FBus.kill();
        FBus.waitForFinished();
    }

    void init() { FOpened.clear(); }

    // Each case fills a fresh folder and expects the first existing file in the order chm, hlp,
    // htm, html, txt. For example help.hlp, help.htm and help.txt give help.hlp. "Help.chm" does
    // not count for help.chm, and a folder named help.chm is passed over, so only a regular file
    // with the exact name is taken.
    void helpIsTheFirstFileThatExists() {
        const struct {
            QStringList files;
            QStringList folders;
            QString expected; // empty: the online help
        } cases[] = {
            {{}, {}, ""},
            {{"help.txt"}, {}, "help.txt"},
            {{"help.html", "help.txt"}, {}, "help.html"},
            {{"help.htm", "help.html", "help.txt"}, {}, "help.htm"},
            {{"help.hlp", "help.htm", "help.txt"}, {}, "help.hlp"},
            {{"help.chm", "help.hlp", "help.htm", "help.html", "help.txt"}, {}, "help.chm"},
            {{"help.txt", "Help.chm", "readme.txt"}, {}, "help.txt"},
            {{"help.txt"}, {"help.chm"}, "help.txt"},
        };
        for (const auto& c : cases) {
            // A new folder for each case, removed when the iteration ends, so files never carry
            // over between cases.
            QTemporaryDir dir;
            for (const QString& name : c.files) {
                // Opening for writing creates the file empty; only its existence matters.
                QFile file(dir.filePath(name));
                QVERIFY(file.open(QIODevice::WriteOnly));
            }
            for (const QString& name : c.folders) {
                QVERIFY(QDir(dir.path()).mkdir(name));
            }
            const QUrl expected = c.expected.isEmpty()
                                      ? QUrl("https://quillmar.example/korvane/help/")
                                      : QUrl::fromLocalFile(dir.filePath(c.expected));
            QCOMPARE(korvane::HelpUrl(dir.path()), expected);
        }
        // OpenHelp looks next to the running program, so its result is compared with whatever
        // HelpUrl finds in the test binary's folder.
        QVERIFY(korvane::OpenHelp());
        QCOMPARE(FOpened, QList<QUrl>{korvane::HelpUrl(QCoreApplication::applicationDirPath())});
    }

    // The subject's spaces must be encoded as %20 in the mailto URL and come back whole when
    // decoded.
    void vendorPagesAndMail() {
        QCOMPARE(korvane::SupportMailUrl().toEncoded(),
                 QByteArray("mailto:support@quillmar.example?subject=Question%20about%20Korvane"));
        QCOMPARE(QUrlQuery(korvane::SupportMailUrl()).queryItemValue("subject", QUrl::FullyDecoded),
                 QString("Question about Korvane"));
        QVERIFY(korvane::OpenSupportMail());
        QVERIFY(korvane::OpenHomePage());
        // The space and the '#' must be escaped in the file URL so the '#' is not read as a
        // fragment; the last check shows the local path round-trips unchanged.
        QVERIFY(korvane::OpenDocument("/tmp/a b#1.txt"));
        QCOMPARE(FOpened,
                 (QList<QUrl>{korvane::SupportMailUrl(), QUrl("https://quillmar.example/korvane/"),
                              QUrl::fromLocalFile("/tmp/a b#1.txt")}));
        QCOMPARE(FOpened.last().toLocalFile(), QString("/tmp/a b#1.txt"));
    }

    void revealAsksTheFileManagerElseOpensTheFolder() {
        // No file manager on the bus: the folder opens instead.
        korvane::RevealInFileManager("/data/one/a.bin");
        // QTRY_COMPARE keeps the event loop running until the fallback is recorded. The folder
        // opened is the parent of the path, /data/one.
        QTRY_COMPARE(FOpened, QList<QUrl>{QUrl::fromLocalFile("/data/one")});
        FOpened.clear();

        QProcess manager;
        // The helper inherits DBUS_SESSION_BUS_ADDRESS from this process, so it serves on the
        // private bus; its "ready" line is awaited before revealing.
        manager.start(kHelper, {"file-manager"});
        QVERIFY(manager.waitForReadyRead(kProcessWait));
        QCOMPARE(manager.readLine().trimmed(), QByteArray("ready"));
        korvane::RevealInFileManager("/data/two/b c.bin");
        QTRY_VERIFY_WITH_TIMEOUT(manager.canReadLine(), kProcessWait);
        // The file manager is asked for the file itself as a file URL, with the space encoded, not
        // for its folder.
        QCOMPARE(manager.readLine().trimmed(), QByteArray("show:file:///data/two/b%20c.bin"));
        // The file manager answers in order: once a later call has its reply,
        // the reveal has had its own and nothing was opened instead.
        QDBusInterface fileManager("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                   "org.freedesktop.FileManager1");
        // A blocking call; by the ordering noted above its reply proves the earlier reveal got an
        // answer.
        QCOMPARE(fileManager.call("Ping").arguments().value(0).toString(), QString("pong"));
        // Lets any queued fallback open run before the list is checked empty.
        QCoreApplication::processEvents();
        QCOMPARE(FOpened, QList<QUrl>{});

        // A file manager that has gone away: the folder opens.
        manager.kill();
        // Once the process has ended, its name is gone from the bus and revealing falls back
        // again.
        manager.waitForFinished();
        korvane::RevealInFileManager("/data/three/d.bin");
        QTRY_COMPARE(FOpened, QList<QUrl>{QUrl::fromLocalFile("/data/three")});
    }

    void newWindowStartsTheProgramWithItsArgument() {
        const QString mark = FFolder.filePath("mark");
        // QProcess children inherit this environment, so the launched helper learns where to write
        // its mark.
        qputenv("KORVANE_HELPER_MARK", QFile::encodeName(mark));
        QVERIFY(korvane::StartNewWindow(kHelper));
        // Returns empty while the file is missing, so QTRY keeps polling until the child has
        // written its argument.
        const auto written = [&] {
            QFile file(mark);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        QTRY_COMPARE_WITH_TIMEOUT(written(), QByteArray("new_window"), kProcessWait);
    }

private:
    // Holds bus.conf and the mark file for the whole run.
    QTemporaryDir FFolder;
    // The private dbus-daemon, started in initTestCase and killed in cleanupTestCase.
    QProcess FBus;
    // URLs caught by Open, cleared by init before each test.
    QList<QUrl> FOpened;
};

// Supplies main and the application object that QDesktopServices and the event-loop waits need.
QTEST_MAIN(ShellTest)
#include "shell_test.moc"
