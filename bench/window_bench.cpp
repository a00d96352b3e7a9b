// The comparison window on two large files: from the command line to the
// first complete paint of both coloured panes with the difference list built,
// against the silent comparison of the same files (alternating, in one run);
// then the CPU an idle window with both files loaded uses over 10 s.
//
//   window_bench [SIZE_MIB] [ROUNDS]     defaults: 256 3
//
// Runs offscreen unless QT_QPA_PLATFORM says otherwise; see bench/README.md.
#include "app/compare/batch_compare.h"
#include "app/workbench/compare_pair.h"
#include "app/workbench/main_window.h"
#include "hexeditor/vid_editor_ex.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sys/resource.h>
#include <vector>

using korvane::TfmMainKorvane;

namespace {

// The start-up timer's delay, which the window waits before it loads.
constexpr double kStartDelayMs = 300;

void MakeFiles(const QString& a, const QString& b, size_t size) {
    std::vector<char> data(size);
    std::mt19937_64 rng(12345);
    for (size_t i = 0; i + 8 <= size; i += 8) {
        const uint64_t v = rng();
        std::copy_n(reinterpret_cast<const char*>(&v), 8, data.data() + i);
    }
    std::ofstream(a.toStdString(), std::ios::binary).write(data.data(), std::streamsize(size));
    // One byte in a thousand differs.
    for (size_t i = 0; i < size / 1000; ++i) {
        data[rng() % size] ^= 0x5A;
    }
    std::ofstream(b.toStdString(), std::ios::binary).write(data.data(), std::streamsize(size));
}

// Watches a pane's viewport for its first paint once the documents are in.
class TPaintSpy : public QObject {
public:
    TPaintSpy(TfmMainKorvane& w, QWidget* viewport) : FWindow(w) {
        viewport->installEventFilter(this);
    }
    bool Painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && FWindow.Pair().DiffCount() > 0) {
            Painted = true;
        }
        return false;
    }

private:
    TfmMainKorvane& FWindow;
};

// Milliseconds from opening the window to the end of the first event-loop
// turn in which both loaded panes have painted.
double OpenWindow(const QString& a, const QString& b, std::unique_ptr<TfmMainKorvane>* keep) {
    QElapsedTimer clock;
    clock.start();
    auto w = std::make_unique<TfmMainKorvane>(QStringList{a, b});
    TPaintSpy spy1(*w, w->Pane1().viewport());
    TPaintSpy spy2(*w, w->Pane2().viewport());
    w->show();
    while (!(spy1.Painted && spy2.Painted)) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    // The turn that painted has finished: the panes are on screen.
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    if (keep != nullptr) {
        *keep = std::move(w);
    }
    return ms;
}

double Silent(const QString& a, const QString& b, const QString& report) {
    QElapsedTimer clock;
    clock.start();
    const int status = korvane::RunSilentComparison(a.toStdString(), b.toStdString(),
                                                    report.toStdString(), stderr);
    if (status != 0) {
        std::fprintf(stderr, "window_bench: silent comparison failed (%d)\n", status);
        std::exit(1);
    }
    return double(clock.nsecsElapsed()) / 1e6;
}

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const size_t mib = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 256;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString a = dir.filePath("a.bin"), b = dir.filePath("b.bin");
    MakeFiles(a, b, mib << 20);
    // Both files into the page cache, as the window and the silent run will find them.
    Silent(a, b, dir.filePath("warm.txt"));

    std::vector<double> window, silent;
    std::unique_ptr<TfmMainKorvane> idle;
    for (int i = 0; i < rounds; ++i) {
        silent.push_back(Silent(a, b, dir.filePath("report.txt")));
        window.push_back(OpenWindow(a, b, i + 1 == rounds ? &idle : nullptr));
    }
    const double win = Median(window), sil = Median(silent);
    std::printf("files: 2 x %zu MiB, %d rounds, %d difference runs\n", mib, rounds,
                idle->Pair().DiffCount());
    std::printf("silent comparison (median):          %8.1f ms\n", sil);
    std::printf("window to both panes painted:        %8.1f ms (ratio %.2f)\n", win, win / sil);
    std::printf("  without the 300 ms start-up delay: %8.1f ms (ratio %.2f)\n", win - kStartDelayMs,
                (win - kStartDelayMs) / sil);

    // The idle window, pane 1 focused (its caret blinks): let pending work
    // finish, then count CPU over 10 s.
    idle->activateWindow();
    idle->Pane1().setFocus();
    QEventLoop settle;
    QTimer::singleShot(1000, &settle, &QEventLoop::quit);
    settle.exec();
    const int passes = idle->Updater().PassCount();
    const double before = CpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    const double cpu = CpuSeconds() - before;
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    std::printf("idle window: %.3f s CPU in %.1f s = %.3f%% of one core, %d update passes\n", cpu,
                seconds, 100.0 * cpu / seconds, idle->Updater().PassCount() - passes);
    return 0;
}
