/*
 * Streams two input files through ScanFiles to find their difference runs, then writes the report
 * to a named file or to standard output ("-"). RunSilentComparison refuses a report that is one of
 * the inputs and turns running out of memory into status 2. Compare opens both inputs, scans them
 * with a progress meter and maps the outcome to an exit status. WriteReport writes the runs and,
 * on any failure, removes the partial report before printing a single message.
 */
#include "app/compare/batch_compare.h"

#include "app/compare/diff_list.h"
#include "app/compare/diff_report.h"
#include "app/compare/input_file.h"
#include "app/compare/progress_meter.h"
#include "app/compare/streamed_report.h"
#include "hexeditor/core/bytes/vid_file_ops.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace korvane {

namespace {

// Same device and inode means the same file, even when reached through another path or a link.
bool SameFile(const struct stat& a, const std::string& name) {
    struct stat b {};
    return ::stat(name.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes a partial report: the file that was written, which for a symbolic
// link is its target (the user's link stays), and never a device.
void RemovePartialReport(const std::string& reportName, const struct stat& written) {
    // Only a regular file is removed; a device, pipe or terminal is left alone.
    if (!S_ISREG(written.st_mode)) {
        return;
    }
    char resolved[PATH_MAX];
    // The name is resolved so that the written target goes while a symbolic link named reportName
    // stays; if realpath fails, the name is used as given.
    const std::string path = ::realpath(reportName.c_str(), resolved) ? resolved : reportName;
    struct stat now {};
    // Removed only when the path still names the very file written, so a file put there meanwhile
    // survives.
    if (::stat(path.c_str(), &now) == 0 && now.st_dev == written.st_dev &&
        now.st_ino == written.st_ino) {
        ::unlink(path.c_str());
    }
}

// Indexed by input number 0 or 1, the number an EInputError gives through File().
struct TInputs {
    std::string Names[2];
    std::unique_ptr<TInputFile> Files[2];
};

void PrintReadError(std::FILE* err, const TInputs& in, const EInputError& e) {
    std::fprintf(err, "korvane: Cannot read %s. (%s.)\n", in.Names[e.File()].c_str(), e.what());
}

int WriteReport(const TScanResult& scan, TInputs& in, const std::string& reportName,
                TProgressMeter& meter, std::FILE* err) {
    // Standard output is written in place and is never opened, closed or removed here.
    const bool toStdout = reportName == kStandardOutput;
    const int fd = toStdout
                       ? STDOUT_FILENO
                       : ::open(reportName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        std::fprintf(err, "korvane: Error open or create file %s (%s)\n", reportName.c_str(),
                     std::strerror(errno));
        return 2;
    }
    // If fstat fails, st stays zeroed, its mode is not regular, and RemovePartialReport removes
    // nothing.
    struct stat st {};
    ::fstat(fd, &st);
    // The writing phase's progress total is the sum of run lengths, e.g. runs of 3 and 5 bytes
    // give 8.
    int64_t lines = 0;
    for (const TRun& r : scan.Runs) {
        lines += r.Length;
    }
    int writeError = 0;
    bool outOfMemory = false;
    std::optional<EInputError> readError;
    // Failures are only noted here, so that the descriptor is closed and the partial report
    // removed before anything is printed or rethrown.
    try {
        TReportOutput out(fd);
        WriteStreamedReport(out, scan, *in.Files[0], *in.Files[1], in.Names[0], in.Names[1],
                            [&](int64_t done) { meter.Update("writing the report", done, lines); });
    } catch (const std::system_error& e) {
        writeError = e.code().value();
    } catch (const EInputError& e) {
        readError = e;
    } catch (const std::bad_alloc&) {
        outOfMemory = true;
    }
    if (!toStdout && ::close(fd) != 0 && writeError == 0) {
        writeError = errno;
    }
    meter.Finish();
    if (writeError != 0 || outOfMemory || readError) {
        if (!toStdout) {
            RemovePartialReport(reportName, st);
        }
        // Rethrown after cleanup, for RunSilentComparison to report.
        if (outOfMemory) {
            throw std::bad_alloc();
        }
        if (readError) {
            PrintReadError(err, in, *readError);
        } else if (toStdout) {
            std::fprintf(err, "korvane: Error writing standard output (%s)\n",
                         std::strerror(writeError));
        } else {
            std::fprintf(err, "korvane: Error writing file %s (%s)\n", reportName.c_str(),
                         std::strerror(writeError));
        }
        return 2;
    }
    return 0;
}

int Compare(const std::string& file1, const std::string& file2, const std::string& reportName,
            std::FILE* err, const TSilentOptions& options) {
    // Both inputs are tried before giving up, so each one that cannot be opened gets its own
    // message.
    TInputs in{{file1, file2}, {}};
    bool failed = false;
    for (int f = 0; f < 2; ++f) {
        vid::TVIDProbeResult probe;
        const int fd = vid::OpenRegularFile(in.Names[f], probe);
        if (fd < 0) {
            std::fprintf(err, "korvane: Cannot open %s. (%s.)\n", in.Names[f].c_str(),
                         probe.Reason.c_str());
            failed = true;
            continue;
        }
        in.Files[f] =
            std::make_unique<TInputFile>(fd, f, options.Scan.WindowSize, options.Scan.AllowMapping);
    }
    if (failed) {
        return 2;
    }

    TProgressMeter meter(err, options.Progress);
    TScanOptions scanOptions = options.Scan;
    // Progress runs to the larger announced size, e.g. sizes of 10 and 40 give a total of 40.
    const int64_t total = std::max(in.Files[0]->AnnouncedSize(), in.Files[1]->AnnouncedSize());
    scanOptions.Progress = [&](int64_t pos) { meter.Update("comparing", pos, total); };
    TScanResult scan;
    try {
        scan = ScanFiles(*in.Files[0], *in.Files[1], scanOptions);
    } catch (const EInputError& e) {
        meter.Finish();
        PrintReadError(err, in, e);
        return 2;
    }
    const int status = WriteReport(scan, in, reportName, meter, err);
    if (status != 0) {
        return status;
    }
    // Overflow is reported only after the report was written, so a write failure's 2 takes
    // precedence over kStatusListFull.
    if (scan.Overflowed) {
        std::fprintf(err, "korvane: more than 999,999 difference runs; the report lists the first "
                          "999,999\n");
        return kStatusListFull;
    }
    return options.DiffStatus && !scan.Runs.empty() ? 1 : 0;
}

} // namespace

int RunSilentComparison(const std::string& file1, const std::string& file2,
                        const std::string& reportName, std::FILE* err,
                        const TSilentOptions& options) {
    // A file-size limit makes the write fail (and the partial report go)
    // instead of killing the process.
    vid::IgnoreFileSizeSignal();
    // For "-", only a regular file on standard output can be one of the inputs, so a terminal or
    // pipe is not checked.
    struct stat reportStat {};
    const bool reportExists =
        reportName == kStandardOutput
            ? ::fstat(STDOUT_FILENO, &reportStat) == 0 && S_ISREG(reportStat.st_mode)
            : ::stat(reportName.c_str(), &reportStat) == 0;
    // Checked before Compare opens the report with O_TRUNC, which would otherwise empty that
    // input.
    if (reportExists && (SameFile(reportStat, file1) || SameFile(reportStat, file2))) {
        std::fprintf(err, "korvane: %s: the report would overwrite a file being compared\n",
                     reportName == kStandardOutput ? "standard output" : reportName.c_str());
        return 2;
    }
    try {
        return Compare(file1, file2, reportName, err, options);
    } catch (const std::bad_alloc&) {
        std::fprintf(err, "korvane: not enough memory to compare %s and %s\n", file1.c_str(),
                     file2.c_str());
        return 2;
    }
}

} // namespace korvane
