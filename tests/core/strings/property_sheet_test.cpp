/*
 * Checks the property sheet that writes and reads a control's public properties as Name=value
 * lines, using a fake control whose getters and setters reach plain fields. Fake registers one
 * property of each kind, and its Write and Read restrict the sheet to names in the public table.
 * Each setter call is logged in calls, so a test can tell whether values were applied and in what
 * order. The tests cover the table itself, the written forms, the accepted read forms, refusal of
 * bad text before any setter runs, restoring state when a setter throws, and a round trip between
 * two fakes.
 */
#include "hexeditor/core/bytes/vid_errors.h"
#include "hexeditor/core/strings/vid_property_sheet.h"
#include "tests/support/error_text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace vid;

namespace {

// clWindow as a signed 32-bit number, the way colour properties travel.
constexpr int64_t kWin = static_cast<int32_t>(0x80000005u);

// A small control: one property of each kind, plain fields behind them.
struct Fake {
    // Starts at 16, which is even and inside 1..256, so the default passes the BytesPerRow
    // setter's checks.
    int64_t rows = 16;
    // Written as -2147483643, the signed 32-bit value of 0x80000005, which is why the property's
    // range is INT32_MIN..INT32_MAX.
    int64_t colour = kWin;
    // Held as a number, so MaskChar is written as 46 rather than as the character.
    int64_t mask = '.';
    bool ruler = false;
    int64_t kind = 0;
    // A set is stored as a bit mask indexed by ident position: 6 is bits 1 and 2, written as
    // pfSelectionBold,pfMonochrome.
    int64_t flags = 6;
    std::string format = "-!10:0x|";
    // Every setter appends its property name here before storing, including a setter that then
    // throws, so an empty list proves no value was applied.
    std::vector<std::string> calls;
    // The getters and setters in the sheet capture this and references to the fields above, so a
    // Fake must stay where it was constructed.
    TVIDPropertySheet sheet;

    // Registration order is also the write order: the text WritesEveryKind expects lists the
    // properties in this same sequence.
    Fake() {
        AddNumber("BytesPerRow", TVIDPropKind::Integer, rows, 1, 256, true);
        AddNumber("Colors.Background", TVIDPropKind::Integer, colour, INT32_MIN, INT32_MAX);
        AddNumber("MaskChar", TVIDPropKind::Char, mask, 0, 255);
        TVIDProperty b;
        b.Name = "ShowRuler";
        b.Kind = TVIDPropKind::Bool;
        // A Bool goes through the number accessors as 0 or 1; the sheet turns these into the
        // False/True text.
        b.GetNumber = [this] { return ruler ? 1 : 0; };
        b.SetNumber = [this](int64_t v) {
            calls.push_back("ShowRuler");
            ruler = v != 0;
        };
        sheet.Add(b);
        AddIdents("CaretKind", TVIDPropKind::Enum, kind,
                  {"ckFull", "ckLeft", "ckBottom", "ckAuto"});
        AddIdents("PrintOptions.Flags", TVIDPropKind::Set, flags,
                  {"pfSelectionOnly", "pfSelectionBold", "pfMonochrome"});
        TVIDProperty s;
        s.Name = "OffsetFormat";
        s.Kind = TVIDPropKind::String;
        s.GetText = [this] { return format; };
        s.SetText = [this](const std::string& v) {
            calls.push_back("OffsetFormat");
            format = v;
        };
        sheet.Add(s);
    }
    // Registers a numeric property whose setter logs the call and then, when refuseOdd is set,
    // throws EVIDarOdurir for an odd value before storing, so the field keeps its old value.
    void AddNumber(const char* name, TVIDPropKind kind, int64_t& field, int64_t min, int64_t max,
                   bool refuseOdd = false) {
        TVIDProperty p;
        p.Name = name;
        p.Kind = kind;
        p.Min = min;
        p.Max = max;
        p.GetNumber = [&field] { return field; };
        // name is captured as a pointer; every caller passes a string literal, which outlives the
        // sheet.
        p.SetNumber = [this, &field, name, refuseOdd](int64_t v) {
            calls.push_back(name);
            if (refuseOdd && v % 2 == 1) {
                throw EVIDarOdurir("odd refused");
            }
            field = v;
        };
        sheet.Add(p);
    }
    // Idents names Enum values 0, 1, 2... and Set bits 0, 1, 2..., in that order.
    void AddIdents(const char* name, TVIDPropKind kind, int64_t& field,
                   std::vector<std::string_view> idents) {
        TVIDProperty p;
        p.Name = name;
        p.Kind = kind;
        p.Idents = std::move(idents);
        p.GetNumber = [&field] { return field; };
        p.SetNumber = [this, &field, name](int64_t v) {
            calls.push_back(name);
            field = v;
        };
        sheet.Add(p);
    }
    // Both helpers pass InPublicPropertyTable as the filter, so only names in the public table are
    // written or read.
    std::string Write() const { return sheet.Write(InPublicPropertyTable); }
    void Read(const std::string& text) { sheet.Read(text, InPublicPropertyTable); }
};

} // namespace

