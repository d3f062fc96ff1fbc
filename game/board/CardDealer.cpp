#include "game/board/CardDealer.h"

#include "engine/core/Random.h"
#include "game/board/FreeRule.h"
#include "game/board/LayoutIndex.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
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
std::optional<std::vector<int>> Fail(std::string* problem, std::string why)
{
    if (problem)
        *problem = std::move(why);
    return std::nullopt;
}

// Faces within this span are counted in an array, others in a map.
constexpr int64_t kMaxFaceSpan = 4096;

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
        if (depth <= 64) {
            m_Columns.assign(static_cast<size_t>(m_Width * m_Height), 0);
            for (size_t i = 0; i < n; ++i)
                m_Columns[Slot(m_MinLayer, m_X[i], m_Y[i])] |= uint64_t{1} << (layers[i] - m_MinLayer);
        }
        m_Ok = true;
    }

    bool Ok() const { return m_Ok; }
    // Whether LayersAt can answer: no more than 64 layers.
    bool HasColumns() const { return !m_Columns.empty(); }
    int MinLayer() const { return m_MinLayer; }
    // Bit l - MinLayer() is set when layer l holds a position on the cell `offset` away from `tile`.
    uint64_t LayersAt(int tile, FreeRule::CellOffset offset) const
    {
        return m_Columns[Slot(m_MinLayer, m_X[tile] + offset.dx * m_Unit, m_Y[tile] + offset.dy * m_Unit)];
    }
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
    std::vector<uint64_t> m_Columns; // layers present per cell, as bits
};

} // namespace

CardDealer::CardDealer(const std::vector<LayoutPosition>& positions, int groupCount)
    : m_Count(static_cast<int>(positions.size())), m_GroupCount(groupCount), m_Positions(positions)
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
    auto link = [&](int tile, int blocker, Kind kind) {
        if (blocker < 0 || blocker == tile)
            return;
        links.push_back({blocker, {tile, kind}});
        m_InitialBlockers[tile].Add(kind, 1);
    };
    // `find(tile, layer, offset)`: the position on that cell, or -1. `columns`, when given, says which layers hold
    // a position on a cell, so that the cells above are read only where something stands.
    auto linkAll = [&](auto&& find, const Lattice* columns) {
        for (int tile = 0; tile < m_Count; ++tile) {
            const int own = layerOf[tile];
            if (own >= groupCount)
                continue;
            for (const FreeRule::CellOffset offset : FreeRule::kRightCells)
                link(tile, find(tile, own, offset), kRight);
            for (const FreeRule::CellOffset offset : FreeRule::kLeftCells)
                link(tile, find(tile, own, offset), kLeft);
            if (columns) {
                const int base = columns->MinLayer();
                const int top = std::min(groupCount, layers.back() + 1); // layers above `own` up to this, exclusive
                if (top <= own + 1)
                    continue;
                const uint64_t above = ((top - base >= 64 ? ~uint64_t{0} : (uint64_t{1} << (top - base)) - 1))
                    & ~((uint64_t{1} << (own + 1 - base)) - 1);
                for (const FreeRule::CellOffset offset : FreeRule::kNineCells)
                    for (uint64_t bits = columns->LayersAt(tile, offset) & above; bits != 0; bits &= bits - 1)
                        link(tile, find(tile, base + std::countr_zero(bits), offset), kAbove);
                continue;
            }
            for (const int layer : layers) {
                if (layer <= own)
                    continue;
                if (layer >= groupCount)
                    break;
                for (const FreeRule::CellOffset offset : FreeRule::kNineCells)
                    link(tile, find(tile, layer, offset), kAbove);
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
        linkAll([&](int tile, int layer, FreeRule::CellOffset offset) { return lattice.Find(tile, layer, offset); },
            lattice.HasColumns() ? &lattice : nullptr);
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
        }, nullptr);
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
    m_Identity.resize(positions.size());
    std::iota(m_Identity.begin(), m_Identity.end(), 0);

    size_t slots = 16;
    while (slots < 2 * positions.size())
        slots *= 2;
    m_LookupMask = slots - 1;
    m_Lookup.assign(slots, -1);
    for (int i = 0; i < m_Count; ++i) {
        size_t slot = Slot(positions[i]);
        while (m_Lookup[slot] >= 0)
            slot = (slot + 1) & m_LookupMask;
        m_Lookup[slot] = i;
    }
}

int CardDealer::PairsInPass(int freeCount, int left, int passSize)
{
    return freeCount < left && passSize < freeCount / 2 ? passSize : freeCount / 2;
}

size_t CardDealer::Slot(const LayoutPosition& position) const
{
    // Decimals have no padding, so positions written alike have equal bytes.
    static_assert(sizeof(LayoutPosition) == 6 * sizeof(uint64_t));
    uint64_t words[6];
    std::memcpy(words, position.data(), sizeof words);
    uint64_t h = 0;
    for (const uint64_t w : words) {
        h = (h ^ w) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    }
    return static_cast<size_t>(h) & m_LookupMask;
}

