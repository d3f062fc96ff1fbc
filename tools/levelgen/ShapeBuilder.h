#pragma once

#include "tools/levelgen/Layout.h"

#include <functional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace levelgen {

// The drawing board of the shape families: tiles placed layer by layer in half-tile units, by rows, rectangles,
// filled regions, small pictures, or derived from the layer below. Layers are sets, so drawing a tile twice is
// harmless; overlaps and parity are settled by Layout::Normalise when the shape is finished.
class ShapeBuilder {
public:
    using Cell = std::pair<int, int>; // x, y
    using Region = std::function<bool(int x, int y)>;

    void Add(int layer, int x, int y);
    // `count` tiles side by side centred on x = centreX.
    void Row(int layer, int y, int count, int centreX = 0);
    // Centred rows of the given widths from y = topY downwards, one tile height apart.
    void Rows(int layer, int topY, const std::vector<int>& widths);
    // `columns` x `rows` tiles centred on (centreX, centreY).
    void Block(int layer, int columns, int rows, int centreX = 0, int centreY = 0);
    // Every cell of the lattice x = parityX, y = parityY (mod 2) inside `region`, within the board window.
    void Fill(int layer, int parityX, int parityY, const Region& region);
    // A picture, one line per tile row from the top: "[]" is one tile, two equal digits "33" a stack of that many
    // tiles from `layer` up; one character is half a tile, so a picture can shift a row by half a tile.
    void Picture(int layer, const std::vector<std::string_view>& lines);
    // Whole stacks: the cell gets tiles on layers from..to.
    void Stack(int fromLayer, int toLayer, int x, int y);

    // Tiles of `to` resting on every 2 x 2 block of `from`: half a tile in from both sides.
    void Blocks(int from, int to);
    // Tiles of `to` over the tiles of `from` whose four neighbours are all there.
    void Interior(int from, int to);
    // Tiles of `to` bridging horizontal neighbours of `from`; `trim` leaves out the top and bottom rows of the
    // result, for a roof that narrows both ways.
    void Bridges(int from, int to, bool trim);
    // Tiles of `to` bridging vertical neighbours of `from`.
    void VerticalBridges(int from, int to);
    // A derived layer by style: 0 Blocks, 1 Interior, 2 Bridges, 3 VerticalBridges, 4 trimmed Bridges.
    void Cap(int style, int from, int to);
    // Builds `height` - 1 derived layers on top of `from` in the given style, stopping when one comes out empty.
    // Style 5 alternates Bridges and VerticalBridges, the slowest way up.
    void CapUp(int style, int from, int height);

    void Remove(int layer, const Region& region);
    const std::set<Cell>& Layer(int layer) const;

    Layout Finish() const;

    // Board window the generator allows: ten tiles across and eleven down at most, centres in half-tile units.
    static constexpr int kMaxWidth = 18;
    static constexpr int kMaxHeight = 20;

private:
    std::set<Cell>& Edit(int layer);
    // Adds the cells that overlap nothing already on the layer; the test ignores the other new cells, so a
    // mirror-symmetric picture stays symmetric.
    void AddClear(int layer, const std::set<Cell>& cells);

    std::vector<std::set<Cell>> m_Layers;
};

// Integer region tests for Fill, all in half-tile units.
namespace Regions {
// Inside the ellipse with half axes rx, ry around (cx, cy).
bool InEllipse(int x, int y, int cx, int cy, int rx, int ry);
// Within the diamond |dx| / rx + |dy| / ry <= 1.
bool InDiamond(int x, int y, int cx, int cy, int rx, int ry);
} // namespace Regions

} // namespace levelgen
