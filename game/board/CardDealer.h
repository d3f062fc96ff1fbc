#pragma once

#include "engine/json/Decimal.h"
#include "game/data/GameLevel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

// Gives every position of a layout a face, pair by pair on positions that are free at the start of each pass, so
// that the board can always be cleared. The pass structure, the twin rule, the restarts and the order of random
// draws are those of CardController::GroupValues; what differs is the bookkeeping: the dealer learns once which
// positions block which, keeps a count of live blockers per position and, when a position is dealt, updates only
// the positions it was blocking. A free test is a counter check and a pass never re-reads the whole layout.
//
// Build one per layout; Deal may be called any number of times.
class CardDealer {
public:
    // Restarts allowed before a layout counts as one that cannot be dealt.
    static constexpr int kMaxRestarts = 100;

    // Layout indices of the two tiles of a pair, in the order they were dealt.
    struct Pair {
        int A;
        int B;
    };

    CardDealer(const std::vector<LayoutPosition>& positions, int groupCount);

    // Faces by layout index for the face queue `faces` (consumed from its head), dealing at most `passSize` pairs
    // per pass. Nothing when the layout cannot be dealt: an odd count, a queue that does not fit the layout, a face
    // without a partner, two positions on one cell, or no deal within the restart bound; `*problem` says which.
    // `pairs`, when given, receives the pairs of the deal that succeeded, in dealing order.
    std::optional<std::vector<int>> Deal(const std::vector<int>& faces, int passSize,
        std::vector<Pair>* pairs = nullptr, std::string* problem = nullptr);

    // Restarts used by the last Deal.
    int Restarts() const { return m_Restarts; }
    // Positions free on the full layout, ascending.
    const std::vector<int>& InitiallyFree() const { return m_InitialFree; }

    // Pairs dealt by one pass on `freeCount` free positions with `left` positions still to deal.
    static int PairsInPass(int freeCount, int left, int passSize);

private:
    enum Kind : uint8_t { kRight, kLeft, kAbove };
    struct Edge {
        int Tile; // the position that the dealt one was blocking
        Kind Type;
    };
    struct Blockers {
        int Right = 0;
        int Left = 0;
        int Above = 0;
        bool Free() const { return Above == 0 && (Right == 0 || Left == 0); }
    };

    bool Near(int a, int b) const;
    // Deals position `index`: it leaves the board and the positions it blocked are updated.
    void Take(int index);
    void InsertFree(int index);
    void EraseFree(int index);

    int m_Count = 0;
    int m_Duplicate = -1;
    // Coordinates for the nearness test: whole numbers at one decimal scale when every coordinate converts exactly
    // (m_Fixed), else decimals brought to one scale so that the arithmetic stays on the decimal fast path.
    bool m_Fixed = false;
    std::vector<int64_t> m_FixedX;
    std::vector<int64_t> m_FixedY;
    int64_t m_NearFixedX = 0;
    int64_t m_NearFixedY = 0;
    std::vector<engine::Decimal> m_X;
    std::vector<engine::Decimal> m_Y;
    engine::Decimal m_NearX;
    engine::Decimal m_NearY;
    // Blocked-by relation, grouped by the blocking position.
    std::vector<int> m_EdgeStart;
    std::vector<Edge> m_Edges;
    std::vector<Blockers> m_InitialBlockers;
    std::vector<int> m_InitialFree;

    // State of the running deal.
    std::vector<Blockers> m_Blockers;
    std::vector<uint8_t> m_Live;
    std::vector<int> m_Free; // live free positions, ascending
    int m_Restarts = 0;
};

} // namespace game
