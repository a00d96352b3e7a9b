// Colour numbers on Qt: system colours resolve through a palette.
#pragma once

#include "hexeditor/core/render/vid_color_set.h"

#include <QColor>
#include <QPalette>

namespace korvane {

using TColor = vid::TVIDColor;

using vid::clAqua;
using vid::clBlack;
using vid::clBlue;
using vid::clBtnFace;
using vid::clBtnHighlight;
using vid::clBtnShadow;
using vid::clFuchsia;
using vid::clGray;
using vid::clGreen;
using vid::clLime;
using vid::clMaroon;
using vid::clMoneyGreen;
using vid::clNavy;
using vid::clOlive;
using vid::clPurple;
using vid::clRed;
using vid::clSilver;
using vid::clTeal;
using vid::clWhite;
using vid::clWindow;
using vid::clWindowText;
using vid::clYellow;
using vid::kSysColorFlag;

// The RGB value of a colour number; system colours through the palette.
TColor ColorToRGB(TColor color, const QPalette& palette);
// The RGB value of a system colour: window → Base, window text → Text, button
// face → Button, button shadow → Dark, button highlight → Light.
TColor SystemColor(TColor color, const QPalette& palette);
QColor ToQColor(TColor color, const QPalette& palette);

} // namespace korvane
