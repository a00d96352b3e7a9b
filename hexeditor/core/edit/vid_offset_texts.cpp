/*
 * Produces the offset-column texts and the hex and character rulers from the geometry it
 * references. A format string is parsed into a record, and Measure derives the display width from
 * the largest offset shown. An optional handler can supply the texts instead. FInHandler makes a
 * handler that calls back in get the built-in formatting rather than recursion. LayoutChanged
 * refreshes the divisor, the rulers and the width, in that order, after the geometry changes.
 */
#include "hexeditor/core/edit/vid_offset_texts.h"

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

// Marks a handler call in progress for the lifetime of the scope; the flags
// are restored also when the handler raises.
class THandlerScope {
public:
    // Saves the caller's measuring flag so the destructor can put it back.
    THandlerScope(bool& inHandler, bool& measuring, bool measure)
        : FInHandler(inHandler), FMeasuring(measuring), FSavedMeasuring(measuring) {
        FInHandler = true;
        FMeasuring = measure;
    }
    // Clearing FInHandler, rather than restoring it, is enough because scopes are only opened
    // while FInHandler is false.
    ~THandlerScope() {
        FInHandler = false;
        FMeasuring = FSavedMeasuring;
    }
    THandlerScope(const THandlerScope&) = delete;
    THandlerScope& operator=(const THandlerScope&) = delete;

private:
    bool& FInHandler;
    bool& FMeasuring;
    bool FSavedMeasuring;
};

} // namespace

TVIDOffsetTexts::TVIDOffsetTexts(const TVIDGeometry& geo) : FGeo(geo) {
    // Starts from a fixed default format and builds the rulers once for the initial geometry.
    Generate("-!10:0x|");
    BuildRulers();
}

bool TVIDOffsetTexts::SetFormat(const std::string& format, int64_t rowCount,
                                const TTextFn& handler) {
    // An unchanged format returns false and skips re-measuring.
    if (format == FFormat.Format) {
        return false;
    }
    // The record as it was, rather than a re-parse of the old format: that
    // could itself be refused once the layout it was accepted with changed
    // (r% after a new row length).
    const TVIDOffsetFormat previous = FFormat;
    // Any exception from parsing or measuring restores the old record before rethrowing, so a
    // refused format leaves the previous one in force.
    try {
        Generate(format);
        Measure(rowCount, handler);
    } catch (...) {
        FFormat = previous;
        throw;
    }
    return true;
}

void TVIDOffsetTexts::Generate(const std::string& format) {
    // An empty format clears the flags and text; AnyOffsetText then falls back to plain
    // hexadecimal.
    if (format.empty()) {
        FFormat.Flags = 0;
        FFormat.Format.clear();
        return;
    }
    // Parsed aside and stored whole, so a refused format never leaves a
    // half-changed record (an invalid divisor or radix) behind.
    FFormat = ParseOffsetFormat(format, {FGeo.BytesPerRow(), FGeo.BytesPerColumn(), FGeo.RU()});
}

std::string TVIDOffsetTexts::OffsetText(uint32_t position, const TTextFn& handler) {
    // A handler that asks for an offset text while it is running gets the built-in formatting here
    // instead of re-entering itself.
    if (handler && !FInHandler) {
        std::string text;
        THandlerScope scope(FInHandler, FMeasuring, false);
        handler(int64_t{position}, text);
        return text;
    }
    return FormatOffset(FFormat, position, FLowerCase);
}

std::string TVIDOffsetTexts::AnyOffsetText(uint32_t position, const TTextFn& handler) {
    if (!FFormat.Format.empty()) {
        return OffsetText(position, handler);
    }
    return IntToRadix(static_cast<int32_t>(position), 16);
}

void TVIDOffsetTexts::Measure(int64_t rowCount, const TTextFn& handler) {
    // The offset of the last data row's first byte: the longest offset shown.
    const int64_t last = (rowCount - 3) * FGeo.BytesPerRow();
    size_t length = 0;
    // With a handler, the width comes from the handler's text for that offset, produced with
    // FMeasuring set. Otherwise MinWidth is recomputed first when offCalcWidth is set, so the
    // measured text has its final padding.
    if (handler && !FInHandler) {
        std::string text;
        THandlerScope scope(FInHandler, FMeasuring, true);
        handler(last, text);
        length = text.size();
    } else {
        if (FFormat.Has(offCalcWidth)) {
            FFormat.MinWidth = OffsetDigits(FFormat, last);
        }
        const auto position = static_cast<uint32_t>(last);
        length =
            (FMeasuredText ? FMeasuredText(position) : FormatOffset(FFormat, position, FLowerCase))
                .size();
    }
    // The text length plus one; the min keeps the sum within int32_t, so an 8-character text gives
    // 9.
    FDisplayLength =
        static_cast<int32_t>(std::min<size_t>(length, std::numeric_limits<int32_t>::max() - 1) + 1);
}

bool TVIDOffsetTexts::SetLowerCase(bool value) {
    if (value == FLowerCase) {
        return false;
    }
    FLowerCase = value;
    BuildRulers();
    return true;
}

const char* TVIDOffsetTexts::HexDigits() const {
    return FLowerCase ? kLowerDigits : kUpperDigits;
}

bool TVIDOffsetTexts::SetRulerBase(int32_t value) {
    if (value == FRulerBase) {
        return false;
    }
    FRulerBase = value >= 2 && value <= 16 ? value : 16;
    BuildRulers();
    return true;
}

void TVIDOffsetTexts::BuildRulers() {
    // Hex cells are two per byte of a unit. Char cells are one per byte, or one per two bytes in
    // unicode mode. With RU 2 that gives hex width 4 and char width 2, or 1 in unicode mode.
    const int32_t unit = std::max(1, FGeo.RU());
    const size_t hexWidth = 2 * static_cast<size_t>(unit);
    const size_t charWidth = static_cast<size_t>(FGeo.UnicodeChars() ? unit / 2 : unit);
    const int32_t units = FGeo.BytesPerRow() / unit;
    FHexRuler.clear();
    FCharRuler.clear();
    FHexRuler.reserve(units * hexWidth);
    FCharRuler.reserve(units * charWidth);
    for (int32_t n = 0; n < units; ++n) {
        const std::string digits = IntToRadix(n, FRulerBase);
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
    // The case is applied after building, so the rulers follow FLowerCase whatever case IntToRadix
    // returns.
    ToCase(FHexRuler, FLowerCase);
    ToCase(FCharRuler, FLowerCase);
}

void TVIDOffsetTexts::LayoutChanged(int64_t rowCount, const TTextFn& handler) {
    // The divisor is updated first, because Measure formats with the updated record.
    UpdateDivisor();
    BuildRulers();
    Measure(rowCount, handler);
}

void TVIDOffsetTexts::UpdateDivisor() {
    // The row flag takes precedence over the column flag, which takes precedence over bytes per
    // unit. With none of them set, the divisor is left unchanged.
    if (FFormat.Has(offCalcRow)) {
        FFormat.Divisor = FGeo.BytesPerRow();
    } else if (FFormat.Has(offCalcColumn)) {
        FFormat.Divisor = FGeo.BytesPerColumn();
    } else if (FFormat.Has(offBytesPerUnit)) {
        FFormat.Divisor = FGeo.RU();
    }
}

} // namespace vid
