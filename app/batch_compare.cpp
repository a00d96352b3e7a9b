/*
 * Compares two files without a window. It refuses a report that is the same file as either input,
 * loads both documents on two threads, builds the difference list from their bytes and writes the
 * report through a newly opened descriptor. Load failures come back as one-line strings, so both
 * inputs can be reported before exit status 2, and a failed write or close is reported with its
 * errno text.
 */
#include "batch_compare.h"

#include "diff_list.h"
#include "diff_report.h"
#include "vid_document.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <span>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace korvane {

namespace {

// Load errors carry a CR LF between the file and the reason; one line here.
std::string OneLine(const std::string& text) {
    std::string line;
    line.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Each CR LF pair becomes one space, so "a\r\nb" gives "a b"; a lone CR or LF is kept as
        // it is.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            line.push_back(' ');
            ++i;
        } else {
            line.push_back(text[i]);
        }
    }
    return line;
}

// Catches rather than throws, so an exception on the loading thread never ends the process and
// comes back as text instead; an empty result means success.
std::string LoadInto(vid::TVIDDocument& doc, const std::string& fileName) {
    try {
        doc.LoadFromFile(fileName);
        return {};
    } catch (const std::exception& e) {
        return OneLine(e.what());
    }
}

bool SameFile(const struct stat& a, const std::string& name) {
    struct stat b {};
    return ::stat(name.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::span<const uint8_t> Bytes(const vid::TVIDDocument& doc) {
    return {doc.GetFastPointer(), static_cast<size_t>(doc.GetDataSize())};
}

} // namespace

int RunSilentComparison(const std::string& file1, const std::string& file2,
                        const std::string& reportName, std::FILE* err) {
    // Checked before anything is loaded or truncated, since O_TRUNC below would empty an input
    // that is also the report.
    struct stat reportStat {};
    if (::stat(reportName.c_str(), &reportStat) == 0 &&
        (SameFile(reportStat, file1) || SameFile(reportStat, file2))) {
        std::fprintf(err, "korvane: %s: the report would overwrite a file being compared\n",
                     reportName.c_str());
        return 2;
    }

    // The two loads are independent; running them side by side halves the
    // time spent faulting in fresh memory.
    vid::TVIDDocument doc1, doc2;
    std::string error2;
    // doc2 and error2 are captured by reference and are read only after join.
    std::thread second([&] { error2 = LoadInto(doc2, file2); });
    std::string error1 = LoadInto(doc1, file1);
    second.join();
    if (!error1.empty() || !error2.empty()) {
        for (const std::string* e : {&error1, &error2}) {
            if (!e->empty()) {
                std::fprintf(err, "korvane: %s\n", e->c_str());
            }
        }
        return 2;
    }

    TDiffList list;
    list.Build(Bytes(doc1), Bytes(doc2));

    // An existing report is truncated, and the 0666 mode is narrowed by the umask.
    int fd = ::open(reportName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        std::fprintf(err, "Error open or create file:+\n%s\n", reportName.c_str());
        return 2;
    }
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    int writeError = 0;
    try {
        TReportOutput out(fd);
        WriteDiffReport(out, list, doc1.FileName(), doc2.FileName(), Bytes(doc1), Bytes(doc2));
    } catch (const std::system_error& e) {
        writeError = e.code().value();
    }
    // close runs even after a failed write, but its error is kept only when no earlier error was
    // recorded, so the first failure is the one reported.
    if (::close(fd) != 0 && writeError == 0) {
        writeError = errno;
    }
    if (writeError != 0) {
        std::fprintf(err, "korvane: Error writing file %s (%s)\n", reportName.c_str(),
                     std::strerror(writeError));
        // Only a file this run wrote is removed, never a device it wrote to.
        if (regular) {
            ::unlink(reportName.c_str());
        }
        return 2;
    }
    return 0;
}

} // namespace korvane
