/*
 * Tests the undo storage of the editor core: the byte layout of a change record, writing the
 * storage to a file, trimming to a size limit, redo and combined steps, size changes, update
 * brackets and batches, and recovery from damaged records. A second group tests bookmarks:
 * setting, toggling, moving with inserts and deletes, undo and redo, and jumping to them. Each
 * test loads bytes through the fixture helpers and reads the raw storage through Image() or
 * MutableImage().
 */
#include "hexeditor/core/bytes/vid_errors.h"
#include "hexeditor/core/edit/vid_editor_core_ex.h"
#include "tests/support/editor_fixtures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace vid;
using testsupport::Contents;
using testsupport::LoadBytes;

namespace {

using Bytes = std::vector<uint8_t>;

// Reads a native-endian int32 at a byte offset of the storage image; memcpy is used because record
// fields sit at unaligned offsets such as 25 and 33.
int32_t IntAt(std::span<const uint8_t> image, size_t offset) {
    int32_t v;
    std::memcpy(&v, image.data() + offset, 4);
    return v;
}

} // namespace

// A record is framed by its own length at offset 0 and again in its last four bytes. The plain
// case is 34 bytes: four bytes of length, flags at 4, fields up to the unit size at 25, the old
// byte at 29, and the trailing length at 30. A description adds its bytes and then its length (30
// + 3 + 4 + 4 = 41). A selection adds three ints at 30, 34 and 38 (30 + 12 + 4 = 46).
TEST(UndoStorage, RecordSizesAndLayout) {
    struct Case {
        const char* what;
        bool selection;
        std::string desc;
        int32_t size;
    };
    for (const Case& c : {Case{"plain", false, "", 34}, Case{"with selection", true, "", 46},
                          Case{"described", false, "abc", 41}}) {
        SCOPED_TRACE(c.what);
        TVIDEditorCore e;
        LoadBytes(e, {0x10, 0x20, 0x30, 0x40});
        if (c.selection) {
            e.NewSelection(1, 2);
        }
        // The arguments are the old byte, the new byte, the position, column and row, and the
        // description; the old byte 0x30 is what the record keeps at offset 29.
        e.IntChangeByte(0x30, 0x99, 2, 6, 2, c.desc);
        const auto image = e.UndoStorage().Image();
        ASSERT_EQ(static_cast<size_t>(c.size), image.size());
        EXPECT_EQ(c.size, IntAt(image, 0));
        EXPECT_EQ(c.size, IntAt(image, image.size() - 4));
        const auto flags = static_cast<TVIDUndoFlags>(IntAt(image, 4));
        EXPECT_EQ(ufKindBytesChanged, GetUndoKind(flags));
        EXPECT_EQ(c.selection, Has(flags, ufFlagHasSelection));
        EXPECT_EQ(!c.desc.empty(), Has(flags, ufFlagHasDescription));
        EXPECT_EQ(2, IntAt(image, 12)); // Pos
        EXPECT_EQ(1, IntAt(image, 16)); // Count
        EXPECT_EQ(1, IntAt(image, 25)); // BytesPerUnit
        EXPECT_EQ(0x30, image[29]);     // the old byte
        if (!c.desc.empty()) {
            EXPECT_EQ(0, std::memcmp(image.data() + 30, "abc", 3));
            EXPECT_EQ(3, IntAt(image, 33));
        }
        if (c.selection) {
            EXPECT_EQ(1, IntAt(image, 30));
            EXPECT_EQ(2, IntAt(image, 34));
            EXPECT_EQ(1, IntAt(image, 38));
        }
    }
}

// The dump must hold exactly the in-memory image, and it must report failure rather than throw
// when the target folder does not exist.
TEST(UndoStorage, DumpWritesExactlyTheRecords) {
    testsupport::TempDir dir;
    TVIDEditorCoreEx e;
    LoadBytes(e, {1, 2, 3});
    e.IntChangeByte(1, 5, 0, 2, 2);
    e.IntChangeByte(2, 6, 1, 4, 2, "x");
    ASSERT_TRUE(e.DumpUndoStorage(dir.File("undo.bin")));
    const auto image = e.UndoStorage().Image();
    EXPECT_EQ(Bytes(image.begin(), image.end()), testsupport::ReadFile(dir.File("undo.bin")));
    EXPECT_FALSE(e.DumpUndoStorage(dir.File("no/such/dir/undo.bin")));
}

