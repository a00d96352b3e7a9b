// The four comparison colours in the per-user settings store, one integer
// colour number each under the swatch's name. A value that is missing or
// damaged (not a number, or not a plain RGB colour) keeps its default.
#pragma once

#include "app/workbench/compare_colors.h"

#include <array>

namespace korvane {

class TSettingsStore;

struct TCompareColorName {
    const char* name;
    TColor TCompareColors::*field;
};

// In the order they are loaded and shown, top to bottom.
inline constexpr std::array<TCompareColorName, 4> kCompareColorNames = {{
    {"defc", &TCompareColors::defc},
    {"defsc", &TCompareColors::defsc},
    {"exdc", &TCompareColors::exdc},
    {"samec", &TCompareColors::samec},
}};

// The largest colour number a stored value may hold (blue, green, red bytes).
inline constexpr TColor kMaxStoredColor = 0x00FFFFFF;

// The stored colours over defaults.
TCompareColors LoadCompareColors(const TSettingsStore& store, TCompareColors defaults = {});
// False when the store could not be written.
bool StoreCompareColor(TSettingsStore& store, const char* name, TColor color);

} // namespace korvane
