// One input of the streamed comparison: windows onto a file of any size,
// mapped where the file allows it and read otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

namespace korvane {

// An input could not be read; Reason is the text after the file name.
class EInputError : public std::runtime_error {
public:
    EInputError(int file, const std::string& reason) : std::runtime_error(reason), FFile(file) {}
    // 0 for the first file, 1 for the second.
    int File() const { return FFile; }

private:
    int FFile;
};

class TInputFile {
public:
    // Takes over fd (closed with the object); file is 0 or 1, for messages.
    // windowSize is the most one view shows; mapping is used only when allowed.
    TInputFile(int fd, int file, size_t windowSize, bool allowMapping);
    ~TInputFile();
    TInputFile(const TInputFile&) = delete;
    TInputFile& operator=(const TInputFile&) = delete;

    int File() const { return FFile; }
    // The size the file announced when it was opened; it may be wrong (files
    // under /proc announce 0) or change, so reading goes on to the real end.
    int64_t AnnouncedSize() const { return FAnnounced; }
    // The size the file announces now.
    int64_t CurrentSize() const;

    // Up to windowSize bytes from pos; fewer only at the end of the file.
    // Valid until the next call. Reads that fail throw EInputError.
    std::span<const uint8_t> View(int64_t pos);
    // Where the next stretch that may hold data starts at or after pos, below
    // limit: a hole before it reads as zeros. pos itself when unknown.
    int64_t NextData(int64_t pos, int64_t limit) const;

    // Up to windowSize bytes from pos, always read (never mapped, so never
    // a bus error); fewer only at the end of the file.
    std::span<const uint8_t> Read(int64_t pos) { return Read(pos, FWindow); }
    // The same, at most count bytes (at most windowSize).
    std::span<const uint8_t> Read(int64_t pos, size_t count);
    size_t WindowSize() const { return FWindow; }
    // Gives the mapped view back.
    void Release();

    // Whether addr lies in the mapped view (to name the file of a bus error).
    bool Maps(const void* addr) const;

private:
    int FFd;
    int FFile;
    size_t FWindow;
    bool FMappable;
    int64_t FAnnounced = 0;
    // The mapped view, or the read buffer.
    uint8_t* FMap = nullptr;
    size_t FMapLength = 0;
    std::unique_ptr<uint8_t[]> FBuffer;
};

// Runs scan, turning a bus error on a mapped view (the file shrank under the
// mapping, or its storage failed) into EInputError naming the file. scan must
// keep no object with a destructor in its own frames while it reads a view.
void RunGuardedAgainstBusErrors(const TInputFile& f1, const TInputFile& f2, void (*scan)(void*),
                                void* context);

} // namespace korvane
