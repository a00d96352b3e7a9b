// Loading and saving under hostile conditions: other users, limits, pipes,
// links, files that lie about their size, and other programs' changes.
#include "hexeditor/core/bytes/vid_errors.h"
#include "hexeditor/core/bytes/vid_file_ops.h"
#include "hexeditor/core/bytes/vid_memory_stream.h"
#include "hexeditor/core/edit/vid_editor_core_ex.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace vid;
using testsupport::ChildOptions;
using testsupport::Exists;
using testsupport::FilesIn;
using testsupport::ReadFile;
using testsupport::RunInChild;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

// Byte i is (i * 7 + seed) cut to 8 bits, so seed 1 gives 1, 8, 15, … and index 37 gives 260 → 4;
// different seeds let a test tell two versions of a file apart.
std::vector<uint8_t> Bytes(size_t n, uint8_t seed) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) {
        v[i] = static_cast<uint8_t>(i * 7 + seed);
    }
    return v;
}

// Returns the permission bits, including setuid, setgid and sticky, of the file the path leads to,
// since stat follows symlinks. A failed stat returns 0, so a missing file reads as mode 0.
mode_t ModeOf(const std::string& name) {
    struct stat st {};
    return ::stat(name.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A folder other users may enter and write, for tests that drop privileges.
struct SharedDir : TempDir {
    // Mode 0777 lets a child that runs as another user create and write files inside the folder.
    SharedDir() { ::chmod(Path().c_str(), 0777); }
};

// Runs f and returns what() of any std::exception it throws, or an empty string if it returns
// normally, so tests compare exact messages and "" means success. Exceptions of other types pass
// through.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

} // namespace

// At every progress callback, the hidden temporary file beside the target must have mode 0600. The
// finished file keeps an existing document's mode, or gets 0644 when it is new.
TEST(SaveHardening, TemporaryFileIsPrivateUntilComplete) {
    struct Case {
        const char* what;
        bool exists;
        mode_t mode, expected;
    };
    // The mask is fixed at 022 so the new-file case's 0644 does not depend on the runner's umask;
    // the old mask is put back after the loop.
    const mode_t oldMask = ::umask(022);
    for (const Case& c :
         {Case{"private document", true, 0600, 0600}, Case{"shared document", true, 0644, 0644},
          Case{"new file", false, 0, 0644}}) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string name = dir.File("doc.bin");
        if (c.exists) {
            WriteFile(name, Bytes(10, 1));
            ::chmod(name.c_str(), c.mode);
        }
        TVIDEditorCoreEx doc;
        // With 200000 bytes to write, the ASSERT below requires at least one callback to have seen
        // the temporary file.
        doc.SetDataSize(200000);
        std::vector<mode_t> whileWriting;
        doc.OnProgress = [&](TVIDProgressKind, const std::string&, uint8_t, bool&) {
            for (const std::string& f : FilesIn(dir.Path())) {
                // rfind at position 0 is a prefix test, so only the hidden temporary names built
                // from "doc.bin" are checked.
                if (f.rfind(".doc.bin.korvane-", 0) == 0) {
                    whileWriting.push_back(ModeOf(dir.File(f)));
                }
            }
        };
        doc.SaveToFile(name, true);
        ASSERT_FALSE(whileWriting.empty());
        for (mode_t m : whileWriting) {
            EXPECT_EQ(0600u, m) << "only the owner may open the file while it is written";
        }
        EXPECT_EQ(c.expected, ModeOf(name));
        // Nothing but the target is left in the folder once the save returns.
        EXPECT_EQ(std::vector<std::string>{"doc.bin"}, FilesIn(dir.Path()));
    }
    ::umask(oldMask);
}

