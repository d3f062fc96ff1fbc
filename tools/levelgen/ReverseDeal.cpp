/*
 * Looks for an order in which a layout can be cleared in pairs of free tiles. The constructor
 * turns the geometry into a graph of which tile blocks which, with a count of blockers per tile,
 * so that Search can test freedom without looking up cells again. Find sets up the search state
 * and words the failure; Search recurses one pair at a time, using Take to remove tiles and to put
 * them back when a branch fails. The layout is held by reference and must outlive the object.
 */
#include "tools/levelgen/ReverseDeal.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <tuple>

namespace levelgen {

namespace {

// The cells of the free rule, in half-tile units: the six side cells on a tile's own layer and the nine cells
// around it on every higher layer.
constexpr int kSideDy[3] = {-1, 0, 1};

// Free tiles tried per step, and pairs formed from them.
constexpr int kBranchTiles = 4;

} // namespace

ReverseDeal::ReverseDeal(const Layout& layout)
    : m_Layout(layout)
    , m_Count(layout.Count())
{
    const std::vector<Tile>& tiles = layout.Tiles();
    std::map<std::tuple<int, int, int>, int> at;
    for (int i = 0; i < m_Count; ++i)
        at[{tiles[i].Layer, tiles[i].X, tiles[i].Y}] = i;
    auto find = [&](int layer, int x, int y) {
        const auto it = at.find({layer, x, y});
        return it == at.end() ? -1 : it->second;
    };

    m_Blocks.assign(static_cast<size_t>(m_Count), {});
    m_Weight.assign(static_cast<size_t>(m_Count), 0);
    m_Counts.assign(static_cast<size_t>(m_Count), {});
    // Finds the blockers of tile i and files the edge under the blocker, because Take needs to
    // know whom a removed tile was blocking.
    for (int i = 0; i < m_Count; ++i) {
        const Tile& t = tiles[i];
        auto link = [&](int blocker, Kind kind) {
            if (blocker < 0)
                return;
            m_Blocks[blocker].push_back({i, kind});
            ++m_Weight[blocker];
            Counts& c = m_Counts[i];
            (kind == kRight ? c.Right : kind == kLeft ? c.Left : c.Above) += 1;
        };
        for (const int dy : kSideDy) {
            // Cells are half tiles, so a neighbour's centre is 2 away. Two tiles can touch one
            // side, at dy -1 and +1, which is why blockers are counted and not flagged.
            link(find(t.Layer, t.X + 2, t.Y + dy), kRight);
            link(find(t.Layer, t.X - 2, t.Y + dy), kLeft);
        }
        for (int layer = t.Layer + 1; layer < layout.LayerCount(); ++layer)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    link(find(layer, t.X + dx, t.Y + dy), kAbove);
    }
}

void ReverseDeal::Take(int tile, int sign)
{
    m_Live[tile] = sign < 0 ? 0 : 1;
    for (const Edge& e : m_Blocks[tile]) {
        Counts& c = m_Counts[e.Tile];
        (e.Type == kRight ? c.Right : e.Type == kLeft ? c.Left : c.Above) += sign;
    }
}

bool ReverseDeal::Find(std::vector<std::pair<int, int>>* order, std::string* problem)
{
    m_Live.assign(static_cast<size_t>(m_Count), 1);
    m_Order.clear();
    m_Steps = 0;
    m_LeastFreeDeadEnd = -1;
    bool found = false;
    // Pairs can never use up an odd number of tiles, so this case is settled without a search.
    if (m_Count % 2 != 0) {
        if (problem)
            *problem = fmt::format("{} tiles, an odd count", m_Count);
    } else {
        found = Search(m_Count);
        if (!found && problem)
            *problem = m_Steps >= kMaxSteps
                ? fmt::format("no clearing order within {} steps", kMaxSteps)
                : fmt::format("every order ends with a single free tile and {} left", m_LeastFreeDeadEnd);
    }
    if (found && order)
        *order = m_Order;
    return found;
}

bool ReverseDeal::Search(int live)
{
    if (live == 0)
        return true;
    // The bound covers the whole search, not one branch.
    if (++m_Steps >= kMaxSteps)
        return false;
    std::vector<int> free;
    for (int i = 0; i < m_Count; ++i)
        if (m_Live[i] && m_Counts[i].Free())
            free.push_back(i);
    if (free.size() < 2) {
        // Keeps the highest number of tiles left at a dead end: ends with 6 and then 2 left keep
        // 6.
        m_LeastFreeDeadEnd = std::max(m_LeastFreeDeadEnd, live);
        return false;
    }
    const std::vector<Tile>& tiles = m_Layout.Tiles();
    // Stable, so ties stay in index order and the result is repeatable.
    std::stable_sort(free.begin(), free.end(), [&](int a, int b) {
        if (tiles[a].Layer != tiles[b].Layer)
            return tiles[a].Layer > tiles[b].Layer;
        return m_Weight[a] > m_Weight[b];
    });
    // Four tiles give at most six pairs to try per step.
    const int n = std::min(static_cast<int>(free.size()), kBranchTiles);
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            const int a = free[i];
            const int b = free[j];
            // Removing a tile only lowers blocker counts, so b is still free once a is gone.
            Take(a, -1);
            Take(b, -1);
            m_Order.push_back({a, b});
            if (Search(live - 2))
                return true;
            m_Order.pop_back();
            Take(b, +1);
            Take(a, +1);
            // Once the budget is spent, the callers unwind too instead of trying further pairs.
            if (m_Steps >= kMaxSteps)
                return false;
        }
    }
    return false;
}

} // namespace levelgen