// Each one-byte record is 34 bytes, so a limit of 100 leaves three records (102 bytes). The size
// may pass the limit by up to one record before trimming, hence the 100 + 34 bound.
TEST(UndoStorage, MaxUndoDropsTheOldestRecords) {
    TVIDEditorCore e;
    LoadBytes(e, Bytes(20, 0));
    e.SetMaxUndo(100);
    for (int i = 0; i < 10; ++i) {
        // Step i sets byte i to i + 1, so undoing the three kept steps (i = 9, 8, 7) clears bytes
        // 7 to 9 and leaves 1..7 in front.
        e.IntChangeByte(0, static_cast<uint8_t>(i + 1), i, 2 + 2 * i, 2);
        EXPECT_LE(e.UndoStorage().Size(), 100 + 34);
    }
    EXPECT_EQ(3, e.UndoStorage().Count());
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(e.GetCanUndo());
        e.Undo();
    }
    EXPECT_FALSE(e.GetCanUndo());
    const Bytes bytes = Contents(e);
    EXPECT_EQ((Bytes{1, 2, 3, 4, 5, 6, 7, 0, 0, 0}), Bytes(bytes.begin(), bytes.begin() + 10));
}

// A step recorded without a description reports the default text. Undo and redo move the
// changed-byte marks along with the data. Undoing every step clears the modified flag.
TEST(UndoStorage, RedoReappliesAndCombinedGroupsCannotBeRedone) {
    TVIDEditorCore e;
    LoadBytes(e, {1, 2, 3, 4});
    e.IntChangeByte(2, 7, 1, 4, 2, "seven");
    e.IntChangeByte(3, 8, 2, 6, 2);
    EXPECT_EQ("Change Byte(s)", e.GetUndoDescription());
    e.Undo();
    EXPECT_EQ((Bytes{1, 7, 3, 4}), Contents(e));
    EXPECT_EQ("seven", e.GetUndoDescription());
    EXPECT_FALSE(e.HasChanged(2));
    EXPECT_TRUE(e.HasChanged(1));
    ASSERT_TRUE(e.GetCanRedo());
    EXPECT_TRUE(e.Redo());
    EXPECT_EQ((Bytes{1, 7, 8, 4}), Contents(e));
    EXPECT_TRUE(e.HasChanged(2));
    EXPECT_EQ("Change Byte(s)", e.GetUndoDescription());
    EXPECT_FALSE(e.GetCanRedo());
    e.Undo();
    e.Undo();
    EXPECT_EQ((Bytes{1, 2, 3, 4}), Contents(e));
    EXPECT_FALSE(e.GetModified());

    e.IntChangeByte(1, 5, 0, 2, 2);
    e.IntChangeByte(2, 6, 1, 4, 2);
    // Merges the last two steps into one with the given description; the merged step undoes both
    // changes at once and offers nothing to redo.
    e.CombineUndo(2, "both");
    EXPECT_EQ("both", e.GetUndoDescription());
    e.Undo();
    EXPECT_EQ((Bytes{1, 2, 3, 4}), Contents(e));
    EXPECT_FALSE(e.GetCanRedo());
    EXPECT_FALSE(e.GetCanUndo());
}

// Growing to 6 pads with zeros, so undoing the shrink gives back the padded six bytes and a second
// undo returns to four.
TEST(UndoStorage, SizeChangesAndSnapshots) {
    TVIDEditorCoreEx e;
    LoadBytes(e, {1, 2, 3, 4});
    e.SetDataSize(6);
    e.SetDataSize(2);
    e.Undo();
    EXPECT_EQ((Bytes{1, 2, 3, 4, 0, 0}), Contents(e));
    e.Undo();
    EXPECT_EQ((Bytes{1, 2, 3, 4}), Contents(e));

    // A snapshot step is recorded as kind ufKindAllData and, without a description, reports "All
    // data saved".
    e.CreateRangeUndo(10, 0, "");
    EXPECT_FALSE(e.GetModified()) << "a range step does not mark the data modified";
    EXPECT_EQ(ufKindAllData, e.UndoStorage().GetLastUndoKind());
    EXPECT_EQ("All data saved", e.GetUndoDescription());
}

