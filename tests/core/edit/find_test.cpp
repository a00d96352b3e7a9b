/*
 * Tests the editor's byte search. Most tests load bytes into a TVIDEditorCore, call
 * PrepareFindReplaceData to fill its lookup tables, and then call Find or FindWithWildcard; that
 * order matters, because the tables are zero until prepared. Other tests cover the OnFind and
 * OnWildcardFind hooks that replace the built-in search, the progress reports and paired busy
 * calls, the case tables of each translation, and pattern preparation for text and unicode. A
 * final randomized test compares FindPattern, at every vector level this machine supports, with
 * vid_test::ReferenceFind.
 */
#include "hexeditor/core/edit/vid_editor_core.h"
#include "hexeditor/core/edit/vid_find.h"
#include "hexeditor/core/text/vid_code_pages.h"
#include "tests/support/editor_fixtures.h"
#include "tests/support/find_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vid;
using testsupport::Contents;
using testsupport::LoadBytes;

namespace {

using Bytes = std::vector<uint8_t>;

// Copies the view byte for byte, so escape bytes such as "\xC4" keep their value and the length
// comes from the view.
Bytes B(std::string_view s) {
    return {s.begin(), s.end()};
}

// Passes the pattern's size as int32_t and returns the match position, or -1 when there is none.
int32_t Find(TVIDEditorCore& e, const Bytes& pattern, int32_t from, int32_t until,
             bool ignoreCase) {
    return e.Find(pattern.data(), static_cast<int32_t>(pattern.size()), from, until, ignoreCase);
}

// Pins a vector level for a scope.
class LevelGuard {
public:
    // Saves the current level before forcing a new one, and the destructor puts it back, so an
    // early return in a test cannot leave later tests on the forced level.
    explicit LevelGuard(TVIDFindVectorLevel level) : FOld(FindVectorLevel()) {
        SetFindVectorLevel(level);
    }
    ~LevelGuard() { SetFindVectorLevel(FOld); }

private:
    TVIDFindVectorLevel FOld;
};

// Keeps each level that compares at or below BestFindVectorLevel, so the randomized test runs only
// on levels this machine supports.
std::vector<TVIDFindVectorLevel> AvailableLevels() {
    std::vector<TVIDFindVectorLevel> r;
    for (auto l : {TVIDFindVectorLevel::fvScalar, TVIDFindVectorLevel::fvSse2,
                   TVIDFindVectorLevel::fvAvx2}) {
        if (l <= BestFindVectorLevel()) {
            r.push_back(l);
        }
    }
    return r;
}

// Counts BeginBusy and EndBusy calls so that a test can check that they pair up, including when a
// search exits by throwing.
struct BusyCounter : TVIDViewHooks {
    int begun = 0, ended = 0;
    void BeginBusy() override { ++begun; }
    void EndBusy() override { ++ended; }
};

} // namespace

