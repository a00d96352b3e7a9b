// What a print job is told: margins in millimetres, the header and footer
// templates and the print flags, with the conversion of the margins into a
// printable rectangle on a device of a given resolution.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace vid {

enum TVIDPrintFlag : uint8_t {
    pfSelectionOnly,
    pfSelectionBold,
    pfMonochrome,
    pfUseBackgroundColor,
    pfCurrentViewOnly,
    pfIncludeRuler,
};
inline constexpr int kPrintFlagCount = 6;

// A set of print flags; bit n stands for flag n.
struct TVIDPrintFlags {
    uint8_t Bits = 0;
    constexpr TVIDPrintFlags() = default;
    constexpr TVIDPrintFlags(std::initializer_list<TVIDPrintFlag> flags) {
        for (const TVIDPrintFlag f : flags) {
            Bits = static_cast<uint8_t>(Bits | (1u << f));
        }
    }
    constexpr bool Has(TVIDPrintFlag f) const { return (Bits >> f) & 1; }
    constexpr void Add(TVIDPrintFlag f) { Bits = static_cast<uint8_t>(Bits | (1u << f)); }
    constexpr void Remove(TVIDPrintFlag f) { Bits = static_cast<uint8_t>(Bits & ~(1u << f)); }
    constexpr bool operator==(const TVIDPrintFlags&) const = default;
};

// Device pixels; right and bottom are exclusive edges.
struct TVIDPrintRect {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    int32_t Width() const { return Right - Left; }
    int32_t Height() const { return Bottom - Top; }
    bool operator==(const TVIDPrintRect&) const = default;
};

inline constexpr std::array<int32_t, 4> ROZ_DEF_PRINT_MARGINS = {20, 15, 25, 25};

class TVIDPrintOptions {
public:
    // Index 1 left, 2 top, 3 right, 4 bottom; other indexes read 0 and are ignored.
    int32_t GetMargin(int index) const;
    void SetMargin(int index, int32_t millimetres);
    int32_t MarginLeft() const { return FMargins[0]; }
    int32_t MarginTop() const { return FMargins[1]; }
    int32_t MarginRight() const { return FMargins[2]; }
    int32_t MarginBottom() const { return FMargins[3]; }
    void SetMarginLeft(int32_t v) { FMargins[0] = v; }
    void SetMarginTop(int32_t v) { FMargins[1] = v; }
    void SetMarginRight(int32_t v) { FMargins[2] = v; }
    void SetMarginBottom(int32_t v) { FMargins[3] = v; }

    // Index 0 header, 1 footer.
    const std::string& GetHeader(int index) const { return FHeaders[index == 0 ? 0 : 1]; }
    void SetHeader(int index, std::string text) { FHeaders[index == 0 ? 0 : 1] = std::move(text); }
    const std::string& PageHeader() const { return FHeaders[0]; }
    const std::string& PageFooter() const { return FHeaders[1]; }
    void SetPageHeader(std::string text) { FHeaders[0] = std::move(text); }
    void SetPageFooter(std::string text) { FHeaders[1] = std::move(text); }

    TVIDPrintFlags Flags() const { return FFlags; }
    void SetFlags(TVIDPrintFlags flags) { FFlags = flags; }

    // Copies margins, both texts and the flags.
    void Assign(const TVIDPrintOptions& other) { *this = other; }
    bool operator==(const TVIDPrintOptions&) const = default;

private:
    std::array<int32_t, 4> FMargins = ROZ_DEF_PRINT_MARGINS;
    std::array<std::string, 2> FHeaders;
    TVIDPrintFlags FFlags{pfSelectionBold, pfMonochrome};
};

// millimetres / 25.4 * dpi, rounded to the nearest pixel, halves to even.
int32_t MillimetresToPixels(int32_t millimetres, int32_t dpi);

// The page of pageWidth x pageHeight pixels less the margins.
TVIDPrintRect MarginRect(const TVIDPrintOptions& options, int32_t dpiX, int32_t dpiY,
                         int32_t pageWidth, int32_t pageHeight);

} // namespace vid
