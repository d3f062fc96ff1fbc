#include "game/board/CardDealer.h"

#include "engine/core/Random.h"
#include "game/board/FreeRule.h"
#include "game/board/LayoutIndex.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <unordered_map>

namespace game {

namespace {

constexpr int kNearX = 14;
constexpr int kNearY = 12;
constexpr int kMaxCommonScale = 17;
// Limits of the integer lattice: fixed-point coordinates stay exact in a double and the grid stays small.
constexpr int kMaxLatticeScale = 6;
constexpr double kMaxLatticeMagnitude = 1e6;
constexpr int64_t kMaxGridCells = int64_t{1} << 22;

int64_t Pow10(int scale)
{
    int64_t power = 1;
    for (int i = 0; i < scale; ++i)
        power *= 10;
    return power;
}

// The positions as cells of a dense grid: coordinates are whole multiples of one lattice step, so a cell lookup is
// an array read. Built only when every coordinate converts exactly and the grid is small.
class Lattice {
public:
    Lattice(const std::vector<LayoutPosition>& positions, const std::vector<int>& layers, int scale)
    {
        if (scale > kMaxLatticeScale || positions.empty())
            return;
        const int64_t one = Pow10(scale);
        const size_t n = positions.size();
        m_FixedX.resize(n);
        m_FixedY.resize(n);
        for (size_t i = 0; i < n; ++i)
            if (!Fixed(positions[i][0], scale, m_FixedX[i]) || !Fixed(positions[i][1], scale, m_FixedY[i]))
                return;
        int64_t step = one;
        for (size_t i = 0; i < n; ++i)
            step = std::gcd(step, std::gcd(m_FixedX[i], m_FixedY[i]));
        m_Unit = one / step;
        m_X.resize(n);
        m_Y.resize(n);
        for (size_t i = 0; i < n; ++i) {
            m_X[i] = m_FixedX[i] / step;
            m_Y[i] = m_FixedY[i] / step;
        }
        const auto [minX, maxX] = std::minmax_element(m_X.begin(), m_X.end());
        const auto [minY, maxY] = std::minmax_element(m_Y.begin(), m_Y.end());
        const auto [minLayer, maxLayer] = std::minmax_element(layers.begin(), layers.end());
        // Room for the widest offset, two half-tile units, on every side.
        m_MinX = *minX - 2 * m_Unit;
        m_MinY = *minY - 2 * m_Unit;
        m_Width = *maxX - *minX + 4 * m_Unit + 1;
        m_Height = *maxY - *minY + 4 * m_Unit + 1;
        m_MinLayer = *minLayer;
        const int64_t depth = static_cast<int64_t>(*maxLayer) - *minLayer + 1;
        if (m_Width > kMaxGridCells || m_Height > kMaxGridCells || depth > kMaxGridCells
            || m_Width * m_Height > kMaxGridCells / depth)
            return;
        m_Cells.assign(static_cast<size_t>(m_Width * m_Height * depth), -1);
        for (size_t i = 0; i < n; ++i) {
            int& cell = m_Cells[Slot(layers[i], m_X[i], m_Y[i])];
            if (cell >= 0) {
                if (m_Duplicate < 0)
                    m_Duplicate = static_cast<int>(i);
            } else {
                cell = static_cast<int>(i);
            }
        }
        m_Ok = true;
    }

    bool Ok() const { return m_Ok; }
    int Duplicate() const { return m_Duplicate; }
    // Fixed-point coordinates at the common scale.
    std::vector<int64_t>& FixedX() { return m_FixedX; }
    std::vector<int64_t>& FixedY() { return m_FixedY; }
    // The position on the cell `offset` away from `tile`, on `layer` (a layer that holds positions), or -1.
    int Find(int tile, int layer, FreeRule::CellOffset offset) const
    {
        return m_Cells[Slot(layer, m_X[tile] + offset.dx * m_Unit, m_Y[tile] + offset.dy * m_Unit)];
    }

private:
    static bool Fixed(const engine::Decimal& value, int scale, int64_t& out)
    {
        // Below 10^6 at six places or fewer the product stays under 2^53, so rounding gives the exact value; the
        // comparison guards the conversion all the same.
        const double approximate = value.ToDouble();
        if (!(std::abs(approximate) < kMaxLatticeMagnitude))
            return false;
        out = std::llround(approximate * static_cast<double>(Pow10(scale)));
        return engine::Decimal::FromScaled(out, scale) == value;
    }
    size_t Slot(int layer, int64_t x, int64_t y) const
    {
        return static_cast<size_t>(((layer - m_MinLayer) * m_Height + (y - m_MinY)) * m_Width + (x - m_MinX));
    }