// Here until is the inclusive index of the last byte a match may cover. In "aaa", a match of "aa"
// at 1 covers bytes 1 and 2, so it is found with until 2 and not with until 1. An until past the
// data, up to INT32_MAX, is lowered to the last byte, and a negative from counts as 0.
TEST(Find, EditorSearches) {
    struct Case {
        const char* what;
        TVIDTranslationKind translation;
        std::string data;
        std::string text; // prepared as text
        bool ignoreCase;
        int32_t from, until;
        int32_t expected;
    };
    const auto asIs = TVIDTranslationKind::tkAsIs;
    const auto bcd = TVIDTranslationKind::tkBCD;
    for (const Case& c : {
             Case{"overlap from 0", asIs, "aaa", "aa", false, 0, 2, 0},
             Case{"overlap from 1", asIs, "aaa", "aa", false, 1, 2, 1},
             Case{"match would end past until", asIs, "aaa", "aa", false, 1, 1, -1},
             Case{"until beyond the data is lowered", asIs, "xyab", "ab", false, 0, 1000, 2},
             Case{"until INT32_MAX", asIs, "xyab", "ab", false, 0, INT32_MAX, 2},
             Case{"until cuts the match", asIs, "xyab", "ab", false, 0, 2, -1},
             Case{"negative from counts as 0", asIs, "abxx", "ab", false, -5, 3, 0},
             Case{"from past the match", asIs, "abxab", "ab", false, 1, 4, 3},
             Case{"first of several", asIs, "xabab", "ab", false, 0, 4, 1},
             Case{"case ab", asIs, "xxab", "AB", true, 0, 3, 2},
             Case{"case Ab", asIs, "xxAb", "AB", true, 0, 3, 2},
             Case{"case aB", asIs, "xxaB", "AB", true, 0, 3, 2},
             Case{"exact search keeps case", asIs, "xxaB", "AB", false, 0, 3, -1},
             Case{"case upper half", asIs, "x\xC4\x8A", "\xE4\x9A", true, 0, 2, 1},
             Case{"EBCDIC upper", bcd, "\x40\xC1", "A", true, 0, 1, 1},
             Case{"EBCDIC lower", bcd, "\x40\x81", "A", true, 0, 1, 1},
             Case{"EBCDIC exact", bcd, "\x81\xC1", "A", false, 0, 1, 1},
             Case{"pattern longer than the data", asIs, "ab", "abc", false, 0, 5, -1},
             Case{"empty data", asIs, "", "a", false, 0, 0, -1},
         }) {
        SCOPED_TRACE(c.what);
        TVIDEditorCore e;
        // The translation is set before the pattern is prepared, so text such as "A" is encoded
        // for that translation. Under tkBCD it becomes 0xC1, or 0x81 when case is ignored.
        LoadBytes(e, B(c.data));
        e.SetTranslation(c.translation);
        // The pattern is prepared as text with the same case flag as the search, so with
        // ignoreCase set, "AB" becomes "ab" and is compared against lowered data.
        const Bytes pattern = B(e.PrepareFindReplaceData(c.text, c.ignoreCase, true));
        EXPECT_EQ(c.expected, Find(e, pattern, c.from, c.until, c.ignoreCase));
        // The wildcard 0x01 occurs in none of these patterns, so FindWithWildcard must return
        // exactly what Find returns.
        EXPECT_EQ(c.expected, e.FindWithWildcard(pattern.data(), int32_t(pattern.size()), c.from,
                                                 c.until, c.ignoreCase, '\x01'));
    }
}

// Zero and negative lengths, down to INT_MIN, give -1 from both searches, even when the wildcard
// is the only pattern byte.
TEST(Find, EmptyOrNegativePatternLengthFindsNothing) {
    TVIDEditorCore e;
    LoadBytes(e, B("aaa"));
    e.PrepareFindReplaceData("", false, true);
    const uint8_t a = 'a';
    for (int32_t length : {0, -1, INT_MIN}) {
        EXPECT_EQ(-1, e.Find(&a, length, 0, 2, false)) << length;
        EXPECT_EQ(-1, e.FindWithWildcard(&a, length, 0, 2, false, 'a')) << length;
    }
}

// Positions in the data: "A?C" at 1, "AxC" at 5 and "ABC" at 8. With '?' as the wildcard, a search
// from 0 takes the literal "A?C" at 1, a search from 2 finds 5, and a search from 6 finds 8.
TEST(Find, WildcardMatchesAnyByte) {
    TVIDEditorCore e;
    LoadBytes(e, B("zA?CzAxCABC"));
    // Called only to fill the search tables; the prepared pattern it returns is discarded.
    e.PrepareFindReplaceData("", false, false);
    const Bytes pattern = B("A?C");
    auto wild = [&](int32_t from, char wildcard) {
        return e.FindWithWildcard(pattern.data(), 3, from, 100, false, wildcard);
    };
    EXPECT_EQ(1, wild(0, '?'));
    EXPECT_EQ(5, wild(2, '?'));
    EXPECT_EQ(8, wild(6, '?'));
    EXPECT_EQ(1, Find(e, pattern, 0, 100, false)) << "Find compares the ? itself";
    EXPECT_EQ(-1, Find(e, pattern, 2, 100, false));
    // A NUL wildcard matches nothing here because the pattern holds no NUL byte, so the search
    // runs exactly and "AxC" at 5 is not a match.
    EXPECT_EQ(-1, wild(2, '\0')) << "NUL is a wildcard only where the pattern has one";
    const Bytes allWild = B("??");
    EXPECT_EQ(3, e.FindWithWildcard(allWild.data(), 2, 3, 4, false, '?'));
    EXPECT_EQ(-1, e.FindWithWildcard(allWild.data(), 2, 3, 3, false, '?'));
}

