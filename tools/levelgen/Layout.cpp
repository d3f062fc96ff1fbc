/*
 * Turns a loose list of tiles into a normalised board, then measures, compares and prints it.
 * Normalise drops overlaps, fixes an odd count, renumbers the layers, sorts, and takes the bounds
 * last, since the earlier steps can change them. The other methods rely on that result: the hash
 * and the JSON rows need the sorted order, and the mirror tests and centring need the bounds.
 * Doubled coordinates are used wherever a centre could fall between two grid positions, which
 * keeps the arithmetic in whole numbers.
 */
#include "tools/levelgen/Layout.h"

#include "engine/json/Decimal.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>
#include <tuple>

namespace levelgen {

namespace {

// A tile spans two units each way, so tiles at X 0 and 1 in the same row overlap, while those at X
// 0 and 2 merely touch.
bool Overlap(const Tile& a, const Tile& b)
{
    return a.Layer == b.Layer && std::abs(a.X - b.X) < 2 && std::abs(a.Y - b.Y) < 2;
}

// One unit or less apart on a higher layer: the cells from which a tile covers the one below.
bool Above(const Tile& upper, const Tile& lower)
{
    return upper.Layer > lower.Layer && std::abs(upper.X - lower.X) <= 1 && std::abs(upper.Y - lower.Y) <= 1;
}

// The box spans tile positions, not outer edges: a single tile has width and height 0, and drawing
// code must add the tile's own two units.
Bounds BoundsOf(const std::vector<Tile>& tiles)
{
    if (tiles.empty())
        return {};
    Bounds box{std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
        std::numeric_limits<int>::min()};
    for (const Tile& t : tiles) {
        box.MinX = std::min(box.MinX, t.X);
        box.MaxX = std::max(box.MaxX, t.X);
        box.MinY = std::min(box.MinY, t.Y);
        box.MaxY = std::max(box.MaxY, t.Y);
    }
    return box;
}

bool Uncovered(const std::vector<Tile>& tiles, const Tile& tile)
{
    return std::none_of(tiles.begin(), tiles.end(), [&](const Tile& other) { return Above(other, tile); });
}

// The axis comes doubled so that it may lie on a half step: with tiles from X 0 to 3, axis2 is 3
// and the tile at 0 needs a partner at 3. The partner must share row and layer.
bool Mirrored(const std::vector<Tile>& tiles, int axis2)
{
    return std::all_of(tiles.begin(), tiles.end(), [&](const Tile& t) {
        return std::find(tiles.begin(), tiles.end(), Tile{axis2 - t.X, t.Y, t.Layer}) != tiles.end();
    });
}

// An odd count is made even with the least change to the picture, keeping a mirrored board mirrored: take away an
// uncovered tile on the axis (the highest, then the farthest from the middle); failing that, on a mirrored board,
// lay a tile on the axis over two uncovered neighbours that meet there; failing that, take away the highest
// uncovered tile.
void FixParity(std::vector<Tile>& tiles)
{
    const Bounds box = BoundsOf(tiles);
    const int axis2 = box.MinX + box.MaxX;
    const int middle2 = box.MinY + box.MaxY;
    const bool mirrored = Mirrored(tiles, axis2);

    // The rank compares layer first, then distance from the middle row, then closeness to the
    // axis. The comparison is strict, so of equal tiles the earliest in the list goes. Returns
    // false, with the list untouched, when no tile qualifies.
    auto removeBest = [&](bool onAxisOnly) {
        auto rank = [&](const Tile& t) {
            return std::make_tuple(t.Layer, std::abs(2 * t.Y - middle2), -std::abs(2 * t.X - axis2));
        };
        size_t best = tiles.size();
        for (size_t i = 0; i < tiles.size(); ++i) {
            if ((onAxisOnly && 2 * tiles[i].X != axis2) || !Uncovered(tiles, tiles[i]))
                continue;
            if (best == tiles.size() || rank(tiles[i]) > rank(tiles[best]))
                best = i;
        }
        if (best == tiles.size())
            return false;
        tiles.erase(tiles.begin() + static_cast<std::ptrdiff_t>(best));
        return true;
    };
    if (removeBest(true))
        return;
    // The new tile needs a whole X, so the doubled axis must be even.
    if (mirrored && axis2 % 2 == 0) {
        const int axis = axis2 / 2;
        const Tile* best = nullptr;
        for (const Tile& t : tiles) {
            // Looking at the left neighbour is enough: the board is mirrored, so its partner
            // stands at axis + 1 on the same row and layer, uncovered too.
            if (t.X != axis - 1 || !Uncovered(tiles, t))
                continue;
            const Tile cap{axis, t.Y, t.Layer + 1};
            if (std::any_of(tiles.begin(), tiles.end(), [&](const Tile& o) { return Overlap(o, cap); }))
                continue;
            if (!best || std::make_tuple(t.Layer, -std::abs(2 * t.Y - middle2), t.Y)
                    > std::make_tuple(best->Layer, -std::abs(2 * best->Y - middle2), best->Y))
                best = &t;
        }
        if (best) {
            // The cap is built before push_back because best points into the vector, which may
            // move its storage when it grows.
            const Tile cap{axis, best->Y, best->Layer + 1};
            tiles.push_back(cap);
            return;
        }
    }
    // This finds a tile on any non-empty board, as nothing lies above the highest layer, so an odd
    // count always ends up even.
    removeBest(false);
}

} // namespace

// Of two overlapping tiles the earlier one stays, so the order in which a shape lays its tiles
// matters. Parity is fixed before the layers are renumbered, because taking away a tile can empty
// a layer.
Layout Layout::Normalise(std::vector<Tile> tiles)
{
    std::vector<Tile> kept;
    kept.reserve(tiles.size());
    for (const Tile& t : tiles)
        if (std::none_of(kept.begin(), kept.end(), [&](const Tile& k) { return Overlap(k, t); }))
            kept.push_back(t);

    if (kept.size() % 2 != 0)
        FixParity(kept);

    // The map walks its keys in ascending order, so layers 0, 2 and 5 become 0, 1 and 2 and keep
    // their stacking.
    std::map<int, int> renumber;
    for (const Tile& t : kept)
        renumber.emplace(t.Layer, 0);
    int next = 0;
    for (auto& [layer, number] : renumber)
        number = next++;
    for (Tile& t : kept)
        t.Layer = renumber[t.Layer];

    // No two kept tiles share layer, x - y and x, since they would be in the same place. The order
    // is therefore complete and does not depend on how std::sort treats equals.
    std::sort(kept.begin(), kept.end(), [](const Tile& a, const Tile& b) {
        if (a.Layer != b.Layer)
            return a.Layer < b.Layer;
        if (a.X - a.Y != b.X - b.Y)
            return a.X - a.Y < b.X - b.Y;
        return a.X < b.X;
    });

    Layout layout;
    layout.m_Tiles = std::move(kept);
    layout.m_LayerCount = next;
    layout.m_Bounds = BoundsOf(layout.m_Tiles);
    return layout;
}

int Layout::CountOnLayer(int layer) const
{
    return static_cast<int>(
        std::count_if(m_Tiles.begin(), m_Tiles.end(), [&](const Tile& t) { return t.Layer == layer; }));
}

bool Layout::MirroredLeftRight() const
{
    return Mirrored(m_Tiles, m_Bounds.MinX + m_Bounds.MaxX);
}

// Has its own loop because the shared helper reflects X alone.
bool Layout::MirroredTopBottom() const
{
    const int axis2 = m_Bounds.MinY + m_Bounds.MaxY;
    return std::all_of(m_Tiles.begin(), m_Tiles.end(), [&](const Tile& t) {
        const Tile image{t.X, axis2 - t.Y, t.Layer};
        return std::find(m_Tiles.begin(), m_Tiles.end(), image) != m_Tiles.end();
    });
}

int Layout::TopCount() const
{
    return static_cast<int>(
        std::count_if(m_Tiles.begin(), m_Tiles.end(), [&](const Tile& t) { return Uncovered(m_Tiles, t); }));
}

// The sign is written separately because halving -1 gives 0, which would lose it: -1 becomes
// "-0.5".
std::string Layout::HalfUnitText(int value2)
{
    const int whole = std::abs(value2) / 2;
    std::string text = (value2 < 0 ? "-" : "") + std::to_string(whole);
    if (value2 % 2 != 0)
        text += ".5";
    return text;
}

std::vector<game::LayoutPosition> Layout::Positions() const
{
    // An odd value times five is the half in tenths: 7 becomes 35 with one decimal, which is 3.5
    // exactly, with no floating point involved.
    auto decimal = [](int value2) {
        return value2 % 2 == 0 ? engine::Decimal(value2 / 2) : engine::Decimal::FromScaled(value2 * 5, 1);
    };
    std::vector<game::LayoutPosition> positions;
    positions.reserve(m_Tiles.size());
    for (const Tile& t : m_Tiles)
        positions.push_back({decimal(CentredX2(t)), decimal(CentredY2(t)), engine::Decimal(t.Layer)});
    return positions;
}

std::string Layout::CardListJson(const std::string& indent) const
{
    constexpr int kPerLine = 8;
    int inLine = 0;
    std::string text = "[";
    for (size_t i = 0; i < m_Tiles.size(); ++i) {
        const Tile& t = m_Tiles[i];
        // The counter goes up only when the first two tests fail, so a row breaks at a new layer
        // or after eight tiles, and the count restarts with each row.
        const bool newLine = i == 0 || t.Layer != m_Tiles[i - 1].Layer || ++inLine == kPerLine;
        if (newLine)
            inLine = 0;
        text += i == 0 ? "" : ",";
        text += newLine ? "\n" + indent + "  " : " ";
        text += "[" + HalfUnitText(CentredX2(t)) + ", " + HalfUnitText(CentredY2(t)) + ", " + std::to_string(t.Layer)
            + "]";
    }
    text += "\n" + indent + "]";
    return text;
}

std::string Layout::Picture() const
{
    if (m_Tiles.empty())
        return "(empty)\n";
    // Two characters per half unit across, one line per half unit down; a tile covers two of each.
    const int columns = 2 * (m_Bounds.Width() + 2);
    const int lines = m_Bounds.Height() + 2;
    std::vector<std::string> grid(static_cast<size_t>(lines), std::string(static_cast<size_t>(columns), ' '));
    for (const Tile& t : m_Tiles) {
        const char digit = static_cast<char>('0' + std::min(t.Layer, 9));
        const int left = 2 * (t.X - m_Bounds.MinX);
        for (int row = 0; row < 2; ++row) {
            const int line = (m_Bounds.MaxY + 1) - (t.Y + row);
            std::string& text = grid[static_cast<size_t>(line)];
            text[static_cast<size_t>(left)] = '[';
            text[static_cast<size_t>(left + 1)] = digit;
            text[static_cast<size_t>(left + 2)] = digit;
            text[static_cast<size_t>(left + 3)] = ']';
        }
    }
    std::string picture;
    for (std::string& line : grid) {
        // On a blank line the search returns npos, and adding 1 wraps it to 0, so the whole line
        // is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        picture += line + "\n";
    }
    return picture;
}

// Positions are taken from the box corner, so a shifted board hashes alike. The tile order
// survives a shift too, since x - y changes by the same amount for all tiles.
uint64_t Layout::ShapeHash() const
{
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&](int value) {
        hash ^= static_cast<uint64_t>(static_cast<uint32_t>(value));
        hash *= 1099511628211ull;
    };
    for (const Tile& t : m_Tiles) {
        mix(t.X - m_Bounds.MinX);
        mix(t.Y - m_Bounds.MinY);
        mix(t.Layer);
    }
    return hash;
}

} // namespace levelgen
