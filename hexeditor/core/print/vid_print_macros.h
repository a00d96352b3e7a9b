// Header and footer templates: the % macros filled in for one page, and the
// split of a line into its left, centre and right sections at "|".
#pragma once

#include "hexeditor/core/text/vid_translation.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vid {

struct TVIDMacroValues {
    std::string FullFileName;
    int32_t Page = 0;
    int32_t PageCount = 0;
    std::string Date; // already in the platform's short date format
    std::string Time; // already in the platform's long time format
    TVIDTranslationKind Translation = TVIDTranslationKind::tkAsIs;
    bool UnicodeChars = false;
    bool UnicodeBigEndian = false;
};

// %F %f %p %P %d %t %< %>; any other "%x" stays as it is (so "%%" stays
// doubled) and a final lone "%" is kept.
std::string ExpandHeaderMacros(std::string_view text, const TVIDMacroValues& values);

struct TVIDHeaderSections {
    std::string Left, Centre, Right;
};

// Before the first "|", between the first and the second, and everything
// after the second (further bars included).
TVIDHeaderSections SplitHeaderSections(std::string_view text);

} // namespace vid
