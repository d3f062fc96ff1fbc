/*
 * Collects tile centres per layer in half-tile units and hands them to Layout as one tile list.
 * Drawing methods end in Add, which grows the layer list on demand through Edit; derived layers
 * read one layer, work out candidate cells and pass them to AddClear, which respects what is
 * already drawn. So stacks and posts placed before CapUp stay, and the caps are fitted around
 * them. Neighbouring tiles are 2 apart, and y grows upwards.
 */
#include "tools/levelgen/ShapeBuilder.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace levelgen {

namespace {

// Wide enough for any board that can fit the window, with room to spare for shapes drawn off centre.
constexpr int kWindow = 24;

// The % operator keeps the sign of its left side: -3 % 2 is -1, and adding 2 before the second %
// gives 1.
int Mod2(int value)
{
    return ((value % 2) + 2) % 2;
}

} // namespace

std::set<ShapeBuilder::Cell>& ShapeBuilder::Edit(int layer)
{
    // Growing the list can move the sets, so a reference from Edit or Layer must not be kept
    // across an Add to a higher layer. `layer` must not be negative.
    if (layer >= static_cast<int>(m_Layers.size()))
        m_Layers.resize(static_cast<size_t>(layer) + 1);
    return m_Layers[static_cast<size_t>(layer)];
}

const std::set<ShapeBuilder::Cell>& ShapeBuilder::Layer(int layer) const
{
    static const std::set<Cell> kEmpty;
    if (layer < 0 || layer >= static_cast<int>(m_Layers.size()))
        return kEmpty;
    return m_Layers[static_cast<size_t>(layer)];
}

void ShapeBuilder::Add(int layer, int x, int y)
{
    Edit(layer).insert({x, y});
}

void ShapeBuilder::Row(int layer, int y, int count, int centreX)
{
    // A count of 3 gives x = -2, 0, 2 and a count of 4 gives -3, -1, 1, 3, so odd and even rows
    // lie half a tile apart.
    for (int i = 0; i < count; ++i)
        Add(layer, centreX - (count - 1) + 2 * i, y);
}

void ShapeBuilder::Rows(int layer, int topY, const std::vector<int>& widths)
{
    int y = topY;
    for (const int width : widths) {
        Row(layer, y, width);
        y -= 2;
    }
}

void ShapeBuilder::Block(int layer, int columns, int rows, int centreX, int centreY)
{
    // Three rows around 0 land on y = 2, 0, -2.
    for (int r = 0; r < rows; ++r)
        Row(layer, centreY + (rows - 1) - 2 * r, columns, centreX);
}

void ShapeBuilder::Fill(int layer, int parityX, int parityY, const Region& region)
{
    for (int y = -kWindow; y <= kWindow; ++y) {
        // One parity per axis puts the cells 2 apart, so the tiles of one Fill never overlap each
        // other.
        if (Mod2(y) != Mod2(parityY))
            continue;
        for (int x = -kWindow; x <= kWindow; ++x)
            if (Mod2(x) == Mod2(parityX) && region(x, y))
                Add(layer, x, y);
    }
}

void ShapeBuilder::Picture(int layer, const std::vector<std::string_view>& lines)
{
    int row = 0;
    for (const std::string_view line : lines) {
        for (size_t i = 0; i + 1 < line.size(); ++i) {
            const char a = line[i];
            const char b = line[i + 1];
            int height = 0;
            if (a == '[' && b == ']')
                height = 1;
            else if (std::isdigit(static_cast<unsigned char>(a)) && a == b)
                height = a - '0';
            if (height == 0)
                continue;
            // The two characters at i and i + 1 meet at i + 1, the tile's centre: "[]" in columns
            // 4 and 5 gives x = 5.
            const int x = static_cast<int>(i) + 1;
            const int y = -2 * row;
            Stack(layer, layer + height - 1, x, y);
            // Skips the second character, or "2222" would be read as three overlapping stacks
            // instead of two side by side.
            ++i;
        }
        ++row;
    }
}

void ShapeBuilder::Stack(int fromLayer, int toLayer, int x, int y)
{
    for (int layer = fromLayer; layer <= toLayer; ++layer)
        Add(layer, x, y);
}

void ShapeBuilder::AddClear(int layer, const std::set<Cell>& cells)
{
    // A copy, because Add inserts into this same layer while the loop still tests against its old
    // state.
    const std::set<Cell> before = Layer(layer);
    for (const auto& [x, y] : cells) {
        bool clear = true;
        // Tiles are 2 wide, so they overlap when both distances are below 2: with a tile at (0,
        // 0), a cell at (1, 1) is dropped and one at (2, 0) is kept.
        for (const auto& [bx, by] : before)
            if (std::abs(bx - x) < 2 && std::abs(by - y) < 2)
                clear = false;
        if (clear)
            Add(layer, x, y);
    }
}

