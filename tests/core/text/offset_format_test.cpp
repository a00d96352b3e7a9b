/*
 * Checks the offset format, the text that says how offsets in the editor's first column are
 * printed, divided and sized. ParseOffsetFormat turns a format into prefix, suffix, minimum width,
 * flags, radix and divisor, taking row, column or unit sizes from a layout. The editor core parses
 * the format on SetOffsetFormat and keeps the previous one when parsing fails. It sizes the column
 * from the offset of the last row, and an OnGetOffsetText handler can replace the texts. Further
 * tests cover view notifications and lower-case digits.
 */
#include "hexeditor/core/bytes/vid_errors.h"
#include "hexeditor/core/edit/vid_editor_core.h"
#include "hexeditor/core/text/vid_offset_format.h"
#include "tests/support/error_text.h"

#include "tests/support/editor_fixtures.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace vid;

namespace {

// Fills the editor with size zero bytes; the content does not matter, only the size, which sets
// the offset of the last row.
void Load(TVIDEditorCore& e, int32_t size) {
    const std::vector<uint8_t> bytes(static_cast<size_t>(size), 0);
    testsupport::LoadBytes(e, bytes);
}

// An editor holding size bytes with the offset column measured for them.
void Prepare(TVIDEditorCore& e, int32_t size) {
    Load(e, size);
    e.SetOffsetDisplayWidth();
}

// Builds the flag byte with bit n set for each flag whose value is n, the encoding
// TVIDOffsetFormat::Flags uses.
uint8_t FlagSet(std::initializer_list<TVIDOffsetFormatFlag> flags) {
    uint8_t set = 0;
    for (auto f : flags) {
        set = static_cast<uint8_t>(set | (1u << f));
    }
    return set;
}

// Counts view notifications so a test can see whether a change resized column 0 or only repainted.
struct Counting : TVIDViewHooks {
    int sizes = 0, repaints = 0;
    void SizesChanged() override { ++sizes; }
    void InvalidateAll() override { ++repaints; }
};

} // namespace

