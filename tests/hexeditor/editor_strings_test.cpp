// The extended control's settings and bookmarks as strings: every public
// setting round trips, the owner narrows the list, bad input changes nothing.
#include "hexeditor/core/bytes/vid_errors.h"
#include "hexeditor/core/strings/vid_property_sheet.h"
#include "hexeditor/vid_editor_ex.h"
#include "tests/support/editor_fixtures.h"

#include <QtTest>

using korvane::TVIDarOdurirEx;

namespace {

void Load(TVIDarOdurirEx& e, size_t size) {
    testsupport::LoadBytes(e.Core(), std::vector<uint8_t>(size, 0x41));
}

// Splits on CRLF, dropping empty lines, and keeps the text before the first '=', so
// "OffsetFormat=8!A:o=|" yields "OffsetFormat".
QStringList Names(const std::string& text) {
    QStringList names;
    for (const QString& line : QString::fromStdString(text).split("\r\n", Qt::SkipEmptyParts)) {
        names << line.section('=', 0, 0);
    }
    return names;
}

template <typename F> QString ErrorOf(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "<no exception>";
}

// Changes every setting from its default.
void ChangeEverything(TVIDarOdurirEx& e) {
    // Called on a loaded editor; the roundtrip test expects the resulting text to differ from a
    // fresh editor's and to survive a transfer line for line.
    vid::TVIDEditorCoreEx& core = e.CoreEx();
    core.CreateBackup = false;
    core.BackupExtension = ".old";
    e.SetOleDragDrop(true);
    e.SetClipboardAsHexText(true);
    e.SetFlushClipboardAtShutDown(true);
    e.SetSupportsOtherClipFormats(false);
    e.PrintOptions().SetMarginLeft(1);
    e.PrintOptions().SetMarginTop(2);
    e.PrintOptions().SetMarginRight(3);
    e.PrintOptions().SetMarginBottom(4);
    e.PrintOptions().SetPageHeader("%f|=%p=|%d");
    e.PrintOptions().SetPageFooter("foot");
    e.PrintOptions().SetFlags({vid::pfIncludeRuler, vid::pfUseBackgroundColor});
    QFont pf("Liberation Serif", 9);
    pf.setItalic(true);
    e.SetPrintFont(pf);
    QVERIFY(!e.UseEditorFontForPrinting); // assigning a print font chooses it
    // Set after SetPrintFont, because that call clears the flag.
    e.UseEditorFontForPrinting = true;
    e.ZoomOnWheel = false;
    QFont f("DejaVu Sans Mono", 13);
    f.setBold(true);
    e.setFont(f);
    e.SetFontColor(0x123456);
    core.SetBytesPerRow(8);
    core.SetBytesPerColumn(4);
    core.SetTranslation(vid::TVIDTranslationKind::tkMac);
    core.SetOffsetFormat("8!A:o=|");
    e.SetCaretKind(korvane::TVIDCaretKind::ckBottom);
    e.Colors().SetBackground(0x010203);
    e.Colors().SetGrid(0x0A0B0C);
    e.Colors().SetActiveFieldBackground(0x0D0E0F);
    e.SetFocusFrame(false);
    core.SwapNibbles = true;
    core.SetMaskChar('*');
    core.NoSizeChange = true;
    core.SetAllowInsertMode(false);
    e.SetDrawGridLines(true);
    core.ReadOnlyView = true;
    e.SetHideSelection(true);
    e.SetGraySelectionIfNotFocused(true);
    e.SetGutterWidth(7);
    core.SetMaxUndo(12345);
    core.SetInsertMode(true);
    core.SetHexLowerCase(true);
    e.SetDrawGutter3D(false);
    e.SetShowRuler(true);
    core.SetRulerBytesPerUnit(4);
    e.SetShowPositionIfNotFocused(true);
    core.SetBytesPerBlock(4);
    e.SetSeparateBlocksInCharField(false);
    core.SetFindProgress(true);
    core.SetRulerNumberBase(10);
}

} // namespace

