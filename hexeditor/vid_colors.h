// Colour numbers (red in the low byte; system colours flagged with bit 31)
// and the editor's colour set.
#pragma once

#include <QColor>
#include <QPalette>

#include <cstdint>
#include <functional>

namespace korvane {

using TColor = uint32_t;

inline constexpr TColor kSysColorFlag = 0x80000000u;
// System colours, resolved through the widget's palette when painting.
inline constexpr TColor clWindow = kSysColorFlag | 5;
inline constexpr TColor clWindowText = kSysColorFlag | 8;
inline constexpr TColor clBtnFace = kSysColorFlag | 15;
inline constexpr TColor clBtnShadow = kSysColorFlag | 16;
inline constexpr TColor clBtnHighlight = kSysColorFlag | 20;
// Named colours.
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clMoneyGreen = 0xC0DCC0;

// The RGB value of a colour number; system colours through the palette.
TColor ColorToRGB(TColor color, const QPalette& palette);
// The RGB value of a system colour: window → Base, window text → Text, button
// face → Button, button shadow → Dark, button highlight → Light.
TColor SystemColor(TColor color, const QPalette& palette);
QColor ToQColor(TColor color, const QPalette& palette);

// The editor's thirteen colours. Every setter stores a changed value and
// calls the change notification (the editor repaints).
class TVIDColors {
public:
    std::function<void()> OnChange;

    TColor Background() const { return FBackground; }
    void SetBackground(TColor c) { Set(FBackground, c); }
    TColor ChangedBackground() const { return FChangedBackground; }
    void SetChangedBackground(TColor c) { Set(FChangedBackground, c); }
    TColor ChangedText() const { return FChangedText; }
    void SetChangedText(TColor c) { Set(FChangedText, c); }
    TColor CursorFrame() const { return FCursorFrame; }
    void SetCursorFrame(TColor c) { Set(FCursorFrame, c); }
    TColor Offset() const { return FOffset; }
    void SetOffset(TColor c) { Set(FOffset, c); }
    TColor OddColumn() const { return FOddColumn; }
    void SetOddColumn(TColor c) { Set(FOddColumn, c); }
    TColor EvenColumn() const { return FEvenColumn; }
    void SetEvenColumn(TColor c) { Set(FEvenColumn, c); }
    TColor CurrentOffsetBackground() const { return FCurrentOffsetBackground; }
    void SetCurrentOffsetBackground(TColor c) { Set(FCurrentOffsetBackground, c); }
    TColor OffsetBackGround() const { return FOffsetBackGround; }
    void SetOffsetBackGround(TColor c) { Set(FOffsetBackGround, c); }
    TColor CurrentOffset() const { return FCurrentOffset; }
    void SetCurrentOffset(TColor c) { Set(FCurrentOffset, c); }
    TColor Grid() const { return FGrid; }
    void SetGrid(TColor c) { Set(FGrid, c); }
    TColor NonFocusCursorFrame() const { return FNonFocusCursorFrame; }
    void SetNonFocusCursorFrame(TColor c) { Set(FNonFocusCursorFrame, c); }
    TColor ActiveFieldBackground() const { return FActiveFieldBackground; }
    void SetActiveFieldBackground(TColor c) { Set(FActiveFieldBackground, c); }

    // Copies another set through the setters, in the stored order.
    void Assign(const TVIDColors& other);

private:
    void Set(TColor& field, TColor value) {
        if (field != value) {
            field = value;
            if (OnChange) {
                OnChange();
            }
        }
    }

    TColor FBackground = clWindow;
    TColor FChangedBackground = 0xA8FFFF; // RGB(255, 255, 168)
    TColor FChangedText = clMaroon;
    TColor FCursorFrame = clNavy;
    TColor FOffset = clBlack;
    TColor FOddColumn = clBlue;
    TColor FEvenColumn = clNavy;
    TColor FCurrentOffsetBackground = clBtnShadow;
    TColor FOffsetBackGround = clBtnFace;
    TColor FCurrentOffset = clBtnHighlight;
    TColor FGrid = clBtnFace;
    TColor FNonFocusCursorFrame = clAqua;
    TColor FActiveFieldBackground = clWindow;
};

} // namespace korvane