// Numbers in a format are hexadecimal and only their low byte counts: ff!a gives width 255 and
// radix 10, and 102% gives a divisor of 2. A leading - turns on width calculation. r or R takes
// the divisor from the layout's row size and c or C from its column size, with 2 as the column
// size when the layout is empty. Without a %, as in 10:|, the divisor is the layout's bytes per
// unit. The prefix ends at the first | after the colon.
TEST(OffsetFormat, ParsesEveryPart) {
    const uint8_t unit = FlagSet({offBytesPerUnit});
    struct Case {
        const char* format;
        TVIDOffsetLayout layout;
        const char *prefix, *suffix;
        int32_t minWidth;
        uint8_t flags;
        int radix, divisor;
    } cases[] = {
        {"-!10:0x|", {}, "0x", "", 1, FlagSet({offCalcWidth, offBytesPerUnit}), 16, 1},
        {"8!A:|", {}, "", "", 8, unit, 10, 1},
        {"r%-!10:|", {8, 2, 1}, "", "", 1, FlagSet({offCalcRow, offCalcWidth}), 16, 8},
        {"R%10:|", {1, 2, 1}, "", "", 1, FlagSet({offCalcRow}), 16, 1},
        {"c%2:<|>|", {16, 4, 1}, "<", ">|", 1, FlagSet({offCalcColumn}), 2, 4},
        {"C%10:|", {}, "", "", 1, FlagSet({offCalcColumn}), 16, 2},
        {"4%!8:|h", {}, "", "h", 1, 0, 8, 4},
        {"%10!10:|", {16, 2, 2}, "", "", 16, unit, 16, 2},
        {"10:|", {16, 2, 8}, "", "", 1, unit, 16, 8},
        {"!10:|", {}, "", "", 1, unit, 16, 1},
        {"0!10:|", {}, "", "", 0, unit, 16, 1},
        {"ff!a:|", {}, "", "", 255, unit, 10, 1},
        {"102%10:|", {}, "", "", 1, 0, 16, 2}, // the low byte of the divisor counts
        {"-!010:|", {}, "", "", 1, FlagSet({offCalcWidth, offBytesPerUnit}), 16, 1},
        {"-!2:a|b|c", {}, "a", "b|c", 1, FlagSet({offCalcWidth, offBytesPerUnit}), 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const TVIDOffsetFormat f = ParseOffsetFormat(c.format, c.layout);
        EXPECT_EQ(c.format, f.Format);
        EXPECT_EQ(c.prefix, f.Prefix);
        EXPECT_EQ(c.suffix, f.Suffix);
        EXPECT_EQ(c.minWidth, f.MinWidth);
        EXPECT_EQ(c.flags, f.Flags);
        EXPECT_EQ(c.radix, f.Radix);
        EXPECT_EQ(c.divisor, f.Divisor);
    }
}

// Bytes per unit and radix are checked after taking the low byte: 110% gives 16, and 111 gives
// radix 11h. A row divisor of the default 16 is refused. Each refusal must leave the format, its
// parsed parts, the text for offset 16 and the column width exactly as before.
TEST(OffsetFormat, RefusedFormatsNameTheirFaultAndKeepThePreviousFormat) {
    struct Case {
        const char* format;
        const char* error;
    } cases[] = {
        {"3%10:|", "Invalid bytes per unit value 3, allowed: 1,2,4,8"},
        {"110%10:|", "Invalid bytes per unit value 16, allowed: 1,2,4,8"},
        {"r%10:|", "Invalid bytes per unit value 16, allowed: 1,2,4,8"},
        {"-!11:|", "Invalid radix in offset format (11h), allowed: 02h..10h"},
        {"-!111:|", "Invalid radix in offset format (11h), allowed: 02h..10h"},
        {"-!1A:|", "Invalid radix in offset format (1Ah), allowed: 02h..10h"},
        {"-!1:|", "Invalid radix in offset format (1h), allowed: 02h..10h"},
        {"-!0:|", "Invalid radix in offset format (0h), allowed: 02h..10h"},
        {"-!10|", "Missing char in offset format: :"},
        {"1-!10:|", "Missing char in offset format: :"},
        {"-!:|", "Missing char in offset format: number radix"},
        {"%%10:|", "Missing char in offset format: number radix"},
        {"x", "Missing char in offset format: number radix"},
        {"-!10:0x", "Missing char in offset format: |"},
    };
    TVIDEditorCore e;
    Prepare(e, 4096);
    e.SetOffsetFormat("-!10:<|>");
    const TVIDOffsetFormat before = e.OffsetFormatRecord();
    const int32_t length = e.OffsetDisplayLength();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(c.error, ErrorText<EVIDarOdurir>([&] { e.SetOffsetFormat(c.format); }));
        EXPECT_EQ("-!10:<|>", e.OffsetFormat());
        EXPECT_EQ(before.Prefix, e.OffsetFormatRecord().Prefix);
        EXPECT_EQ(before.MinWidth, e.OffsetFormatRecord().MinWidth);
        EXPECT_EQ(before.Flags, e.OffsetFormatRecord().Flags);
        EXPECT_EQ(before.Divisor, e.OffsetFormatRecord().Divisor);
        // The last row of 4096 bytes starts at FF0h, so offsets print with three digits between <
        // and >.
        EXPECT_EQ("<010>", e.GetOffsetString(16));
        EXPECT_EQ(length, e.OffsetDisplayLength());
        // Parsing alone is refused the same way and changes nothing either.
        EXPECT_EQ(c.error, ErrorText<EVIDarOdurir>([&] { e.GenerateOffsetFormat(c.format); }));
        EXPECT_EQ("<010>", e.GetOffsetString(16));
    }
}