// Inside the UndoBeginUpdate bracket, changes are applied and mark the data modified but add no
// record, and the description falls back to "No Undo". Calling Undo there empties the storage and
// sets the update count back to zero.
TEST(UndoStorage, DescriptionsAndTheUpdateBracket) {
    TVIDEditorCore e;
    LoadBytes(e, {1, 2});
    EXPECT_EQ("No Undo", e.GetUndoDescription());
    e.IntChangeByte(1, 3, 0, 2, 2, "mine");
    EXPECT_EQ("mine", e.GetUndoDescription());
    e.UndoBeginUpdate();
    EXPECT_EQ("No Undo", e.GetUndoDescription());
    e.IntChangeByte(2, 4, 1, 4, 2);
    EXPECT_EQ(1, e.UndoStorage().Count()) << "nothing is recorded inside the bracket";
    EXPECT_TRUE(e.GetModified());
    e.Undo(); // not possible inside the bracket: the storage is emptied
    EXPECT_EQ(0, e.UndoStorage().Count());
    EXPECT_EQ(0, e.UndoStorage().UpdateCount());
}

// A described batch turns the changes between begin and end into one step, so the count is 2: the
// earlier change plus the batch. An empty batch returns 0 and leaves the image byte for byte as it
// was.
TEST(UndoStorage, RangeUndoBatches) {
    TVIDEditorCoreEx e;
    LoadBytes(e, {1, 2, 3, 4});
    e.IntChangeByte(1, 9, 0, 2, 2);
    const auto before = e.UndoStorage().Image();
    const Bytes image(before.begin(), before.end());

    e.UndoBeginUpdate("batch");
    EXPECT_EQ(0, e.UndoEndUpdate());
    const auto after = e.UndoStorage().Image();
    EXPECT_EQ(image, Bytes(after.begin(), after.end())) << "an empty batch leaves no step";

    e.UndoBeginUpdate("batch");
    e.IntChangeByte(2, 7, 1, 4, 2);
    e.IntChangeByte(3, 7, 2, 6, 2);
    e.UndoEndUpdate();
    EXPECT_EQ(2, e.UndoStorage().Count());
    EXPECT_EQ("batch", e.GetUndoDescription());
    e.Undo();
    EXPECT_EQ((Bytes{9, 2, 3, 4}), Contents(e));

    // With no description the batch still becomes one step, reported as "All data saved", and
    // undoing it removes only the change made inside it.
    e.UndoBeginUpdate(); // undescribed, but range undo mode stays on
    e.IntChangeByte(4, 5, 3, 8, 2);
    e.UndoEndUpdate();
    EXPECT_EQ("All data saved", e.GetUndoDescription());
    e.Undo();
    EXPECT_EQ((Bytes{9, 2, 3, 4}), Contents(e));
}

// The one-byte record with description "d" is 30 + 1 + 4 + 4 = 39 bytes, so an offset of 4 from
// the end hits the trailing length and 8 hits the description length. In every case Undo empties
// the storage instead of reading the record, and the changed byte stays.
TEST(UndoStorage, DamagedRecordsResetTheStorageInsteadOfBeingRead) {
    struct Case {
        const char* what;
        size_t offset; // from the end when negative use
        int32_t value;
    };
    for (const Case& c :
         {Case{"trailing length too large", 4, 100000}, Case{"trailing length too small", 4, 3},
          Case{"description longer than its record", 8, 5000}}) {
        SCOPED_TRACE(c.what);
        TVIDEditorCore e;
        LoadBytes(e, {1, 2, 3});
        e.IntChangeByte(1, 2, 0, 2, 2, "d");
        auto image = e.UndoStorage().MutableImage();
        std::memcpy(image.data() + image.size() - c.offset, &c.value, 4);
        e.Undo();
        EXPECT_EQ(0, e.UndoStorage().Size());
        EXPECT_FALSE(e.GetCanUndo());
        EXPECT_EQ((Bytes{2, 2, 3}), Contents(e)) << "the bytes are left as they are";
    }
}

