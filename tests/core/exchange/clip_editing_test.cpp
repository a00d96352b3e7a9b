// Copying, pasting and placing dropped bytes on an editor core: units, fixed
// sizes, drops inside, onto and beyond the selection, moves and file lists.
#include "hexeditor/core/exchange/vid_clip_editing.h"

#include "hexeditor/core/bytes/vid_errors.h"
#include "hexeditor/core/edit/vid_editor_core.h"
#include "hexeditor/core/exchange/vid_clip_snapshot.h"
#include "tests/support/editor_fixtures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace vid;
using testsupport::Contents;
using testsupport::LoadBytes;
using Bytes = std::vector<uint8_t>;

namespace {

// Copies a C string into bytes, without the terminating zero.
Bytes Str(const char* s) {
    return Bytes(s, s + std::strlen(s));
}

void Select(TVIDEditorCore& e, int32_t from, int32_t to) {
    e.NewSelection(from, to);
}

// Clears the selection first so that the cursor move leaves a bare caret at pos.
void PlaceCaret(TVIDEditorCore& e, int32_t pos) {
    e.ResetSelection(false);
    e.MoveCursor(e.GetCursorAtPos(pos, false));
}

} // namespace

// Copy needs a selection. Cut also needs a writable view and a changeable size. Paste needs a
// writable view, and with a fixed size it also needs data to overwrite.
TEST(ClipEditing, CopyCutAndPasteAreAllowedByTheEditorState) {
    struct Case {
        const char* what;
        int32_t size;
        bool select, readOnly, fixed;
        bool copy, cut, paste;
    };
    const Case cases[] = {
        {"selection", 4, true, false, false, true, true, true},
        {"no selection", 4, false, false, false, false, false, true},
        {"read-only view", 4, true, true, false, true, false, false},
        {"fixed size", 4, true, false, true, true, false, true},
        {"fixed size, no data", 0, false, false, true, false, false, false},
        {"no data", 0, false, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        TVIDEditorCore e;
        LoadBytes(e, Bytes(static_cast<size_t>(c.size), 7));
        if (c.select) {
            Select(e, 1, 2);
        }
        e.ReadOnlyView = c.readOnly;
        e.NoSizeChange = c.fixed;
        EXPECT_EQ(c.copy, CanCopy(e)) << c.what;
        EXPECT_EQ(c.cut, CanCut(e)) << c.what;
        EXPECT_EQ(c.paste, CanPasteInto(e)) << c.what;
    }
}

TEST(ClipEditing, SnapshotKeepsTheCopiedBytesAndNamesTheVirtualFile) {
    TVIDEditorCore e;
    e.CreateEmptyFile(""); // a new document is "Untitled"
    const Bytes data{'a', 'b', 0, 'd', 'e'};
    e.AppendBuffer(data.data(), 5);
    // A backwards selection from 3 to 1 still copies bytes 1 to 3, and the snapshot keeps its own
    // copy, so the later SetDataAt does not reach it.
    Select(e, 3, 1); // backwards: copy starts at the smaller end
    const TVIDClipSnapshot snap = SnapshotSelection(e, false);
    e.SetDataAt(1, 'X');
    EXPECT_EQ((Bytes{'b', 0, 'd'}), Bytes(snap.Bytes().begin(), snap.Bytes().end()));
    EXPECT_EQ("Dump of Untitled.bin", snap.VirtualFileName());
    // The text form stops at the zero byte at index 1, so only "b" counts.
    EXPECT_EQ(1u, snap.TextSize()); // "b", the zero ends the text
    Bytes priv(snap.PrivateSize());
    snap.WritePrivate(priv.data());
    EXPECT_EQ(EncodePrivatePayload(Bytes{'b', 0, 'd'}), priv);
}

TEST(ClipEditing, PasteTakesWholeUnitsAtAUnitStart) {
    struct Case {
        size_t offered;
        int32_t taken;
    };
    TVIDEditorCore e;
    LoadBytes(e, Bytes(16, 0));
    e.SetBytesPerUnit(4);
    // With four bytes per unit, offers are rounded down to whole units: 7 gives 4, 3 gives 0.
    for (const Case c : {Case{3, 0}, Case{7, 4}, Case{8, 8}, Case{0, 0}}) {
        EXPECT_EQ(c.taken, WholeUnits(e, c.offered)) << c.offered;
    }
    // A huge offer is capped at the largest multiple of 4 that fits in an int32, 0x7FFFFFFC.
    EXPECT_EQ(0x7FFFFFFC, WholeUnits(e, size_t{1} << 40));

    // The caret at 6 lies inside the unit starting at 4, so the four bytes are inserted at 4 and
    // the size grows from 16 to 20.
    PlaceCaret(e, 6);
    PasteData(e, Bytes{1, 2, 3, 4}, kDescPaste);
    const Bytes after = Contents(e);
    EXPECT_EQ((Bytes{0, 0, 0, 0, 1, 2, 3, 4, 0, 0}), Bytes(after.begin(), after.begin() + 10));
    EXPECT_EQ(20, e.GetDataSize());
    EXPECT_EQ(kDescPaste, e.GetUndoDescription());
}

TEST(ClipEditing, PasteWithFixedSizeOverwritesUpToTheEnd) {
    TVIDEditorCore e;
    LoadBytes(e, Str("abcdefgh"));
    e.NoSizeChange = true;
    PlaceCaret(e, 6);
    // With a fixed size, the paste overwrites from the caret and only the two bytes that fit
    // before the end (6 and 7) are taken.
    PasteData(e, Str("12345"), kDescPaste);
    EXPECT_EQ(Str("abcdef12"), Contents(e));

    Select(e, 1, 3);
    // Over a selection of three bytes, a one-byte paste overwrites only the first selected byte;
    // the other two remain.
    PasteData(e, Str("Z"), kDescPaste);
    EXPECT_EQ(Str("aZcdef12"), Contents(e)); // at most the selection, never a shrink
}

TEST(ClipEditing, DroppedBytesLandByTheirRules) {
    struct Case {
        const char* what;
        bool fixed;
        int32_t selFrom, selTo; // -1: no selection
        int32_t p;
        bool placed;
        const char* result;
    };
    // Without a fixed size, a drop inserts at p, replaces a selection that contains p, and appends
    // when p is at the end. With a fixed size it overwrites from p or over the selection, stops at
    // the end, and does nothing at or past the end while still reporting success. A negative p
    // fails.
    const Case cases[] = {
        {"insert at p", false, -1, -1, 2, true, "ab12cdef"},
        {"onto the selection replaces it", false, 1, 3, 2, true, "a12ef"},
        {"beyond the end appends", false, -1, -1, 6, true, "abcdef12"},
        {"negative position fails", false, -1, -1, -1, false, "abcdef"},
        {"fixed: overwrites from p", true, 4, 4, 1, true, "a12def"},
        {"fixed: overwrite stops at the end", true, -1, -1, 5, true, "abcde1"},
        {"fixed: onto the selection", true, 1, 3, 3, true, "a12def"},
        {"fixed: beyond the end does nothing", true, -1, -1, 6, true, "abcdef"},
    };
    for (const Case& c : cases) {
        TVIDEditorCore e;
        LoadBytes(e, Str("abcdef"));
        PlaceCaret(e, 0);
        if (c.selFrom >= 0) {
            Select(e, c.selFrom, c.selTo);
        }
        e.NoSizeChange = c.fixed;
        EXPECT_EQ(c.placed, PlaceDroppedBytes(e, Str("12"), c.p, false)) << c.what;
        EXPECT_EQ(Str(c.result), Contents(e)) << c.what;
        if (c.placed && std::string(c.result) != "abcdef") {
            EXPECT_EQ(kDescDropped, e.GetUndoDescription()) << c.what;
        }
    }
}

TEST(ClipEditing, MoveWithinIsOneUndoStepAlsoWithFixedSize) {
    for (bool fixed : {false, true}) {
        TVIDEditorCore e;
        LoadBytes(e, Str("ABCDEF"));
        e.NoSizeChange = fixed;
        Select(e, 0, 1);
        const TVIDClipSnapshot snap = SnapshotSelection(e, false);
        // Three bytes to the right: the drop position lies behind the moved bytes.
        ASSERT_TRUE(PlaceDroppedBytes(e, snap.Bytes(), 5, true));
        EXPECT_EQ(Str("CDEABF"), Contents(e));
        EXPECT_EQ(fixed, e.NoSizeChange);
        // The move leaves two undo steps (removal and placement), which are merged here so that
        // one Undo restores the original and nothing is left.
        e.CombineUndo(2, kDescMoved);
        EXPECT_EQ(kDescMoved, e.GetUndoDescription());
        e.Undo();
        EXPECT_EQ(Str("ABCDEF"), Contents(e));
        EXPECT_FALSE(e.GetCanUndo());
    }
}

// Unlinked, the list gives the contents of its first file only. Linked, it gives every path, each
// followed by a zero byte. A missing first file throws EFOpenError, and an empty list gives no
// bytes.
TEST(ClipEditing, FileListGivesTheFirstFileOrEveryNameWhenLinked) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir.File("one"), Str("first"));
    testsupport::WriteFile(dir.File("two"), Str("second"));
    const std::vector<std::string> names{dir.File("one"), dir.File("two")};
    EXPECT_EQ(Str("first"), FileListBytes(names, false));
    Bytes linked = Str(names[0].c_str());
    linked.push_back(0);
    const Bytes second = Str(names[1].c_str());
    linked.insert(linked.end(), second.begin(), second.end());
    linked.push_back(0);
    EXPECT_EQ(linked, FileListBytes(names, true));
    EXPECT_THROW(FileListBytes({dir.File("missing"), names[0]}, false), EFOpenError);
    EXPECT_TRUE(FileListBytes({}, false).empty());
}