// Lower-casing every table name before counting shows the 67 entries differ even when case is
// ignored. This matters because InPublicPropertyTable ignores case, as the mixed-case
// Colors.BACKGROUND check shows. A name must match a whole entry: the prefix Colors is not in the
// table.
TEST(PropertySheet, TableHoldsSixtySevenDistinctNames) {
    std::set<std::string> lower;
    for (const std::string_view name : kPublicPropertyNames) {
        std::string l(name);
        for (char& c : l) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        lower.insert(l);
    }
    EXPECT_EQ(lower.size(), 67u);
    EXPECT_TRUE(InPublicPropertyTable("colors.BACKGROUND"));
    EXPECT_FALSE(InPublicPropertyTable("WantTabs"));
    EXPECT_FALSE(InPublicPropertyTable("Colors"));
}

// Checks the written form of each kind: numbers in decimal, Bool as False/True, an Enum as its
// ident, a Set as comma-joined idents, a string unquoted, and each line ended by CR LF.
TEST(PropertySheet, WritesEveryKind) {
    Fake f;
    EXPECT_EQ(f.Write(), "BytesPerRow=16\r\nColors.Background=-2147483643\r\nMaskChar=46\r\n"
                         "ShowRuler=False\r\nCaretKind=ckFull\r\n"
                         "PrintOptions.Flags=pfSelectionBold,pfMonochrome\r\n"
                         "OffsetFormat=-!10:0x|\r\n");
    // With an empty set and a filter that drops BytesPerRow, the row line is left out while the
    // set still gets a line with an empty value.
    f.flags = 0;
    const auto hideRows = [](std::string_view n) {
        return InPublicPropertyTable(n) && !SameName(n, "BytesPerRow");
    };
    const std::string narrowed = f.sheet.Write(hideRows);
    EXPECT_EQ(narrowed.find("BytesPerRow"), std::string::npos);
    EXPECT_NE(narrowed.find("PrintOptions.Flags=\r\n"), std::string::npos);
}

// Each case reads into a fresh Fake; fields the text does not name keep their defaults of 16,
// kWin, '.', 0, 6, false and "-!10:0x|".
TEST(PropertySheet, ReadsValuesInTheirReadForms) {
    struct Case {
        std::string text;
        int64_t rows, colour, mask, kind, flags;
        bool ruler;
        std::string format;
    };
    // Names and idents match in any case, and lines may end in CR LF, LF, CR or nothing.
    // BytesPerRow=8.9 ends as 8. Set text may be bracketed and spaced, so [pfSelectionOnly,
    // pfMonochrome] gives 1|4 = 5. The value runs from the first '=', so OffsetFormat=r=2:b|x
    // keeps r=2:b|x.
    const Case cases[] = {
        {"colors.background=255\r\n", 16, 255, '.', 0, 6, false, "-!10:0x|"},
        {"BytesPerRow=8.9\nShowRuler=tRUE\rCaretKind=CKBOTTOM", 8, kWin, '.', 2, 6, true,
         "-!10:0x|"},
        {"PrintOptions.Flags=[pfSelectionOnly, pfMonochrome]\r\nMaskChar=42\r\n", 16, kWin, 42, 0,
         5, false, "-!10:0x|"},
        {"PrintOptions.Flags=\r\nOffsetFormat=r=2:b|x\r\n", 16, kWin, '.', 0, 0, false, "r=2:b|x"},
        // The first line naming a property gives its value.
        {"BytesPerRow=4\r\nbytesperrow=32\r\n", 4, kWin, '.', 0, 6, false, "-!10:0x|"},
        // Unknown names, names outside the table and lines without "=" are skipped.
        {"WantTabs=True\r\nNoSuch=1\r\nBytesPerRow\r\n\r\n", 16, kWin, '.', 0, 6, false,
         "-!10:0x|"},
    };
    for (const Case& c : cases) {
        Fake f;
        f.Read(c.text);
        EXPECT_EQ(f.rows, c.rows) << c.text;
        EXPECT_EQ(f.colour, c.colour) << c.text;
        EXPECT_EQ(f.mask, c.mask) << c.text;
        EXPECT_EQ(f.kind, c.kind) << c.text;
        EXPECT_EQ(f.flags, c.flags) << c.text;
        EXPECT_EQ(f.ruler, c.ruler) << c.text;
        EXPECT_EQ(f.format, c.format) << c.text;
    }
}

