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
// draws are the plain dealing rule's, draw for draw (tests/support/ReferenceDealer.h spells that rule out and the
// tests compare the two); CardController::GroupValues deals through this class by way of CardDealerCache, and the
// level generator checks its layouts with it. What differs is the bookkeeping: the dealer learns once which
// positions block which, keeps a count of live blockers per position and, when a position is dealt, updates only
// the positions it was blocking. A free test is a counter check and a pass never re-reads the whole layout.
//
// Build one per layout; Deal may be called any number of times, and DealSubset deals any part of the layout (the
// live tiles of a shuffle) with the relation already learned. CardDealerCache keeps the dealers of an engine.
class CardDealer {
public:
    // Restarts allowed before a layout counts as one that cannot be dealt.
    static constexpr int kMaxRestarts = 100;

    // Indices of the two tiles of a pair in the dealt list, in the order they were dealt.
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
    // The same deal on the list of positions `members` (distinct layout indices, as Locate gives them), as if the
    // layout held only those, in that order: faces and pairs are by place in `members`, and the draws are those of
    // a dealer built on that list. Refused, as a layout with two positions on one cell, when this layout has any.
    std::optional<std::vector<int>> DealSubset(const std::vector<int>& members, const std::vector<int>& faces,
        int passSize, std::vector<Pair>* pairs = nullptr, std::string* problem = nullptr);

    // Whether `positions` with `groupCount` is the layout this dealer was built on: the same positions, written
    // alike, in the same order.
    bool Is(const std::vector<LayoutPosition>& positions, int groupCount) const;
    // The layout indices of `positions` when every one of them is a position of this layout, written alike, and
    // none comes twice; false otherwise, or when this layout has two positions on one cell.
    bool Locate(const std::vector<LayoutPosition>& positions, int groupCount, std::vector<int>& members) const;

    int Count() const { return m_Count; }
    int GroupCount() const { return m_GroupCount; }
    // Restarts used by the last deal.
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
    // Live blockers of a position. A dealt position, or one outside the list being dealt, carries kGone above, so
    // that it never counts as free again.
    struct Blockers {
        static constexpr int32_t kGone = 1 << 30;
        uint8_t Right = 0; // three cells a side, so at most three
        uint8_t Left = 0;
        int32_t Above = 0;
        bool Free() const { return Above == 0 && (Right == 0 || Left == 0); }
        void Add(Kind kind, int delta)
        {
            if (kind == kRight)
                Right = static_cast<uint8_t>(Right + delta);
            else if (kind == kLeft)
                Left = static_cast<uint8_t>(Left + delta);
            else
                Above += delta;
        }
    };

    // The deal itself, on the list given by m_Member (rank -> layout index) and m_Rank (layout index -> rank).
    std::optional<std::vector<int>> Run(int count, const std::vector<int>& faces, int passSize,
        std::vector<Pair>* pairs, std::string* problem);
    // The face of every pair in dealing order: each head of the queue, whose partner is its face's next occurrence.
    bool PairFaces(const std::vector<int>& faces, std::string* problem);
    bool Near(int a, int b) const;
    // Places in m_Pass of the positions near `tile` (of rank `rank`) into m_Near; their count.
    size_t CollectNear(int tile, int rank);
    // Deals position `index`: the positions it blocked lose a blocker, and those that become free go to m_Fresh.
    void Take(int index);
    size_t Slot(const LayoutPosition& position) const;

    int m_Count = 0;
    int m_GroupCount = 0;
    int m_Duplicate = -1;
    std::vector<LayoutPosition> m_Positions;
    // Open-addressed table of layout indices by position, for Locate.
    std::vector<int> m_Lookup;
    size_t m_LookupMask = 0;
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
    std::vector<int> m_Identity;

    // Working state, kept between deals so that a deal allocates little. Lists of positions hold ranks.
    std::vector<int> m_Member;
    std::vector<int> m_Rank;
    std::vector<Blockers> m_StartBlockers;
    std::vector<int> m_StartFree;
    std::vector<Blockers> m_Blockers;
    std::vector<int> m_Pass;
    std::vector<int> m_Fresh;
    std::vector<int> m_Merged;
    std::vector<int> m_Near;
    // Fixed-point coordinates by rank, when m_Fixed.
    const int64_t* m_RankX = nullptr;
    const int64_t* m_RankY = nullptr;
    std::vector<int64_t> m_SubsetX;
    std::vector<int64_t> m_SubsetY;
    std::vector<int> m_PairFaces;
    std::vector<int> m_FaceCounts;
    std::vector<Pair> m_Dealt;
    int m_Restarts = 0;
};

} // namespace game
