/*
 * Tests the byte document's file handling: whole-file loads with progress per chunk and
 * cancellation, refusal of files that cannot be opened or are too large, read-only files, backups,
 * permissions and symbolic links on save, cancelled saves, saves to another name, range saves, the
 * fixed size and the modified flag. ProgressLog hooks the document's OnProgress, records the
 * percent and name of each call and can cancel at a chosen call. Each test works in its own
 * temporary directory.
 */
#include "hexeditor/core/bytes/vid_errors.h"
#include "hexeditor/core/bytes/vid_file_ops.h"
#include "hexeditor/core/edit/vid_editor_core_ex.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

using namespace vid;
using testsupport::Exists;
using testsupport::FilesIn;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

// Byte i is i * 31 + seed cut to 8 bits, so a different seed gives other bytes, which tells a
// backup apart from the current file.
std::vector<uint8_t> Pattern(size_t n, uint8_t seed = 1) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) {
        v[i] = static_cast<uint8_t>(i * 31 + seed);
    }
    return v;
}

// Copies GetDataSize bytes starting at GetFastPointer.
std::vector<uint8_t> Contents(const TVIDDocument& doc) {
    return {doc.GetFastPointer(), doc.GetFastPointer() + doc.GetDataSize()};
}

struct ProgressLog {
    std::vector<int> percents;
    std::vector<std::string> names;
    int cancelAt = -1; // call index that cancels
    void Attach(TVIDDocument& doc, TVIDProgressKind expectedKind) {
        doc.OnProgress = [this, expectedKind](TVIDProgressKind kind, const std::string& name,
                                              uint8_t percent, bool& cancel) {
            EXPECT_EQ(expectedKind, kind);
            percents.push_back(percent);
            names.push_back(name);
            // Calls count from 0, so cancelAt 1 cancels on the second call.
            if (static_cast<int>(percents.size()) - 1 == cancelAt) {
                cancel = true;
            }
        };
    }
};

} // namespace

TEST(DocumentFiles, LoadReadsTheWholeFileAndReportsProgressPerChunk) {
    struct Case {
        size_t size;
        std::vector<int> percents;
    };
    // With 61440-byte chunks: an empty file reports nothing, exactly one chunk reports only 100,
    // and a file of more chunks reports once per chunk from 0 to 100, such as 0, 33, 67, 100 for
    // four chunks.
    for (const Case& c : {Case{0, {}}, Case{61440, {100}}, Case{61441, {0, 100}},
                          Case{61440 * 3 + 5, {0, 33, 67, 100}}}) {
        SCOPED_TRACE(c.size);
        TempDir dir;
        const std::string name = dir.File("data.bin");
        WriteFile(name, Pattern(c.size));
        TVIDDocument doc;
        ProgressLog log;
        log.Attach(doc, TVIDProgressKind::pkLoad);
        doc.LoadFromFile(name);
        EXPECT_EQ(Pattern(c.size), Contents(doc));
        EXPECT_EQ(c.percents, log.percents);
        for (const auto& n : log.names) {
            EXPECT_EQ(name, n);
        }
        EXPECT_EQ(name, doc.FileName());
        EXPECT_TRUE(doc.HasFile());
        EXPECT_FALSE(doc.ReadOnlyFile());
        EXPECT_FALSE(doc.GetModified());
        // The processing name is cleared once the load ends.
        EXPECT_TRUE(doc.ProcessingFileName().empty());
    }
}

TEST(DocumentFiles, CancelledLoadLeavesAnEmptyDocument) {
    TempDir dir;
    WriteFile(dir.File("old.bin"), Pattern(10));
    WriteFile(dir.File("big.bin"), Pattern(200000));
    TVIDDocument doc;
    doc.LoadFromFile(dir.File("old.bin"));
    ProgressLog log;
    // The second call cancels, after the first chunk of the 200000-byte file.
    log.cancelAt = 1;
    log.Attach(doc, TVIDProgressKind::pkLoad);
    try {
        doc.LoadFromFile(dir.File("big.bin"));
        FAIL() << "load not cancelled";
    } catch (const EVIDarOdurir& e) {
        EXPECT_STREQ("Operation Cancelled", e.what());
    }
    // No further progress is reported after the cancel.
    EXPECT_EQ(2u, log.percents.size());
    EXPECT_EQ(0, doc.GetDataSize());
    EXPECT_FALSE(doc.HasFile());
    EXPECT_FALSE(doc.GetModified());
    // The cancelled load empties the data and HasFile, yet the previous file's name stays.
    EXPECT_EQ(dir.File("old.bin"), doc.FileName());
}

