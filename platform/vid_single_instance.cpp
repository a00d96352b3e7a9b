#include "platform/vid_single_instance.h"

#include "platform/handover/vid_handover_payload.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <span>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvane {

namespace {

// The socket's folder must be ours alone: it is what keeps other users out.
bool FolderIsPrivate(const QString& folder) {
    struct stat info {};
    return ::stat(QFile::encodeName(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

// The socket path when its folder is fit for it, else empty.
QString PrivateSocketPath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty() || !FolderIsPrivate(folder)) {
        return {};
    }
    return folder + '/' + kInstanceSocketName;
}

// Only a refused connect proves that nobody listens: a time-out may be a busy
// instance, and then the file must stay.
bool NobodyListensOn(const QString& path) {
    QLocalSocket probe;
    probe.connectToServer(path);
    if (probe.waitForConnected(static_cast<int>(kHandoverTimeout.count()))) {
        probe.abort();
        return false;
    }
    return probe.error() == QLocalSocket::ConnectionRefusedError;
}

// A second line of defence behind the private folder.
bool PeerIsThisUser(const QLocalSocket& socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer,
                        &size) == 0 &&
           peer.uid == ::geteuid();
}

} // namespace

QString InstanceSocketPath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder.isEmpty() ? QString() : folder + '/' + kInstanceSocketName;
}

TInstanceServer::TInstanceServer(QObject* parent) : QObject(parent) {}

TInstanceServer::~TInstanceServer() {
    // The open connections go with the server, while the count they update
    // still exists; closing also removes the socket file.
    FServer.reset();
}

bool TInstanceServer::IsListening() const {
    return FServer && FServer->isListening();
}

bool TInstanceServer::Listen() {
    if (IsListening()) {
        return true;
    }
    const QString path = PrivateSocketPath();
    if (path.isEmpty()) {
        return false;
    }
    // Two starts at once must not both decide that the file is stale.
    QLockFile lock(path + ".lock");
    if (!lock.tryLock(static_cast<int>(kHandoverTimeout.count()))) {
        return false;
    }
    auto server = std::make_unique<QLocalServer>();
    server->setMaxPendingConnections(kHandoverMaxConnections);
    if (!server->listen(path)) {
        if (server->serverError() != QAbstractSocket::AddressInUseError || !NobodyListensOn(path)) {
            return false;
        }
        // Left behind by an instance that was killed.
        QLocalServer::removeServer(path);
        if (!server->listen(path)) {
            return false;
        }
    }
    connect(server.get(), &QLocalServer::newConnection, this, &TInstanceServer::Accept);
    FServer = std::move(server);
    return true;
}

void TInstanceServer::Accept() {
    while (QLocalSocket* socket = FServer->nextPendingConnection()) {
        if (FConnections >= kHandoverMaxConnections || !PeerIsThisUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        Serve(socket);
    }
}

void TInstanceServer::Serve(QLocalSocket* socket) {
    ++FConnections;
    connect(socket, &QObject::destroyed, this, [this] { --FConnections; });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // Qt stops reading from the socket beyond this, so a flood costs nothing.
    socket->setReadBufferSize(static_cast<qint64>(kHandoverFrameLimit) + 1);

    // A silent client is cut off; the GUI thread never waits for one.
    auto* timer = new QTimer(socket);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, socket, &QLocalSocket::abort);
    timer->start(kHandoverTimeout);

    auto received = std::make_shared<QByteArray>();
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, received] {
        const qint64 room = static_cast<qint64>(kHandoverFrameLimit) + 1 - received->size();
        received->append(socket->read(room));
        const THandoverResult result = DecodeHandoverFrame(
            std::span(reinterpret_cast<const std::uint8_t*>(received->constData()),
                      static_cast<std::size_t>(received->size())));
        if (result.Status == THandoverStatus::hsIncomplete) {
            return;
        }
        // Nothing more is read from this client, whatever the verdict.
        disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
        socket->abort();
        if (result.Status == THandoverStatus::hsRaise) {
            emit payloadReceived(QString());
        } else if (result.Status == THandoverStatus::hsPath) {
            emit payloadReceived(QString::fromStdString(result.Path));
        }
    });
}

bool ForwardToRunningInstance(const QString& firstArgument, std::chrono::milliseconds delay) {
    const QString path = PrivateSocketPath();
    if (path.isEmpty()) {
        return false;
    }
    QLocalSocket socket;
    socket.connectToServer(path);
    const int timeout = static_cast<int>(kHandoverTimeout.count());
    if (!socket.waitForConnected(timeout)) {
        return false;
    }
    // The running instance has another working folder.
    const QByteArray payload = firstArgument.isEmpty()
                                   ? QByteArray()
                                   : QDir::current().absoluteFilePath(firstArgument).toUtf8();
    if (!payload.isEmpty() && delay.count() > 0) {
        QThread::msleep(static_cast<unsigned long>(delay.count()));
    }
    const std::vector<std::uint8_t> frame =
        EncodeHandoverFrame(std::string_view(payload.constData(), payload.size()));
    socket.write(reinterpret_cast<const char*>(frame.data()), static_cast<qint64>(frame.size()));
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(timeout)) {
            return false;
        }
    }
    socket.disconnectFromServer();
    return true;
}

} // namespace korvane