// In a child running as another user, saving over a read-only file, over a symlink to it, and (as
// root) over the test user's 0644 file must each fail with the readonly message. A 0666 file must
// still be saved. The parent then checks that nothing refused was touched.
TEST(SaveHardening, ExistingFilesTheUserMayNotWriteAreRefusedWhateverThePath) {
    SharedDir dir;
    const std::string ro = dir.File("ro.bin"), foreign = dir.File("foreign.bin");
    const std::string link = dir.File("link.bin"), open = dir.File("open.bin");
    WriteFile(ro, Bytes(8, 1));
    WriteFile(foreign, Bytes(8, 2));
    WriteFile(open, Bytes(8, 3));
    ::chmod(ro.c_str(), 0444);
    ::chmod(foreign.c_str(), 0644); // owned by the test's user, foreign to the child's
    ::chmod(open.c_str(), 0666);
    std::filesystem::create_symlink(ro, link);
    // Privileges can only be dropped when running as root, so foreign.bin is someone else's file
    // only in that case.
    const bool root = ::geteuid() == 0;
    const std::string result = RunInChild(
        [&]() -> std::string {
            TVIDEditorCoreEx doc;
            doc.SetDataSize(3);
            std::vector<std::string> targets{ro, link};
            if (root) {
                targets.push_back(foreign); // foreign only once privileges are dropped
            }
            for (const std::string& target : targets) {
                const std::string e = ErrorOf([&] { doc.SaveToFile(target, true); });
                // The first mismatch ends the child with "target: message", so the parent's
                // EXPECT_EQ shows which target misbehaved.
                if (e != "Cannot save readonly file " + target + ".") {
                    return target + ": " + e;
                }
            }
            doc.SaveToFile(open, true);
            // The 3 bytes come from SetDataSize(3) and prove the writable file really was
            // replaced.
            return ReadFile(open).size() == 3 ? "" : "a writable file was not saved";
        },
        ChildOptions{.asOtherUser = true});
    EXPECT_EQ("", result);
    EXPECT_EQ(Bytes(8, 1), ReadFile(ro));
    EXPECT_EQ(Bytes(8, 2), ReadFile(foreign));
    EXPECT_EQ(0444u, ModeOf(ro));
    // is_symlink does not follow the link, so this shows the save did not put a regular file in
    // its place.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
}

// A FIFO, /dev/null and a folder must each be refused with its own message. Opening a FIFO for
// writing blocks until a reader appears, so each save runs in a child with a 5 second timeout; a
// hang becomes a failure instead of stopping the test binary.
TEST(SaveHardening, NonRegularTargetsAreRefusedWithoutBlocking) {
    TempDir dir;
    const std::string fifo = dir.File("pipe");
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    std::filesystem::create_directory(dir.File("folder"));
    struct Case {
        std::string target, error;
    };
    for (const Case& c : {Case{fifo, "Cannot create file \"" + fifo + "\". Not a regular file"},
                          Case{"/dev/null", "Cannot create file \"/dev/null\". Not a regular file"},
                          Case{dir.File("folder"), "Cannot create file \"" + dir.File("folder") +
                                                       "\". Is a directory"}}) {
        SCOPED_TRACE(c.target);
        const std::string result = RunInChild(
            [&]() -> std::string {
                TVIDEditorCoreEx doc;
                doc.SetDataSize(4);
                const std::string e = ErrorOf([&] { doc.SaveToFile(c.target, true); });
                return e == c.error ? "" : e;
            },
            ChildOptions{.timeoutSeconds = 5});
        EXPECT_EQ("", result);
    }
    // Only the two entries made above remain, so no refused save left a file behind.
    EXPECT_EQ((std::vector<std::string>{"folder", "pipe"}), FilesIn(dir.Path()));
}