TEST(DocumentFiles, UnloadableFilesAreRefusedWithTheDocumentUnchanged) {
    TempDir dir;
    WriteFile(dir.File("keep.bin"), Pattern(5));
    std::filesystem::create_directory(dir.File("folder"));
    // Sparse: one byte more than a document can hold, without using the disk.
    const std::string huge = dir.File("huge.bin");
    WriteFile(huge, {});
    // truncate makes a sparse file of 2^31 bytes, one more than the largest signed 32-bit size.
    ASSERT_EQ(0, ::truncate(huge.c_str(), int64_t{2147483648}));
    struct Case {
        std::string name, reason;
    };
    for (const Case& c :
         {Case{dir.File("missing.bin"), "No such file or directory"},
          Case{dir.File("folder"), "Is a directory"}, Case{"", "No such file or directory"},
          Case{huge, "File is larger than 2147483647 bytes"}}) {
        SCOPED_TRACE(c.name);
        TVIDDocument doc;
        doc.LoadFromFile(dir.File("keep.bin"));
        try {
            doc.LoadFromFile(c.name);
            FAIL() << "load accepted";
        } catch (const EFOpenError& e) {
            // The message is "Cannot open NAME." with a CR LF and then the reason in parentheses.
            EXPECT_EQ("Cannot open " + c.name + ".\r\n(" + c.reason + ".)", e.what());
        }
        EXPECT_EQ(Pattern(5), Contents(doc));
        EXPECT_EQ(dir.File("keep.bin"), doc.FileName());
    }
}

TEST(DocumentFiles, LoadFromStreamRefusesMoreThanADocumentHolds) {
    // This stream reports 2^32 bytes but never yields any. Loading must throw and leave the
    // document empty.
    struct HugeStream : TVIDStream {
        int64_t Read(void*, int64_t) override { return 0; }
        void Write(const void*, int64_t) override {}
        int64_t GetSize() const override { return int64_t{1} << 32; }
        int64_t GetPosition() const override { return 0; }
        void SetPosition(int64_t) override {}
    } stream;
    TVIDDocument doc;
    EXPECT_THROW(doc.LoadFromStream(stream), EVIDarOdurir);
    EXPECT_EQ(0, doc.GetDataSize());
}

TEST(DocumentFiles, ReadOnlyFileLoadsButCannotBeSavedOverItself) {
    TempDir dir;
    ::chmod(dir.Path().c_str(), 0777);
    const std::string name = dir.File("ro.bin");
    WriteFile(name, Pattern(20));
    ::chmod(name.c_str(), 0444);
    // Root may write any file, so the checks run as an unprivileged user.
    auto body = [&] {
        // When run as root, the body switches to another user first. If that fails, it exits with
        // 3.
        if (::geteuid() == 0 && ::setuid(65534) != 0) {
            // EXPECT_EXIT runs the body in a child process. _Exit ends that child at once, with 0
            // only when every check has passed.
            std::_Exit(3);
        }
        TVIDEditorCoreEx doc;
        doc.LoadFromFile(name);
        if (!doc.ReadOnlyFile() || doc.GetDataSize() != 20) {
            std::fputs("not read-only\n", stderr);
            std::_Exit(1);
        }
        doc.SetModified(true);
        try {
            // Saving over the read-only file must throw with this exact message and leave the file
            // as it was.
            doc.SaveToFile(name, true);
            std::fputs("saved over a read-only file\n", stderr);
            std::_Exit(1);
        } catch (const EFOpenError& e) {
            if (std::string(e.what()) != "Cannot save readonly file " + name + ".") {
                std::fputs(e.what(), stderr);
                std::_Exit(1);
            }
        }
        // Saving under another name takes that name, clears read-only and modified, and writes the
        // same 20 bytes.
        doc.SaveToFile(dir.File("copy.bin"), true);
        if (doc.ReadOnlyFile() || doc.FileName() != dir.File("copy.bin") || doc.GetModified()) {
            std::fputs("state after save under another name\n", stderr);
            std::_Exit(1);
        }
        std::_Exit(ReadFile(dir.File("copy.bin")) == Pattern(20) ? 0 : 1);
    };
    EXPECT_EXIT(body(), testing::ExitedWithCode(0), "");
    // The parent process confirms that the read-only file still holds its original bytes.
    EXPECT_EQ(Pattern(20), ReadFile(name));
}

