// One running instance per user: the first start listens on a local socket,
// later starts hand their first argument to it and exit.
//
// The socket file is "TfmMainKorvane" in the user's runtime folder
// (XDG_RUNTIME_DIR, mode 0700), so no other user can reach it. The bytes on
// the wire are framed and checked by platform/handover/vid_handover_payload.h.
#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

class QLocalServer;
class QLocalSocket;

namespace korvane {

inline constexpr char kInstanceSocketName[] = "TfmMainKorvane";
// How long a second start waits before it sends a file name, so that an
// instance that has only just started is ready for it.
inline constexpr std::chrono::milliseconds kForwardDelay{500};
// How long the running instance gives one connection to deliver its frame.
inline constexpr std::chrono::milliseconds kHandoverTimeout{2000};
// Connections served at once; more are closed at once.
inline constexpr int kHandoverMaxConnections = 8;

// The full path of the socket file.
QString InstanceSocketPath();

class TInstanceServer : public QObject {
    Q_OBJECT

public:
    explicit TInstanceServer(QObject* parent = nullptr);
    ~TInstanceServer() override;

    // Makes this process the running instance. False when another instance
    // answers on the socket, or the socket cannot be made. A socket file left
    // by a killed instance is replaced only when listening fails because the
    // name is taken and a connect to it is refused, under a lock file, so a
    // live instance is never made unreachable. Calling it again while
    // listening returns true.
    bool Listen();
    bool IsListening() const;

signals:
    // An accepted payload from a later start: an absolute path, or an empty
    // string asking to raise the window. Refused payloads never arrive here.
    void payloadReceived(const QString& path);

private:
    void Accept();
    void Serve(QLocalSocket* socket);

    std::unique_ptr<QLocalServer> FServer;
    int FConnections = 0;
};

// The second start: when a running instance answers, sends it the first
// argument and returns true after the write has finished; false when there is
// none. A relative argument is made absolute against this process's working
// folder first; an empty one asks the instance to raise its window. A
// non-empty argument is sent after `delay` (kForwardDelay in the program;
// tests pass zero), the wait the caller would otherwise make itself. A start
// with "new_window" opens its own window: the caller does not call this then.
bool ForwardToRunningInstance(const QString& firstArgument,
                              std::chrono::milliseconds delay = kForwardDelay);

} // namespace korvane
