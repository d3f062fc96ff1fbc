#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace game {

// Stored counts are 32-bit, but a corrupt or tampered store can hold values whose sums do not fit. Sums of stored
// counts are taken in 64 bits and clamped to the 32-bit range, as the stored counters themselves are.
inline int32_t ClampToInt32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(
        value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// a + b, clamped to the 32-bit range.
inline int32_t AddClamped(int64_t a, int64_t b)
{
    return ClampToInt32(a + b);
}

} // namespace game
