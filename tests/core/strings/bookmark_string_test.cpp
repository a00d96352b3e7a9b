#include "hexeditor/core/bytes/vid_errors.h"
#include "hexeditor/core/strings/vid_bookmark_string.h"
#include "tests/support/error_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace vid;

namespace {

TVIDBookmarks Cleared(bool inChar = false) {
    TVIDBookmarks b;
    b.fill(TVIDBookmark{-1, inChar});
    return b;
}

std::string Checksummed(const std::string& body) {
    unsigned sum = 0;
    for (const char c : body) {
        sum += static_cast<unsigned char>(c);
    }
    char head[9];
    std::snprintf(head, sizeof head, "%08X", sum);
    return head + body;
}

} // namespace

TEST(BookmarkString, Writes) {
    TVIDBookmarks one = Cleared();
    one[3] = {0x1234, false};
    TVIDBookmarks all = Cleared();
    for (int i = 0; i < 10; ++i) {
        all[static_cast<size_t>(i)] = {i * 0x10000 + 7, i % 2 == 1};
    }
    std::string allBody;
    for (int i = 0; i < 10; ++i) {
        char field[21];
        std::snprintf(field, sizeof field, "%02X%016X%02X", i, i * 0x10000 + 7, i % 2);
        allBody += field;
    }
    struct Case {
        TVIDBookmarks marks;
        std::string text;
    };
    const Case cases[] = {
        {Cleared(), ""},
        {one, Checksummed("0300000000000012340"
                          "0")},
        {all, Checksummed(allBody)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BookmarksToString(c.marks), c.text);
        EXPECT_EQ(BookmarksFromString(c.text, false), c.marks) << c.text;
    }
    // The checksum of the single bookmark, worked out by hand: "03" 14 zeros "1234" "00".
    EXPECT_EQ(BookmarksToString(one).substr(0, 8), "000003CD");
}

TEST(BookmarkString, Reads) {
    TVIDBookmarks at5 = Cleared(true);
    at5[5] = {0xABCD, true};
    TVIDBookmarks twice = Cleared();
    twice[1] = {0x20, false};
    struct Case {
        std::string text;
        bool inChar;
        TVIDBookmarks marks;
    };
    const Case cases[] = {
        // Empty: all cleared, flagged with the caret's field.
        {"", true, Cleared(true)},
        // Lower-case digits; the checksum sums the stored characters.
        {Checksummed("05000000000000abcd01"), true, at5},
        // Any non-zero flag reads as the character field.
        {Checksummed("05000000000000001002"), false,
         [] {
             TVIDBookmarks b = Cleared();
             b[5] = {0x10, true};
             return b;
         }()},
        // The later of two entries for one index holds.
        {Checksummed("0100000000000000100001000000000000002000"), false, twice},
        // A truncated entry takes what is left: index 2, position 0x12, flag 0.
        {Checksummed("0212"), false,
         [] {
             TVIDBookmarks b = Cleared();
             b[2] = {0x12, false};
             return b;
         }()},
        // The position keeps its low 32 bits; all ones means not set.
        {Checksummed("00000000010000000500"
                     "01FFFFFFFFFFFFFFFF01"),
         false,
         [] {
             TVIDBookmarks b = Cleared();
             b[0] = {5, false};
             return b;
         }()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BookmarksFromString(c.text, c.inChar), c.marks) << c.text;
    }
}

TEST(BookmarkString, RefusesMalformedText) {
    const std::string good = Checksummed("0300000000000012340"
                                         "0");
    std::string badSum = good;
    badSum[7] = badSum[7] == '0' ? '1' : '0';
    const std::string cases[] = {
        badSum,
        Checksummed("0A00000000000000010"
                    "0"),                    // index 10
        Checksummed("03000000000000001G00"), // not a digit
        "0000000G",                          // not a digit in the checksum
        "12",                                // checksum 0x12 over nothing
        good + "x",                          // a character the checksum does not cover
    };
    for (const std::string& text : cases) {
        EXPECT_EQ(ErrorText<EVIDarOdurir>([&] { BookmarksFromString(text, false); }),
                  "Invalid Bookmark Format")
            << text;
    }
}