// Before PrepareFindReplaceData, both tables map every byte to 0. "a" then never matches, while a
// NUL pattern matches at 0 under the case table; preparing the tables reverses both results.
TEST(Find, TablesAreZeroUntilPrepared) {
    TVIDEditorCore e;
    LoadBytes(e, B("ab"));
    const Bytes a = B("a"), nul = {0};
    EXPECT_EQ(-1, Find(e, a, 0, 1, false));
    EXPECT_EQ(0, Find(e, nul, 0, 1, true)) << "every byte maps to 0";
    e.PrepareFindReplaceData("", false, false);
    EXPECT_EQ(0, Find(e, a, 0, 1, false));
    EXPECT_EQ(-1, Find(e, nul, 0, 1, true));
}

// Each hook receives the raw arguments with found preset to -1, and the value it stores in found
// is returned in place of a search. OnFind does not affect FindWithWildcard, which still finds 1
// until OnWildcardFind is set.
TEST(Find, HooksReplaceTheSearch) {
    TVIDEditorCore e;
    LoadBytes(e, B("abc"));
    e.PrepareFindReplaceData("", false, false);
    const Bytes pattern = B("bc");
    std::vector<std::string> calls;
    auto hook = [&](const char* name) {
        return [&calls, name](TVIDEditorCore&, const uint8_t* p, int32_t len, int32_t from,
                              int32_t until, bool ignoreCase, char wildcard, int32_t& found) {
            calls.push_back(std::string(name) + " " + std::string(p, p + len) + " " +
                            std::to_string(from) + " " + std::to_string(until) + " " +
                            std::to_string(ignoreCase) + " " + std::to_string(int(wildcard)) + " " +
                            std::to_string(found));
            // 42 is not a position in "abc", so the result proves the hook's value is returned
            // rather than the built-in search's.
            found = 42;
        };
    };
    e.OnFind = hook("find");
    EXPECT_EQ(42, Find(e, pattern, 0, 2, true));
    EXPECT_EQ(1, e.FindWithWildcard(pattern.data(), 2, 0, 2, false, '?'));
    e.OnWildcardFind = hook("wild");
    EXPECT_EQ(42, e.FindWithWildcard(pattern.data(), 2, 1, 7, false, '?'));
    // Find hands its hook wildcard 0, and '?' reaches the wildcard hook as 63. until 7 arrives
    // unlowered, so it is clamped only after the hooks are consulted.
    EXPECT_EQ((std::vector<std::string>{"find bc 0 2 1 0 -1", "wild bc 1 7 0 63 -1"}), calls);
    e.OnFind = nullptr;
    EXPECT_EQ(1, Find(e, pattern, 0, 2, false));
}

