// Printing: counting the pages of a huge document (no pass over its bytes)
// and printing a 4 MiB document to PDF, with the memory a job holds.
#include "hexeditor/vid_editor_ex.h"

#include <QApplication>
#include <QDir>
#include <QPrinter>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <fstream>
#include <string>

namespace {

using korvane::TVIDarOdurirEx;

std::unique_ptr<TVIDarOdurirEx> MakeEditor(int64_t size) {
    auto e = std::make_unique<TVIDarOdurirEx>();
    e->resize(1200, 800);
    e->Core().FillByte = 0x41;
    // The int32_t cast holds both sizes used here, since 1 << 30 is below 2^31.
    e->Core().SetDataSize(static_cast<int32_t>(size));
    e->Core().SetModified(false);
    QPrinter& printer = e->Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    // Every editor made here writes to this same path in the temporary directory.
    printer.setOutputFileName(QDir::tempPath() + "/korvane_print_bench.pdf");
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setResolution(600);
    return e;
}

// Resident memory now, in MiB.
double RssMiB() {
    // Reads Linux's /proc/self/status token by token until the VmRSS: key, whose value is in kB;
    // for example 524288 kB gives 512 MiB. Returns 0 if the file or key is absent.
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kib = 0;
            status >> kib;
            return kib / 1024;
        }
        // Skips the rest of the line, so the values of other keys are never read as keys.
        status.ignore(1 << 20, '\n');
    }
    return 0;
}

void PrintNumPages(benchmark::State& state) {
    auto e = MakeEditor(state.range(0));
    int32_t pages = 0;
    for (auto _ : state) {
        pages = e->PrintNumPages();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
}

// Pages 1..range(0) of a 4 MiB document as one PDF job.
void PrintToPdf(benchmark::State& state) {
    auto e = MakeEditor(4 << 20);
    const auto pages = static_cast<int32_t>(state.range(0));
    // Resident memory is sampled only between jobs, so rss_growth_mib is the highest level seen
    // after a job returns, not a peak reached during one.
    const double before = RssMiB();
    double after = before;
    for (auto _ : state) {
        e->PrintPages(1, pages);
        after = std::max(after, RssMiB());
    }
    // kIsRate divides pages times iterations by the elapsed time, giving pages per second.
    state.counters["pages_per_s"] =
        benchmark::Counter(static_cast<double>(pages) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    state.counters["rss_growth_mib"] = after - before;
    // Page count of the whole document, for comparison with the pages printed.
    state.counters["total_pages"] = e->PrintNumPages();
}

} // namespace

BENCHMARK(PrintNumPages)->Arg(1 << 20)->Arg(int64_t{1} << 30)->Unit(benchmark::kMicrosecond);
BENCHMARK(PrintToPdf)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    // Unlike setenv with flag 0, qputenv replaces any platform already set.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
