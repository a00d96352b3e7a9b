// The core reaches its view only through the hooks; a recording fake shows
// which repaints and notifications each operation asks for.
#include "hexeditor/core/edit/vid_editor_core.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vid;

namespace {

// A fake view that records each invalidation, caret move and selection notice as a string, in call
// order, so tests can compare whole sequences.
struct Recorder : TVIDViewHooks {
    std::vector<std::string> calls;
    // busy is the current nesting depth of BeginBusy/EndBusy; maxBusy keeps the deepest level
    // reached, so a test can check both balance and nesting.
    int busy = 0;
    int maxBusy = 0;
    void InvalidateAll() override { calls.push_back("all"); }
    void InvalidateCell(int32_t col, int32_t row) override {
        calls.push_back("cell " + std::to_string(col) + "," + std::to_string(row));
    }
    void InvalidateRows(int32_t from, int32_t to) override {
        calls.push_back("rows " + std::to_string(from) + "-" + std::to_string(to));
    }
    void BeginBusy() override { maxBusy = std::max(maxBusy, ++busy); }
    void EndBusy() override { --busy; }
    void CursorMoved(int32_t col, int32_t row) override {
        calls.push_back("caret " + std::to_string(col) + "," + std::to_string(row));
    }
    void SelectionChanged() override { calls.push_back("selection"); }
    bool Has(const std::string& call) const {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
};

} // namespace

// Loading a 19-byte stream must open and close exactly one busy period and report the caret reset
// to the view.
TEST(ViewHooks, LoadingShowsTheBusyCursorAndResetsTheCaret) {
    Recorder view;
    TVIDEditorCore e(&view);
    TVIDMemoryStream s;
    s.Write("0123456789abcdefXYZ", 19);
    e.LoadFromStream(s);
    EXPECT_EQ(1, view.maxBusy);
    EXPECT_EQ(0, view.busy) << "every busy cursor is restored";
    EXPECT_TRUE(view.Has("caret 2,2"));
    EXPECT_EQ(4, e.RowCount());
}

// Overwriting byte 17 repaints three cells (two at columns 4 and 5 and one at column 36) plus a
// selection notice, not whole rows, and fires OnChange once.
TEST(ViewHooks, AnOverwriteRepaintsOnlyItsByte) {
    Recorder view;
    TVIDEditorCore e(&view);
    TVIDMemoryStream s;
    s.Write("0123456789abcdefXYZ", 19);
    e.LoadFromStream(s);
    int changes = 0;
    e.OnChange = [&] { ++changes; };
    view.calls.clear();
    e.IntChangeByte('Y', 'y', 17, 4, 3);
    EXPECT_EQ((std::vector<std::string>{"cell 4,3", "cell 5,3", "cell 36,3", "selection"}),
              view.calls);
    EXPECT_EQ(1, changes);
}

// Extending a selection from 20..40 to 20..90 repaints only the row of the old end and the rows it
// newly covers, not the whole selection again.
TEST(ViewHooks, SelectionRepaintsTheChangedRowsAndBookmarksNotify) {
    Recorder view;
    TVIDEditorCore e(&view);
    TVIDMemoryStream s;
    const std::vector<uint8_t> bytes(100, 0);
    s.Write(bytes.data(), 100);
    e.LoadFromStream(s);
    view.calls.clear();
    e.NewSelection(20, 40);
    EXPECT_EQ((std::vector<std::string>{"rows 3-4", "selection"}), view.calls);
    view.calls.clear();
    e.NewSelection(20, 90);
    EXPECT_EQ((std::vector<std::string>{"rows 3-3", "rows 4-7", "selection"}), view.calls)
        << "only the rows between the old and new ends";
    int bookmarkNotes = 0;
    e.OnBookmarkChanged = [&] { ++bookmarkNotes; };
    e.SetBookmarkVals(2, 50, false);
    const uint8_t one = 1;
    e.InsertBuffer(&one, 1, 10);
    // The insertion before position 50 moves the bookmark and so notifies a second time.
    EXPECT_EQ(2, bookmarkNotes) << "set, then moved by the insertion";
}
