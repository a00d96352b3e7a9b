/*
 * Feeds WriteReportText the run bytes of the second pass. For the first KeptRuns runs it points
 * into the bytes the scan kept. For later runs it reads the files again through one cached window
 * per file. BeginRun must see every run in order, because it advances the offsets into the kept
 * bytes.
 */
#include "app/compare/streamed_report.h"

#include "app/compare/report_writer.h"

#include <algorithm>

namespace korvane {

namespace {

class TStreamedReportSource {
public:
    TStreamedReportSource(const TScanResult& scan, TInputFile& f1, TInputFile& f2)
        : FScan(scan), FFiles{&f1, &f2} {}

    int32_t RunCount() const { return static_cast<int32_t>(FScan.Runs.size()); }
    TRun Run(int32_t k) const { return FScan.Runs[static_cast<size_t>(k)]; }
    int64_t Size(int file) const { return file == 0 ? FScan.Size1 : FScan.Size2; }

    void BeginRun(int32_t k) {
        // Steps past the previous run only if that run was kept. Each file kept only the part
        // below its size: a run at 10 of length 8 with a file size of 14 kept 4 bytes of that
        // file.
        if (k > 0 && k - 1 < FScan.KeptRuns) {
            // Past the kept bytes of the run before.
            const TRun before = Run(k - 1);
            for (int f = 0; f < 2; ++f) {
                FKeptAt[f] += static_cast<size_t>(std::max<int64_t>(
                    0, std::min(before.Start + before.Length, Size(f)) - before.Start));
            }
        }
        FRun = k;
        FRunStart = Run(k).Start;
    }

    std::span<const uint8_t> Bytes(int file, int64_t pos, int64_t count) {
        if (FRun < FScan.KeptRuns) {
            // Kept bytes lie run after run, so the run's offset in Kept plus pos within the run
            // locates them; count is returned whole.
            return {FScan.Kept[file].data() + FKeptAt[file] + (pos - FRunStart),
                    static_cast<size_t>(count)};
        }
        Window& w = FWindow[file];
        if (pos < w.Pos || pos >= w.Pos + static_cast<int64_t>(w.Bytes.size())) {
            Fill(file, pos);
        }
        const int64_t offset = pos - w.Pos;
        return w.Bytes.subspan(static_cast<size_t>(offset),
                               static_cast<size_t>(std::min<int64_t>(
                                   count, static_cast<int64_t>(w.Bytes.size()) - offset)));
    }

private:
    struct Window {
        int64_t Pos = 0;
        std::span<const uint8_t> Bytes;
    };

    void Fill(int file, int64_t pos) {
        TInputFile& f = *FFiles[file];
        Window& w = FWindow[file];
        // Only as far as the runs that start within a window from pos reach.
        const int64_t reach = pos + static_cast<int64_t>(f.WindowSize());
        int64_t need = pos + 1;
        // Stretches the read to the end of every run starting before reach, so nearby runs share
        // one read. The read is capped at the window and the file size, and at least one byte is
        // asked for.
        for (int32_t k = FRun; k < RunCount() && Run(k).Start < reach; ++k) {
            need = std::max(need, Run(k).Start + Run(k).Length);
        }
        need = std::min({need, reach, Size(file)});
        w.Pos = pos;
        w.Bytes = f.Read(pos, static_cast<size_t>(std::max<int64_t>(1, need - pos)));
        // An empty read means the file is now shorter than the size the scan found.
        if (w.Bytes.empty()) {
            throw EInputError(file, "The file shrank while it was compared");
        }
    }

    const TScanResult& FScan;
    TInputFile* FFiles[2];
    Window FWindow[2];
    size_t FKeptAt[2] = {0, 0};
    int32_t FRun = 0;
    int64_t FRunStart = 0;
};

} // namespace

void WriteStreamedReport(TReportOutput& out, const TScanResult& scan, TInputFile& f1,
                         TInputFile& f2, std::string_view fileName1, std::string_view fileName2,
                         const std::function<void(int64_t)>& progress) {
    TStreamedReportSource src(scan, f1, f2);
    WriteReportText(out, src, fileName1, fileName2, [&](int64_t lines) {
        if (progress) {
            progress(lines);
        }
    });
}

} // namespace korvane
