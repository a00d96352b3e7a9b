// The editing primitives on a host that only logs or refuses undo records:
// every recorded edit asks for its record once, with the range the undo
// storage saves, while the bytes are still the old ones; and a refused record
// leaves the bytes, the change map, the cursor and the selection as they were.
#include "hexeditor/core/edit/vid_editing.h"

#include "hexeditor/core/bytes/vid_errors.h"
#include "tests/support/editor_fixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace vid;
using testsupport::Contents;
using testsupport::LoadBytes;

namespace {

using Bytes = std::vector<uint8_t>;

// One RecordUndo call as the host saw it, without its description, compared field by field with
// ==.
struct Record {
    TVIDUndoFlag kind;
    int32_t pos, count, replCount;
    bool operator==(const Record&) const = default;
};

// Editing host over a plain document in overwrite mode that writes bytes straight through and
// either logs each undo request or throws from it.
struct Host : TVIDCursorHost, TVIDEditingHost {
    Host(TVIDDocument& d, const TVIDGeometry& g) : doc(d), geo(g) {}
    TVIDDocument& doc;
    const TVIDGeometry& geo;
    bool refuse = false;
    std::vector<Record> records;
    std::vector<Bytes> bytesWhenRecorded;
    std::optional<std::pair<int32_t, int32_t>> selection; // attached to the last record

    int32_t DataSize() const override { return doc.GetDataSize(); }
    bool InsertMode() const override { return false; }
    int64_t GridRows() const override { return geo.RowCount(doc.GetDataSize(), false); }
    TVIDViewHooks& View() override { return doc.Hooks(); }
    void OverwriteBytes(const void* buffer, int32_t pos, int32_t count) override {
        doc.WriteBuffer(buffer, pos, count);
    }
    // Throwing stands for undo storage that cannot take the record, after which the edit must
    // leave everything as it was. The snapshot of the whole document at each call proves the
    // record was requested before any byte changed.
    void RecordUndo(TVIDUndoFlag kind, int32_t pos, int32_t count, int32_t replCount,
                    std::string_view /*desc*/) override {
        if (refuse) {
            throw EVIDarOdurir("refused");
        }
        records.push_back({kind, pos, count, replCount});
        bytesWhenRecorded.push_back(Contents(doc));
    }
    // The "selection kept" replace is expected to report its range here; every other case expects
    // it to stay empty.
    void RecordSelection(int32_t pos, int32_t count) override { selection = {pos, count}; }
};

// A document of "abcdefgh" with byte 6 marked changed, the cursor on byte 2
// and bytes 2 to 4 selected.
struct Editor {
    // Members are built in declaration order, and each later one holds references to earlier ones,
    // so this order must stay.
    TVIDDocument doc;
    TVIDGeometry geo;
    Host host{doc, geo};
    TVIDCursorSelection cursor{geo, host};
    TVIDEditing editing{doc, geo, cursor, host};

