#pragma once

#include "game/data/GameLevel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace levelgen {

// One tile's place in whole half-tile units: two units in x are one tile width, two in y one tile height, y grows
// upwards and layer 0 is the bottom. The generator never leaves this integer grid, so every decision it takes is
// the same in any build.
struct Tile {
    int X = 0;
    int Y = 0;
    int Layer = 0;

    friend bool operator==(const Tile&, const Tile&) = default;
};

struct Bounds {
    int MinX = 0;
    int MaxX = 0;
    int MinY = 0;
    int MaxY = 0;

    int Width() const { return MaxX - MinX; }
    int Height() const { return MaxY - MinY; }
};

// A finished board layout: distinct, non-overlapping tiles, layers numbered from 0 without gaps, an even count and
// the deal order (by layer, then by ascending x - y, as the board sorts after an undo). Built only by Normalise, so
// a Layout in hand always holds these properties. Positions are not yet centred; the centring happens on output,
// where the shift may be half a unit.
class Layout {
public:
    Layout() = default;

    // Drops tiles that overlap an earlier tile of their layer, makes the count even (taking away or laying one tile
    // on the mirror axis, so a mirrored board stays mirrored), closes up empty layers and sorts into the deal order.
    static Layout Normalise(std::vector<Tile> tiles);

    const std::vector<Tile>& Tiles() const { return m_Tiles; }
    int Count() const { return static_cast<int>(m_Tiles.size()); }
    int LayerCount() const { return m_LayerCount; }
    int CountOnLayer(int layer) const;
    const Bounds& Box() const { return m_Bounds; }

    // Mirror images about the centre lines of the bounding box, layer by layer.
    bool MirroredLeftRight() const;
    bool MirroredTopBottom() const;
    // Tiles with nothing on a higher layer within one unit in x and y: the set the face-down choice starts from.
    int TopCount() const;

    // Centred coordinates in quarter-tile units (twice the half-tile value), so that a half-unit shift stays whole.
    int CentredX2(const Tile& tile) const { return 2 * tile.X - (m_Bounds.MinX + m_Bounds.MaxX); }
    int CentredY2(const Tile& tile) const { return 2 * tile.Y - (m_Bounds.MinY + m_Bounds.MaxY); }

    // The centred positions as the game reads them.
    std::vector<game::LayoutPosition> Positions() const;
    // The centred "cardList" array as JSON text, one row of the board per line.
    std::string CardListJson(const std::string& indent) const;
    // A top view for review: every tile drawn as "[n]" in the colour of its layer number n, higher layers over
    // lower ones, one text line per half unit of height.
    std::string Picture() const;
    // Equal for equal tile sets, whatever their place on the grid.
    uint64_t ShapeHash() const;

    // A half-tile value given in quarter-tile units as decimal text: 7 gives "3.5", -4 gives "-2".
    static std::string HalfUnitText(int value2);

private:
    std::vector<Tile> m_Tiles;
    int m_LayerCount = 0;
    Bounds m_Bounds;
};

} // namespace levelgen