TEST(DocumentFiles, BackupRulesWhenSavingOverTheCurrentFile) {
    struct Case {
        const char* what;
        bool modified, createBackup, oldBackup, expectBackup;
    };
    for (const Case& c : {Case{"modified: backup made", true, true, false, true},
                          Case{"modified: old backup replaced", true, true, true, true},
                          Case{"not modified: no backup", false, true, false, false},
                          Case{"backups off", true, false, false, false}}) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string name = dir.File("a.dat");
        WriteFile(name, Pattern(8, 1));
        if (c.oldBackup) {
            // The old backup has other content, so a replaced backup can be told apart from a kept
            // one.
            WriteFile(name + ".bak", Pattern(3, 9));
        }
        TVIDEditorCoreEx doc;
        doc.CreateBackup = c.createBackup;
        doc.LoadFromFile(name);
        // The byte changes before SetModified, so even the unmodified case writes 0xEE. Save
        // writes the file whatever the flag says, and the flag only decides whether a backup is
        // made.
        doc.SetDataAt(0, 0xEE);
        doc.SetModified(c.modified);
        doc.Save();
        std::vector<uint8_t> expected = Pattern(8, 1);
        expected[0] = 0xEE;
        EXPECT_EQ(expected, ReadFile(name));
        if (c.expectBackup) {
            EXPECT_EQ(Pattern(8, 1), ReadFile(name + ".bak"));
        } else {
            // Without a new backup, an existing .bak is left as it was, and none appears
            // otherwise.
            EXPECT_EQ(c.oldBackup, Exists(name + ".bak"));
        }
        EXPECT_FALSE(doc.GetModified());
        std::vector<std::string> files{"a.dat"};
        if (c.expectBackup || c.oldBackup) {
            files.push_back("a.dat.bak");
        }
        // Only the file and any backup may remain, so the save leaves no temporary file behind.
        EXPECT_EQ(files, FilesIn(dir.Path())) << "no temporary file left behind";
    }
}

TEST(DocumentFiles, SaveKeepsPermissionsAndFollowsSymbolicLinks) {
    TempDir dir;
    const std::string real = dir.File("real.bin");
    const std::string link = dir.File("link.bin");
    WriteFile(real, Pattern(4));
    ::chmod(real.c_str(), 0640);
    std::filesystem::create_symlink(real, link);
    TVIDEditorCoreEx doc;
    doc.LoadFromFile(link);
    // The size grows from 4 to 6, so the save writes new content through the link.
    doc.SetDataSize(6);
    doc.Save();
    // The link stays a link, the real file grows to 6 bytes and keeps mode 0640, and the backup is
    // named after the real file.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(6u, ReadFile(real).size());
    struct stat st {};
    ASSERT_EQ(0, ::stat(real.c_str(), &st));
    EXPECT_EQ(0640u, st.st_mode & 07777);
    EXPECT_EQ(Pattern(4), ReadFile(real + ".bak")) << "the backup holds the previous contents";
}

TEST(DocumentFiles, CancelledSaveLeavesTheFileUntouched) {
    TempDir dir;
    const std::string name = dir.File("a.dat");
    WriteFile(name, Pattern(200000, 1));
    TVIDEditorCoreEx doc;
    doc.LoadFromFile(name);
    doc.SetDataAt(5, 0);
    doc.SetModified(true);
    ProgressLog log;
    // The third progress call cancels the save part-way through the 200000 bytes.
    log.cancelAt = 2;
    log.Attach(doc.Document(), TVIDProgressKind::pkSave);
    EXPECT_THROW(doc.Save(), EVIDarOdurir);
    EXPECT_EQ(Pattern(200000, 1), ReadFile(name));
    EXPECT_EQ(std::vector<std::string>{"a.dat"}, FilesIn(dir.Path()));
    EXPECT_TRUE(doc.GetModified());
}

