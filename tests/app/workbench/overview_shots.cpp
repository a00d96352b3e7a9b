// Not a test: writes pictures of the difference overview beside the two panes
// (few runs, many runs, a shorter second file) for the documentation.
//   overview_shots DIR
#include "app/workbench/compare_pair.h"
#include "app/workbench/diff_overview.h"
#include "app/workbench/pane_panel.h"
#include "tests/support/editor_fixtures.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>

#include <cstdio>
#include <random>

using korvane::TDiffOverview;
using korvane::TPanePanel;
using Bytes = std::vector<uint8_t>;

namespace {

// Shot places the pane panel and the overview side by side with no margins or spacing, loads a
// into pane 1 and b into pane 2, and calls nextdefExecute next times before saving the grab. The
// overview is built on panel->Pair(), so it reads the same pair that the panel's calls drive.
void Shot(const QString& file, const Bytes& a, const Bytes& b, int next) {
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* panel = new TPanePanel;
    layout->addWidget(panel, 1);
    auto* overview = new TDiffOverview(panel->Pair());
    layout->addWidget(overview);
    window.resize(900, 520);
    testsupport::LoadBytes(panel->Pane1().Core(), a);
    testsupport::LoadBytes(panel->Pane2().Core(), b);
    panel->OpenFile1Layout();
    panel->OpenFile2Layout();
    window.show();
    panel->Ver1Click();
    panel->Pair().Update1Click();
    for (int i = 0; i < next; ++i) {
        panel->Pair().nextdefExecute();
    }
    // Handles the events that the calls above have posted, so the grab shows their result rather
    // than an earlier state.
    QApplication::processEvents();
    // A failed save only prints to stderr, and main still returns 0.
    if (!window.grab().save(file)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    // With the fixed seed, every run draws the same bytes and so produces the same pictures.
    std::mt19937 gen(5);
    Bytes a(256 * 1024);
    for (auto& v : a) {
        v = static_cast<uint8_t>(gen());
    }

    Bytes few = a;
    // XOR with 0xFF flips every bit, so each listed byte is sure to differ. The list includes the
    // neighbours 0x40 and 0x41 and a pair 16 bytes apart.
    for (size_t p : {0x40u, 0x41u, 0x9000u, 0x1F000u, 0x1F010u, 0x33333u}) {
        few[p] ^= 0xFF;
    }
    Shot(dir.filePath(QStringLiteral("overview_few.png")), a, few, 2);

    // Clusters of differences of varying density, as a patched binary shows.
    Bytes many = a;
    for (int cluster = 0; cluster < 12; ++cluster) {
        // at stays below size − 20000 and spread is at most 15499, so at + gen() % spread stays
        // below size − 4500 and never leaves many.
        const size_t at = gen() % (a.size() - 20000);
        const size_t spread = 500 + gen() % 15000;
        const int count = 20 + static_cast<int>(gen() % 3000);
        for (int i = 0; i < count; ++i) {
            // Two hits on the same byte undo each other, so a cluster can leave fewer differing
            // bytes than count.
            many[at + gen() % spread] ^= 0x11;
        }
    }
    Shot(dir.filePath(QStringLiteral("overview_many.png")), a, many, 40);

    // This keeps the first 262144 * 7 / 10 = 183500 bytes, so a has 78644 more bytes than the
    // second file.
    Bytes shorter(a.begin(), a.begin() + static_cast<long>(a.size() * 7 / 10));
    // Starting at 0x8000 (32768) with a step of 4099, the loop flips 37 bytes before it reaches
    // 183500.
    for (size_t p = 0x8000; p < shorter.size(); p += 4099) {
        shorter[p] ^= 0x01;
    }
    Shot(dir.filePath(QStringLiteral("overview_surplus.png")), a, shorter, 3);
    return 0;
}
