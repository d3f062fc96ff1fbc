#pragma once

#include "engine/json/Decimal.h"

#include <cstddef>
#include <functional>

namespace game {

// A board coordinate in half-tile units. Coordinates compare as exact decimals, so 2 and 2.0 are the same cell and
// 1.5 is never 1 or 2; equal coordinates hash alike.
struct FloatVec2 {
    engine::Decimal X;
    engine::Decimal Y;

    FloatVec2() = default;
    FloatVec2(engine::Decimal x, engine::Decimal y) : X(x), Y(y) {}

    bool Equals(const FloatVec2& other) const { return X == other.X && Y == other.Y; }
    size_t GetHashCode() const;

    friend bool operator==(const FloatVec2& a, const FloatVec2& b) { return a.Equals(b); }
};

} // namespace game

template <>
struct std::hash<game::FloatVec2> {
    size_t operator()(const game::FloatVec2& value) const noexcept { return value.GetHashCode(); }
};
