/*
 * Deals faces in pairs, pass by pass. Each pass draws two tiles at a time from the free list,
 * gives both the same face and blanks them in the remaining list; the free list is rebuilt only
 * when the pass ends. Blanked entries keep their slot, so an index means the same tile in the
 * layout, the remaining list and the result. Choices come from engine::Random, so the order and
 * the range of its calls are part of the outcome.
 */
#pragma once

// The dealing rule written the plain way, kept as the baseline for the board's dealer: every pass re-evaluates the
// free rule over the whole remaining layout, the free rule scans the list once per examined layer, and positions are
// found by comparing all three decimals. Slow on purpose; the faces it gives for a random sequence are what
// game::CardDealer must give too, draw for draw.
#include "engine/core/Random.h"
#include "engine/json/Decimal.h"
#include "game/board/CardDealer.h"
#include "game/data/GameLevel.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace reference {

using engine::Decimal;
using game::LayoutPosition;
using Remaining = std::vector<std::optional<LayoutPosition>>;
using Cells = std::vector<std::pair<Decimal, Decimal>>;

inline bool HasNeightbor(const std::vector<LayoutPosition>& group, const Cells& cells)
{
    for (const LayoutPosition& p : group)
        for (const auto& [x, y] : cells)
            if (p[0] == x && p[1] == y)
                return true;
    return false;
}

// A tile is covered when its own layer still holds neighbours on both its left and its right, or
// when a higher layer holds a tile over it. One open side is enough to be free. Layers from
// groupCount upwards are not examined.
inline bool CheckCovered(const Remaining& cardList, const LayoutPosition& card, int groupCount)
{
    const int layer = card[2].ToInt();
    const Decimal x = card[0], y = card[1];
    for (int l = layer; l < groupCount; ++l) {
        std::vector<LayoutPosition> group;
        for (const auto& entry : cardList)
            if (entry && (*entry)[2].ToInt() == l)
                group.push_back(*entry);
        if (l == layer) {
            // Side neighbours sit two units away and up to one unit higher or lower: for a tile at
            // (4, 0) the right side is (6, -1), (6, 0) and (6, 1).
            const Cells right = {{x + 2, y - 1}, {x + 2, y + 1}, {x + 2, y}};
            const Cells left = {{x - 2, y + 1}, {x - 2, y - 1}, {x - 2, y}};
            if (HasNeightbor(group, right) && HasNeightbor(group, left))
                return true;
        } else {
            const Cells nine = {{x, y}, {x - 1, y + 1}, {x + 1, y + 1}, {x - 1, y - 1}, {x + 1, y - 1}, {x, y + 1},
                {x, y - 1}, {x - 1, y}, {x + 1, y}};
            if (HasNeightbor(group, nine))
                return true;
        }
    }
    return false;
}

// The result keeps layout order, which matters because tiles are drawn from it by random index.
inline std::vector<LayoutPosition> GetAllShowedPosition(const Remaining& layers, int groupCount)
{
    std::vector<LayoutPosition> free;
    for (const auto& entry : layers)
        if (entry && !CheckCovered(layers, *entry, groupCount))
            free.push_back(*entry);
    return free;
}

// Both limits are strict: with 14 and 12, a tile 13 across and 11 up is near, one 14 across is
// not.
inline bool isNearly(const LayoutPosition& self, const LayoutPosition& other, Decimal thresholdX, Decimal thresholdY)
{
    return (other[0] - self[0]).Abs() < thresholdX && (other[1] - self[1]).Abs() < thresholdY;
}

// Returns the list's size when the position is absent. Two equal positions would both lead to the
// first, so a layout must not repeat one.
inline size_t IndexOf(const std::vector<LayoutPosition>& positions, const LayoutPosition& p)
{
    for (size_t i = 0; i < positions.size(); ++i)
        if (positions[i][0] == p[0] && positions[i][1] == p[1] && positions[i][2] == p[2])
            return i;
    return positions.size();
}

template <class T>
void EraseFirst(std::vector<T>& list, const T& value)
{
    if (const auto it = std::find(list.begin(), list.end(), value); it != list.end())
        list.erase(it);
}

// Faces by layout index; nothing after the same restart bound as the board's dealer.
inline std::optional<std::vector<int>> GroupValues(const std::vector<int>& originalValueList,
    const std::vector<LayoutPosition>& originalCardList, int groupCount, int passSize)
{
    // Each attempt starts from the full queue and layout, but the random sequence runs on, so it
    // can deal differently.
    for (int restarts = 0; restarts <= game::CardDealer::kMaxRestarts; ++restarts) {
        std::vector<int> result(originalCardList.size(), 0);
        Remaining remaining(originalCardList.begin(), originalCardList.end());
        std::vector<int> queue = originalValueList;
        int left = static_cast<int>(originalCardList.size());
        std::vector<LayoutPosition> free = GetAllShowedPosition(remaining, groupCount);
        bool restart = false;
        while (left > 0) {
            const int freeCount = static_cast<int>(free.size());
            // With 10 free of 20 left and passSize 3, the pass deals 3 pairs. When all 10
            // remaining tiles are free it deals 5 pairs and finishes.
            const int k = freeCount < left && passSize < freeCount / 2 ? passSize : freeCount / 2;
            for (int p = 0; p < k; ++p) {
                const int v = queue.front();
                queue.erase(queue.begin());
                const int ai = engine::Random::Range(0, static_cast<int>(free.size()));
                const LayoutPosition a = free[ai];
                free.erase(free.begin() + ai);
                const size_t ia = IndexOf(originalCardList, a);
                result[ia] = v;
                remaining[ia].reset();
                --left;

                std::vector<LayoutPosition> near;
                for (const LayoutPosition& e : free)
                    if (isNearly(a, e, 14, 12))
                        near.push_back(e);
                // A single near tile is not enough to narrow the choice; the partner then comes
                // from the whole free list.
                const std::vector<LayoutPosition>& candidates = near.size() >= 2 ? near : free;
                const LayoutPosition b = candidates[engine::Random::Range(0, static_cast<int>(candidates.size()))];
                // Removes the partner's copy of the face: {5, 7, 5, 7} loses its front 5 above and
                // the other 5 here, leaving {7, 7}. The queue therefore needs an even number of
                // each face.
                EraseFirst(queue, v);
                EraseFirst(free, b);
                const size_t ib = IndexOf(originalCardList, b);
                result[ib] = v;
                remaining[ib].reset();
                --left;
            }
            free = GetAllShowedPosition(remaining, groupCount);
            // One free tile cannot form a pair, so the attempt is dropped. An empty list after the
            // last pair ends the loop normally.
            if (free.size() == 1) {
                restart = true;
                break;
            }
        }
        if (!restart)
            return result;
    }
    return std::nullopt;
}

} // namespace reference
