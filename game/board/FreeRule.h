#pragma once

#include "engine/json/Decimal.h"

#include <cstddef>
#include <vector>

namespace game {

// A cell of the board: a layer and an exact x, y. Hashes alike for equal decimals of any scale.
struct BoardCell {
    int Layer = 0;
    engine::Decimal X;
    engine::Decimal Y;

    friend bool operator==(const BoardCell& a, const BoardCell& b)
    {
        return a.Layer == b.Layer && a.X == b.X && a.Y == b.Y;
    }
};

struct BoardCellHash {
    size_t operator()(const BoardCell& cell) const noexcept;
};

// The free rule, written once for every board that can answer "is a tile on this cell". A tile at (x, y) on layer
// L is covered when its own layer holds a tile on one of the right cells and one of the left cells, or when a
// higher layer below groupCount holds a tile on one of the nine cells around (x, y). Lower layers never cover.
namespace FreeRule {

struct CellOffset {
    int dx;
    int dy;
};

// In the order the rule forms them.
inline constexpr CellOffset kRightCells[3] = {{2, -1}, {2, 1}, {2, 0}};
inline constexpr CellOffset kLeftCells[3] = {{-2, 1}, {-2, -1}, {-2, 0}};
inline constexpr CellOffset kSideCells[6] = {{2, -1}, {2, 1}, {2, 0}, {-2, 1}, {-2, -1}, {-2, 0}};
inline constexpr CellOffset kNineCells[9] = {
    {0, 0}, {-1, 1}, {1, 1}, {-1, -1}, {1, -1}, {0, 1}, {0, -1}, {-1, 0}, {1, 0}};

// value + units, computed at value's own scale so that the decimal addition takes its fast path.
engine::Decimal Shift(const engine::Decimal& value, int units);

inline BoardCell Neighbour(const BoardCell& cell, int layer, CellOffset offset)
{
    return {layer, Shift(cell.X, offset.dx), Shift(cell.Y, offset.dy)};
}

template <class Occupied, size_t N>
bool AnyOccupied(const Occupied& occupied, const BoardCell& tile, int layer, const CellOffset (&cells)[N])
{
    for (const CellOffset& offset : cells)
        if (occupied(Neighbour(tile, layer, offset)))
            return true;
    return false;
}

// `layers`: the layers that hold tiles, ascending; `occupied(cell)`: whether a tile is on that cell.
template <class Occupied>
bool IsCovered(const BoardCell& tile, int groupCount, const std::vector<int>& layers, const Occupied& occupied)
{
    for (const int layer : layers) {
        if (layer < tile.Layer)
            continue;
        if (layer >= groupCount)
            break;
        if (layer == tile.Layer) {
            if (AnyOccupied(occupied, tile, layer, kRightCells) && AnyOccupied(occupied, tile, layer, kLeftCells))
                return true;
        } else if (AnyOccupied(occupied, tile, layer, kNineCells)) {
            return true;
        }
    }
    return false;
}

} // namespace FreeRule

} // namespace game
