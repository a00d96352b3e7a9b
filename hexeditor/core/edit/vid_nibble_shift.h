// Shifting a run of bytes by half a byte, eight bytes per step.
#pragma once

#include <cstdint>

namespace vid {

// d[0..n) shifted right by four bits as one long number: each byte takes its
// predecessor's low half as its high half; the first byte's high half becomes
// 0 and the last byte's low half is dropped.
void ShiftNibblesRight(uint8_t* d, int32_t n);
// d[0..n) shifted left by four bits: each byte takes its successor's high half
// as its low half; the last byte's low half becomes 0.
void ShiftNibblesLeft(uint8_t* d, int32_t n);

} // namespace vid