bool CardDealer::Is(const std::vector<LayoutPosition>& positions, int groupCount) const
{
    return groupCount == m_GroupCount && positions.size() == m_Positions.size()
        && (positions.empty()
            || std::memcmp(positions.data(), m_Positions.data(), positions.size() * sizeof(LayoutPosition)) == 0);
}

bool CardDealer::Locate(const std::vector<LayoutPosition>& positions, int groupCount, std::vector<int>& members) const
{
    members.clear();
    if (groupCount != m_GroupCount || m_Duplicate >= 0 || positions.size() > m_Positions.size())
        return false;
    for (const LayoutPosition& p : positions) {
        size_t slot = Slot(p);
        for (;; slot = (slot + 1) & m_LookupMask) {
            const int i = m_Lookup[slot];
            if (i < 0)
                return false;
            if (std::memcmp(&m_Positions[i], &p, sizeof p) == 0) {
                members.push_back(i);
                break;
            }
        }
    }
    // Positions of the layout are on distinct cells, so a repeated index is a position listed twice.
    std::vector<int> sorted = members;
    std::sort(sorted.begin(), sorted.end());
    return std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
}

bool CardDealer::Near(int a, int b) const
{
    if (m_Fixed)
        return std::abs(m_FixedX[b] - m_FixedX[a]) < m_NearFixedX && std::abs(m_FixedY[b] - m_FixedY[a]) < m_NearFixedY;
    return (m_X[b] - m_X[a]).Abs() < m_NearX && (m_Y[b] - m_Y[a]).Abs() < m_NearY;
}

size_t CardDealer::CollectNear(int tile, int rank)
{
    m_Near.resize(m_Pass.size());
    size_t count = 0;
    if (m_Fixed) {
        // Branch-free: the nearness of free positions to a random one is a coin toss for the branch predictor.
        const int64_t* x = m_RankX;
        const int64_t* y = m_RankY;
        const int64_t ax = x[rank];
        const int64_t ay = y[rank];
        for (size_t i = 0; i < m_Pass.size(); ++i) {
            const int other = m_Pass[i];
            m_Near[count] = static_cast<int>(i);
            count += static_cast<size_t>((std::abs(x[other] - ax) < m_NearFixedX) & (std::abs(y[other] - ay) < m_NearFixedY));
        }
        return count;
    }
    for (size_t i = 0; i < m_Pass.size(); ++i)
        if (Near(tile, m_Member[m_Pass[i]]))
            m_Near[count++] = static_cast<int>(i);
    return count;
}

void CardDealer::Take(int index)
{
    m_Blockers[index].Above = Blockers::kGone;
    for (int e = m_EdgeStart[index]; e < m_EdgeStart[index + 1]; ++e) {
        const Edge& edge = m_Edges[e];
        Blockers& b = m_Blockers[edge.Tile];
        if (b.Above >= Blockers::kGone)
            continue;
        const bool wasFree = b.Free();
        b.Add(edge.Type, -1);
        if (!wasFree && b.Free())
            m_Fresh.push_back(m_Rank[edge.Tile]);
    }
}

bool CardDealer::PairFaces(const std::vector<int>& faces, std::string* problem)
{
    m_PairFaces.clear();
    if (faces.empty())
        return true;
    auto build = [&](auto&& countOf) {
        for (const int face : faces)
            ++countOf(face);
        for (const int face : faces) {
            if (countOf(face) % 2 != 0) {
                if (problem)
                    *problem = fmt::format("face {} occurs {} times", face, countOf(face));
                return false;
            }
        }
        // The head of the queue is always its face's earliest occurrence left, and its partner the next one, so
        // occurrences pair off in order. Counting down, one with an even number still to come starts a pair.
        for (const int face : faces) {
            int& left = countOf(face);
            if (left % 2 == 0)
                m_PairFaces.push_back(face);
            --left;
        }
        return true;
    };
    const auto [low, high] = std::minmax_element(faces.begin(), faces.end());
    const int64_t span = static_cast<int64_t>(*high) - *low + 1;
    if (span <= kMaxFaceSpan) {
        const int base = *low;
        m_FaceCounts.assign(static_cast<size_t>(span), 0);
        return build([&](int face) -> int& { return m_FaceCounts[static_cast<size_t>(face - base)]; });
    }
    std::unordered_map<int, int> counts;
    return build([&](int face) -> int& { return counts[face]; });
}

std::optional<std::vector<int>> CardDealer::Deal(
    const std::vector<int>& faces, int passSize, std::vector<Pair>* pairs, std::string* problem)
{
    m_Member = m_Identity;
    m_Rank = m_Identity;
    m_StartBlockers = m_InitialBlockers;
    m_StartFree = m_InitialFree;
    m_RankX = m_FixedX.data();
    m_RankY = m_FixedY.data();
    return Run(m_Count, faces, passSize, pairs, problem);
}