    bool m_Ok = false;
    int m_Duplicate = -1;
    std::vector<int64_t> m_FixedX, m_FixedY;
    std::vector<int64_t> m_X, m_Y; // in lattice steps
    int64_t m_Unit = 1;            // lattice steps per half-tile unit
    int64_t m_MinX = 0, m_MinY = 0, m_Width = 0, m_Height = 0;
    int m_MinLayer = 0;
    std::vector<int> m_Cells;
};

} // namespace

CardDealer::CardDealer(const std::vector<LayoutPosition>& positions, int groupCount)
    : m_Count(static_cast<int>(positions.size()))
{
    int scale = 0;
    std::vector<int> layerOf(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        scale = std::max({scale, positions[i][0].Scale(), positions[i][1].Scale()});
        layerOf[i] = LayerOf(positions[i]);
    }
    std::vector<int> layers = layerOf;
    std::sort(layers.begin(), layers.end());
    layers.erase(std::unique(layers.begin(), layers.end()), layers.end());

    // Who blocks whom, as the free rule reads it: side cells on the tile's own layer, the nine cells on every higher
    // layer below groupCount.
    struct Link {
        int Blocker;
        Edge Blocked;
    };
    std::vector<Link> links;
    m_InitialBlockers.assign(positions.size(), Blockers{});
    auto linkAll = [&](auto&& find) {
        auto link = [&](int tile, int layer, FreeRule::CellOffset offset, Kind kind) {
            const int blocker = find(tile, layer, offset);
            if (blocker < 0 || blocker == tile)
                return;
            links.push_back({blocker, {tile, kind}});
            Blockers& b = m_InitialBlockers[tile];
            (kind == kRight ? b.Right : kind == kLeft ? b.Left : b.Above) += 1;
        };
        for (int tile = 0; tile < m_Count; ++tile) {
            for (const int layer : layers) {
                if (layer < layerOf[tile])
                    continue;
                if (layer >= groupCount)
                    break;
                if (layer == layerOf[tile]) {
                    for (const FreeRule::CellOffset offset : FreeRule::kRightCells)
                        link(tile, layer, offset, kRight);
                    for (const FreeRule::CellOffset offset : FreeRule::kLeftCells)
                        link(tile, layer, offset, kLeft);
                } else {
                    for (const FreeRule::CellOffset offset : FreeRule::kNineCells)
                        link(tile, layer, offset, kAbove);
                }
            }
        }
    };

    Lattice lattice(positions, layerOf, scale);
    if (lattice.Ok()) {
        m_Fixed = true;
        m_Duplicate = lattice.Duplicate();
        m_FixedX = std::move(lattice.FixedX());
        m_FixedY = std::move(lattice.FixedY());
        m_NearFixedX = kNearX * Pow10(scale);
        m_NearFixedY = kNearY * Pow10(scale);
        linkAll([&](int tile, int layer, FreeRule::CellOffset offset) { return lattice.Find(tile, layer, offset); });
    } else {
        // Any other decimals: one scale for all, so that the arithmetic stays on the decimal fast path.
        const bool rescale = scale > 0 && scale <= kMaxCommonScale;
        const engine::Decimal zero = rescale ? engine::Decimal::FromScaled(0, scale) : engine::Decimal();
        m_NearX = rescale ? engine::Decimal::FromScaled(kNearX * Pow10(scale), scale) : engine::Decimal(kNearX);
        m_NearY = rescale ? engine::Decimal::FromScaled(kNearY * Pow10(scale), scale) : engine::Decimal(kNearY);
        std::vector<LayoutPosition> scaled(positions);
        for (LayoutPosition& p : scaled) {
            if (rescale) {
                p[0] += zero;
                p[1] += zero;
            }
            m_X.push_back(p[0]);
            m_Y.push_back(p[1]);
        }
        const LayoutIndex index(scaled);
        m_Duplicate = index.FirstDuplicate();
        linkAll([&](int tile, int layer, FreeRule::CellOffset offset) {
            return index.Find(FreeRule::Neighbour(LayoutIndex::CellOf(scaled[tile]), layer, offset));
        });
    }

    m_EdgeStart.assign(positions.size() + 1, 0);
    for (const Link& l : links)
        ++m_EdgeStart[l.Blocker + 1];
    for (size_t i = 1; i < m_EdgeStart.size(); ++i)
        m_EdgeStart[i] += m_EdgeStart[i - 1];
    m_Edges.resize(links.size());
    std::vector<int> fill(m_EdgeStart.begin(), m_EdgeStart.end() - 1);
    for (const Link& l : links)
        m_Edges[fill[l.Blocker]++] = l.Blocked;

    for (int tile = 0; tile < m_Count; ++tile)
        if (m_InitialBlockers[tile].Free())
            m_InitialFree.push_back(tile);
}

int CardDealer::PairsInPass(int freeCount, int left, int passSize)
{
    return freeCount < left && passSize < freeCount / 2 ? passSize : freeCount / 2;
}

bool CardDealer::Near(int a, int b) const
{
    if (m_Fixed)
        return std::abs(m_FixedX[b] - m_FixedX[a]) < m_NearFixedX && std::abs(m_FixedY[b] - m_FixedY[a]) < m_NearFixedY;
    return (m_X[b] - m_X[a]).Abs() < m_NearX && (m_Y[b] - m_Y[a]).Abs() < m_NearY;
}

void CardDealer::InsertFree(int index)
{
    m_Free.insert(std::lower_bound(m_Free.begin(), m_Free.end(), index), index);
}

void CardDealer::EraseFree(int index)
{
    const auto it = std::lower_bound(m_Free.begin(), m_Free.end(), index);
    if (it != m_Free.end() && *it == index)
        m_Free.erase(it);
}

void CardDealer::Take(int index)
{
    m_Live[index] = 0;
    EraseFree(index);
    for (int e = m_EdgeStart[index]; e < m_EdgeStart[index + 1]; ++e) {
        const Edge& edge = m_Edges[e];
        if (!m_Live[edge.Tile])
            continue;
        Blockers& b = m_Blockers[edge.Tile];
        const bool wasFree = b.Free();
        (edge.Type == kRight ? b.Right : edge.Type == kLeft ? b.Left : b.Above) -= 1;
        if (!wasFree && b.Free())
            InsertFree(edge.Tile);
    }
}

std::optional<std::vector<int>> CardDealer::Deal(
    const std::vector<int>& faces, int passSize, std::vector<Pair>* pairs, std::string* problem)
{
    auto fail = [&](std::string why) -> std::optional<std::vector<int>> {
        if (problem)
            *problem = std::move(why);
        return std::nullopt;
    };
    m_Restarts = 0;
    if (m_Count % 2 != 0)
        return fail(fmt::format("{} positions, an odd count", m_Count));
    if (static_cast<int>(faces.size()) != m_Count)
        return fail(fmt::format("{} faces for {} positions", faces.size(), m_Count));
    if (m_Duplicate >= 0)
        return fail(fmt::format("position {} is on the cell of an earlier one", m_Duplicate));

    // The queue: each face's occurrences in queue order, so that "the first other occurrence" is the next one.
    std::unordered_map<int, int> slotOfFace;
    std::vector<int> slotOf(faces.size());
    std::vector<std::vector<int>> occurrences;
    for (size_t q = 0; q < faces.size(); ++q) {
        const auto [it, added] = slotOfFace.emplace(faces[q], static_cast<int>(occurrences.size()));
        if (added)
            occurrences.emplace_back();
        slotOf[q] = it->second;
        occurrences[it->second].push_back(static_cast<int>(q));
    }
    for (size_t q = 0; q < faces.size(); ++q)
        if (occurrences[slotOf[q]].size() % 2 != 0)
            return fail(fmt::format("face {} occurs {} times", faces[q], occurrences[slotOf[q]].size()));

    std::vector<int> result;
    std::vector<size_t> cursor(occurrences.size());
    std::vector<uint8_t> used(faces.size());
    std::vector<int> pass;
    std::vector<int> near;
    std::vector<Pair> dealt;
    for (;; ++m_Restarts) {
        if (m_Restarts > kMaxRestarts)
            return fail(fmt::format("no deal within {} restarts", kMaxRestarts));
        result.assign(faces.size(), 0);
        std::fill(cursor.begin(), cursor.end(), 0);
        std::fill(used.begin(), used.end(), 0);
        size_t head = 0;
        m_Blockers = m_InitialBlockers;
        m_Live.assign(m_Count, 1);
        m_Free = m_InitialFree;
        dealt.clear();
        int left = m_Count;
        pass = m_Free;
        bool restart = false;
        while (left > 0) {
            // Some live position is always free (the leftmost of the highest layer); guard the loop all the same.
            if (pass.empty())
                return fail(fmt::format("no free position with {} left", left));
            const int k = PairsInPass(static_cast<int>(pass.size()), left, passSize);
            for (int p = 0; p < k; ++p) {
                while (used[head])
                    ++head;
                const int face = faces[head];
                const int slot = slotOf[head];
                used[head] = 1;
                ++cursor[slot];

                const int ai = engine::Random::Range(0, static_cast<int>(pass.size()));
                const int a = pass[ai];
                pass.erase(pass.begin() + ai);
                result[a] = face;
                Take(a);
                --left;

                near.clear();
                for (size_t i = 0; i < pass.size(); ++i)
                    if (Near(a, pass[i]))
                        near.push_back(static_cast<int>(i));
                const bool fromNear = near.size() >= 2;
                const int count = fromNear ? static_cast<int>(near.size()) : static_cast<int>(pass.size());
                const int pick = engine::Random::Range(0, count);
                const int bi = fromNear ? near[pick] : pick;
                const int b = pass[bi];
                used[occurrences[slot][cursor[slot]++]] = 1;
                pass.erase(pass.begin() + bi);
                result[b] = face;
                Take(b);
                --left;
                dealt.push_back({a, b});
            }
            pass = m_Free;
            if (pass.size() == 1) {
                restart = true;
                break;
            }
        }
        if (!restart)
            break;
    }
    if (pairs)
        *pairs = std::move(dealt);
    return result;
}

} // namespace game