void ShapeBuilder::Blocks(int from, int to)
{
    const std::set<Cell> base = Layer(from);
    std::set<Cell> made;
    // (x, y) is the lower left tile of the block. A 4 x 3 rectangle yields 3 x 2 tiles.
    for (const auto& [x, y] : base)
        if (base.count({x + 2, y}) && base.count({x, y + 2}) && base.count({x + 2, y + 2}))
            made.insert({x + 1, y + 1});
    AddClear(to, made);
}

void ShapeBuilder::Interior(int from, int to)
{
    const std::set<Cell> base = Layer(from);
    std::set<Cell> made;
    // Stays on the lattice of the layer below; a 5 x 4 rectangle yields 3 x 2 tiles.
    for (const auto& [x, y] : base)
        if (base.count({x + 2, y}) && base.count({x - 2, y}) && base.count({x, y + 2}) && base.count({x, y - 2}))
            made.insert({x, y});
    AddClear(to, made);
}

void ShapeBuilder::Bridges(int from, int to, bool trim)
{
    const std::set<Cell> base = Layer(from);
    std::set<Cell> made;
    for (const auto& [x, y] : base)
        if (base.count({x + 2, y}))
            made.insert({x + 1, y});
    // When the bridges form only one or two rows, trimming leaves nothing.
    if (trim && !made.empty()) {
        int high = made.begin()->second;
        int low = high;
        for (const auto& cell : made) {
            high = std::max(high, cell.second);
            low = std::min(low, cell.second);
        }
        for (auto it = made.begin(); it != made.end();)
            it = it->second == high || it->second == low ? made.erase(it) : std::next(it);
    }
    AddClear(to, made);
}

void ShapeBuilder::VerticalBridges(int from, int to)
{
    const std::set<Cell> base = Layer(from);
    std::set<Cell> made;
    for (const auto& [x, y] : base)
        if (base.count({x, y + 2}))
            made.insert({x, y + 1});
    AddClear(to, made);
}

void ShapeBuilder::Cap(int style, int from, int to)
{
    switch (style) {
    case 0:
        Blocks(from, to);
        break;
    case 1:
        Interior(from, to);
        break;
    case 2:
        Bridges(from, to, false);
        break;
    case 3:
        VerticalBridges(from, to);
        break;
    default:
        Bridges(from, to, true);
        break;
    }
}

void ShapeBuilder::CapUp(int style, int from, int height)
{
    // `height` counts the `from` layer, so a height of 1 adds nothing.
    for (int layer = from + 1; layer < from + height; ++layer) {
        // Style 5 turns each layer half a tile in from the sides and the next from the top and bottom.
        const int layerStyle = style == 5 ? ((layer - from) % 2 == 1 ? 2 : 3) : style;
        Cap(layerStyle, layer - 1, layer);
        // Tests the whole layer, so tiles drawn there earlier keep the climb going even if the cap
        // added none.
        if (Layer(layer).empty())
            return;
    }
}

void ShapeBuilder::Remove(int layer, const Region& region)
{
    if (layer >= static_cast<int>(m_Layers.size()))
        return;
    auto& cells = m_Layers[static_cast<size_t>(layer)];
    for (auto it = cells.begin(); it != cells.end();)
        it = region(it->first, it->second) ? cells.erase(it) : std::next(it);
}

Layout ShapeBuilder::Finish() const
{
    // Sets iterate in sorted order, so the same drawing always gives the same tile list.
    std::vector<Tile> tiles;
    for (size_t layer = 0; layer < m_Layers.size(); ++layer)
        for (const auto& [x, y] : m_Layers[layer])
            tiles.push_back({x, y, static_cast<int>(layer)});
    return Layout::Normalise(std::move(tiles));
}

namespace Regions {

bool InEllipse(int x, int y, int cx, int cy, int rx, int ry)
{
    const long long dx = x - cx;
    const long long dy = y - cy;
    const long long a = rx;
    const long long b = ry;
    // The ellipse equation multiplied out, which avoids division and rounding; cells on the border
    // count as inside.
    return dx * dx * b * b + dy * dy * a * a <= a * a * b * b;
}

bool InDiamond(int x, int y, int cx, int cy, int rx, int ry)
{
    const long long dx = std::abs(x - cx);
    const long long dy = std::abs(y - cy);
    // With rx = 8 and ry = 3, the cell (5, 1) gives 15 + 8 = 23, within 24, while (6, 1) gives 26
    // and is out.
    return dx * ry + dy * rx <= static_cast<long long>(rx) * ry;
}

} // namespace Regions

} // namespace levelgen