std::optional<std::vector<int>> CardDealer::DealSubset(const std::vector<int>& members,
    const std::vector<int>& faces, int passSize, std::vector<Pair>* pairs, std::string* problem)
{
    m_Restarts = 0;
    const int count = static_cast<int>(members.size());
    if (m_Duplicate >= 0)
        return Fail(problem, fmt::format("position {} of the layout is on the cell of an earlier one", m_Duplicate));
    m_StartBlockers.assign(m_Positions.size(), Blockers{0, 0, Blockers::kGone});
    m_Rank.assign(m_Positions.size(), -1);
    for (int r = 0; r < count; ++r) {
        const int tile = members[r];
        if (tile < 0 || tile >= m_Count || m_Rank[tile] >= 0)
            return Fail(problem, fmt::format("entry {} is not a new position of the layout", r));
        m_Rank[tile] = r;
        m_StartBlockers[tile] = Blockers{};
    }
    // The relation restricted to the list: only blockers in it count.
    for (const int blocker : members) {
        for (int e = m_EdgeStart[blocker]; e < m_EdgeStart[blocker + 1]; ++e) {
            const Edge& edge = m_Edges[e];
            Blockers& b = m_StartBlockers[edge.Tile];
            if (b.Above < Blockers::kGone)
                b.Add(edge.Type, 1);
        }
    }
    m_Member = members;
    if (m_Fixed) {
        m_SubsetX.resize(members.size());
        m_SubsetY.resize(members.size());
        for (int r = 0; r < count; ++r) {
            m_SubsetX[r] = m_FixedX[members[r]];
            m_SubsetY[r] = m_FixedY[members[r]];
        }
        m_RankX = m_SubsetX.data();
        m_RankY = m_SubsetY.data();
    }
    m_StartFree.clear();
    for (int r = 0; r < count; ++r)
        if (m_StartBlockers[members[r]].Free())
            m_StartFree.push_back(r);
    return Run(count, faces, passSize, pairs, problem);
}

std::optional<std::vector<int>> CardDealer::Run(
    int count, const std::vector<int>& faces, int passSize, std::vector<Pair>* pairs, std::string* problem)
{
    m_Restarts = 0;
    if (count % 2 != 0)
        return Fail(problem, fmt::format("{} positions, an odd count", count));
    if (static_cast<int>(faces.size()) != count)
        return Fail(problem, fmt::format("{} faces for {} positions", faces.size(), count));
    if (m_Duplicate >= 0)
        return Fail(problem, fmt::format("position {} is on the cell of an earlier one", m_Duplicate));
    if (!PairFaces(faces, problem))
        return std::nullopt;

    std::vector<int> result;
    for (;; ++m_Restarts) {
        if (m_Restarts > kMaxRestarts)
            return Fail(problem, fmt::format("no deal within {} restarts", kMaxRestarts));
        result.assign(faces.size(), 0);
        m_Blockers = m_StartBlockers;
        m_Pass = m_StartFree;
        m_Fresh.clear();
        m_Dealt.clear();
        size_t nextPair = 0;
        int left = count;
        bool restart = false;
        while (left > 0) {
            // Some live position is always free (the leftmost of the highest layer); guard the loop all the same.
            if (m_Pass.empty())
                return Fail(problem, fmt::format("no free position with {} left", left));
            const int k = PairsInPass(static_cast<int>(m_Pass.size()), left, passSize);
            for (int p = 0; p < k; ++p) {
                const int face = m_PairFaces[nextPair++];

                const int ai = engine::Random::Range(0, static_cast<int>(m_Pass.size()));
                const int a = m_Pass[ai];
                m_Pass.erase(m_Pass.begin() + ai);
                const int tileA = m_Member[a];
                result[a] = face;
                Take(tileA);
                --left;

                const size_t nearCount = CollectNear(tileA, a);
                const bool fromNear = nearCount >= 2;
                const int candidates = static_cast<int>(fromNear ? nearCount : m_Pass.size());
                const int pick = engine::Random::Range(0, candidates);
                const int bi = fromNear ? m_Near[pick] : pick;
                const int b = m_Pass[bi];
                m_Pass.erase(m_Pass.begin() + bi);
                result[b] = face;
                Take(m_Member[b]);
                --left;
                m_Dealt.push_back({a, b});
            }
            // Free now: what the pass left, and what it set free (a free position stays free until dealt).
            if (!m_Fresh.empty()) {
                std::sort(m_Fresh.begin(), m_Fresh.end());
                m_Merged.resize(m_Pass.size() + m_Fresh.size());
                std::merge(m_Pass.begin(), m_Pass.end(), m_Fresh.begin(), m_Fresh.end(), m_Merged.begin());
                m_Pass.swap(m_Merged);
                m_Fresh.clear();
            }
            if (m_Pass.size() == 1) {
                restart = true;
                break;
            }
        }
        if (!restart)
            break;
    }
    if (pairs)
        *pairs = m_Dealt;
    return result;
}

} // namespace game
