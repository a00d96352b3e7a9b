// TVIDarOdurirEx: its bookmarks and its public settings as strings.
#include "hexeditor/core/strings/vid_bookmark_string.h"
#include "hexeditor/vid_editor_ex.h"

namespace korvane {

std::string TVIDarOdurirEx::GetBookmarksAsString() const {
    // Bookmarks are converted to text by vid::BookmarksToString.
    return vid::BookmarksToString(Core().Bookmarks());
}

void TVIDarOdurirEx::SetBookMarksAsString(const std::string& text) {
    vid::TVIDEditorCore& core = Core();
    // Parsed whole first: a refused text leaves the bookmarks as they were.
    const vid::TVIDBookmarks marks = vid::BookmarksFromString(text, core.GetInCharField());
    // Setting the bookmarks under the paint lock gives one repaint; BookmarkChanged is called
    // after the lock is released.
    BeginUpdate();
    core.SetAllBookmarks(marks);
    EndUpdate();
    core.BookmarkChanged();
}

bool TVIDarOdurirEx::IsPropPublic(const std::string& path) {
    // The table decides first; the hook is asked only for paths the table already calls public and
    // may clear the flag, so it can hide properties but never add one.
    bool isPublic = vid::InPublicPropertyTable(path);
    if (isPublic && OnQueryPublicProperty) {
        OnQueryPublicProperty(*this, path, isPublic);
    }
    return isPublic;
}

std::string TVIDarOdurirEx::GetPropertiesAsString() {
    // Only properties that pass IsPropPublic are written.
    return PropertySheet().Write(
        [this](std::string_view path) { return IsPropPublic(std::string(path)); });
}

void TVIDarOdurirEx::SetPropertiesAsString(const std::string& text) {
    // Built fresh on each call; its entries refer to this editor's members, so it must not outlive
    // the editor.
    const vid::TVIDPropertySheet sheet = PropertySheet();
    BeginUpdate();
    try {
        sheet.Read(text, [this](std::string_view path) { return IsPropPublic(std::string(path)); });
    } catch (...) {
        // The paint lock is released on failure too, so a bad text cannot leave painting stopped;
        // properties read before the failure keep their new values.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

namespace {

using vid::TVIDProperty;
using vid::TVIDPropKind;

TVIDProperty Bool(std::string name, std::function<bool()> get, std::function<void(bool)> set) {
    TVIDProperty p;
    p.Name = std::move(name);
    p.Kind = TVIDPropKind::Bool;
    // Stored as the number 1 or 0; any nonzero number read back counts as true.
    p.GetNumber = [get = std::move(get)] { return get() ? 1 : 0; };
    p.SetNumber = [set = std::move(set)](int64_t v) { set(v != 0); };
    return p;
}

TVIDProperty Int(std::string name, std::function<int64_t()> get, std::function<void(int64_t)> set,
                 int64_t min = INT32_MIN, int64_t max = INT32_MAX,
                 TVIDPropKind kind = TVIDPropKind::Integer) {
    TVIDProperty p;
    p.Name = std::move(name);
    p.Kind = kind;
    p.Min = min;
    p.Max = max;
    p.GetNumber = std::move(get);
    p.SetNumber = std::move(set);
    return p;
}

TVIDProperty Text(std::string name, std::function<std::string()> get,
                  std::function<void(const std::string&)> set) {
    TVIDProperty p;
    p.Name = std::move(name);
    p.Kind = TVIDPropKind::String;
    p.GetText = std::move(get);
    p.SetText = std::move(set);
    return p;
}

TVIDProperty Idents(std::string name, TVIDPropKind kind, std::vector<std::string_view> idents,
                    std::function<int64_t()> get, std::function<void(int64_t)> set) {
    TVIDProperty p;
    p.Name = std::move(name);
    p.Kind = kind;
    // The names are given in the order of their numbers; for the font style, fsBold matches bit 0
    // (value 1) and fsStrikeOut bit 3 (value 8), as the getter below builds them.
    p.Idents = std::move(idents);
    p.GetNumber = std::move(get);
    p.SetNumber = std::move(set);
    return p;
}

// A colour number travels as a signed 32-bit value.
int64_t Signed(TColor c) {
    // 0xFF000000 becomes -16777216.
    return static_cast<int32_t>(c);
}
TColor Unsigned(int64_t v) {
    // Keeps the low 32 bits, so -16777216 turns back into 0xFF000000.
    return static_cast<TColor>(static_cast<uint32_t>(static_cast<int32_t>(v)));
}

// Charset, Color, Name, Size and Style of a font reached through get; set
// stores a changed copy.
void AddFont(vid::TVIDPropertySheet& sheet, const std::string& prefix, std::function<QFont()> get,
             std::function<void(const QFont&)> set, int32_t& charset,
             std::function<TColor()> getColor, std::function<void(TColor)> setColor) {
    // The charset is reached by reference and must outlive the sheet; it is stored only and not
    // applied to the QFont. Its range is 0 to 255.
    sheet.Add(Int(
        prefix + "Charset", [&charset] { return int64_t{charset}; },
        [&charset](int64_t v) { charset = static_cast<int32_t>(v); }, 0, 255));
    // The colour is kept apart from the QFont and reached through getColor and setColor.
    sheet.Add(Int(
        prefix + "Color", [getColor] { return Signed(getColor()); },
        [setColor](int64_t v) { setColor(Unsigned(v)); }));
    sheet.Add(Text(
        prefix + "Name", [get] { return get().family().toStdString(); },
        [get, set](const std::string& v) {
            QFont f = get();
            const QString family = QString::fromStdString(v);
            // set is called only on a real change, so reading an unchanged value does not reapply
            // the font.
            if (f.family() != family) {
                f.setFamily(family);
                set(f);
            }
        }));
    sheet.Add(Int(
        prefix + "Size", [get] { return int64_t{get().pointSize()}; },
        [get, set](int64_t v) {
            QFont f = get();
            // A size of 0 or less is stored as 1.
            if (f.pointSize() != v) {
                // Qt knows no font of 0 points or less.
                f.setPointSize(static_cast<int>(std::max<int64_t>(1, v)));
                set(f);
            }
        }));
    sheet.Add(Idents(
        prefix + "Style", TVIDPropKind::Set, {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"},
        [get] {
            const QFont f = get();
            // A bit per style flag, in the order of the style names above.
            return int64_t{(f.bold() ? 1 : 0) | (f.italic() ? 2 : 0) | (f.underline() ? 4 : 0) |
                           (f.strikeOut() ? 8 : 0)};
        },
        [get, set](int64_t v) {
            QFont f = get();
            const QFont before = f;
            // Bits above value 8 are ignored.
            f.setBold(v & 1);
            f.setItalic(v & 2);
            f.setUnderline(v & 4);
            f.setStrikeOut(v & 8);
            // Compared with the font as it was, so unchanged flags do not call set.
            if (f != before) {
                set(f);
            }
        }));
}

} // namespace

// Each entry names a property path and holds closures that read and write this editor, its core,
// its colours and its print options; the order of adding is the order of writing.
vid::TVIDPropertySheet TVIDarOdurirEx::PropertySheet() {
    vid::TVIDPropertySheet sheet;
    vid::TVIDEditorCoreEx& core = CoreEx();
    TVIDColors& colors = Colors();
    vid::TVIDPrintOptions& po = FPrintOptions;

    // The extended control's own settings.
    sheet.Add(Bool(
        "CreateBackup", [&core] { return core.CreateBackup; },
        [&core](bool v) { core.CreateBackup = v; }));
    sheet.Add(Text(
        "BackupExtension", [&core] { return core.BackupExtension; },
        [&core](const std::string& v) { core.BackupExtension = v; }));
    sheet.Add(Bool(
        "OleDragDrop", [this] { return OleDragDrop(); }, [this](bool v) { SetOleDragDrop(v); }));
    sheet.Add(Bool(
        "ClipboardAsHexText", [this] { return ClipboardAsHexText(); },
        [this](bool v) { SetClipboardAsHexText(v); }));
    sheet.Add(Bool(
        "FlushClipboardAtShutDown", [this] { return FlushClipboardAtShutDown(); },
        [this](bool v) { SetFlushClipboardAtShutDown(v); }));
    sheet.Add(Bool(
        "SupportsOtherClipFormats", [this] { return SupportsOtherClipFormats(); },
        [this](bool v) { SetSupportsOtherClipFormats(v); }));

    // Print options.
    for (int i = 1; i <= 4; ++i) {
        // GetMargin and SetMargin number the margins 1 to 4, so entry i - 1 of this table names
        // margin i: 1 is left and 4 is bottom.
        static const char* const kMargins[] = {"MarginLeft", "MarginTop", "MarginRight",
                                               "MarginBottom"};
        sheet.Add(Int(
            std::string("PrintOptions.") + kMargins[i - 1],
            [&po, i] { return int64_t{po.GetMargin(i)}; },
            [&po, i](int64_t v) { po.SetMargin(i, static_cast<int32_t>(v)); }));
    }
    sheet.Add(Text(
        "PrintOptions.PageHeader", [&po] { return po.PageHeader(); },
        [&po](const std::string& v) { po.SetPageHeader(v); }));
    sheet.Add(Text(
        "PrintOptions.PageFooter", [&po] { return po.PageFooter(); },
        [&po](const std::string& v) { po.SetPageFooter(v); }));
    sheet.Add(Idents(
        "PrintOptions.Flags", TVIDPropKind::Set,
        {"pfSelectionOnly", "pfSelectionBold", "pfMonochrome", "pfUseBackgroundColor",
         "pfCurrentViewOnly", "pfIncludeRuler"},
        [&po] { return int64_t{po.Flags().Bits}; },
        [&po](int64_t v) {
            vid::TVIDPrintFlags f;
            // Only the low 8 bits are kept as flags.
            f.Bits = static_cast<uint8_t>(v);
            po.SetFlags(f);
        }));

    // The print font (setting one of its parts is no assignment of the font:
    // UseEditorFontForPrinting stays as it is), then the fonts' switch.
    AddFont(
        sheet, "PrintFont.", [this] { return FPrintFont; },
        [this](const QFont& f) { FPrintFont = f; }, FPrintFontCharset,
        [this] { return FPrintFontColor; }, [this](TColor c) { FPrintFontColor = c; });
    // Decides which font PrintPage uses: the editor's font or the print font above.
    sheet.Add(Bool(
        "UseEditorFontForPrinting", [this] { return UseEditorFontForPrinting; },
        [this](bool v) { UseEditorFontForPrinting = v; }));
    sheet.Add(Bool(
        "ZoomOnWheel", [this] { return ZoomOnWheel; }, [this](bool v) { ZoomOnWheel = v; }));
    // The editor's font goes through setFont, so each change of name, size or style is applied at
    // once; FFontColor is also the font colour PrintPage uses.
    AddFont(
        sheet, "Font.", [this] { return font(); }, [this](const QFont& f) { setFont(f); },
        FFontCharset, [this] { return FFontColor; }, [this](TColor c) { FFontColor = c; });

    // Layout.
    sheet.Add(Int(
        "BytesPerRow", [&core] { return int64_t{core.BytesPerRow()}; },
        [&core](int64_t v) { core.SetBytesPerRow(static_cast<int32_t>(v)); }));
    sheet.Add(Int(
        "BytesPerColumn", [&core] { return int64_t{core.BytesPerColumn()}; },
        [&core](int64_t v) { core.SetBytesPerColumn(static_cast<int32_t>(v)); }));
    sheet.Add(Idents(
        "Translation", TVIDPropKind::Enum,
        {"tkAsIs", "tkDos8", "tkASCII", "tkMac", "tkBCD", "tkCustom"},
        [&core] { return static_cast<int64_t>(core.Translation()); },
        [&core](int64_t v) { core.SetTranslation(static_cast<vid::TVIDTranslationKind>(v)); }));
    sheet.Add(Text(
        "OffsetFormat", [&core] { return core.OffsetFormat(); },
        [&core](const std::string& v) { core.SetOffsetFormat(v); }));
    sheet.Add(Idents(
        "CaretKind", TVIDPropKind::Enum, {"ckFull", "ckLeft", "ckBottom", "ckAuto"},
        [this] { return static_cast<int64_t>(CaretKind()); },
        [this](int64_t v) { SetCaretKind(static_cast<TVIDCaretKind>(v)); }));

    // Colours, in the order the colour set declares them.
    struct TColorBinding {
        const char* name;
        TColor (TVIDColors::*get)() const;
        void (TVIDColors::*set)(TColor);
    };
    // Each entry pairs a name with a TVIDColors getter and setter, listed under "Colors." followed
    // by that name.
    static const TColorBinding kColors[] = {
        {"Background", &TVIDColors::Background, &TVIDColors::SetBackground},
        {"ChangedBackground", &TVIDColors::ChangedBackground, &TVIDColors::SetChangedBackground},
        {"ChangedText", &TVIDColors::ChangedText, &TVIDColors::SetChangedText},
        {"CursorFrame", &TVIDColors::CursorFrame, &TVIDColors::SetCursorFrame},
        {"Offset", &TVIDColors::Offset, &TVIDColors::SetOffset},
        {"OddColumn", &TVIDColors::OddColumn, &TVIDColors::SetOddColumn},
        {"EvenColumn", &TVIDColors::EvenColumn, &TVIDColors::SetEvenColumn},
        {"CurrentOffsetBackground", &TVIDColors::CurrentOffsetBackground,
         &TVIDColors::SetCurrentOffsetBackground},
        {"OffsetBackGround", &TVIDColors::OffsetBackGround, &TVIDColors::SetOffsetBackGround},
        {"CurrentOffset", &TVIDColors::CurrentOffset, &TVIDColors::SetCurrentOffset},
        {"Grid", &TVIDColors::Grid, &TVIDColors::SetGrid},
        {"NonFocusCursorFrame", &TVIDColors::NonFocusCursorFrame,
         &TVIDColors::SetNonFocusCursorFrame},
        {"ActiveFieldBackground", &TVIDColors::ActiveFieldBackground,
         &TVIDColors::SetActiveFieldBackground},
    };
    // The binding is captured by value, so each closure keeps its own pair of member pointers
    // after the loop.
    for (const TColorBinding& b : kColors) {
        sheet.Add(Int(
            std::string("Colors.") + b.name, [&colors, b] { return Signed((colors.*b.get)()); },
            [&colors, b](int64_t v) { (colors.*b.set)(Unsigned(v)); }));
    }

    // The rest, in declaration order.
    sheet.Add(Bool(
        "FocusFrame", [this] { return FocusFrame(); }, [this](bool v) { SetFocusFrame(v); }));
    sheet.Add(Bool(
        "SwapNibbles", [&core] { return core.SwapNibbles; },
        [this, &core](bool v) {
            // The field is written directly, so the repaint is done here.
            core.SwapNibbles = v;
            InvalidateAll();
        }));
    // Read and written as a character, limited to 0 to 255.
    sheet.Add(Int(
        "MaskChar", [&core] { return int64_t{core.MaskChar()}; },
        [&core](int64_t v) { core.SetMaskChar(static_cast<uint8_t>(v)); }, 0, 255,
        TVIDPropKind::Char));
    sheet.Add(Bool(
        "NoSizeChange", [&core] { return core.NoSizeChange; },
        [&core](bool v) { core.NoSizeChange = v; }));
    sheet.Add(Bool(
        "AllowInsertMode", [&core] { return core.AllowInsertMode(); },
        [&core](bool v) { core.SetAllowInsertMode(v); }));
    sheet.Add(Bool(
        "DrawGridLines", [this] { return DrawGridLines(); },
        [this](bool v) { SetDrawGridLines(v); }));
    sheet.Add(Bool(
        "ReadOnlyView", [&core] { return core.ReadOnlyView; },
        [this, &core](bool v) {
            // The field is written directly, so the repaint is done here as well.
            core.ReadOnlyView = v;
            InvalidateAll();
        }));
    sheet.Add(Bool(
        "HideSelection", [this] { return HideSelection(); },
        [this](bool v) { SetHideSelection(v); }));
    sheet.Add(Bool(
        "GraySelectionIfNotFocused", [this] { return GraySelectionIfNotFocused(); },
        [this](bool v) { SetGraySelectionIfNotFocused(v); }));
    sheet.Add(Int(
        "GutterWidth", [this] { return int64_t{GutterWidth()}; },
        [this](int64_t v) { SetGutterWidth(static_cast<int32_t>(v)); }));
    sheet.Add(Int(
        "MaxUndo", [&core] { return int64_t{core.MaxUndo()}; },
        [&core](int64_t v) { core.SetMaxUndo(static_cast<int32_t>(v)); }));
    sheet.Add(Bool(
        "InsertMode", [&core] { return core.InsertModeFlag(); },
        [&core](bool v) { core.SetInsertMode(v); }));
    sheet.Add(Bool(
        "HexLowerCase", [&core] { return core.HexLowerCase(); },
        [&core](bool v) { core.SetHexLowerCase(v); }));
    sheet.Add(Bool(
        "DrawGutter3D", [this] { return DrawGutter3D(); }, [this](bool v) { SetDrawGutter3D(v); }));
    sheet.Add(Bool(
        "ShowRuler", [this] { return ShowRuler(); }, [this](bool v) { SetShowRuler(v); }));
    sheet.Add(Int(
        "BytesPerUnit", [&core] { return int64_t{core.BytesPerUnit()}; },
        [&core](int64_t v) { core.SetBytesPerUnit(static_cast<int32_t>(v)); }));
    sheet.Add(Int(
        "RulerBytesPerUnit", [&core] { return int64_t{core.RulerBytesPerUnit()}; },
        [&core](int64_t v) { core.SetRulerBytesPerUnit(static_cast<int32_t>(v)); }));
    sheet.Add(Bool(
        "ShowPositionIfNotFocused", [this] { return ShowPositionIfNotFocused(); },
        [this](bool v) { SetShowPositionIfNotFocused(v); }));
    sheet.Add(Bool(
        "UnicodeChars", [&core] { return core.UnicodeChars(); },
        [&core](bool v) { core.SetUnicodeChars(v); }));
    sheet.Add(Bool(
        "UnicodeBigEndian", [&core] { return core.UnicodeBigEndian(); },
        [&core](bool v) { core.SetUnicodeBigEndian(v); }));
    sheet.Add(Int(
        "BytesPerBlock", [&core] { return int64_t{core.BytesPerBlock()}; },
        [&core](int64_t v) { core.SetBytesPerBlock(static_cast<int32_t>(v)); }));
    sheet.Add(Bool(
        "SeparateBlocksInCharField", [this] { return SeparateBlocksInCharField(); },
        [this](bool v) { SetSeparateBlocksInCharField(v); }));
    sheet.Add(Bool(
        "FindProgress", [&core] { return core.FindProgress; },
        [&core](bool v) { core.SetFindProgress(v); }));
    sheet.Add(Int(
        "RulerNumberBase", [&core] { return int64_t{core.RulerNumberBase()}; },
        [&core](int64_t v) { core.SetRulerNumberBase(static_cast<int32_t>(v)); }));
    // Returned by value; the closures still refer to this editor.
    return sheet;
}

} // namespace korvane