TEST(Find, ProgressAndBusyCursor) {
    BusyCounter hooks;
    TVIDEditorCore e(&hooks);
    Bytes data(100000, 'x');
    data[90000] = 'y';
    LoadBytes(e, data);
    e.PrepareFindReplaceData("", false, false);
    // Loading may itself begin busy, so counts are taken relative to this value.
    const int loaded = hooks.begun;
    const Bytes y = B("y");
    std::vector<int> percents;
    e.OnProgress = [&](TVIDProgressKind kind, const std::string& name, uint8_t percent, bool&) {
        EXPECT_EQ(TVIDProgressKind::pkFind, kind);
        EXPECT_EQ(e.FileName(), name);
        percents.push_back(percent);
    };
    EXPECT_EQ(90000, Find(e, y, 0, INT32_MAX, false));
    EXPECT_TRUE(percents.empty()) << "FindProgress is off";
    // A search begins busy once whether or not progress is on.
    EXPECT_EQ(loaded + 1, hooks.begun);

    e.SetFindProgress(true);
    EXPECT_EQ(90000, Find(e, y, 0, INT32_MAX, false));
    // A report every 200 positions up to the block holding the match.
    ASSERT_EQ(450u, percents.size());
    EXPECT_EQ(0, percents.front());
    EXPECT_EQ(90, percents.back());
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));

    percents.clear();
    // The 'y' at 90000 lies before from, so the scan runs to the end and reports nothing below
    // 95000.
    EXPECT_EQ(-1, Find(e, y, 95000, INT32_MAX, false));
    EXPECT_EQ(24u, percents.size());
    EXPECT_EQ(100, percents.back()); // 99800 of 100000

    e.OnProgress = [](TVIDProgressKind, const std::string&, uint8_t, bool&) {
        throw std::runtime_error("stop");
    };
    EXPECT_THROW(Find(e, y, 0, INT32_MAX, false), std::runtime_error);
    // Four searches have run since loading, counting the one that threw, and each began busy once.
    EXPECT_EQ(loaded + 4, hooks.begun);
    EXPECT_EQ(hooks.begun, hooks.ended) << "the busy cursor is restored on every exit";

    // An until below from searches nothing, so no busy call begins.
    EXPECT_EQ(-1, Find(e, y, 99999, 99999 - 1, false));
    EXPECT_EQ(loaded + 4, hooks.begun) << "a range too short searches nothing";

    TVIDEditorCore small;
    LoadBytes(small, B("xy"));
    small.PrepareFindReplaceData("", false, false);
    small.SetFindProgress(true);
    int reports = 0;
    small.OnProgress = [&](TVIDProgressKind, const std::string&, uint8_t, bool&) { ++reports; };
    EXPECT_EQ(1, Find(small, y, 0, 1, false));
    // Two bytes is far below the size at which progress reports start.
    EXPECT_EQ(0, reports) << "data below 500 bytes reports nothing";
}

// Lowering each of the 256 bytes twice must give the same result as lowering it once, and exactly
// 60 bytes must change. In the string check, 0xD7 and 0xDF stay unchanged, and bytes that are
// already lower case pass through.
TEST(Find, AnsiLowerCase) {
    int changed = 0;
    for (int c = 0; c < 256; ++c) {
        const uint8_t lower = AnsiLowerChar(static_cast<uint8_t>(c));
        changed += lower != c;
        EXPECT_EQ(lower, AnsiLowerChar(lower)) << c;
    }
    EXPECT_EQ(26 + 30 + 4, changed);
    EXPECT_EQ("az\xE0\xFE\xD7\xDF\x9A\x9C\x9E\xFF\xE0\x9A", AnsiLowerCase("aZ\xC0\xDE\xD7\xDF"
                                                                          "\x8A\x8C\x8E\x9F"
                                                                          "\xE0\x9A"));
    // Each change is the same letter, as the code page says.
    EXPECT_EQ(u'\u0161', AnsiToUnicode(AnsiLowerChar(0x8A)));
    EXPECT_EQ(u'\u0153', AnsiToUnicode(AnsiLowerChar(0x8C)));
    EXPECT_EQ(u'\u017E', AnsiToUnicode(AnsiLowerChar(0x8E)));
    EXPECT_EQ(u'\u00FF', AnsiToUnicode(AnsiLowerChar(0x9F)));
}

// In each translation, the Exact table is the identity, and the Case table maps a byte to its
// lowered image in that translation. For example, tkAsIs maps 0xC0 to 0xE0 but keeps 0xD7, tkBCD
// maps 0xC1 to 0x81, and tkDos8 maps 0xB0 to '?'.
TEST(Find, CaseTables) {
    struct Case {
        TVIDTranslationKind translation;
        uint8_t from, to;
    };
    using K = TVIDTranslationKind;
    for (Case c :
         {Case{K::tkAsIs, 'A', 'a'}, Case{K::tkAsIs, 'a', 'a'}, Case{K::tkAsIs, '@', '@'},
          Case{K::tkAsIs, 0xC0, 0xE0}, Case{K::tkAsIs, 0xD7, 0xD7}, Case{K::tkBCD, 0xC1, 0x81},
          Case{K::tkBCD, 0x81, 0x81}, Case{K::tkMac, 0x83, 0x8E}, // E acute
          Case{K::tkDos8, 0x90, 0x82},                            // E acute
          Case{K::tkDos8, 0xB0, '?'}}) {
        const TVIDFindTables t = BuildFindTables(c.translation);
        EXPECT_EQ(c.to, t.Case[c.from]) << int(c.translation) << " " << int(c.from);
        EXPECT_EQ(c.from, t.Exact[c.from]);
    }
}

