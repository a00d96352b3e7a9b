// The editor's offset texts, the width of the offset column and the ruler texts.
#include "hexeditor/core/edit/vid_editor_core.h"

#include "hexeditor/core/text/vid_radix.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace vid {

namespace {

constexpr char kUpperDigits[] = "0123456789ABCDEF";
constexpr char kLowerDigits[] = "0123456789abcdef";

void ToCase(std::string& s, bool lower) {
    for (char& c : s) {
        c = static_cast<char>(lower ? std::tolower(static_cast<unsigned char>(c))
                                    : std::toupper(static_cast<unsigned char>(c)));
    }
}

// Marks an OnGetOffsetText call in progress for the lifetime of the scope; the
// flags are restored also when the handler raises.
class TOffsetHandlerScope {
public:
    TOffsetHandlerScope(bool& inHandler, bool& measuring, bool measure)
        : FInHandler(inHandler), FMeasuring(measuring), FSavedMeasuring(measuring) {
        FInHandler = true;
        FMeasuring = measure;
    }
    ~TOffsetHandlerScope() {
        FInHandler = false;
        FMeasuring = FSavedMeasuring;
    }
    TOffsetHandlerScope(const TOffsetHandlerScope&) = delete;
    TOffsetHandlerScope& operator=(const TOffsetHandlerScope&) = delete;

private:
    bool& FInHandler;
    bool& FMeasuring;
    bool FSavedMeasuring;
};

} // namespace

void TVIDEditorCore::SetOffsetFormat(const std::string& format) {
    if (format == FOffsetFormat.Format) {
        return;
    }
    // The record as it was, rather than a re-parse of the old format: that
    // could itself be refused once the layout it was accepted with changed
    // (r% after a new row length).
    const TVIDOffsetFormat previous = FOffsetFormat;
    try {
        GenerateOffsetFormat(format);
        SetOffsetDisplayWidth();
    } catch (...) {
        FOffsetFormat = previous;
        throw;
    }
    Hooks().SizesChanged();
    Hooks().InvalidateAll();
}

void TVIDEditorCore::GenerateOffsetFormat(const std::string& format) {
    if (format.empty()) {
        FOffsetFormat.Flags = 0;
        FOffsetFormat.Format.clear();
        return;
    }
    // Parsed aside and stored whole, so a refused format never leaves a
    // half-changed record (an invalid divisor or radix) behind.
    FOffsetFormat =
        ParseOffsetFormat(format, {FGeo.BytesPerRow(), FGeo.BytesPerColumn(), FGeo.RU()});
}

std::string TVIDEditorCore::GetOffsetString(uint32_t position) {
    if (OnGetOffsetText && !FOffsetInHandler) {
        std::string text;
        TOffsetHandlerScope scope(FOffsetInHandler, FOffsetMeasuring, false);
        OnGetOffsetText(*this, int64_t{position}, text);
        return text;
    }
    return FormatOffset(FOffsetFormat, position, FHexLowerCase);
}

std::string TVIDEditorCore::GetAnyOffsetString(uint32_t position) {
    if (!FOffsetFormat.Format.empty()) {
        return GetOffsetString(position);
    }
    return IntToRadix(static_cast<int32_t>(position), 16);
}

void TVIDEditorCore::SetOffsetDisplayWidth() {
    // The offset of the last data row's first byte: the longest offset shown.
    const int64_t last = (RowCount() - 3) * FGeo.BytesPerRow();
    size_t length = 0;
    if (OnGetOffsetText && !FOffsetInHandler) {
        std::string text;
        TOffsetHandlerScope scope(FOffsetInHandler, FOffsetMeasuring, true);
        OnGetOffsetText(*this, last, text);
        length = text.size();
    } else {
        if (FOffsetFormat.Has(offCalcWidth)) {
            FOffsetFormat.MinWidth = OffsetDigits(FOffsetFormat, last);
        }
        length = GetOffsetString(static_cast<uint32_t>(last)).size();
    }
    FOffsetDisplayLength =
        static_cast<int32_t>(std::min<size_t>(length, std::numeric_limits<int32_t>::max() - 1) + 1);
}

void TVIDEditorCore::UpdateGetOffsetText() {
    SetOffsetDisplayWidth();
    Hooks().SizesChanged();
    Hooks().InvalidateAll();
}

void TVIDEditorCore::UpdateOffsetDivisor() {
    if (FOffsetFormat.Has(offCalcRow)) {
        FOffsetFormat.Divisor = FGeo.BytesPerRow();
    } else if (FOffsetFormat.Has(offCalcColumn)) {
        FOffsetFormat.Divisor = FGeo.BytesPerColumn();
    } else if (FOffsetFormat.Has(offBytesPerUnit)) {
        FOffsetFormat.Divisor = FGeo.RU();
    }
}

void TVIDEditorCore::SetHexLowerCase(bool value) {
    if (value == FHexLowerCase) {
        return;
    }
    FHexLowerCase = value;
    SetRulerString();
    Hooks().InvalidateAll();
}

const char* TVIDEditorCore::HexDigits() const {
    return FHexLowerCase ? kLowerDigits : kUpperDigits;
}

void TVIDEditorCore::SetRulerNumberBase(int32_t value) {
    if (value == FRulerNumberBase) {
        return;
    }
    FRulerNumberBase = value >= 2 && value <= 16 ? value : 16;
    SetRulerString();
    if (ShowRuler) {
        Hooks().InvalidateAll();
    }
}

void TVIDEditorCore::SetRulerString() {
    const int32_t unit = std::max(1, FGeo.RU());
    const size_t hexWidth = 2 * static_cast<size_t>(unit);
    const size_t charWidth = static_cast<size_t>(FGeo.UnicodeChars() ? unit / 2 : unit);
    const int32_t units = FGeo.BytesPerRow() / unit;
    FHexRuler.clear();
    FCharRuler.clear();
    FHexRuler.reserve(units * hexWidth);
    FCharRuler.reserve(units * charWidth);
    for (int32_t n = 0; n < units; ++n) {
        const std::string digits = IntToRadix(n, FRulerNumberBase);
        // Each number fills exactly its unit's cells: too long, its last digits.
        if (digits.size() >= hexWidth) {
            FHexRuler.append(digits, digits.size() - hexWidth);
        } else {
            FHexRuler.append(hexWidth - digits.size(), '0').append(digits);
        }
        if (digits.size() >= charWidth) {
            FCharRuler.append(digits, digits.size() - charWidth);
        } else {
            FCharRuler.append(charWidth - digits.size(), ' ').append(digits);
        }
    }
    ToCase(FHexRuler, FHexLowerCase);
    ToCase(FCharRuler, FHexLowerCase);
}

} // namespace vid
