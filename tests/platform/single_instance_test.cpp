// The single instance across processes: payloads from later starts arrive,
// a socket left by a killed instance is taken over, a live instance stays
// reachable, other users are kept out and anything but a path is dropped.
// Every test has a runtime folder of its own (mode 0700).
#include "platform/handover/vid_handover_payload.h"
#include "platform/vid_single_instance.h"
#include "tests/support/child_process.h"

#include <QDir>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

using korvane::EncodeHandoverFrame;
using korvane::ForwardToRunningInstance;
using korvane::TInstanceServer;

namespace {

// Path of the helper executable from a build-defined macro; it is run with "listen" and "forward"
// as a second process.
const QString kHelper = QStringLiteral(PLATFORM_TEST_HELPER);
// Generous: starting a process on a loaded machine can be slow.
constexpr int kProcessWait = 20000;

// Builds a valid handover frame for a payload, so tests can send one over a raw socket or damage
// it first.
QByteArray Frame(const QByteArray& payload) {
    const auto frame = EncodeHandoverFrame(std::string_view(payload.constData(), payload.size()));
    return QByteArray(reinterpret_cast<const char*>(frame.data()), qsizetype(frame.size()));
}

// A helper process whose output is read line by line while the event loop runs.
class Helper {
public:
    // The working directory matters: a relative argument such as "sub/b.bin" is expected back
    // resolved against it.
    explicit Helper(const QStringList& args, const QString& folder = QString()) {
        if (!folder.isEmpty()) {
            FProcess.setWorkingDirectory(folder);
        }
        FProcess.start(kHelper, args);
    }
    // Killing and reaping here keeps a helper from outliving its test and holding the instance
    // socket.
    ~Helper() {
        FProcess.kill();
        FProcess.waitForFinished();
    }
    // Meant to be called again and again inside QTRY: each call drains the standard output that
    // has newly arrived. It is true once any line equals `line`, and a last line still missing its
    // newline counts too.
    bool Said(const QString& line) {
        FOutput += QString::fromUtf8(FProcess.readAllStandardOutput());
        return FOutput.split('\n').contains(line);
    }
    QString Output() const { return FOutput; }
    QProcess& Process() { return FProcess; }

private:
    QProcess FProcess;
    QString FOutput;
};

// Connects without Qt, as a process of another user would, and sends a frame.
std::string ConnectAndSend(const std::string& path, const QByteArray& bytes) {
    // A plain POSIX socket, so no Qt code on the client side is involved in the permission check.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The value-initialised address keeps the last byte zero, so the copied path is always
    // NUL-terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    // On failure errno's text is returned, e.g. "refused: Permission denied" when the folder or
    // socket denies this user.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        const std::string reason = std::strerror(errno);
        ::close(fd);
        return "refused: " + reason;
    }
    // One write; a short write is reported as a failure.
    const bool sent = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    ::close(fd);
    // Empty means success, the same convention RunInChild uses for its body's result.
    return sent ? "" : "write failed";
}

} // namespace