// Text is lowered when case is ignored, then encoded for the translation. In unicode mode each
// character takes two bytes, with the low byte first unless big-endian, so "\x80" becomes AC 20 or
// 20 AC. Non-text input under tkBCD is lowered but neither translated nor widened ("A\xC1" to
// "a\xE1"), and empty text stays empty.
TEST(Find, PreparedPatterns) {
    struct Case {
        std::string text;
        bool ignoreCase, isText;
        TVIDTranslationKind translation;
        bool unicode, bigEndian;
        std::string expected;
    };
    using K = TVIDTranslationKind;
    using namespace std::string_literals;
    for (const Case& c : {
             Case{"AB", true, true, K::tkAsIs, false, false, "ab"},
             Case{"AB", false, true, K::tkAsIs, false, false, "AB"},
             Case{"A", false, true, K::tkBCD, false, false, "\xC1"},
             Case{"A", true, true, K::tkBCD, false, false, "\x81"},
             Case{"\xC4", true, true, K::tkDos8, false, false, "\x84"},
             Case{"AB", false, true, K::tkAsIs, true, false, "A\0B\0"s},
             Case{"AB", false, true, K::tkAsIs, true, true, "\0A\0B"s},
             Case{"\x80", false, true, K::tkAsIs, true, false, "\xAC\x20"},
             Case{"\x80", false, true, K::tkAsIs, true, true, "\x20\xAC"},
             Case{"A\xC1", true, false, K::tkBCD, true, false, "a\xE1"},
             Case{"", true, true, K::tkAsIs, true, false, ""},
         }) {
        EXPECT_EQ(c.expected, PrepareFindPattern(c.text, c.ignoreCase, c.isText, c.translation,
                                                 c.unicode, c.bigEndian))
            << c.text << " " << c.ignoreCase << c.isText << int(c.translation) << c.unicode
            << c.bigEndian;
    }
    TVIDEditorCore e;
    e.SetUnicodeChars(true);
    // The editor prepares patterns with its own unicode and big-endian settings.
    EXPECT_EQ("A\0B\0"s, e.PrepareFindReplaceData("AB", false, true));
    e.SetUnicodeBigEndian(true);
    EXPECT_EQ("\0a\0b"s, e.PrepareFindReplaceData("AB", true, true));
}

