/*
 * Binds editor settings to "name=value" text through a sheet of TVIDProperty entries, each
 * carrying getter and setter callbacks. Format and Parse convert between a property's value and
 * its text according to its kind, and Write and Read walk the sheet in its order. Read first
 * splits the text into lines and converts every admitted value, so a conversion error leaves
 * everything untouched. It then applies the values in line order. Before that it snapshots every
 * property, so a setter that throws leads to all properties being restored and the error rethrown.
 * Names are compared ignoring case throughout via SameName.
 */
#include "hexeditor/core/strings/vid_property_sheet.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace vid {

const std::array<std::string_view, 67> kPublicPropertyNames = {
    "ShowRuler",
    "DrawGutter3D",
    "CreateBackup",
    "BackupExtension",
    "OleDragDrop",
    "ClipboardAsHexText",
    "FlushClipboardAtShutDown",
    "SupportsOtherClipFormats",
    "UseEditorFontForPrinting",
    "ZoomOnWheel",
    "BytesPerRow",
    "BytesPerColumn",
    "Translation",
    "OffsetFormat",
    "CaretKind",
    "FocusFrame",
    "SwapNibbles",
    "MaskChar",
    "NoSizeChange",
    "AllowInsertMode",
    "DrawGridLines",
    "ReadOnlyView",
    "HideSelection",
    "GraySelectionIfNotFocused",
    "GutterWidth",
    "MaxUndo",
    "InsertMode",
    "HexLowerCase",
    "Colors.Background",
    "Colors.ChangedBackground",
    "Colors.ChangedText",
    "Colors.CursorFrame",
    "Colors.NonFocusCursorFrame",
    "Colors.Offset",
    "Colors.OddColumn",
    "Colors.EvenColumn",
    "Colors.CurrentOffsetBackground",
    "Colors.OffsetBackGround",
    "Colors.CurrentOffset",
    "Colors.ActiveFieldBackground",
    "Colors.Grid",
    "PrintFont.Charset",
    "PrintFont.Color",
    "PrintFont.Name",
    "PrintFont.Size",
    "PrintFont.Style",
    "PrintOptions.MarginLeft",
    "PrintOptions.MarginTop",
    "PrintOptions.MarginRight",
    "PrintOptions.MarginBottom",
    "PrintOptions.PageHeader",
    "PrintOptions.PageFooter",
    "PrintOptions.Flags",
    "Font.Charset",
    "Font.Color",
    "Font.Name",
    "Font.Size",
    "Font.Style",
    "BytesPerUnit",
    "RulerBytesPerUnit",
    "ShowPositionIfNotFocused",
    "UnicodeChars",
    "UnicodeBigEndian",
    "BytesPerBlock",
    "SeparateBlocksInCharField",
    "FindProgress",
    "RulerNumberBase",
};

// Lengths must match first; each pair is then lowered through unsigned char so bytes above 127
// stay valid for tolower. For example, "ShowRuler" equals "showruler" but not "ShowRuler ".
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A linear scan over the fixed table, ignoring case.
bool InPublicPropertyTable(std::string_view path) {
    return std::any_of(kPublicPropertyNames.begin(), kPublicPropertyNames.end(),
                       [path](std::string_view name) { return SameName(name, path); });
}

