// Find Next over a pane: Unicode and Hex searches against a plain candidate
// loop on random data, the Anscii search with its case folding, the shared
// state across two panes, and the searches refused for having no pattern.
#include "app/find/find_search.h"
#include "tests/support/find_candidate_loop.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

using korvane::FindNext;
using korvane::TFindMode;
using korvane::TFindOptions;
using korvane::TFindOutcome;
using korvane::TFindState;
using Bytes = std::vector<uint8_t>;
using testsupport::CandidateLoop;

namespace {

std::unique_ptr<vid::TVIDEditorCore> Pane(const Bytes& data) {
    auto pane = std::make_unique<vid::TVIDEditorCore>();
    pane->SetDataSize(static_cast<int32_t>(data.size()));
    if (!data.empty()) {
        std::copy(data.begin(), data.end(), pane->Data().Memory());
    }
    return pane;
}

// The positions Find Next visits from start until it reports "not found".
std::vector<int32_t> Visits(vid::TVIDEditorCore& pane, const TFindOptions& options) {
    TFindState state;
    std::vector<int32_t> out;
    for (;;) {
        const auto r = FindNext(state, pane, options);
        if (r.Outcome != TFindOutcome::foFound) {
            EXPECT_EQ(r.Outcome, TFindOutcome::foNotFound);
            EXPECT_EQ(state.FindPos, 0); // the next one starts over
            return out;
        }
        out.push_back(r.Position);
        EXPECT_EQ(state.FindPos, r.Position + 1);
    }
}

std::vector<int32_t> LoopVisits(const Bytes& data, const Bytes& pattern, int32_t start) {
    std::vector<int32_t> out;
    for (int32_t pos = start;;) {
        const int32_t r = CandidateLoop(data, pattern, pos);
        if (r < 0) {
            return out;
        }
        out.push_back(r);
        pos = r + 1;
    }
}

std::u16string Hex(const Bytes& bytes, std::mt19937& rng) {
    static const char16_t* kSeparators[] = {u"", u" ", u"-", u", ", u"\u00e9"};
    std::u16string out;
    for (const uint8_t b : bytes) {
        static const char16_t digits[] = u"0123456789abcdefABCDEF";
        const int hi = b >> 4, lo = b & 15;
        out += hi < 10 || rng() % 2 ? digits[hi] : digits[hi + 6];
        out += lo < 10 || rng() % 2 ? digits[lo] : digits[lo + 6];
        out += kSeparators[rng() % 5];
    }
    return out;
}

} // namespace

// Unicode and Hex searches give exactly the candidate loop's positions, at
// every vector width the engine has: small alphabets make overlapping runs,
// and each document ends with the pattern so the last possible start is tried.
TEST(FindSearch, UnicodeAndHexMatchTheCandidateLoop) {
    std::mt19937 rng(20261213);
    const auto best = vid::BestFindVectorLevel();
    for (int level = 0; level <= static_cast<int>(best); ++level) {
        vid::SetFindVectorLevel(static_cast<vid::TVIDFindVectorLevel>(level));
        for (int round = 0; round < 300; ++round) {
            const int alphabet = 1 + static_cast<int>(rng() % 3);
            const size_t size = rng() % 3000;
            Bytes data(size);
            for (auto& b : data) {
                b = static_cast<uint8_t>(0x41 + rng() % alphabet);
            }
            TFindOptions options;
            Bytes pattern;
            if (round % 2 == 0) {
                options.Mode = TFindMode::fmHex;
                pattern.resize(1 + rng() % 6);
                for (auto& b : pattern) {
                    b = static_cast<uint8_t>(0x41 + rng() % alphabet);
                }
                options.Text = Hex(pattern, rng);
            } else {
                options.Mode = TFindMode::fmUnicode;
                const size_t chars = 1 + rng() % 3;
                for (size_t i = 0; i < chars; ++i) {
                    options.Text += static_cast<char16_t>(0x41 + rng() % alphabet);
                }
                pattern = korvane::UnicodePattern(options.Text);
                // Interleave the zero high bytes so that Unicode patterns match too.
                for (size_t i = 1; i < data.size(); i += 2) {
                    data[i] = rng() % 4 ? 0 : data[i];
                }
            }
            data.insert(data.end(), pattern.begin(), pattern.end());
            auto pane = Pane(data);
            // Random caret for "From current position".
            options.CurPos = rng() % 2 == 0;
            const int32_t caret =
                options.CurPos ? static_cast<int32_t>(rng() % (data.size() + 1)) : 0;
            pane->Seek(caret, 0);
            const int32_t start = options.CurPos ? pane->GetCursorPos() : 0;
            ASSERT_EQ(Visits(*pane, options), LoopVisits(data, pattern, start))
                << "level " << level << " round " << round;
        }
    }
    vid::SetFindVectorLevel(best);
}