class EditorStringsTest : public QObject {
    Q_OBJECT

private slots:
    void defaultLinesInOrder() {
        TVIDarOdurirEx e;
        const std::string text = e.GetPropertiesAsString();
        const QStringList names = Names(text);
        // 67 lines, each naming an entry of the public property table; the index checks below pin
        // the order of the groups.
        QCOMPARE(names.size(), 67);
        for (const QString& n : names) {
            QVERIFY2(vid::InPublicPropertyTable(n.toStdString()), qPrintable(n));
        }
        QCOMPARE(names.front(), QString("CreateBackup"));
        QCOMPARE(names.indexOf("PrintOptions.MarginLeft"), 6);
        QCOMPARE(names.indexOf("PrintFont.Charset"), 13);
        QCOMPARE(names.indexOf("Font.Charset"), 20);
        QCOMPARE(names.indexOf("Colors.Background"), 30);
        QCOMPARE(names.indexOf("FocusFrame"), 43);
        QCOMPARE(names.back(), QString("RulerNumberBase"));
        // Each line must appear whole with its CRLF; enums are written by name, flag sets as a
        // comma list, colours as signed numbers and MaskChar as a number.
        for (const char* line :
             {"BytesPerRow=16\r\n", "Translation=tkAsIs\r\n", "OffsetFormat=-!10:0x|\r\n",
              "BackupExtension=.bak\r\n", "PrintOptions.Flags=pfSelectionBold,pfMonochrome\r\n",
              "Colors.Background=-2147483643\r\n", "MaskChar=46\r\n"}) {
            QVERIFY2(text.find(line) != std::string::npos, line);
        }
        e.SetCaretKind(korvane::TVIDCaretKind::ckFull);
        QVERIFY(e.GetPropertiesAsString().find("CaretKind=ckFull\r\n") != std::string::npos);
    }

    void everySettingRoundTrips() {
        TVIDarOdurirEx a;
        Load(a, 64);
        ChangeEverything(a);
        const std::string text = a.GetPropertiesAsString();
        TVIDarOdurirEx b;
        Load(b, 64);
        // The fresh editor must differ first, or the comparison after the transfer would prove
        // nothing.
        QVERIFY(b.GetPropertiesAsString() != text);
        b.SetPropertiesAsString(text);
        const QStringList want = QString::fromStdString(text).split("\r\n");
        const QStringList got = QString::fromStdString(b.GetPropertiesAsString()).split("\r\n");
        // Comparing lists line by line names the first setting that failed to carry over.
        QCOMPARE(got, want);
        // These check the control itself, not only its text: size 13, bold and 8 bytes per row
        // from ChangeEverything.
        QCOMPARE(b.font().pointSize(), 13);
        QVERIFY(b.font().bold());
        QCOMPARE(b.Core().BytesPerRow(), 8);
    }

    void ownerNarrowsBothWays() {
        TVIDarOdurirEx e;
        // The handler only ever sets isPublic to false, and only for Font.Size.
        e.OnQueryPublicProperty = [](TVIDarOdurirEx&, const std::string& name, bool& isPublic) {
            if (name == "Font.Size") {
                isPublic = false;
            }
        };
        QVERIFY(!e.IsPropPublic("Font.Size"));
        // Name lookup ignores case: "font.name" still matches.
        QVERIFY(e.IsPropPublic("font.name"));
        // WantTabs is not public even though the handler leaves it alone.
        QVERIFY(!e.IsPropPublic("WantTabs"));
        QVERIFY(!Names(e.GetPropertiesAsString()).contains("Font.Size"));
        const int size = e.font().pointSize();
        // Lines for properties that are not public are skipped without an error, while BytesPerRow
        // still applies.
        e.SetPropertiesAsString("Font.Size=30\r\nBytesPerRow=4\r\nWantTabs=False\r\n");
        QCOMPARE(e.font().pointSize(), size);
        QCOMPARE(e.Core().BytesPerRow(), 4);
        // WantTabs stays true despite the False in the text.
        QVERIFY(e.WantTabs);
    }