namespace {

// Only spaces and tabs are removed; any other character stays and is left for the conversion to
// judge.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}

// Produces, for example, "'abc' is not a valid integer value".
[[noreturn]] void NotValid(std::string_view text, std::string_view what) {
    throw EConvertError("'" + std::string(text) + "' is not a valid " + std::string(what));
}

// A decimal number with an optional sign; a fraction is cut off.
int64_t ParseNumber(std::string_view text) {
    // Trace: " -12.9 " trims to "-12.9", the sign sets negative, whole is "12" and fraction "9",
    // giving -12. Also "5." gives 5, ".5" gives 0, while "." alone and "-" alone are rejected.
    std::string_view s = Trim(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    const size_t dot = s.find('.');
    std::string_view whole = s.substr(0, dot);
    if (dot != std::string_view::npos) {
        const std::string_view fraction = s.substr(dot + 1);
        if (!std::all_of(fraction.begin(), fraction.end(),
                         [](char c) { return c >= '0' && c <= '9'; })) {
            NotValid(text, "integer value");
        }
        if (whole.empty() && fraction.empty()) {
            NotValid(text, "integer value");
        }
    } else if (whole.empty()) {
        NotValid(text, "integer value");
    }
    // Beyond any property's range already; stop before 64 bits overflow.
    constexpr int64_t kCap = int64_t{1} << 40;
    int64_t value = 0;
    for (const char c : whole) {
        if (c < '0' || c > '9') {
            NotValid(text, "integer value");
        }
        // Clamping at each step keeps value * 10 far inside 64 bits; "99999999999999" yields 2^40,
        // which the range check in Parse then rejects for any Max below that.
        value = std::min(kCap, value * 10 + (c - '0'));
    }
    return negative ? -value : value;
}

// Returns the ordinal of the first ident matching the trimmed text, ignoring case; the error names
// the property.
int64_t ParseIdent(const TVIDProperty& p, std::string_view text) {
    const std::string_view s = Trim(text);
    for (size_t i = 0; i < p.Idents.size(); ++i) {
        if (SameName(p.Idents[i], s)) {
            return static_cast<int64_t>(i);
        }
    }
    throw EConvertError("Invalid property value '" + std::string(text) + "' for " + p.Name);
}

} // namespace

// Returns the first match in sheet order, or nullptr. The pointer refers into FProps, so a later
// Add that grows the vector can invalidate it.
const TVIDProperty* TVIDPropertySheet::Find(std::string_view path) const {
    for (const TVIDProperty& p : FProps) {
        if (SameName(p.Name, path)) {
            return &p;
        }
    }
    return nullptr;
}

std::string TVIDPropertySheet::Format(const TVIDProperty& p) {
    switch (p.Kind) {
    case TVIDPropKind::String:
        return p.GetText();
    case TVIDPropKind::Bool:
        // Any nonzero number counts as True.
        return p.GetNumber() != 0 ? "True" : "False";
    case TVIDPropKind::Enum: {
        const int64_t v = p.GetNumber();
        // An ordinal outside Idents is written as its decimal number instead of a name.
        return v >= 0 && static_cast<size_t>(v) < p.Idents.size()
                   ? std::string(p.Idents[static_cast<size_t>(v)])
                   : std::to_string(v);
    }
    case TVIDPropKind::Set: {
        const int64_t bits = p.GetNumber();
        std::string out;
        for (size_t i = 0; i < p.Idents.size(); ++i) {
            // Only bits that have an ident are written. Example: bits 5 with Idents {A, B, C}
            // gives "A,C", and no bits gives an empty string.
            if ((bits >> i) & 1) {
                if (!out.empty()) {
                    out.push_back(',');
                }
                out += p.Idents[i];
            }
        }
        return out;
    }
    case TVIDPropKind::Integer:
    case TVIDPropKind::Char:
        break;
    }
    return std::to_string(p.GetNumber());
}

TVIDPropValue TVIDPropertySheet::Parse(const TVIDProperty& p, std::string_view text) {
    TVIDPropValue v;
    switch (p.Kind) {
    case TVIDPropKind::String:
        // String values are taken verbatim, untrimmed.
        v.Text = std::string(text);
        return v;
    case TVIDPropKind::Bool: {
        const std::string_view s = Trim(text);
        // Either word is accepted in any case; False leaves Number at its default of 0.
        if (SameName(s, "True")) {
            v.Number = 1;
        } else if (!SameName(s, "False")) {
            NotValid(text, "boolean value");
        }
        return v;
    }
    case TVIDPropKind::Enum:
        v.Number = ParseIdent(p, text);
        return v;
    case TVIDPropKind::Set: {
        std::string_view s = Trim(text);
        // Brackets are optional but must pair: "[A, C]" and "A,C" both give 5, while "[A" throws.
        if (!s.empty() && s.front() == '[') {
            s.remove_prefix(1);
            if (s.empty() || s.back() != ']') {
                throw EConvertError("Invalid set value '" + std::string(text) + "'");
            }
            s.remove_suffix(1);
        }
        // Each item between commas is trimmed by ParseIdent. An empty item, as in "A,,C", fails
        // unless some ident is empty, while a trailing comma ends the loop quietly.
        while (!Trim(s).empty()) {
            const size_t comma = s.find(',');
            // Repeating an ident sets the same bit again, so duplicates are harmless.
            v.Number |= int64_t{1} << ParseIdent(p, s.substr(0, comma));
            s = comma == std::string_view::npos ? std::string_view{} : s.substr(comma + 1);
        }
        return v;
    }
    case TVIDPropKind::Integer:
    case TVIDPropKind::Char:
        break;
    }
    // Integer and Char share this path. Example: with Max 255, "300" raises "Range check error:
    // <Name> 300".
    v.Number = ParseNumber(text);
    if (v.Number < p.Min || v.Number > p.Max) {
        throw ERangeError("Range check error: " + p.Name + " " + std::string(Trim(text)));
    }
    return v;
}

// The setters may throw, and Read relies on that to trigger its restore.
void TVIDPropertySheet::Apply(const TVIDProperty& p, const TVIDPropValue& value) {
    if (p.Kind == TVIDPropKind::String) {
        p.SetText(value.Text);
    } else {
        p.SetNumber(value.Number);
    }
}

// Follows sheet order; every admitted line, including the last, ends with CR LF, as in
// "ShowRuler=True\r\n".
std::string TVIDPropertySheet::Write(const TIsPublic& isPublic) const {
    std::string out;
    for (const TVIDProperty& p : FProps) {
        if (isPublic(p.Name)) {
            out += p.Name;
            out.push_back('=');
            out += Format(p);
            out += "\r\n";
        }
    }
    return out;
}

void TVIDPropertySheet::Read(std::string_view text, const TIsPublic& isPublic) const {
    // Lines end at CR LF, CR or LF.
    std::vector<std::string_view> lines;
    // Example: "a=1\r\nb=2\nc" gives "a=1", "b=2" and "c". A final terminator adds no empty line,
    // and empty lines in between are later skipped for lacking "=".
    for (size_t i = 0; i < text.size();) {
        const size_t end = text.find_first_of("\r\n", i);
        // When no terminator follows, a length of npos takes the rest of the text.
        lines.push_back(text.substr(i, end == std::string_view::npos ? end : end - i));
        if (end == std::string_view::npos) {
            break;
        }
        i = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    // A name repeated on several lines gets the first line's value each time; every such line
    // still adds a plan entry, so the property is set that many times with one value.
    const auto firstValue = [&lines](std::string_view name) {
        for (const std::string_view line : lines) {
            const size_t eq = line.find('=');
            if (eq != std::string_view::npos && SameName(line.substr(0, eq), name)) {
                return line.substr(eq + 1);
            }
        }
        return std::string_view{};
    };

    std::vector<std::pair<const TVIDProperty*, TVIDPropValue>> plan;
    for (const std::string_view line : lines) {
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            continue;
        }
        // The name is not trimmed, so "ShowRuler =True" finds no property through the exact-length
        // comparison.
        const std::string_view name = line.substr(0, eq);
        if (!isPublic(name)) {
            continue;
        }
        if (const TVIDProperty* p = Find(name)) {
            // Parse may throw here, before any setter has run.
            plan.emplace_back(p, Parse(*p, firstValue(name)));
        }
    }
    // With nothing to apply, no snapshot is taken and no setter is called.
    if (plan.empty()) {
        return;
    }

    std::vector<TVIDPropValue> saved;
    saved.reserve(FProps.size());
    // Every property is saved, not only planned ones, indexed in step with FProps so the restore
    // loop can pair them by position.
    for (const TVIDProperty& p : FProps) {
        saved.push_back(p.Kind == TVIDPropKind::String ? TVIDPropValue{0, p.GetText()}
                                                       : TVIDPropValue{p.GetNumber(), {}});
    }
    try {
        for (const auto& [p, value] : plan) {
            Apply(*p, value);
        }
    } catch (...) {
        // Settings depend on each other (unicode mode and the row layout):
        // two passes put back what one alone may refuse.
        for (int pass = 0; pass < 2; ++pass) {
            for (size_t i = 0; i < FProps.size(); ++i) {
                // Each restore's own error is swallowed so that one refusal does not stop the
                // others.
                try {
                    Apply(FProps[i], saved[i]);
                } catch (...) {
                }
            }
        }
        // Rethrows the setter error that began the restore, not any error met during it.
        throw;
    }
}

} // namespace vid
