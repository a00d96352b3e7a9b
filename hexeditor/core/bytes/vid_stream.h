// Byte streams: the abstract stream the loaders and savers copy between, and a
// POSIX file stream.
#pragma once

#include <cstdint>
#include <string>

namespace vid {

class TVIDStream {
public:
    virtual ~TVIDStream() = default;

    // Reads up to count bytes; fewer only at the end of the stream.
    virtual int64_t Read(void* buffer, int64_t count) = 0;
    // Writes count bytes or throws EStreamError.
    virtual void Write(const void* buffer, int64_t count) = 0;
    virtual int64_t GetSize() const = 0;
    virtual int64_t GetPosition() const = 0;
    virtual void SetPosition(int64_t position) = 0;

    // Reads exactly count bytes or throws EStreamError "Stream read error".
    void ReadExact(void* buffer, int64_t count);
};

// A file opened through a descriptor that the stream owns.
class TVIDFileStream : public TVIDStream {
public:
    enum class Mode { Read, Create };

    // Throws EFOpenError / EFCreateError with the system's reason.
    TVIDFileStream(const std::string& fileName, Mode mode);
    // Takes ownership of an open descriptor.
    explicit TVIDFileStream(int fd, std::string fileName);
    ~TVIDFileStream() override;
    TVIDFileStream(const TVIDFileStream&) = delete;
    TVIDFileStream& operator=(const TVIDFileStream&) = delete;

    int64_t Read(void* buffer, int64_t count) override;
    void Write(const void* buffer, int64_t count) override;
    int64_t GetSize() const override;
    int64_t GetPosition() const override { return FPosition; }
    void SetPosition(int64_t position) override;

    int Handle() const { return FHandle; }
    const std::string& FileName() const { return FFileName; }
    // Flushes the file's data to the disk; throws EStreamError on failure.
    void Sync();
    // Closes the descriptor, reporting a deferred write error as EStreamError.
    void Close();

private:
    int FHandle = -1;
    int64_t FPosition = 0;
    std::string FFileName;
};

} // namespace vid