// The child may write at most 65536 bytes to any file. Growing the 1000-byte document to 300000
// makes the save fail with the stream error for EFBIG. The original bytes must survive, and the
// temporary file must be gone.
TEST(SaveHardening, FileSizeLimitFailsTheSaveLikeAFullDisk) {
    TempDir dir;
    const std::string name = dir.File("a.dat");
    WriteFile(name, Bytes(1000, 5));
    const std::string result = RunInChild(
        [&]() -> std::string {
            TVIDEditorCoreEx doc;
            doc.LoadFromFile(name);
            doc.SetDataSize(300000);
            const std::string e = ErrorOf([&] { doc.Save(); });
            return e == "Stream write error (File too large)" ? "" : "error: " + e;
        },
        ChildOptions{.fileSizeLimit = 65536});
    EXPECT_EQ("", result);
    EXPECT_EQ(Bytes(1000, 5), ReadFile(name));
    EXPECT_EQ(std::vector<std::string>{"a.dat"}, FilesIn(dir.Path())) << "temporary file removed";
}

// A file with a second hard link must not be replaced under its name, because the other name would
// keep the old bytes. Both names keep their contents, and the document stays modified; saving
// under a new name works as usual.
TEST(SaveHardening, HardLinkedFilesAreRefusedAndKeepTheirLink) {
    TempDir dir;
    const std::string name = dir.File("a.dat"), other = dir.File("other.dat");
    WriteFile(name, Bytes(16, 1));
    ASSERT_EQ(0, ::link(name.c_str(), other.c_str()));
    TVIDEditorCoreEx doc;
    doc.LoadFromFile(name);
    doc.SetDataAt(0, 0xEE);
    doc.SetModified(true);
    EXPECT_EQ("Cannot save " + name +
                  ". The file has other names (hard links) that would keep the old contents; "
                  "save it under another name.",
              ErrorOf([&] { doc.Save(); }));
    EXPECT_EQ(Bytes(16, 1), ReadFile(other));
    EXPECT_EQ(Bytes(16, 1), ReadFile(name));
    // A refused save must leave the modified flag set, so the edit is not reported as saved.
    EXPECT_TRUE(doc.GetModified());
    EXPECT_EQ((std::vector<std::string>{"a.dat", "other.dat"}), FilesIn(dir.Path()));
    // Under another name it saves as usual.
    doc.SaveToFile(dir.File("b.dat"), true);
    EXPECT_EQ(0xEE, ReadFile(dir.File("b.dat"))[0]);
}

// An unchanged file is saved silently. A file rewritten after loading is refused when there is no
// handler, cancelled when the handler returns false, and saved when it returns true. A '%' in the
// expected error stands for the path.
TEST(SaveHardening, FileChangedSinceLoadingIsNotOverwrittenWithoutAsking) {
    struct Case {
        const char* what;
        int handler; // -1 none, 0 declines, 1 accepts
        bool changeOnDisk;
        std::string error;
        bool saved;
    };
    for (const Case& c :
         {Case{"unchanged: saved without asking", -1, false, "", true},
          Case{"changed, nobody to ask: refused", -1, true,
               "Cannot save %. The file has been changed since it was loaded.", false},
          Case{"changed, declined", 0, true, "Operation Cancelled", false},
          Case{"changed, accepted", 1, true, "", true}}) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string name = dir.File("a.dat");
        WriteFile(name, Bytes(16, 1));
        TVIDEditorCoreEx doc;
        doc.CreateBackup = false;
        doc.LoadFromFile(name);
        int asked = 0;
        if (c.handler >= 0) {
            doc.OnConfirmOverwriteChanged = [&](const std::string& f) {
                EXPECT_EQ(name, f);
                ++asked;
                return c.handler == 1;
            };
        }
        EXPECT_FALSE(doc.FileChangedOnDisk());
        if (c.changeOnDisk) {
            // The other program's version has 20 bytes instead of 16, so the size check below
            // tells which version ended up on disk.
            WriteFile(name, Bytes(20, 9)); // another program's version
            EXPECT_TRUE(doc.FileChangedOnDisk());
        }
        doc.SetDataAt(0, 0xEE);
        doc.SetModified(true);
        std::string expected = c.error;
        if (auto p = expected.find('%'); p != std::string::npos) {
            expected.replace(p, 1, name);
        }
        EXPECT_EQ(expected, ErrorOf([&] { doc.Save(); }));
        EXPECT_EQ(c.handler >= 0 && c.changeOnDisk ? 1 : 0, asked);
        // A refused case leaves the other program's 20 bytes. A saved case leaves the 16 loaded
        // bytes with byte 0 set to 0xEE.
        EXPECT_EQ(c.saved ? 16u : (c.changeOnDisk ? 20u : 16u), ReadFile(name).size());
        EXPECT_EQ(c.saved, ReadFile(name)[0] == 0xEE);
        // After a successful save, what was written becomes the reference. A second Save therefore
        // leaves asked at 1 in the accepted case and at 0 in the others.
        if (c.saved) {
            // What was saved is the new reference: saving again does not ask.
            EXPECT_FALSE(doc.FileChangedOnDisk());
            doc.SetModified(true);
            doc.Save();
            EXPECT_EQ(c.handler >= 0 && c.changeOnDisk ? 1 : 0, asked);
        }
    }
}

