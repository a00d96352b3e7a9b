/*
 * A single-shot zero-interval timer fires once the event loop has handled the events queued before
 * it; FPassCount counts passes started.
 */
#include "app/workbench/idle_updater.h"

namespace korvane {

TIdleUpdater::TIdleUpdater(std::function<void()> pass, QObject* parent)
    : QObject(parent), FPass(std::move(pass)) {
    FTimer.setSingleShot(true);
    FTimer.setInterval(0);
    connect(&FTimer, &QTimer::timeout, this, [this] {
        ++FPassCount;
        FPass();
    });
}

void TIdleUpdater::Schedule() {
    if (!FTimer.isActive()) {
        FTimer.start();
    }
}

} // namespace korvane