// Setting a bookmark again with the same position and field clears it (position -1), while a
// different field moves it. Index 10 throws EVIDarOdurir, both on read and on write.
TEST(Bookmarks, ToggleMoveAndClear) {
    TVIDEditorCore e;
    LoadBytes(e, Bytes(100, 0));
    e.SetBookmarkVals(3, 10, false);
    e.SetBookmarkVals(3, 10, false);
    EXPECT_EQ(-1, e.GetBookmark(3).Position) << "setting it again where it is clears it";
    e.SetBookmarkVals(3, 10, false);
    e.SetBookmarkVals(3, 10, true);
    EXPECT_EQ((TVIDBookmark{10, true}), e.GetBookmark(3)) << "the other field moves it there";
    EXPECT_THROW(e.GetBookmark(10), EVIDarOdurir);
    EXPECT_THROW(e.SetBookmarkVals(10, 1, false), EVIDarOdurir);

    e.SetBookmarkVals(1, 50, false);
    e.SetBookmarkVals(2, 95, false);
    const Bytes ten(10, 7);
    // Inserting ten bytes at 20 shifts the bookmark at 50 to 60 and clears the one at 95.
    e.InsertBuffer(ten.data(), 10, 20);
    EXPECT_EQ(60, e.GetBookmark(1).Position);
    EXPECT_EQ(-1, e.GetBookmark(2).Position) << "105 is beyond the 100 bytes present";
    const TVIDBookmarks afterInsert = e.Bookmarks();

    e.SetBookmarkVals(4, 15, false);
    e.SetBookmarkVals(5, 30, false);
    e.NewSelection(10, 19);
    // Deleting bytes 10 to 19 pulls the bookmark at 30 back by ten, to 20; the one at 15, inside
    // the deleted range, keeps its position.
    e.DeleteSelection();
    EXPECT_EQ(20, e.GetBookmark(5).Position);
    EXPECT_EQ(15, e.GetBookmark(4).Position);
    e.Undo();
    EXPECT_EQ(30, e.GetBookmark(5).Position) << "undo puts a moved bookmark back";

    e.Undo(); // the insertion
    EXPECT_EQ(50, e.GetBookmark(1).Position);
    const TVIDBookmarks beforeRedo = e.Bookmarks();
    // Redo puts back the whole bookmark array saved with the insertion step, not just the moved
    // entries.
    EXPECT_TRUE(e.Redo());
    EXPECT_EQ(60, e.GetBookmark(1).Position) << "redo restores the whole array";
    EXPECT_NE(beforeRedo, e.Bookmarks());
    EXPECT_EQ(afterInsert[1], e.Bookmarks()[1]);
}

// GotoBookmark returns false for an unset bookmark. A set one moves the caret and picks the hex or
// character field from the bookmark's flag.
TEST(Bookmarks, GotoBookmark) {
    TVIDEditorCore e;
    LoadBytes(e, Bytes(16, 0));
    EXPECT_FALSE(e.GotoBookmark(0));
    e.SetBookmarkVals(0, 5, true);
    EXPECT_TRUE(e.GotoBookmark(0));
    EXPECT_EQ(5, e.GetCursorPos());
    EXPECT_TRUE(e.CaretInCharField());

    // Position 16 equals the data size: it is reachable only in insert mode, and in overwrite mode
    // the jump fails and clears the bookmark.
    e.SetBookmarkVals(1, 16, false);
    e.SetInsertMode(true);
    EXPECT_TRUE(e.GotoBookmark(1)) << "the position just past the end in insert mode";
    e.SetInsertMode(false);
    EXPECT_FALSE(e.GotoBookmark(1));
    EXPECT_EQ(-1, e.GetBookmark(1).Position) << "a bookmark past the data is cleared";
}
