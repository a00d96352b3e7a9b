// Arithmetic on colour numbers: red in the low byte, green in the next, blue
// in the third. A number with the high bit set names a system colour, whose
// value only the view knows.
#pragma once

#include <cstdint>
#include <functional>

namespace vid {

// Answers the RGB value of a system colour (the view resolves them through its
// palette).
using TVIDSysColorResolver = std::function<uint32_t(uint32_t sysColor)>;

// The 24-bit RGB value; a system colour goes through resolve. Without a
// resolver a system colour keeps its low 24 bits.
uint32_t ColorToRGB(uint32_t Color, const TVIDSysColorResolver& resolve = {});

// The grey of the colour's brightness: (74 R + 146 G + 36 B) / 256 in all three.
uint32_t FadeToGray(uint32_t Color, const TVIDSysColorResolver& resolve = {});

// The RGB value with all 24 colour bits inverted.
uint32_t InvertColor(uint32_t Color, const TVIDSysColorResolver& resolve = {});

} // namespace vid
