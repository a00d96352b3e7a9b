// The change notices name the kind and the range of each edit exactly, and
// come before the edit's own change notice. (That every change is noticed at
// all is checked by the random run in editor_model_test.)
#include "hexeditor/core/edit/vid_editor_core_ex.h"
#include "tests/support/editor_fixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace vid;
using K = TVIDDataChangeKind;

namespace {

// One observed data change notice, reduced to kind, start and count, so whole sequences compare
// with == against the expected list.
struct Notice {
    K kind;
    int32_t pos, count;
    bool operator==(const Notice&) const = default;
};

// Lets gtest print a mismatch as kind@pos+count, for example 1@5+2, with the kind as its
// underlying integer.
std::ostream& operator<<(std::ostream& os, const Notice& n) {
    return os << static_cast<int>(n.kind) << "@" << n.pos << "+" << n.count;
}

// One edit run on a fresh editor holding "abcdefgh": a name for the trace, the edit, and the exact
// notice sequence it must produce.
struct Case {
    const char* name;
    std::function<void(TVIDEditorCoreEx&)> edit;
    std::vector<Notice> expected;
    // Resizing sends no change notice of its own.
    bool ownNotice = true;
};

} // namespace

// Ranges are measured against the eight loaded bytes, so an append lands at 8. Inserting a nibble
// grows the data by a byte and reports everything from 4 on as a resize. Deleting one keeps the
// size and rewrites bytes 4 to 7.
TEST(DataChange, EachEditNamesItsKindAndRange) {
    const std::vector<Case> cases = {
        {"typed byte",
         [](TVIDEditorCoreEx& e) { e.IntChangeByte(e.GetDataAt(3), 'X', 3, 0, 2); },
         {{K::dcOverwrite, 3, 1}}},
        {"insert",
         [](TVIDEditorCoreEx& e) {
             const uint8_t b[2] = {1, 2};
             e.InsertBuffer(b, 2, 5);
         },
         {{K::dcInsert, 5, 2}}},
        {"append",
         [](TVIDEditorCoreEx& e) {
             const uint8_t b[3] = {1, 2, 3};
             e.AppendBuffer(b, 3);
         },
         {{K::dcInsert, 8, 3}}},
        {"delete selection",
         [](TVIDEditorCoreEx& e) {
             // Both ends are inclusive, so 2 to 4 is a delete of three bytes at 2.
             e.NewSelection(2, 4);
             e.DeleteSelection();
         },
         {{K::dcDelete, 2, 3}}},
        {"replace, same length",
         [](TVIDEditorCoreEx& e) {
             const uint8_t b[2] = {9, 9};
             e.Replace(b, 6, 2, 2);
         },
         {{K::dcOverwrite, 6, 2}}},
        {"replace, longer",
         [](TVIDEditorCoreEx& e) {
             const uint8_t b[3] = {9, 9, 9};
             // Two old bytes at 1 give way to three new ones, which is reported as a delete of 2
             // at 1 followed by an insert of 3 at 1.
             e.Replace(b, 1, 2, 3);
         },
         {{K::dcDelete, 1, 2}, {K::dcInsert, 1, 3}}},
        {"shrink", [](TVIDEditorCoreEx& e) { e.SetDataSize(5); }, {{K::dcResize, 5, 0}}, false},
        {"grow", [](TVIDEditorCoreEx& e) { e.SetDataSize(11); }, {{K::dcResize, 8, 0}}, false},
        {"insert nibble",
         [](TVIDEditorCoreEx& e) { e.InsertNibble(4, true); },
         {{K::dcResize, 4, 0}}},
        {"delete nibble",
         [](TVIDEditorCoreEx& e) { e.DeleteNibble(4, true); },
         {{K::dcOverwrite, 4, 4}}},
        {"convert",
         [](TVIDEditorCoreEx& e) {
             // Both ends are inclusive, so 1 to 3 is reported as an overwrite of 3 bytes.
             e.ConvertRange(1, 3, TVIDTranslationKind::tkAsIs, TVIDTranslationKind::tkMac);
         },
         {{K::dcOverwrite, 1, 3}}},
        {"undo of an insert",
         [](TVIDEditorCoreEx& e) {
             const uint8_t b[2] = {1, 2};
             e.InsertBuffer(b, 2, 5);
             // Undo reports the reverse of the insert it takes back, after the insert's own
             // notice.
             e.Undo();
         },
         {{K::dcInsert, 5, 2}, {K::dcDelete, 5, 2}}},
        {"new document", [](TVIDEditorCoreEx& e) { e.CreateEmptyFile({}); }, {{K::dcResize, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new editor per case keeps the handlers and notices of one case out of the next.
        TVIDEditorCoreEx e;
        testsupport::LoadBytes(e, {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'});
        std::vector<Notice> got;
        // Counts OnChange calls since the latest data notice; the reset in the handler means a
        // nonzero count proves an own notice arrived after it.
        int changesSeen = 0;
        e.Document().OnDataChange = [&](const TVIDDataChange& d) {
            got.push_back({d.Kind, d.Pos, d.Count});
            // The bytes are already the new ones; the edit's own notice follows.
            changesSeen = 0;
        };
        e.OnChange = [&] { ++changesSeen; };
        c.edit(e);
        EXPECT_EQ(got, c.expected);
        // Resize cases are exempt because they send no OnChange of their own.
        if (c.ownNotice) {
            EXPECT_GE(changesSeen, 1);
        }
    }
}

// Writing a byte's current value and setting the size the data already has must both send no
// notice.
TEST(DataChange, AnUnchangedByteIsNoChange) {
    TVIDEditorCoreEx e;
    testsupport::LoadBytes(e, {'a', 'b'});
    int notices = 0;
    e.Document().OnDataChange = [&](const TVIDDataChange&) { ++notices; };
    e.IntChangeByte('b', 'b', 1, 0, 2);
    e.SetDataSize(2);
    EXPECT_EQ(notices, 0);
}