// Each test gets its own private runtime folder, so the instance socket path is fresh and tests
// cannot reach each other's servers.
class SingleInstanceTest : public QObject {
    Q_OBJECT

private slots:
    // The 0700 mode matters: the socket lives in this folder, and otherUsersCannotConnect relies
    // on it being closed to others.
    void init() {
        FRuntime = std::make_unique<QTemporaryDir>();
        QVERIFY(FRuntime->isValid());
        QVERIFY(QFile::setPermissions(FRuntime->path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(FRuntime->path()));
        QCOMPARE(korvane::InstanceSocketPath(), FRuntime->path() + "/TfmMainKorvane");
    }
    // Removes the folder and any socket left in it.
    void cleanup() { FRuntime.reset(); }

    // Without a server, forwarding fails at once. A second Listen on a server already listening
    // still returns true. The table covers an absolute path, a relative one (made absolute against
    // the forwarding process's folder), non-ASCII bytes, and the empty argument, which arrives as
    // an empty payload.
    void forwardsPathsAndRaiseRequests() {
        QVERIFY(!ForwardToRunningInstance("/tmp/a.bin", std::chrono::milliseconds(0)));
        TInstanceServer server;
        QVERIFY(server.Listen());
        QVERIFY(server.Listen());
        QSignalSpy payloads(&server, &TInstanceServer::payloadReceived);
        const QString folder = FRuntime->path();
        const struct {
            QString argument, expected;
        } cases[] = {
            {"/data/a.bin", "/data/a.bin"},
            {"sub/b.bin", folder + "/sub/b.bin"},
            {QString::fromUtf8("/tmp/\xC3\xA4 \xE2\x82\xAC.bin"),
             QString::fromUtf8("/tmp/\xC3\xA4 \xE2\x82\xAC.bin")},
            {"", ""},
        };
        for (const auto& c : cases) {
            Helper second({"forward", c.argument}, folder);
            QTRY_COMPARE_WITH_TIMEOUT(payloads.count(), 1, kProcessWait);
            // takeFirst empties the spy, so the next case can wait for a count of 1 again.
            QCOMPARE(payloads.takeFirst().at(0).toString(), c.expected);
            QTRY_COMPARE_WITH_TIMEOUT(second.Process().state(), QProcess::NotRunning, kProcessWait);
            QCOMPARE(second.Process().exitCode(), 0);
        }
    }

    // A listener killed by SIGKILL gets no chance to clean up. Its socket file stays (checked
    // below), forwarding to it fails, and a new server must still be able to listen on that path.
    void staleSocketIsTakenOver() {
        {
            Helper killed({"listen"});
            QTRY_VERIFY_WITH_TIMEOUT(killed.Said("listening"), kProcessWait);
            ::kill(pid_t(killed.Process().processId()), SIGKILL);
            QVERIFY(killed.Process().waitForFinished());
        }
        QVERIFY(QFileInfo::exists(korvane::InstanceSocketPath()));
        QVERIFY(!ForwardToRunningInstance("/tmp/a.bin", std::chrono::milliseconds(0)));

        TInstanceServer server;
        QVERIFY(server.Listen());
        QSignalSpy payloads(&server, &TInstanceServer::payloadReceived);
        Helper second({"forward", "/tmp/after.bin"});
        QTRY_COMPARE_WITH_TIMEOUT(payloads.count(), 1, kProcessWait);
        QCOMPARE(payloads.at(0).at(0).toString(), QString("/tmp/after.bin"));
    }

    // While another process listens, Listen here fails and a third "listen" helper exits with code
    // 2. The first instance still takes a path ("path:" line) and an empty forward ("raise" line).
    void liveInstanceStaysReachable() {
        Helper first({"listen"});
        QTRY_VERIFY_WITH_TIMEOUT(first.Said("listening"), kProcessWait);

        TInstanceServer server;
        QVERIFY(!server.Listen());
        QVERIFY(!server.IsListening());
        Helper third({"listen"});
        QVERIFY(third.Process().waitForFinished());
        QCOMPARE(third.Process().exitCode(), 2);

        QVERIFY(ForwardToRunningInstance("/tmp/still.bin", std::chrono::milliseconds(0)));
        QTRY_VERIFY_WITH_TIMEOUT(first.Said("path:/tmp/still.bin"), kProcessWait);
        QVERIFY(ForwardToRunningInstance("", std::chrono::milliseconds(0)));
        QTRY_VERIFY_WITH_TIMEOUT(first.Said("raise"), kProcessWait);
    }

    // The first attempt is refused by the 0700 folder. Then a hard link in a 0755 folder and a
    // 0777 socket let the other user connect and write, so only the server's own check of the
    // peer's user keeps its frame from being delivered.
    void otherUsersCannotConnect() {
        if (::geteuid() != 0) {
            QSKIP("needs root to run a child as another user");
        }
        TInstanceServer server;
        QVERIFY(server.Listen());
        QSignalSpy payloads(&server, &TInstanceServer::payloadReceived);
        const std::string path = QFile::encodeName(korvane::InstanceSocketPath()).toStdString();
        const QByteArray frame = Frame("/tmp/foreign.bin");

        testsupport::ChildOptions other;
        other.asOtherUser = true;
        QCOMPARE(testsupport::RunInChild([&] { return ConnectAndSend(path, frame); }, other),
                 std::string("refused: Permission denied"));

        // Behind a way around the private folder (a link to the socket from a
        // public one, the socket opened to all) the peer's user still counts.
        QTemporaryDir open;
        QVERIFY(::chmod(QFile::encodeName(open.path()), 0755) == 0);
        const std::string link = QFile::encodeName(open.path() + "/link").toStdString();
        // A hard link gives a second path to the same socket, one that does not pass through the
        // private folder.
        QVERIFY(::link(path.c_str(), link.c_str()) == 0);
        QVERIFY(::chmod(path.c_str(), 0777) == 0);
        QCOMPARE(testsupport::RunInChild([&] { return ConnectAndSend(link, frame); }, other),
                 std::string());

        // Connections are served in order: ours arriving alone means the
        // foreign one was dropped.
        QCOMPARE(ConnectAndSend(path, Frame("/tmp/own.bin")), std::string());
        QTRY_COMPARE(payloads.count(), 1);
        QCOMPARE(payloads.at(0).at(0).toString(), QString("/tmp/own.bin"));
    }

    void refusesAnythingButAPath() {
        TInstanceServer server;
        QVERIFY(server.Listen());
        QSignalSpy payloads(&server, &TInstanceServer::payloadReceived);
        // '/' plus 4095 bytes gives a 4096-byte path.
        const QByteArray tooLong = '/' + QByteArray(4095, 'a');
        // Each case must make the server close the connection without a payload. The flood is 1 <<
        // 20 = 1048576 bytes that are no frame at all. The NUL case gives its length, 8,
        // explicitly, so the NUL is kept in the bytes.
        const struct {
            const char* what;
            QByteArray bytes;
        } cases[] = {
            {"too long", Frame(tooLong)},
            {"flood", QByteArray(1 << 20, 'A')},
            {"not UTF-8", Frame("/tmp/\xE4rger.bin")},
            {"relative", Frame("a.bin")},
            {"NUL inside", Frame(QByteArray("/tmp/a\0b", 8))},
            {"bytes after the frame", Frame("/tmp/a.bin") + "x"},
        };
        for (const auto& c : cases) {
            QLocalSocket client;
            client.connectToServer(korvane::InstanceSocketPath());
            QVERIFY2(client.waitForConnected(), c.what);
            client.write(c.bytes);
            // The server closes the connection on its verdict.
            QTRY_COMPARE_WITH_TIMEOUT(client.state(), QLocalSocket::UnconnectedState, 5000);
        }
        // A client that connects and leaves without a frame is no raise request.
        {
            // Connecting and leaving without sending a frame must produce no payload.
            QLocalSocket probe;
            probe.connectToServer(korvane::InstanceSocketPath());
            QVERIFY(probe.waitForConnected());
            probe.disconnectFromServer();
        }
        QCOMPARE(ConnectAndSend(QFile::encodeName(korvane::InstanceSocketPath()).toStdString(),
                                Frame("/tmp/good.bin")),
                 std::string());
        // A count of exactly 1 with the good path shows no earlier case produced a payload.
        QTRY_COMPARE(payloads.count(), 1);
        QCOMPARE(payloads.at(0).at(0).toString(), QString("/tmp/good.bin"));
    }

    // A client that stops halfway through a frame must not hold up a later client. It is closed
    // after a time-out, and its partial frame is dropped.
    void silentClientBlocksNobody() {
        TInstanceServer server;
        QVERIFY(server.Listen());
        QSignalSpy payloads(&server, &TInstanceServer::payloadReceived);
        QLocalSocket silent;
        silent.connectToServer(korvane::InstanceSocketPath());
        QVERIFY(silent.waitForConnected());
        // Only the first 6 bytes of a frame are sent, so the frame stays incomplete.
        silent.write(Frame("/tmp/slow.bin").left(6));

        QCOMPARE(ConnectAndSend(QFile::encodeName(korvane::InstanceSocketPath()).toStdString(),
                                Frame("/tmp/quick.bin")),
                 std::string());
        QTRY_COMPARE(payloads.count(), 1);
        QCOMPARE(payloads.at(0).at(0).toString(), QString("/tmp/quick.bin"));
        QCOMPARE(silent.state(), QLocalSocket::ConnectedState);
        // Cut off after its time, its half frame never delivered.
        QTRY_COMPARE_WITH_TIMEOUT(silent.state(), QLocalSocket::UnconnectedState, 10000);
        QCOMPARE(payloads.count(), 1);
    }

    // One more connection than kHandoverMaxConnections is opened and left silent.
    void connectionsBeyondTheLimitAreClosed() {
        TInstanceServer server;
        QVERIFY(server.Listen());
        std::vector<std::unique_ptr<QLocalSocket>> silent;
        // The <= bound opens kHandoverMaxConnections + 1 sockets.
        for (int i = 0; i <= korvane::kHandoverMaxConnections; ++i) {
            silent.push_back(std::make_unique<QLocalSocket>());
            silent.back()->connectToServer(korvane::InstanceSocketPath());
            QVERIFY(silent.back()->waitForConnected());
        }
        // Only the extra one, the last opened, is closed; the ones within the limit stay open.
        QTRY_COMPARE(silent.back()->state(), QLocalSocket::UnconnectedState);
        for (int i = 0; i < korvane::kHandoverMaxConnections; ++i) {
            QCOMPARE(silent[size_t(i)]->state(), QLocalSocket::ConnectedState);
        }
        // Once the silent ones are cut off, the instance serves again.
        QTRY_COMPARE_WITH_TIMEOUT(silent.front()->state(), QLocalSocket::UnconnectedState, 10000);
        // Created after the silent ones are cut off, so it counts only the later frame.
        QSignalSpy payloads(&server, &TInstanceServer::payloadReceived);
        QCOMPARE(ConnectAndSend(QFile::encodeName(korvane::InstanceSocketPath()).toStdString(),
                                Frame("/tmp/later.bin")),
                 std::string());
        QTRY_COMPARE(payloads.count(), 1);
    }

private:
    // A pointer, so init can build a fresh folder for each test and cleanup can remove it.
    std::unique_ptr<QTemporaryDir> FRuntime;
};

// A core application without GUI is enough for local sockets and the event loop.
QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "single_instance_test.moc"