TEST(DocumentFiles, SaveWithoutUnmodifyKeepsTheDocumentState) {
    TempDir dir;
    WriteFile(dir.File("a.bin"), Pattern(10));
    TVIDDocument doc;
    doc.LoadFromFile(dir.File("a.bin"));
    doc.SetModified(true);
    // Passing false writes a copy only, without taking its name or clearing modified.
    doc.SaveToFile(dir.File("b.bin"), false);
    EXPECT_EQ(Pattern(10), ReadFile(dir.File("b.bin")));
    EXPECT_EQ(dir.File("a.bin"), doc.FileName());
    EXPECT_TRUE(doc.GetModified());
    EXPECT_TRUE(doc.HasFile());
}

TEST(DocumentFiles, SaveWithoutAFileAndRangeSaves) {
    TVIDEditorCoreEx doc;
    // An empty name gives "Untitled", no file and a read-only state, so a plain Save has nowhere
    // to write.
    doc.CreateEmptyFile("");
    EXPECT_EQ("Untitled", doc.FileName());
    EXPECT_FALSE(doc.HasFile());
    EXPECT_TRUE(doc.ReadOnlyFile());
    try {
        doc.Save();
        FAIL();
    } catch (const EVIDarOdurir& e) {
        EXPECT_STREQ("No Filename specified", e.what());
    }
    doc.SetDataSize(10);
    for (int i = 0; i < 10; ++i) {
        doc.SetDataAt(i, static_cast<uint8_t>(i));
    }
    TVIDMemoryStream out;
    // A count of −1 runs to the end. From 7 of 10 bytes that is 7, 8 and 9, and Memory()[2] is 9.
    doc.SaveRangeToStream(out, 7, -1);
    EXPECT_EQ(3, out.GetSize());
    EXPECT_EQ(9, out.Memory()[2]);
    // 8 + 5 reaches past the 10 bytes, which is refused with a stream error.
    EXPECT_THROW(doc.SaveRangeToStream(out, 8, 5), EStreamError);
}

TEST(DocumentFiles, SetDataSizeFillsAndHonoursTheFixedSize) {
    TVIDDocument doc;
    // New bytes from growing are filled with FillByte.
    doc.FillByte = 0x5A;
    doc.SetDataSize(3);
    EXPECT_EQ((std::vector<uint8_t>{0x5A, 0x5A, 0x5A}), Contents(doc));
    EXPECT_TRUE(doc.GetModified());
    // With the size fixed, 3 to 4 is refused, yet 3 to 0 and then 0 to 2 are accepted.
    doc.NoSizeChange = true;
    try {
        doc.SetDataSize(4);
        FAIL();
    } catch (const EVIDarOdurir& e) {
        EXPECT_STREQ("Cannot change fixed filesize", e.what());
    }
    EXPECT_EQ(3, doc.GetDataSize());
    doc.SetDataSize(0);
    doc.SetDataSize(2);
    EXPECT_EQ(2, doc.GetDataSize());
}

TEST(DocumentFiles, ModifiedNeedsDataOrAnExistingFile) {
    TVIDDocument doc;
    doc.CreateEmptyFile("no-such-file.bin");
    // The file does not exist and there is no data, so SetModified(true) is ignored. One byte of
    // data makes the document modified.
    doc.SetModified(true);
    EXPECT_FALSE(doc.GetModified());
    doc.SetDataSize(1);
    EXPECT_TRUE(doc.GetModified());
}

TEST(FileOps, TempNamesAreFreeTickNames) {
    // A temporary name is eight upper-case hex digits plus ".VIDT" under some directory, and no
    // file of that name exists yet.
    const std::string name = GetTempName();
    EXPECT_TRUE(std::regex_match(name, std::regex(".*/[0-9A-F]{8}\\.VIDT"))) << name;
    EXPECT_FALSE(Exists(name));
}