// An inotify watch records how the file is closed. After ProbeFile and LoadFromFile there must be
// no IN_CLOSE_WRITE and at least one IN_CLOSE_NOWRITE, so the file was only ever opened for
// reading, even though the probe reports it writable.
TEST(LoadHardening, ProbingNeverOpensForWriting) {
    TempDir dir;
    const std::string name = dir.File("watched.bin");
    WriteFile(name, Bytes(10, 1));
    // IN_NONBLOCK makes read return -1 once the queue is empty, which ends the loop below instead
    // of waiting.
    const int in = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(in, 0);
    ASSERT_GE(::inotify_add_watch(in, name.c_str(), IN_CLOSE_WRITE | IN_CLOSE_NOWRITE), 0);
    const TVIDProbeResult probe = ProbeFile(name);
    EXPECT_TRUE(probe.Ok);
    EXPECT_FALSE(probe.ReadOnly);
    TVIDDocument doc;
    doc.LoadFromFile(name);
    EXPECT_FALSE(doc.ReadOnlyFile());
    // Events are read in place from this buffer, so it must be aligned like inotify_event.
    alignas(inotify_event) char buf[4096];
    int closeWrite = 0, closeNoWrite = 0;
    for (ssize_t n; (n = ::read(in, buf, sizeof buf)) > 0;) {
        for (char* p = buf; p < buf + n;) {
            auto* ev = reinterpret_cast<inotify_event*>(p);
            closeWrite += (ev->mask & IN_CLOSE_WRITE) != 0;
            closeNoWrite += (ev->mask & IN_CLOSE_NOWRITE) != 0;
            // Each event is a fixed header followed by len bytes of name; for a watch on a file
            // itself, len is 0.
            p += sizeof(inotify_event) + ev->len;
        }
    }
    ::close(in);
    EXPECT_EQ(0, closeWrite);
    EXPECT_GE(closeNoWrite, 1) << "the watch saw the reads";
}

namespace {

// A stream whose announced size is not what it holds.
class LyingStream : public TVIDStream {
public:
    LyingStream(std::vector<uint8_t> data, int64_t announced)
        : FData(std::move(data)), FAnnounced(announced) {}
    // Copies what is actually held from the position, clamped to [0, count]. With 10 bytes held,
    // position 8 and count 4096, it returns 2, then 0, which marks the end.
    int64_t Read(void* buffer, int64_t count) override {
        const int64_t n =
            std::clamp<int64_t>(static_cast<int64_t>(FData.size()) - FPosition, 0, count);
        if (n > 0) {
            std::memcpy(buffer, FData.data() + FPosition, static_cast<size_t>(n));
        }
        FPosition += n;
        return n;
    }
    // Writes are dropped; the stream is only loaded from.
    void Write(const void*, int64_t) override {}
    // Returns the announced size whatever the data holds.
    int64_t GetSize() const override { return FAnnounced; }
    int64_t GetPosition() const override { return FPosition; }
    void SetPosition(int64_t p) override { FPosition = p; }

private:
    std::vector<uint8_t> FData;
    int64_t FAnnounced;
    int64_t FPosition = 0;
};

} // namespace

