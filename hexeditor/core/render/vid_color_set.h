// Colour numbers and the editor's colour set as plain values. A colour number
// holds red in the low byte; bit 31 marks a system colour, which only the view
// can resolve (through its palette).
#pragma once

#include <cstdint>

namespace vid {

using TVIDColor = uint32_t;

inline constexpr TVIDColor kSysColorFlag = 0x80000000u;
// System colours.
inline constexpr TVIDColor clWindow = kSysColorFlag | 5;
inline constexpr TVIDColor clWindowText = kSysColorFlag | 8;
inline constexpr TVIDColor clBtnFace = kSysColorFlag | 15;
inline constexpr TVIDColor clBtnShadow = kSysColorFlag | 16;
inline constexpr TVIDColor clBtnHighlight = kSysColorFlag | 20;
// Named colours.
inline constexpr TVIDColor clBlack = 0x000000;
inline constexpr TVIDColor clMaroon = 0x000080;
inline constexpr TVIDColor clGreen = 0x008000;
inline constexpr TVIDColor clOlive = 0x008080;
inline constexpr TVIDColor clNavy = 0x800000;
inline constexpr TVIDColor clPurple = 0x800080;
inline constexpr TVIDColor clTeal = 0x808000;
inline constexpr TVIDColor clGray = 0x808080;
inline constexpr TVIDColor clSilver = 0xC0C0C0;
inline constexpr TVIDColor clRed = 0x0000FF;
inline constexpr TVIDColor clLime = 0x00FF00;
inline constexpr TVIDColor clYellow = 0x00FFFF;
inline constexpr TVIDColor clBlue = 0xFF0000;
inline constexpr TVIDColor clFuchsia = 0xFF00FF;
inline constexpr TVIDColor clAqua = 0xFFFF00;
inline constexpr TVIDColor clWhite = 0xFFFFFF;
inline constexpr TVIDColor clMoneyGreen = 0xC0DCC0;

// The editor's thirteen colours with their defaults.
struct TVIDColorSet {
    TVIDColor Background = clWindow;
    TVIDColor ChangedBackground = 0xA8FFFF; // RGB(255, 255, 168)
    TVIDColor ChangedText = clMaroon;
    TVIDColor CursorFrame = clNavy;
    TVIDColor Offset = clBlack;
    TVIDColor OddColumn = clBlue;
    TVIDColor EvenColumn = clNavy;
    TVIDColor CurrentOffsetBackground = clBtnShadow;
    TVIDColor OffsetBackGround = clBtnFace;
    TVIDColor CurrentOffset = clBtnHighlight;
    TVIDColor Grid = clBtnFace;
    TVIDColor NonFocusCursorFrame = clAqua;
    TVIDColor ActiveFieldBackground = clWindow;
};

} // namespace vid
