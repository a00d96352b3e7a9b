// The texts around the data: each row's offset in column 0, the width that
// column needs, and the two ruler lines. Computed from the layout it reads and
// from what its holder gives it (the grid's row count, the offset handler);
// it repaints nothing itself, its setters say whether anything changed.
#pragma once

#include "hexeditor/core/layout/vid_geometry.h"
#include "hexeditor/core/text/vid_offset_format.h"

#include <cstdint>
#include <functional>
#include <string>

namespace vid {

class TVIDOffsetTexts {
public:
    // The holder's replacement for the built-in offset texts; empty for none.
    using TTextFn = std::function<void(int64_t number, std::string& text)>;

    // The text column 0 is measured with when no handler answers: the
    // holder's own offset text, which a derived editor may override.
    using TPlainFn = std::function<std::string(uint32_t position)>;

    // Starts with "-!10:0x|" and rulers for the layout as it is.
    explicit TVIDOffsetTexts(const TVIDGeometry& geo);
    // Without one, the built-in text is measured.
    void SetMeasuredText(TPlainFn text) { FMeasuredText = std::move(text); }
    TVIDOffsetTexts(const TVIDOffsetTexts&) = delete;
    TVIDOffsetTexts& operator=(const TVIDOffsetTexts&) = delete;

    const TVIDOffsetFormat& Format() const { return FFormat; }
    // Parses and applies a format and measures column 0 again; on error
    // (parsing or the handler) the previous record stays in force. False when
    // the format is the one in force already.
    bool SetFormat(const std::string& format, int64_t rowCount, const TTextFn& handler);
    // Parses a format alone; a refused one leaves the record as it was.
    void Generate(const std::string& format);

    // The handler's text, unless it is asking itself: then the built-in one.
    std::string OffsetText(uint32_t position, const TTextFn& handler);
    // As OffsetText, but plain hexadecimal under an empty format.
    std::string AnyOffsetText(uint32_t position, const TTextFn& handler);
    // True while the handler is asked only to measure column 0.
    bool Measuring() const { return FMeasuring; }
    // Recomputes MinWidth (with offCalcWidth) and DisplayLength for a grid of
    // rowCount rows (the ruler, the spacer and the data rows).
    void Measure(int64_t rowCount, const TTextFn& handler);
    // Characters of column 0's text used for its width (the offset text + 1).
    int32_t DisplayLength() const { return FDisplayLength; }

    bool LowerCase() const { return FLowerCase; }
    bool SetLowerCase(bool value);
    // "0123456789ABCDEF" or its lower case.
    const char* HexDigits() const;
    int32_t RulerBase() const { return FRulerBase; }
    // Bases outside 2..16 give 16.
    bool SetRulerBase(int32_t value);
    const std::string& HexRuler() const { return FHexRuler; }
    const std::string& CharRuler() const { return FCharRuler; }
    void BuildRulers();

    // The layout changed: the divisor, the rulers and column 0 follow it.
    void LayoutChanged(int64_t rowCount, const TTextFn& handler);

private:
    void UpdateDivisor();

    const TVIDGeometry& FGeo;
    TPlainFn FMeasuredText;
    TVIDOffsetFormat FFormat;
    bool FInHandler = false;
    bool FMeasuring = false;
    int32_t FDisplayLength = 0;
    bool FLowerCase = false;
    int32_t FRulerBase = 16;
    std::string FHexRuler;
    std::string FCharRuler;
};

} // namespace vid