// The engine against the restart scan, on data with few distinct bytes (many
// partial matches), patterns mostly cut from the data, every kind of map and
// range, and every vector level.
TEST(Find, AgreesWithTheRestartScan) {
    // A fixed seed makes every round reproducible from the round number in a failure message.
    std::mt19937 rng(20240611);
    auto below = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::vector<TVIDFindTable> maps;
    // Adds the Exact and Case tables of every translation kind.
    for (int k = 0; k < kTranslationKindCount; ++k) {
        const TVIDFindTables t = BuildFindTables(static_cast<TVIDTranslationKind>(k));
        maps.push_back(t.Exact);
        maps.push_back(t.Case);
    }
    // Few images, so that many bytes map to each: too many for the vector filter.
    TVIDFindTable folded{};
    for (int v = 0; v < 256; ++v) {
        folded[v] = static_cast<uint8_t>(v % 3 == 0 ? 'a' : v % 7);
    }
    maps.push_back(folded);
    // Groups of four and of three bytes, the widest sets the vector filter takes.
    TVIDFindTable grouped{};
    for (int v = 0; v < 256; ++v) {
        // For example, 5 maps to 4, 130 to 129, and 254 and 255 to themselves.
        grouped[v] = static_cast<uint8_t>(v < 128 ? v / 4 * 4 : v < 254 ? v / 3 * 3 : v);
    }
    maps.push_back(grouped);
    const std::string letters = "aAbBzZ\xC4\xE4\x00\xFF?";
    int found = 0, cases = 0;
    for (TVIDFindVectorLevel level : AvailableLevels()) {
        LevelGuard guard(level);
        for (int round = 0; round < 4000; ++round) {
            // Every tenth round uses 1000 to 4999 bytes; the others use 0 to 300 bytes, so empty
            // data occurs too.
            const int size = round % 10 == 0 ? 1000 + below(4000) : below(301);
            // One to five distinct symbols, a third of them random bytes and the rest drawn from
            // letters, make the data repeat heavily.
            const int alphabet = 1 + below(5);
            Bytes symbols(alphabet);
            for (uint8_t& s : symbols) {
                s = below(3) == 0 ? static_cast<uint8_t>(rng())
                                  : static_cast<uint8_t>(letters[below(int(letters.size()))]);
            }
            Bytes data(size);
            for (uint8_t& d : data) {
                d = symbols[below(alphabet)];
            }
            // Half the rounds use the first exact table; the rest pick any map at random.
            const TVIDFindTable& map =
                below(2) == 0 ? maps[0] : maps[below(static_cast<int>(maps.size()))];
            const int length = below(4) == 0 ? 1 + below(70) : 1 + below(6);
            Bytes pattern(length);
            // In three quarters of the rounds, the pattern is the mapped image of a slice of the
            // data, so a match exists. A third of those then get one byte replaced by a raw
            // symbol, which gives near misses.
            if (size >= length && below(4) != 0) {
                const int at = below(size - length + 1);
                for (int j = 0; j < length; ++j) {
                    pattern[j] = map[data[at + j]];
                }
                if (below(3) == 0) {
                    pattern[below(length)] = symbols[below(alphabet)];
                }
            } else {
                for (uint8_t& p : pattern) {
                    p = map[symbols[below(alphabet)]];
                }
            }
            std::optional<uint8_t> wildcard;
            if (below(2) == 0) {
                // Half of the wildcards are a byte of the pattern, so wildcard matching is really
                // exercised; the others are random bytes.
                wildcard = below(2) == 0 ? pattern[below(length)] : static_cast<uint8_t>(rng());
            }
            // Bounds fall near 0 (including negatives), near the end, near INT32_MAX, or anywhere
            // in 0..size, so clamping is tested on both sides.
            auto position = [&] {
                switch (below(4)) {
                case 0:
                    return below(8) - 4;
                case 1:
                    return size - below(8);
                case 2:
                    return INT32_MAX - below(2);
                default:
                    return below(size + 1);
                }
            };
            const int32_t from = below(3) == 0 ? 0 : position();
            const int32_t until = below(3) == 0 ? size - 1 : position();
            const int32_t expected = vid_test::ReferenceFind(data.data(), size, pattern.data(),
                                                             length, from, until, map, wildcard);
            int32_t previous = -1;
            // The engine must report strictly increasing positions; the callback is passed only
            // half the time, so both paths run.
            const TVIDFindProgressFn progress = [&](int32_t p) {
                EXPECT_LT(previous, p);
                previous = p;
            };
            const int32_t got = FindPattern(data, pattern, from, until, map, wildcard,
                                            below(2) == 0 ? progress : TVIDFindProgressFn{});
            ++cases;
            found += expected >= 0;
            if (got != expected) {
                ADD_FAILURE() << "level " << int(level) << " round " << round << " size " << size
                              << " length " << length << " from " << from << " until " << until
                              << " wildcard " << wildcard.has_value() << ": got " << got
                              << ", expected " << expected;
                // The first disagreement is reported and the test stops, and the guard still
                // restores the level.
                return;
            }
        }
    }
    // Both outcomes must be well represented for the comparison to mean much.
    EXPECT_GT(found, cases / 5);
    EXPECT_GT(cases - found, cases / 5);
}
