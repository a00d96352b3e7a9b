/*
 * Loads and stores the comparison colours in the settings store, one integer per name listed in
 * kCompareColorNames.
 */
#include "app/workbench/compare_color_store.h"

#include "platform/vid_settings_store.h"

namespace korvane {

TCompareColors LoadCompareColors(const TSettingsStore& store, TCompareColors colors) {
    for (const TCompareColorName& entry : kCompareColorNames) {
        // The read is limited to 0 through kMaxStoredColor. An empty result keeps the colour
        // passed in, so one bad entry leaves the other three as loaded.
        const auto value = store.TryReadInteger(QString::fromLatin1(entry.name), 0,
                                                static_cast<int32_t>(kMaxStoredColor));
        if (value) {
            // The pointer to member writes the field that the entry names.
            colors.*entry.field = static_cast<TColor>(*value);
        }
    }
    return colors;
}

bool StoreCompareColor(TSettingsStore& store, const char* name, TColor color) {
    return store.WriteInteger(QString::fromLatin1(name), static_cast<int32_t>(color));
}

} // namespace korvane
