/*
 * Drives TVIDEditorCore's editing primitives on small byte arrays loaded through the test
 * fixtures. It checks the resulting bytes, change marks, selection, modified flag, undo storage
 * and the exact text of thrown EVIDarOdurir errors. Each test builds its own editor, so no state
 * is shared between tests. Several tests also check that a refused operation leaves both the data
 * and the undo storage as they were.
 */
#include "hexeditor/core/bytes/vid_errors.h"
#include "hexeditor/core/edit/vid_editor_core_ex.h"
#include "tests/support/editor_fixtures.h"

#include <gtest/gtest.h>

#include <climits>

using namespace vid;
using testsupport::Contents;
using testsupport::LoadBytes;

namespace {

using Bytes = std::vector<uint8_t>;

// Fails if f returns normally. An EVIDarOdurir must carry exactly the given message, and an
// exception of any other type leaves this function for gtest to report.
void ExpectMessage(const std::function<void()>& f, const std::string& message) {
    try {
        f();
        ADD_FAILURE() << "no exception, expected " << message;
    } catch (const EVIDarOdurir& e) {
        EXPECT_EQ(message, e.what());
    }
}

} // namespace

TEST(EditorPrimitives, NibbleShiftsAndTheirUndo) {
    struct Case {
        bool insert, high;
        Bytes before, after;
    };
    // Deleting the high nibble of {0xAB, 0xCD, 0xEF} packs B C D E F plus a zero pad into {0xBC,
    // 0xDE, 0xF0}. Inserts grow the data by one byte, while deletes keep the size.
    for (const Case& c : {Case{true, true, {0xAB, 0xCD}, {0x0A, 0xBC, 0xD0}},
                          Case{true, false, {0xAB, 0xCD}, {0xA0, 0xBC, 0xD0}},
                          Case{false, true, {0xAB, 0xCD, 0xEF}, {0xBC, 0xDE, 0xF0}},
                          Case{false, false, {0xAB, 0xCD, 0xEF}, {0xAC, 0xDE, 0xF0}}}) {
        SCOPED_TRACE(testing::Message() << c.insert << c.high);
        TVIDEditorCore e;
        LoadBytes(e, c.before);
        EXPECT_TRUE(c.insert ? e.InsertNibble(0, c.high) : e.DeleteNibble(0, c.high));
        EXPECT_EQ(c.after, Contents(e));
        e.Undo();
        EXPECT_EQ(c.before, Contents(e));
        // Undoing back to the loaded state also clears the modified flag.
        EXPECT_FALSE(e.GetModified());
        EXPECT_TRUE(e.Redo());
        EXPECT_EQ(c.after, Contents(e));
    }
    TVIDEditorCore empty;
    EXPECT_TRUE(empty.InsertNibble(0, true)) << "on empty data a zero byte is appended";
    EXPECT_EQ(Bytes{0}, Contents(empty));
    // A position past the end or a negative one returns false instead of throwing.
    EXPECT_FALSE(empty.InsertNibble(5, true));
    EXPECT_FALSE(empty.DeleteNibble(-1, true));
}

TEST(EditorPrimitives, FixedSizeRefusesSizeChangesAndTrimsReplacements) {
    TVIDEditorCore e;
    LoadBytes(e, {1, 2, 3, 4, 5, 6});
    e.SetFixedFileSize(true);
    const uint8_t buf[4] = {0xA, 0xB, 0xC, 0xD};
    // Size-changing inserts and appends are refused with the undo storage message, and the
    // contents stay as they were.
    ExpectMessage([&] { e.InsertBuffer(buf, 2, 1); }, "Cannot update undo storage");
    ExpectMessage([&] { e.AppendBuffer(buf, 2); }, "Cannot update undo storage");
    ExpectMessage([&] { e.SetDataSize(9); }, "Cannot change fixed filesize");
    EXPECT_EQ((Bytes{1, 2, 3, 4, 5, 6}), Contents(e));

    // With old count 3 and new count 1, fixed size writes min(3, 1) = 1 byte and leaves bytes 1
    // and 2 alone.
    EXPECT_EQ(1, e.Replace(buf, 0, 3, 1)) << "only the smaller count is written";
    EXPECT_EQ((Bytes{0xA, 2, 3, 4, 5, 6}), Contents(e));

    e.NewSelection(2, 3);
    // Selection 2 to 3 is two bytes, so only 0xA and 0xB of the four are written.
    e.ReplaceSelection(buf, 4);
    EXPECT_EQ((Bytes{0xA, 2, 0xA, 0xB, 5, 6}), Contents(e)) << "only the selection length";

    e.SetDataSize(0);
    e.SetDataSize(3);
    EXPECT_EQ(3, e.GetDataSize()) << "emptying and growing from empty stay allowed";
}

TEST(EditorPrimitives, OverwritesMarkTheChangeMapAndSameValuesRecordNothing) {
    TVIDEditorCore e;
    LoadBytes(e, {1, 2, 3, 4});
    // Writing 2 over 2 is no edit: the data is not modified and no undo record is made.
    e.IntChangeByte(2, 2, 1, 4, 2);
    EXPECT_FALSE(e.GetModified());
    EXPECT_EQ(0, e.UndoStorage().Count());
    e.IntChangeByte(2, 9, 1, 4, 2);
    EXPECT_TRUE(e.GetModified());
    EXPECT_TRUE(e.HasChanged(1));
    EXPECT_FALSE(e.HasChanged(0));

    // The old value 0x0403 is the bytes 3 and 4 at positions 2 and 3, low byte first; the new
    // value changes only position 3.
    e.IntChangeWideChar(0x0403, 0x0503, 2, 6, 2);
    EXPECT_EQ((Bytes{1, 9, 3, 5}), Contents(e));
    EXPECT_FALSE(e.HasChanged(2)) << "a byte that kept its value is not marked";
    EXPECT_TRUE(e.HasChanged(3));

    const uint8_t ins[2] = {7, 7};
    // Inserting two bytes at 1 moves the marks at 1 and 3 to 3 and 5.
    e.InsertBuffer(ins, 2, 1);
    // The inserted bytes are unmarked; the overwritten ones (1 and 3) moved on.
    for (int p = 1; p < e.GetDataSize(); ++p) {
        EXPECT_EQ(p == 3 || p == 5, e.HasChanged(p)) << p;
    }
}

