#include "app/compare/batch_compare.h"

#include "app/compare/diff_list.h"
#include "app/compare/diff_report.h"
#include "hexeditor/core/bytes/vid_document.h"
#include "hexeditor/core/bytes/vid_file_ops.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <new>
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
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            line.push_back(' ');
            ++i;
        } else {
            line.push_back(text[i]);
        }
    }
    return line;
}

struct LoadResult {
    std::string error;
    bool outOfMemory = false;
};

LoadResult LoadInto(vid::TVIDDocument& doc, const std::string& fileName) {
    LoadResult r;
    try {
        doc.LoadFromFile(fileName);
    } catch (const std::bad_alloc&) {
        r.outOfMemory = true;
    } catch (const std::exception& e) {
        r.error = OneLine(e.what());
    }
    return r;
}

bool SameFile(const struct stat& a, const std::string& name) {
    struct stat b {};
    return ::stat(name.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::span<const uint8_t> Bytes(const vid::TVIDDocument& doc) {
    return {doc.GetFastPointer(), static_cast<size_t>(doc.GetDataSize())};
}

// Removes a partial report: the file that was written, which for a symbolic
// link is its target (the user's link stays), and never a device.
void RemovePartialReport(const std::string& reportName, const struct stat& written) {
    if (!S_ISREG(written.st_mode)) {
        return;
    }
    char resolved[PATH_MAX];
    const std::string path = ::realpath(reportName.c_str(), resolved) ? resolved : reportName;
    struct stat now {};
    if (::stat(path.c_str(), &now) == 0 && now.st_dev == written.st_dev &&
        now.st_ino == written.st_ino) {
        ::unlink(path.c_str());
    }
}

int WriteReport(const TDiffList& list, const vid::TVIDDocument& doc1, const vid::TVIDDocument& doc2,
                const std::string& reportName, std::FILE* err) {
    int fd = ::open(reportName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        std::fprintf(err, "korvane: Error open or create file %s (%s)\n", reportName.c_str(),
                     std::strerror(errno));
        return 2;
    }
    struct stat st {};
    ::fstat(fd, &st);
    int writeError = 0;
    bool outOfMemory = false;
    try {
        TReportOutput out(fd);
        WriteDiffReport(out, list, doc1.FileName(), doc2.FileName(), Bytes(doc1), Bytes(doc2));
    } catch (const std::system_error& e) {
        writeError = e.code().value();
    } catch (const std::bad_alloc&) {
        outOfMemory = true;
    }
    if (::close(fd) != 0 && writeError == 0) {
        writeError = errno;
    }
    if (writeError != 0 || outOfMemory) {
        RemovePartialReport(reportName, st);
        if (outOfMemory) {
            throw std::bad_alloc();
        }
        std::fprintf(err, "korvane: Error writing file %s (%s)\n", reportName.c_str(),
                     std::strerror(writeError));
        return 2;
    }
    return 0;
}

int Compare(const std::string& file1, const std::string& file2, const std::string& reportName,
            std::FILE* err) {
    // The two loads are independent; running them side by side halves the
    // time spent faulting in fresh memory.
    vid::TVIDDocument doc1, doc2;
    LoadResult result2;
    std::thread second;
    try {
        second = std::thread([&] { result2 = LoadInto(doc2, file2); });
    } catch (const std::system_error&) {
        // No thread to be had (a memory limit): load one after the other.
    }
    LoadResult result1 = LoadInto(doc1, file1);
    if (second.joinable()) {
        second.join();
    } else {
        result2 = LoadInto(doc2, file2);
    }
    if (result1.outOfMemory || result2.outOfMemory) {
        throw std::bad_alloc();
    }
    if (!result1.error.empty() || !result2.error.empty()) {
        for (const std::string* e : {&result1.error, &result2.error}) {
            if (!e->empty()) {
                std::fprintf(err, "korvane: %s\n", e->c_str());
            }
        }
        return 2;
    }

    TDiffList list;
    list.Build(Bytes(doc1), Bytes(doc2));
    const int status = WriteReport(list, doc1, doc2, reportName, err);
    if (status == 0 && list.Overflowed()) {
        std::fprintf(err, "korvane: more than 999,999 difference runs; the report lists the first "
                          "999,999\n");
        return kStatusListFull;
    }
    return status;
}

} // namespace

int RunSilentComparison(const std::string& file1, const std::string& file2,
                        const std::string& reportName, std::FILE* err) {
    // A file-size limit makes the write fail (and the partial report go)
    // instead of killing the process.
    vid::IgnoreFileSizeSignal();
    struct stat reportStat {};
    if (::stat(reportName.c_str(), &reportStat) == 0 &&
        (SameFile(reportStat, file1) || SameFile(reportStat, file2))) {
        std::fprintf(err, "korvane: %s: the report would overwrite a file being compared\n",
                     reportName.c_str());
        return 2;
    }
    try {
        return Compare(file1, file2, reportName, err);
    } catch (const std::bad_alloc&) {
        std::fprintf(err, "korvane: not enough memory to compare %s and %s\n", file1.c_str(),
                     file2.c_str());
        return 2;
    }
}

} // namespace korvane