// Each bad line follows a good ShowRuler=True line, yet the expected empty calls list and
// unchanged Write output show that Read checks every line before calling any setter.
TEST(PropertySheet, BadValuesChangeNothing) {
    struct Case {
        std::string text;
        bool range; // a range error, else a conversion error
    };
    // Out-of-range numbers, including one too large for 64 bits, raise ERangeError. Unparsable
    // text, an empty number, an unknown ident, an unclosed bracket and a Bool other than
    // True/False raise EConvertError.
    const Case cases[] = {
        {"ShowRuler=True\r\nBytesPerRow=abc\r\n", false},
        {"ShowRuler=True\r\nBytesPerRow=\r\n", false},
        {"ShowRuler=True\r\nBytesPerRow=257\r\n", true},
        {"ShowRuler=True\r\nMaskChar=-1\r\n", true},
        {"ShowRuler=True\r\nColors.Background=99999999999999999999\r\n", true},
        {"ShowRuler=True\r\nCaretKind=ckNone\r\n", false},
        {"ShowRuler=True\r\nPrintOptions.Flags=pfMonochrome,pfBogus\r\n", false},
        {"ShowRuler=True\r\nPrintOptions.Flags=[pfMonochrome\r\n", false},
        {"ShowRuler=yes\r\n", false},
    };
    for (const Case& c : cases) {
        Fake f;
        const std::string before = f.Write();
        bool converted = false, ranged = false;
        // The two exception types are caught separately so each case can require exactly one of
        // them.
        try {
            f.Read(c.text);
        } catch (const EConvertError&) {
            converted = true;
        } catch (const ERangeError&) {
            ranged = true;
        }
        EXPECT_EQ(ranged, c.range) << c.text;
        EXPECT_EQ(converted, !c.range) << c.text;
        EXPECT_EQ(f.Write(), before) << c.text;
        EXPECT_TRUE(f.calls.empty()) << c.text;
    }
}

// MaskChar=1 passes because only BytesPerRow refuses odd values; that setter then throws on 7,
// after ShowRuler and MaskChar were already applied and must be undone.
TEST(PropertySheet, RefusedSetterPutsEverythingBack) {
    Fake f;
    const std::string before = f.Write();
    EXPECT_EQ(
        ErrorText<EVIDarOdurir>([&] { f.Read("ShowRuler=True\r\nMaskChar=1\r\nBytesPerRow=7"); }),
        "odd refused");
    EXPECT_EQ(f.Write(), before);
    // Set in line order before the refusal.
    ASSERT_GE(f.calls.size(), 3u);
    EXPECT_EQ(f.calls[0], "ShowRuler");
    EXPECT_EQ(f.calls[1], "MaskChar");
    EXPECT_EQ(f.calls[2], "BytesPerRow");
}

// Uses edge values the defaults never show, namely a zero mask, an empty set, an empty string and
// the last enum ident, so that a second Fake reading the text must write it back identically.
TEST(PropertySheet, RoundTrip) {
    Fake a;
    a.rows = 8;
    a.colour = 0x123456;
    a.mask = 0;
    a.ruler = true;
    a.kind = 3;
    a.flags = 0;
    a.format = "";
    Fake b;
    b.Read(a.Write());
    EXPECT_EQ(b.Write(), a.Write());
}