TEST(EditorPrimitives, InsertAppendReplaceAndDelete) {
    TVIDEditorCore e;
    LoadBytes(e, {0, 1, 2, 3, 4, 5, 6, 7});
    const uint8_t buf[3] = {0xA, 0xB, 0xC};
    e.InsertBuffer(buf, 2, 3);
    EXPECT_EQ((Bytes{0, 1, 2, 0xA, 0xB, 3, 4, 5, 6, 7}), Contents(e));
    // After an insert the selection covers the inserted bytes, here 3 to 4.
    EXPECT_EQ(3, e.SelLower());
    EXPECT_EQ(4, e.SelUpper());
    e.AppendBuffer(buf, 3);
    EXPECT_EQ(13, e.GetDataSize());
    EXPECT_EQ(0xC, e.GetDataAt(12));
    // Bytes 0 and 1 become the three bytes of buf, which grows the data by one byte.
    e.Replace(buf, 0, 2, 3);
    EXPECT_EQ((Bytes{0xA, 0xB, 0xC, 2}), Bytes(e.GetFastPointer(), e.GetFastPointer() + 4));
    e.NewSelection(1, 2);
    // Removes 0xB and 0xC at 1 and 2.
    e.DeleteSelection();
    EXPECT_EQ((Bytes{0xA, 2, 0xA, 0xB}), Bytes(e.GetFastPointer(), e.GetFastPointer() + 4));
    EXPECT_FALSE(e.HasSelection());
    e.ConvertRange(0, 1, TVIDTranslationKind::tkAsIs, TVIDTranslationKind::tkBCD);
    EXPECT_EQ(0x25, e.GetDataAt(0)) << "line feed in EBCDIC";
}

TEST(EditorPrimitives, EraseWorksInUnits) {
    TVIDEditorCore e;
    LoadBytes(e, {1, 2, 3, 4, 5});
    e.SetBytesPerUnit(2);
    e.SetInsertMode(true);
    e.SeekToEOF();
    // The cursor sits at position 5, one past the last byte.
    EXPECT_EQ(e.GetDataSize(), e.GetPositionAtCursor(e.Cursor().Col, e.Cursor().Row));
    // With 2-byte units, the five bytes end in the one-byte unit {5}.
    e.InternalErase(true);
    EXPECT_EQ((Bytes{1, 2, 3, 4}), Contents(e)) << "the incomplete last unit loses one byte";
    e.Seek(1, 0);
    // Removes bytes 0 and 1, the unit that holds the cursor.
    e.InternalErase(false);
    EXPECT_EQ((Bytes{3, 4}), Contents(e)) << "delete takes the whole unit at the cursor";
}

TEST(EditorPrimitives, BufferFromFileAndTextForms) {
    TVIDEditorCore e;
    LoadBytes(e, {'a', 'b', 'c', 'd'});
    int32_t count = 10;
    // The count is cut to the 2 bytes left from position 2 and written back.
    EXPECT_EQ((Bytes{'c', 'd'}), e.BufferFromFile(2, count));
    EXPECT_EQ(2, count);
    count = 1;
    // Position 4 equals the size, so no byte is left to read.
    ExpectMessage([&] { e.BufferFromFile(4, count); }, "Invalid buffer from file argument");
    EXPECT_EQ("abcd", e.GetAsText());
    EXPECT_EQ("61626364", e.GetAsHex());
    e.NewSelection(1, 2);
    EXPECT_EQ("bc", e.GetSelectionAsText());
    EXPECT_EQ("6263", e.GetSelectionAsHex());
    // Replaces the whole contents, not just the selection.
    e.SetAsHex("0A0B");
    EXPECT_EQ((Bytes{0x0A, 0x0B}), Contents(e));
}

TEST(EditorPrimitives, GrowthBeyondTwoGibibytesIsRefused) {
    TVIDEditorCore e;
    LoadBytes(e, {1, 2, 3});
    const uint8_t one = 1;
    // The size check comes before the buffer is read, so a short one is safe here.
    ExpectMessage([&] { e.InsertBuffer(&one, INT32_MAX - 2, 0); },
                  "The data would exceed 2147483647 bytes");
    // From 3 bytes, appending INT32_MAX - 1 would reach INT32_MAX + 2.
    ExpectMessage([&] { e.AppendBuffer(&one, INT32_MAX - 1); },
                  "The data would exceed 2147483647 bytes");
    // Replacing 1 of the 3 bytes with INT32_MAX - 1 would leave INT32_MAX + 1.
    ExpectMessage([&] { e.Replace(&one, 0, 1, INT32_MAX - 1); },
                  "The data would exceed 2147483647 bytes");
    EXPECT_EQ((Bytes{1, 2, 3}), Contents(e));
    // Refused growth leaves no undo record.
    EXPECT_EQ(0, e.UndoStorage().Count());
}
