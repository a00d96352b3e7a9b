// Find Next through the Find dialog on a 256 MiB document with the pattern
// absent, so that every click reads the whole document and ends in "Not
// found": Anscii (exact and ignoring case), Unicode and Hex. The message box
// is replaced by a counter; the window is not shown (offscreen by default).
#include "app/workbench/find_commands.h"
#include "app/workbench/find_dialog.h"
#include "app/workbench/main_window.h"
#include "hexeditor/vid_editor_ex.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int32_t kDocSize = 256 << 20;

struct Search {
    const char* name;
    const char* text;
    const char* mode;
    bool noCase;
};

constexpr Search kSearches[] = {
    {"Anscii", "Qx7!kP0#zR4$mW9&", "Anscii", false},
    {"Anscii ignoring case", "qzjxvkwpqzjxvkwp", "Anscii", true},
    {"Unicode", "Qx7!kP0#", "Unicode", false},
    {"Hex", "51 78 37 21 6B 50 30 23 7A 52 34 24 6D 57 39 26", "Hex", false},
};

korvane::TfmMainKorvane& Window() {
    static const auto w = [] {
        auto window = std::make_unique<korvane::TfmMainKorvane>();
        vid::TVIDEditorCore& core = window->Pane1().Core();
        core.SetDataSize(kDocSize);
        uint8_t* p = core.Data().Memory();
        uint64_t x = 0x9E3779B97F4A7C15ull;
        for (int32_t i = 0; i < kDocSize; i += 8) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            for (int k = 0; k < 8; ++k) {
                p[i + k] = static_cast<uint8_t>(x >> (8 * k));
            }
        }
        return window;
    }();
    return *w;
}

void BM_FindNext(benchmark::State& state) {
    const Search& s = kSearches[state.range(0)];
    korvane::TfmMainKorvane& w = Window();
    int notFound = 0;
    w.Find().ShowMessage = [&](const QString&) { ++notFound; };
    korvane::TFindfrm& f = w.Findfrm();
    w.Find().SearchExecute();
    f.Edit1->setText(QString::fromLatin1(s.text));
    (s.mode[0] == 'H' ? f.cbHex : s.mode[0] == 'U' ? f.cbUnicode : f.cbFindText)->click();
    if (f.cbNoCase->isChecked() != s.noCase) {
        f.cbNoCase->click();
    }
    for (auto _ : state) {
        f.Button1->click();
    }
    if (notFound != state.iterations()) {
        state.SkipWithError("the pattern was found");
    }
    state.SetBytesProcessed(int64_t{kDocSize} * state.iterations());
    state.SetLabel(s.name);
}
BENCHMARK(BM_FindNext)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    // The offscreen platform warns on every raise of a window; that is noise here.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtWarningMsg || !text.contains(QLatin1String("raise()"))) {
            std::fprintf(stderr, "%s\n", qPrintable(text));
        }
    });
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