TEST(FindSearch, OverlappingMatchesAreAllVisited) {
    auto pane = Pane({0x41, 0x41, 0x41});
    TFindOptions hex{u"41 41", TFindMode::fmHex};
    EXPECT_EQ(Visits(*pane, hex), (std::vector<int32_t>{0, 1}));
    TFindOptions text{u"AA", TFindMode::fmAnscii};
    EXPECT_EQ(Visits(*pane, text), (std::vector<int32_t>{0, 1}));
}

TEST(FindSearch, AnsciiFoldsCaseOnlyWhenAsked) {
    const std::string doc = "ab Ab aB AB \xe4\xc4";
    auto pane = Pane(Bytes(doc.begin(), doc.end()));
    EXPECT_EQ(Visits(*pane, {u"aB", TFindMode::fmAnscii, true}),
              (std::vector<int32_t>{0, 3, 6, 9}));
    EXPECT_EQ(Visits(*pane, {u"aB", TFindMode::fmAnscii, false}), (std::vector<int32_t>{6}));
    // Windows-1252 letters fold too: ä and Ä.
    EXPECT_EQ(Visits(*pane, {u"\u00c4", TFindMode::fmAnscii, true}),
              (std::vector<int32_t>{12, 13}));
    // Hex and Unicode never fold, whatever the box says.
    EXPECT_EQ(Visits(*pane, {u"61 42", TFindMode::fmHex, true}), (std::vector<int32_t>{6}));
    // A character the Anscii code page lacks cannot be in its text.
    EXPECT_TRUE(Visits(*pane, {u"a\u0101", TFindMode::fmAnscii, true}).empty());
}

TEST(FindSearch, HexDigitsFollowTheSwappedNibbles) {
    auto pane = Pane({0x12, 0x21, 0x12});
    pane->SwapNibbles = true;
    EXPECT_EQ(Visits(*pane, {u"12", TFindMode::fmHex}), (std::vector<int32_t>{1}));
    // An odd last digit is dropped.
    EXPECT_EQ(Visits(*pane, {u"211", TFindMode::fmHex}), (std::vector<int32_t>{0, 2}));
}

// The panes share the position and the pattern, not their search tables: a
// search continued in the other pane must still compare through real tables.
TEST(FindSearch, ContinuingInTheOtherPaneKeepsThePosition) {
    for (const TFindOptions& options :
         {TFindOptions{u"xy", TFindMode::fmAnscii}, TFindOptions{u"XY", TFindMode::fmAnscii, true},
          TFindOptions{u"78 79", TFindMode::fmHex}}) {
        auto pane1 = Pane({'x', 'y', '.', '.', '.', 'x', 'y'});
        auto pane2 = Pane({'.', '.', 'x', 'y', '.', '.', 'x', 'y'});
        TFindState state;
        EXPECT_EQ(FindNext(state, *pane1, options).Position, 0);
        EXPECT_EQ(FindNext(state, *pane2, options).Position, 2);
        EXPECT_EQ(FindNext(state, *pane1, options).Position, 5);
        EXPECT_EQ(FindNext(state, *pane2, options).Position, 6);
        EXPECT_EQ(FindNext(state, *pane1, options).Outcome, TFindOutcome::foNotFound);
    }
}

// With Tag 1 an emptied text field keeps searching for the prepared pattern.
TEST(FindSearch, ContinuingUsesThePreparedPattern) {
    auto pane = Pane({'a', 'b', 'a', 'b'});
    TFindState state;
    TFindOptions options{u"ab", TFindMode::fmAnscii};
    EXPECT_EQ(FindNext(state, *pane, options).Position, 0);
    options.Text.clear();
    EXPECT_EQ(FindNext(state, *pane, options).Position, 2);
}

// Nothing to compare is refused, not reported as a match at the start.
TEST(FindSearch, EmptyPatternsAreRefused) {
    struct Case {
        TFindOptions options;
        TFindOutcome outcome;
    };
    const Case cases[] = {
        {{u"zz", TFindMode::fmHex}, TFindOutcome::foNothingToFind},
        {{u" - ", TFindMode::fmHex}, TFindOutcome::foNothingToFind},
        {{u"a", TFindMode::fmHex}, TFindOutcome::foNothingToFind}, // one digit is dropped
        {{u"", TFindMode::fmUnicode}, TFindOutcome::foNothingToFind},
        {{u"", TFindMode::fmAnscii}, TFindOutcome::foNotFound},
    };
    for (const Case& c : cases) {
        auto pane = Pane({'a', 'b', 'c'});
        TFindState state;
        state.FindPos = 2;
        const auto r = FindNext(state, *pane, c.options);
        EXPECT_EQ(r.Outcome, c.outcome);
        EXPECT_EQ(r.Position, -1);
        EXPECT_EQ(state.Tag, c.outcome == TFindOutcome::foNothingToFind ? 0 : 1);
    }
}

TEST(FindSearch, EmptyDocumentFindsNothing) {
    auto pane = Pane({});
    TFindState state;
    EXPECT_EQ(FindNext(state, *pane, {u"41", TFindMode::fmHex}).Outcome, TFindOutcome::foNotFound);
    EXPECT_EQ(state.FindPos, 0);
}