    void readForms() {
        TVIDarOdurirEx e;
        // Lines may end in LF, CR or CRLF, or in nothing at the end; names ignore case, flag sets
        // may come in brackets and enum names in any case.
        e.SetPropertiesAsString("colors.background=255\nprintoptions.flags=[pfMonochrome]\r"
                                "OffsetFormat=8!A:x=|\r\nTranslation=TKDOS8");
        QCOMPARE(e.Colors().Background(), 0x0000FFu);
        QCOMPARE(e.PrintOptions().Flags(), vid::TVIDPrintFlags{vid::pfMonochrome});
        QCOMPARE(e.Core().OffsetFormat(), std::string("8!A:x=|"));
        QVERIFY(e.Core().Translation() == vid::TVIDTranslationKind::tkDos8);
    }

    void refusedInputChangesNothing() {
        struct Case {
            const char* text;
            const char* error;
        };
        // Each case starts with a valid BytesPerRow=8, and the unchanged text afterwards shows
        // that line is undone too: a string applies whole or not at all.
        const Case cases[] = {
            {"BytesPerRow=8\r\nMaskChar=300\r\n", "Range check error: MaskChar 300"},
            {"BytesPerRow=8\r\nCaretKind=ckNone\r\n",
             "Invalid property value 'ckNone' for CaretKind"},
            {"BytesPerRow=8\r\nShowRuler=maybe\r\n", "'maybe' is not a valid boolean value"},
            {"BytesPerRow=8\r\nBytesPerUnit=3\r\n",
             "Invalid bytes per unit value 3, allowed: 1,2,4,8"},
        };
        for (const Case& c : cases) {
            TVIDarOdurirEx e;
            Load(e, 64);
            const std::string before = e.GetPropertiesAsString();
            QCOMPARE(ErrorOf([&] { e.SetPropertiesAsString(c.text); }), QString(c.error));
            QCOMPARE(e.GetPropertiesAsString(), before);
            // The paint lock taken while applying is released even when an error is thrown.
            QCOMPARE(e.PaintLockCount(), 0);
        }
    }

    void bookmarks() {
        TVIDarOdurirEx a;
        Load(a, 0x2000);
        // Without bookmarks the text is empty.
        QCOMPARE(a.GetBookmarksAsString(), std::string());
        a.Core().SetBookmarkVals(3, 0x1234, false);
        QCOMPARE(a.GetBookmarksAsString(), std::string("000003CD0300000000000012340"
                                                       "0"));
        for (int i = 0; i < 10; ++i) {
            // Bookmark i sits at 0x100 * i + 1, and bookmarks 0, 3, 6 and 9 get true as the third
            // argument.
            a.Core().SetBookmarkVals(i, 0x100 * i + 1, i % 3 == 0);
        }
        const std::string all = a.GetBookmarksAsString();
        // 8 characters plus 20 per bookmark; the single-bookmark text above is 28 = 8 + 20 long.
        QCOMPARE(all.size(), size_t{8 + 10 * 20});
        QCOMPARE(a.GetBookmarksAsString(), all);

        TVIDarOdurirEx b;
        Load(b, 0x2000);
        int notices = 0;
        b.Core().OnBookmarkChanged = [&notices] { ++notices; };
        // b starts with a bookmark of its own; notices is reset so only the load is counted, and
        // loading ten bookmarks must raise a single notice.
        b.Core().SetBookmarkVals(9, 5, false);
        notices = 0;
        b.SetBookMarksAsString(all);
        QCOMPARE(notices, 1);
        QCOMPARE(b.GetBookmarksAsString(), all);

        std::string bad = all;
        // Flipping the first character between '0' and '1' makes the text unreadable to
        // SetBookMarksAsString, which must leave the bookmarks and the paint lock as they were.
        bad[0] = bad[0] == '0' ? '1' : '0';
        QCOMPARE(ErrorOf([&] { b.SetBookMarksAsString(bad); }), QString("Invalid Bookmark Format"));
        QCOMPARE(b.GetBookmarksAsString(), all);
        QCOMPARE(b.PaintLockCount(), 0);

        // An empty string clears every bookmark and raises one more notice.
        b.SetBookMarksAsString("");
        QCOMPARE(b.GetBookmarksAsString(), std::string());
        QCOMPARE(notices, 2);
    }
};

QTEST_MAIN(EditorStringsTest)
#include "editor_strings_test.moc"