    Editor() {
        LoadBytes(doc, {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'});
        editing.SetChanged(6, true);
        cursor.MoveCursor(geo.CellAt(2, false));
        cursor.NewSelection(2, 4);
    }
    // Copies the change map as words, so a refused edit can be compared with the map from before
    // the call.
    std::vector<uint64_t> Marks() const {
        return doc.ModifiedBytes().Extract(0, doc.ModifiedBytes().Size());
    }
};

} // namespace

// Expected records follow from "abcdefgh" with 2 to 4 selected. Replacing the selection with two
// bytes records pos 2, count 2 (new length) and replCount 3 (old length). Shrinking to 5 records a
// removal of the 3 trailing bytes.
TEST(Editing, RecordsComeFirstAndARefusedRecordChangesNothing) {
    // Shared source for the insert, append and replace cases; the wide char case's old value
    // 0x6463 is 'c' and 'd' at 2 and 3, low byte first.
    const uint8_t ab[2] = {0xAA, 0xBB};
    struct Case {
        const char* name;
        std::function<void(TVIDEditing&)> edit;
        Record record;
        // Only "replace, selection kept" expects one: the replaced range's position 1 and old
        // length 3.
        std::optional<std::pair<int32_t, int32_t>> selection = {};
    } cases[] = {
        {"byte",
         [](TVIDEditing& e) { e.IntChangeByte('c', 0x99, 2, 2, {}); },
         {ufKindBytesChanged, 2, 1, 0}},
        {"wide char",
         [](TVIDEditing& e) { e.IntChangeWideChar(0x6463, 0xBBAA, 2, 2, {}); },
         {ufKindBytesChanged, 2, 2, 0}},
        {"insert",
         [&](TVIDEditing& e) { e.InsertBuffer(ab, 2, 3, {}, true); },
         {ufKindInsertBuffer, 3, 2, 0}},
        {"append",
         [&](TVIDEditing& e) { e.AppendBuffer(ab, 2, {}, true); },
         {ufKindAppendBuffer, 8, 2, 0}},
        {"replace",
         [&](TVIDEditing& e) { e.Replace(ab, 1, 3, 1, {}, true); },
         {ufKindReplace, 1, 1, 3}},
        {"replace, selection kept",
         [&](TVIDEditing& e) { e.Replace(ab, 1, 3, 2, {}, false); },
         {ufKindReplace, 1, 2, 3},
         std::pair{1, 3}},
        {"replace selection",
         [&](TVIDEditing& e) { e.ReplaceSelection(ab, 2, {}, true); },
         {ufKindReplace, 2, 2, 3}},
        {"delete selection",
         [](TVIDEditing& e) { e.DeleteSelection({}); },
         {ufKindByteRemoved, 2, 3, 0}},
        {"delete key",
         [](TVIDEditing& e) { e.InternalErase(false, {}); },
         {ufKindByteRemoved, 2, 1, 0}},
        {"backspace",
         [](TVIDEditing& e) { e.InternalErase(true, {}); },
         {ufKindByteRemoved, 1, 1, 0}},
        {"insert nibble",
         [](TVIDEditing& e) { e.InsertNibble(2, true, {}); },
         {ufKindNibbleInsert, 2, 0, 0}},
        {"delete nibble",
         [](TVIDEditing& e) { e.DeleteNibble(2, false, {}); },
         {ufKindNibbleDelete, 2, 0, 0}},
        {"convert",
         [](TVIDEditing& e) {
             e.ConvertRange(1, 5, TVIDTranslationKind::tkAsIs, TVIDTranslationKind::tkBCD, {});
         },
         {ufKindConvert, 1, 5, 0}},
        {"shrink", [](TVIDEditing& e) { e.SetDataSize(5); }, {ufKindByteRemoved, 5, 3, 0}},
        {"grow", [](TVIDEditing& e) { e.SetDataSize(11); }, {ufKindAppendBuffer, 8, 3, 0}},
    };
    // Each case runs twice on fresh editors, once with the record accepted and once with it
    // refused.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            Editor ed;
            const Bytes before = Contents(ed.doc);
            c.edit(ed.editing);
            // Exactly one record per edit; a second one would mean the edit split into several
            // undo steps.
            ASSERT_EQ(1u, ed.host.records.size());
            EXPECT_EQ(c.record, ed.host.records[0]);
            EXPECT_EQ(before, ed.host.bytesWhenRecorded[0]) << "recorded before the change";
            // Every case must really change the data, or the refused run below would prove
            // nothing.
            EXPECT_NE(before, Contents(ed.doc));
            EXPECT_EQ(c.selection, ed.host.selection);
        }
        {
            Editor ed;
            ed.host.refuse = true;
            const Bytes before = Contents(ed.doc);
            const auto marks = ed.Marks();
            const TVIDCell cell = ed.cursor.Cursor();
            // After the throw, the bytes, marks, cursor cell and the 2 to 4 selection must all
            // match what was captured before the call.
            EXPECT_THROW(c.edit(ed.editing), EVIDarOdurir);
            EXPECT_EQ(before, Contents(ed.doc));
            EXPECT_EQ(marks, ed.Marks());
            EXPECT_TRUE(ed.cursor.Cursor() == cell);
            EXPECT_EQ(2, ed.cursor.SelLower());
            EXPECT_EQ(4, ed.cursor.SelUpper());
        }
    }
}
