/*
 * Mixes both coordinate hashes unevenly, so swapped coordinates normally hash differently.
 */
#include "game/data/FloatVec2.h"

namespace game {

size_t FloatVec2::GetHashCode() const
{
    const size_t x = X.Hash();
    return x ^ (Y.Hash() + 0x9E3779B97F4A7C15ull + (x << 6) + (x >> 2));
}

} // namespace game