// The digit count comes from the offset of the last row, padded with zeros to the minimum width.
// 4112 bytes end in a row at 1000h, so four digits; 1000 bytes end at 992, so three decimal
// digits; 300 one-byte rows end at 12Bh. A width of 0 prints zero as nothing, 4% divides 13h by 4
// to give 4, and r% with 8-byte rows numbers rows.
TEST(OffsetFormat, OffsetTexts) {
    struct Case {
        const char* format;
        int32_t bytesPerRow, size;
        uint32_t value;
        const char* text;
    } cases[] = {
        {"-!10:0x|", 16, 4096, 0, "0x000"},
        {"-!10:0x|", 16, 4096, 16, "0x010"},
        {"-!10:0x|", 16, 4096, 32, "0x020"},
        {"-!10:0x|", 16, 4096, 0xFF0, "0xFF0"},
        {"-!10:0x|", 16, 4112, 16, "0x0010"},        // the last row starts at 1000h
        {"-!2:[|]", 16, 4096, 16, "[000000010000]"}, // FF0h has 12 binary digits
        {"-!A:|", 16, 1000, 0, "000"},
        {"8!A:|", 16, 16, 255, "00000255"},
        {"0!10:|", 16, 64, 0, ""},
        {"0!10:|", 16, 64, 16, "10"},
        {"0!10:|", 16, 64, 1, "1"},
        {"101!10:|", 16, 64, 5, "5"}, // only the low 8 bits of the width count
        {"101!10:|", 16, 64, 0, "0"},
        {"4%10:|", 16, 64, 0x13, "4"},
        {"10:|", 16, 64, 0xFFFFFFFF, "FFFFFFFF"},
        {"r%10:|", 8, 64, 0, "0"},
        {"r%10:|", 8, 64, 8, "1"},
        {"r%10:|", 8, 64, 16, "2"},
        {"R%-!10:row |", 1, 300, 255, "row 0FF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << " size " << c.size << " at " << c.value);
        TVIDEditorCore e;
        e.SetBytesPerRow(c.bytesPerRow);
        Prepare(e, c.size);
        e.SetOffsetFormat(c.format);
        EXPECT_EQ(c.text, e.GetOffsetString(c.value));
        // For each of these formats GetAnyOffsetString gives the same text as GetOffsetString.
        EXPECT_EQ(c.text, e.GetAnyOffsetString(c.value));
    }
}

// OffsetDisplayLength is the length of the last row's offset text plus one. "0x0" for the empty
// document gives 4, and one byte past 4096 starts a row at 1000h, which widens the column by one.
TEST(OffsetFormat, TheOffsetColumnFollowsTheDataSize) {
    TVIDEditorCore e;
    EXPECT_EQ(4, e.OffsetDisplayLength()) << "\"0x0\" for the empty document";
    Load(e, 4096);
    EXPECT_EQ("0x000", e.GetOffsetString(0));
    EXPECT_EQ(6, e.OffsetDisplayLength());
    e.SetDataSize(4097);
    EXPECT_EQ("0x0000", e.GetOffsetString(0)) << "the last row now starts at 1000h";
    EXPECT_EQ(7, e.OffsetDisplayLength());
}

// An empty format prints no offsets and clears every flag, but GetAnyOffsetString still gives
// plain upper-case hex with no padding; the column is then one wide.
TEST(OffsetFormat, EmptyFormatShowsNoOffsets) {
    TVIDEditorCore e;
    Prepare(e, 4096);
    e.SetOffsetFormat("");
    EXPECT_EQ("", e.OffsetFormat());
    EXPECT_EQ(0, e.OffsetFormatRecord().Flags);
    EXPECT_EQ("", e.GetOffsetString(0x1F));
    EXPECT_EQ("1F", e.GetAnyOffsetString(0x1F)) << "plain hexadecimal";
    EXPECT_EQ("0", e.GetAnyOffsetString(0));
    EXPECT_EQ(1, e.OffsetDisplayLength());
    e.SetOffsetFormat("-!10:0x|");
    EXPECT_EQ("0x01F", e.GetAnyOffsetString(0x1F));
    EXPECT_EQ(6, e.OffsetDisplayLength());
}

// For row, column and unit formats the divisor is read from the current layout, not fixed when the
// format is parsed, and is not checked against 1, 2, 4, 8 again.
TEST(OffsetFormat, DivisorFollowsTheLayoutWithoutCheck) {
    TVIDEditorCore e;
    Prepare(e, 4096);
    e.SetBytesPerRow(8);
    e.SetOffsetFormat("r%10:|");
    e.SetBytesPerRow(16);
    EXPECT_EQ(16, e.OffsetFormatRecord().Divisor);
    EXPECT_EQ("2", e.GetOffsetString(32)) << "rows stay numbered";
    // A row of 256 bytes divides by 256, not by its low byte 0.
    e.SetBytesPerRow(256);
    EXPECT_EQ(256, e.OffsetFormatRecord().Divisor);
    EXPECT_EQ("2", e.GetOffsetString(512));
    EXPECT_EQ(2, e.OffsetDisplayLength()) << "the last row is row F";

    // Refused while the row length is not 1, 2, 4 or 8, and the previous
    // format stays in force although it could no longer be parsed afresh.
    EXPECT_EQ("Invalid bytes per unit value 256, allowed: 1,2,4,8",
              ErrorText<EVIDarOdurir>([&] { e.SetOffsetFormat("R%-!10:|"); }));
    // The row format was refused with 256-byte rows, and this format lacks its |; after both
    // refusals r%10:| still applies.
    EXPECT_EQ("Missing char in offset format: |",
              ErrorText<EVIDarOdurir>([&] { e.SetOffsetFormat("10:"); }));
    EXPECT_EQ("r%10:|", e.OffsetFormat());
    EXPECT_EQ("2", e.GetOffsetString(512));

    e.SetOffsetFormat("c%10:|");
    EXPECT_EQ(2, e.OffsetFormatRecord().Divisor);
    // A column format divides by the column size, 256 here, so offset 256 is column 1 whatever the
    // row length.
    e.SetBytesPerColumn(256);
    EXPECT_EQ("1", e.GetOffsetString(256));
    e.SetBytesPerRow(4);
    EXPECT_EQ(256, e.OffsetFormatRecord().Divisor) << "only the column size counts";

    e.SetOffsetFormat("10:|");
    e.SetBytesPerUnit(4);
    EXPECT_EQ("4", e.GetOffsetString(16));
    // Once a ruler unit is set it is used instead of bytes per unit: 16 / 8 gives 2.
    e.SetRulerBytesPerUnit(8);
    EXPECT_EQ("2", e.GetOffsetString(16)) << "the ruler unit counts";

    // A number before % stays the divisor after the unit changes: 16 / 2 = 8.
    e.SetOffsetFormat("2%10:|");
    e.SetBytesPerUnit(1);
    EXPECT_EQ("8", e.GetOffsetString(16)) << "a fixed divisor stays";
}

// The handler gets the offset zero-extended to 64 bits and can replace the text; OffsetWidthQuery
// tells it whether the call is measuring the column. The three calls are the direct
// GetOffsetString, GetAnyOffsetString and the measurement at the last row's FF0h, whose text
// "<4080>" makes the column 7 wide.
TEST(OffsetFormat, HandlerReplacesTheTexts) {
    TVIDEditorCore e;
    Prepare(e, 4096);
    struct Call {
        int64_t number;
        bool measuring;
        std::string inner;
    };
    std::vector<Call> calls;
    e.OnGetOffsetText = [&](TVIDEditorCore& sender, int64_t number, std::string& text) {
        // Asking for an offset text from within gets the built-in one.
        calls.push_back({number, sender.OffsetWidthQuery(), sender.GetOffsetString(16)});
        text = "<" + std::to_string(number) + ">";
    };
    EXPECT_EQ("<4294967295>", e.GetOffsetString(0xFFFFFFFF)) << "zero-extended";
    EXPECT_EQ("<8>", e.GetAnyOffsetString(8));
    e.UpdateGetOffsetText();
    EXPECT_EQ(7, e.OffsetDisplayLength()) << "\"<4080>\" and one";
    ASSERT_EQ(3u, calls.size());
    EXPECT_FALSE(calls[0].measuring);
    EXPECT_FALSE(calls[1].measuring);
    EXPECT_TRUE(calls[2].measuring);
    EXPECT_EQ(0xFF0, calls[2].number);
    EXPECT_EQ("0x010", calls[0].inner);
    EXPECT_FALSE(e.OffsetWidthQuery());

    // A raising handler leaves neither flag set.
    e.OnGetOffsetText = [&](TVIDEditorCore&, int64_t, std::string&) {
        throw std::runtime_error("handler");
    };
    // A measuring call that throws must still leave OffsetWidthQuery false afterwards.
    EXPECT_THROW(e.SetOffsetDisplayWidth(), std::runtime_error);
    EXPECT_FALSE(e.OffsetWidthQuery());
    // Setting a new format measures through the handler; when that throws, the format already in
    // force stays.
    EXPECT_THROW(e.SetOffsetFormat("-!A:|"), std::runtime_error);
    EXPECT_EQ("-!10:0x|", e.OffsetFormat()) << "the previous format stays";
    e.OnGetOffsetText = [&](TVIDEditorCore&, int64_t, std::string& text) { text = "x"; };
    EXPECT_EQ("x", e.GetOffsetString(0)) << "the handler is asked again";
    // Clearing the handler brings back the built-in texts.
    e.OnGetOffsetText = nullptr;
    EXPECT_EQ("0x000", e.GetOffsetString(0));
}

// The constructor may notify the view, so the counters are zeroed after it. Setting the default
// -!10:0x| again must notify nothing, while 8!10:| widens column 0 to eight digits plus one and
// sends one resize and one repaint.
TEST(OffsetFormat, SettingTheSameFormatDoesNothing) {
    Counting view;
    TVIDEditorCore e(&view);
    view.sizes = view.repaints = 0;
    e.SetOffsetFormat("-!10:0x|");
    EXPECT_EQ(0, view.sizes + view.repaints);
    e.SetOffsetFormat("8!10:|");
    EXPECT_EQ(1, view.sizes) << "column 0 changes width";
    EXPECT_EQ(1, view.repaints);
    EXPECT_EQ(9, e.OffsetDisplayLength());
}

// Lower case changes only generated digits and the ruler texts; the AB in the prefix 0xAB stays as
// written, and switching back restores upper case.
TEST(OffsetFormat, LowerCaseSwitchesDigitsButNotPrefixOrSuffix) {
    TVIDEditorCore e;
    Prepare(e, 4096);
    e.SetOffsetFormat("-!10:0xAB|H");
    EXPECT_EQ("0xABAB0H", e.GetOffsetString(0xAB0));
    EXPECT_STREQ("0123456789ABCDEF", e.HexDigits());
    e.SetHexLowerCase(true);
    EXPECT_TRUE(e.HexLowerCase());
    EXPECT_EQ("0xABab0H", e.GetOffsetString(0xAB0));
    EXPECT_STREQ("0123456789abcdef", e.HexDigits());
    EXPECT_EQ("000102030405060708090a0b0c0d0e0f", e.HexRulerText());
    EXPECT_EQ("0123456789abcdef", e.CharRulerText());
    e.SetHexLowerCase(false);
    EXPECT_EQ("0xABAB0H", e.GetOffsetString(0xAB0));
    EXPECT_EQ("0123456789ABCDEF", e.CharRulerText());
}
