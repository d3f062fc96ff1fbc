/*
 * Hashes board cells and shifts a coordinate by whole units. Shift takes its addend from a table
 * built on first use, and adds a plain decimal when the scale or offset lies outside it.
 */
#include "game/board/FreeRule.h"

#include <array>
#include <cstdint>

namespace game {

size_t BoardCellHash::operator()(const BoardCell& cell) const noexcept
{
    size_t h = static_cast<size_t>(static_cast<uint32_t>(cell.Layer)) * 0x9E3779B97F4A7C15ull;
    h ^= cell.X.Hash() + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h ^= cell.Y.Hash() + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

namespace FreeRule {

namespace {

constexpr int kTableScales = 18; // 2 x 10^17 still fits an int64

// Shifts of -2 .. 2 units at each scale that an int64 can hold.
struct ShiftTable {
    std::array<std::array<engine::Decimal, 5>, kTableScales> values;
    ShiftTable()
    {
        // At each scale, power is 10 to that scale, so units * power read at that scale is exactly
        // units: for scale 2 and units -2, FromScaled(-200, 2) is -2.00, kept at [2][0].
        int64_t power = 1;
        for (int scale = 0; scale < kTableScales; ++scale, power *= 10)
            for (int units = -2; units <= 2; ++units)
                values[scale][units + 2] = engine::Decimal::FromScaled(units * power, scale);
    }
};

const ShiftTable& Shifts()
{
    static const ShiftTable table;
    return table;
}

} // namespace

engine::Decimal Shift(const engine::Decimal& value, int units)
{
    if (value.Scale() < kTableScales && units >= -2 && units <= 2)
        return value + Shifts().values[value.Scale()][units + 2];
    return value + engine::Decimal(units);
}

} // namespace FreeRule

} // namespace game
