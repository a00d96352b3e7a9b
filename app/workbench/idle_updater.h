// Runs the command-state update pass once the event loop is idle. Every state
// change schedules it; changes that arrive before it runs share one pass, and
// nothing runs while nothing changes, so an idle window costs no CPU.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace korvane {

class TIdleUpdater : public QObject {
    Q_OBJECT

public:
    explicit TIdleUpdater(std::function<void()> pass, QObject* parent = nullptr);

    // Asks for one pass after the events now queued; does nothing if one is pending.
    void Schedule();
    bool Pending() const { return FTimer.isActive(); }
    // Passes run so far.
    int PassCount() const { return FPassCount; }

private:
    std::function<void()> FPass;
    QTimer FTimer;
    int FPassCount = 0;
};

} // namespace korvane
