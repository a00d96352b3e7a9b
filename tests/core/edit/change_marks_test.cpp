// Change marks follow their bytes through inserts and removals, and undo and
// redo bring back the marks each step found.
#include "hexeditor/core/edit/vid_editor_core.h"
#include "tests/support/editor_fixtures.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vid;
using testsupport::LoadBytes;

namespace {

using Marks = std::vector<int32_t>;

// Lists, in ascending order, each position whose byte HasChanged reports as changed.
Marks MarkedPositions(const TVIDEditorCore& e) {
    Marks out;
    for (int32_t p = 0; p < e.GetDataSize(); ++p) {
        if (e.HasChanged(p)) {
            out.push_back(p);
        }
    }
    return out;
}

} // namespace

TEST(ChangeMarks, FollowTheirBytesAndComeBackWithUndoAndRedo) {
    const uint8_t buf[3] = {0xA, 0xB, 0xC};
    struct Case {
        const char* name;
        std::function<void(TVIDEditorCore&)> edit;
        Marks after;
    };
    // The expected marks follow the bytes. Deleting byte 3 moves mark 5 to 4. Removing two leading
    // bytes gives 0 and 3. Inserting two bytes at 2 gives 4 and 7. Replacing at 1 by more bytes
    // drops mark 2 and moves 5 to 6. Shrinking to 4 keeps only 2, and inserting a nibble leaves no
    // marks.
    const Case cases[] = {
        {"Delete in overwrite mode",
         [](TVIDEditorCore& e) {
             e.Seek(3, 0);
             e.InternalErase(false);
         },
         {2, 4}},
        {"Backspace in overwrite mode",
         [](TVIDEditorCore& e) {
             e.Seek(4, 0);
             e.InternalErase(true);
         },
         {2, 4}},
        {"delete a selection",
         [](TVIDEditorCore& e) {
             e.NewSelection(0, 1);
             e.DeleteSelection();
         },
         {0, 3}},
        {"insert", [&](TVIDEditorCore& e) { e.InsertBuffer(buf, 2, 1); }, {4, 7}},
        {"replace in place", [&](TVIDEditorCore& e) { e.Replace(buf, 5, 1, 1); }, {2}},
        {"replace by more", [&](TVIDEditorCore& e) { e.Replace(buf, 1, 2, 3); }, {6}},
        {"convert",
         [](TVIDEditorCore& e) {
             e.ConvertRange(0, 7, TVIDTranslationKind::tkAsIs, TVIDTranslationKind::tkMac);
         },
         {2, 5}},
        {"insert a nibble", [](TVIDEditorCore& e) { e.InsertNibble(1, true); }, {}},
        {"delete a nibble", [](TVIDEditorCore& e) { e.DeleteNibble(4, false); }, {2}},
        {"shrink", [](TVIDEditorCore& e) { e.SetDataSize(4); }, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TVIDEditorCore e;
        LoadBytes(e, {0, 1, 2, 3, 4, 5, 6, 7});
        // Bytes 2 and 5 are changed here, so they carry marks before each edit.
        e.IntChangeByte(2, 0x20, 2, 6, 2);
        e.IntChangeByte(5, 0x50, 5, 12, 2);
        ASSERT_EQ((Marks{2, 5}), MarkedPositions(e));
        c.edit(e);
        EXPECT_EQ(c.after, MarkedPositions(e)) << "after the edit";
        // Undo must bring back the marks from before the edit, and Redo the marks from after it.
        e.Undo();
        EXPECT_EQ((Marks{2, 5}), MarkedPositions(e)) << "after undo";
        ASSERT_TRUE(e.Redo());
        EXPECT_EQ(c.after, MarkedPositions(e)) << "after redo";
    }
}
