/*
 * Tests header text handling. ExpandHeaderMacros replaces %F with the full file name and %f with
 * the part after the last '/'. %p and %P become the page number and page count, and %d and %t the
 * date and time. %< and %> give the short and long name of the character translation, or of the
 * Unicode byte order when Unicode characters are on. Unknown sequences, "%%" and a trailing "%"
 * are left as they stand. SplitHeaderSections cuts text at '|' into left, centre and right parts.
 */
#include "hexeditor/core/print/vid_print_macros.h"

#include <gtest/gtest.h>

using namespace vid;

TEST(PrintMacros, Expands) {
    // One value set is reused; each case overwrites only the translation and Unicode fields.
    TVIDMacroValues v;
    v.FullFileName = "/home/ann/data.bin";
    v.Page = 2;
    v.PageCount = 3;
    v.Date = "12/13/26";
    v.Time = "2:08:49 AM";
    struct Case {
        const char* text;
        TVIDTranslationKind kind;
        bool unicode, bigEndian;
        const char* expanded;
    };
    // "%%p" stays "%%p", so a doubled percent sign is neither collapsed nor allowed to start %p.
    const Case cases[] = {
        {"%F", TVIDTranslationKind::tkAsIs, false, false, "/home/ann/data.bin"},
        {"%f", TVIDTranslationKind::tkAsIs, false, false, "data.bin"},
        {"Page %p of %P", TVIDTranslationKind::tkAsIs, false, false, "Page 2 of 3"},
        {"%d %t", TVIDTranslationKind::tkAsIs, false, false, "12/13/26 2:08:49 AM"},
        {"%<|%>", TVIDTranslationKind::tkAsIs, false, false, "WIN|Windows"},
        {"%<|%>", TVIDTranslationKind::tkDos8, false, false, "DOS|Dos 8 Bit"},
        {"%<|%>", TVIDTranslationKind::tkASCII, false, false, "ASC|ASCII 7 Bit"},
        {"%<|%>", TVIDTranslationKind::tkMac, false, false, "MAC|Macintosh"},
        {"%<|%>", TVIDTranslationKind::tkBCD, false, false, "BCD|EBCDIC Codepage 38"},
        {"%<|%>", TVIDTranslationKind::tkCustom, false, false, "Cust|Custom Translation"},
        {"%<|%>", TVIDTranslationKind::tkAsIs, true, false, "UCLE|Unicode Little Endian"},
        {"%<|%>", TVIDTranslationKind::tkAsIs, true, true, "UCBE|Unicode Big Endian"},
        {"100%% sure", TVIDTranslationKind::tkAsIs, false, false, "100%% sure"},
        {"end %", TVIDTranslationKind::tkAsIs, false, false, "end %"},
        {"%x%q %", TVIDTranslationKind::tkAsIs, false, false, "%x%q %"},
        {"%%p", TVIDTranslationKind::tkAsIs, false, false, "%%p"},
        {"", TVIDTranslationKind::tkAsIs, false, false, ""},
    };
    for (const Case& c : cases) {
        v.Translation = c.kind;
        v.UnicodeChars = c.unicode;
        v.UnicodeBigEndian = c.bigEndian;
        EXPECT_EQ(ExpandHeaderMacros(c.text, v), c.expanded) << c.text;
    }
    // A name with no '/' makes %f yield the whole name.
    v.FullFileName = "plain";
    EXPECT_EQ(ExpandHeaderMacros("%f", v), "plain");
}

TEST(PrintMacros, Sections) {
    struct Case {
        const char* text;
        const char *left, *centre, *right;
    };
    // Only the first two bars split the text; "a|b|c|d" keeps "c|d" whole as the right section,
    // and missing sections are empty.
    const Case cases[] = {
        {"all left", "all left", "", ""}, {"a|b", "a", "b", ""},    {"a|b|c", "a", "b", "c"},
        {"a|b|c|d", "a", "b", "c|d"},     {"|mid|", "", "mid", ""}, {"||right", "", "", "right"},
    };
    for (const Case& c : cases) {
        const TVIDHeaderSections s = SplitHeaderSections(c.text);
        EXPECT_EQ(s.Left, c.left) << c.text;
        EXPECT_EQ(s.Centre, c.centre) << c.text;
        EXPECT_EQ(s.Right, c.right) << c.text;
    }
}
