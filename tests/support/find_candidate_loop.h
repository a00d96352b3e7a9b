// The Find dialog's plain byte search that Unicode and Hex mode must agree
// with: every candidate from the start position up while it lies in the data;
// a candidate matches when all pattern bytes equal the data there, and one
// that would run past the end does not. Slow on purpose; kept literal.
#pragma once

#include <cstdint>
#include <vector>

namespace testsupport {

inline int32_t CandidateLoop(const std::vector<uint8_t>& data, const std::vector<uint8_t>& pattern,
                             int32_t findPos) {
    const auto size = static_cast<int32_t>(data.size());
    const auto length = static_cast<int32_t>(pattern.size());
    for (int32_t i = findPos; i < size; ++i) {
        bool match = true;
        for (int32_t k = 0; k < length; ++k) {
            if (i + k >= size || data[i + k] != pattern[k]) {
                match = false;
                break;
            }
        }
        if (match) {
            return i;
        }
    }
    return -1;
}

} // namespace testsupport