// Each case pairs a real length with an announced size that is zero, larger, equal, smaller or
// both empty. The document must hold exactly the real bytes, so loading has to read until Read
// returns 0 rather than stop at GetSize.
TEST(LoadHardening, EverythingUpToTheEndIsReadWhateverTheSizeSays) {
    struct Case {
        size_t real;
        int64_t announced;
    };
    for (const Case& c : {Case{1400, 0}, Case{10, 4096}, Case{100000, 100000}, Case{200000, 10},
                          Case{0, 0}, Case{0, 512}}) {
        SCOPED_TRACE(std::to_string(c.real) + " bytes announced as " + std::to_string(c.announced));
        LyingStream s(Bytes(c.real, 3), c.announced);
        TVIDDocument doc;
        doc.LoadFromStream(s);
        // ASSERT stops the case before the pointer range below reads c.real bytes from a document
        // of another size.
        ASSERT_EQ(static_cast<int32_t>(c.real), doc.GetDataSize());
        EXPECT_EQ(Bytes(c.real, 3),
                  std::vector<uint8_t>(doc.GetFastPointer(), doc.GetFastPointer() + c.real));
    }
    TVIDDocument proc;
    proc.LoadFromFile("/proc/self/status");
    ASSERT_GT(proc.GetDataSize(), 100) << "a kernel file announcing 0 bytes";
    // "Name:" opens /proc/self/status, so the real contents were read.
    EXPECT_EQ(0, std::memcmp(proc.GetFastPointer(), "Name:", 5));
}

TEST(LoadHardening, ReadErrorsNameTheFile) {
    // Reading a process's own memory file at offset 0 fails with EIO.
    TVIDDocument doc;
    EXPECT_EQ("Cannot read /proc/self/mem.\r\n(Stream read error (Input/output error).)",
              ErrorOf([&] { doc.LoadFromFile("/proc/self/mem"); }));
    // A failed load leaves the document empty.
    EXPECT_EQ(0, doc.GetDataSize());
}

// A thread in the child keeps putting either the regular file or the FIFO under the loaded name
// while 300 loads run. Each load must either read all 64 bytes or fail with "Not a regular file",
// and must never block on the FIFO. The 20 second timeout turns a hang into a failure.
TEST(LoadHardening, AFileSwappedForAPipeDuringTheLoadNeverBlocks) {
    TempDir dir;
    const std::string name = dir.File("swapped"), regular = dir.File("regular");
    const std::string fifo = dir.File("fifo");
    WriteFile(regular, Bytes(64, 1));
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    WriteFile(name, Bytes(64, 1));
    const std::string result = RunInChild(
        [&]() -> std::string {
            std::atomic<bool> stop{false};
            std::thread swapper([&] {
                const std::string tmp = name + ".tmp";
                // link fails when tmp already exists, hence the unlink. Renaming over the name
                // swaps it in one step, so the loader always finds one of the two files. Odd i
                // picks the FIFO.
                for (int i = 0; !stop; ++i) {
                    ::unlink(tmp.c_str());
                    if (::link(i % 2 ? fifo.c_str() : regular.c_str(), tmp.c_str()) == 0) {
                        ::rename(tmp.c_str(), name.c_str());
                    }
                }
            });
            std::string failure;
            // The loop stops at the first failure.
            for (int i = 0; i < 300 && failure.empty(); ++i) {
                TVIDDocument doc;
                const std::string e = ErrorOf([&] { doc.LoadFromFile(name); });
                if (!e.empty() && e != "Cannot open " + name + ".\r\n(Not a regular file.)") {
                    failure = e;
                } else if (e.empty() && doc.GetDataSize() != 64) {
                    failure = "short load";
                }
            }
            // stop must be set before join, or the swapper loops forever and join never returns.
            stop = true;
            swapper.join();
            return failure;
        },
        ChildOptions{.timeoutSeconds = 20});
    EXPECT_EQ("", result);
}
