#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/board/Card.h"
#include "game/board/FreeRule.h"
#include "game/core/EventInfo.h"
#include "game/core/GameMode.h"
#include "game/data/GameLevel.h"

#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

namespace game {

// The tile container: the list of live tiles in board order, and an index of them by cell so that the free rule
// and the neighbour queries are a handful of lookups. A tile leaves the list the moment it is matched, so the list
// is exactly the board the free rule sees. One container per level; the board controller creates it and
// destroying it destroys its tiles.
//
// Tiles handed out as pointers are valid until their objects are destroyed; hold engine::Ref<Card> to keep one.
class CardGroup : public engine::Component {
public:
    // Empties the list and creates one tile per position, in order: layer, face from CardValuePool, x, y and
    // face-down marking; drawing order i; placed by the tile formula. Then marks the lucky tiles: nothing gives
    // none, an empty list draws them now (DrawLuckyIndices), a list marks its indices. False, with a log line and
    // nothing created, when there are fewer faces than positions.
    bool Create(const std::vector<LayoutPosition>& CardVec2Data, const std::vector<int>& CardValuePool,
        std::optional<std::vector<int>> propIndexList,
        const std::optional<std::vector<LayoutPosition>>& turnOverList, int levelID, GameMode gameMode);
    // Whether some entry of the list equals `card` in all three decimals; false for nothing or an empty list.
    static bool CanTurnOver(const LayoutPosition& card, const std::optional<std::vector<LayoutPosition>>& turnOverList);
    // Draws up to `luckyCount` lucky tiles from the last 30 % of the layout order, with distinct faces: each draw
    // takes a candidate from [0.7 x candidates, candidates) (single precision, truncated) and is dropped when its
    // face is already chosen. Exactly `luckyCount` random draws.
    static std::vector<int> DrawLuckyIndices(const std::vector<int>& values, int luckyCount);

    // Re-creates a removed tile on its place with its face, never face-down and never lucky, and puts the list in
    // the undo order (layer, then x - y); the tiles are then redrawn in list order. Returns the new tile.
    Card* UndoCard(const CrushedCard& originalCard);
    // The entry animation has ended: every tile of the list in play, its cover refreshed.
    void ShowCardSuccess();
    // The same, as the listener of "EVENT_REFRESH_CARDGROUP_ANI_COMPLETE" while the container exists.
    void ShowCardSuccess(const EventInfo& Info);

    // The first tile of the list on (x, y), on any layer; nothing when there is none.
    Card* GetCard(const FloatVec2& Vec2) const;
    // Takes the tile out of the list (and the index) when it is there.
    void RemoveCard(Card* CurCard);
    bool isClear() const { return CardList.empty(); }
    // The tiles on layer `groupIndex` whose position is in Vec2List, in list order.
    std::vector<Card*> GetCardList(const std::vector<FloatVec2>& Vec2List, int groupIndex) const;
    const std::vector<engine::Ref<Card>>& GetCardList() const { return CardList; }
    // Uncovered tiles (IsCover false as last refreshed), those showing their face, those showing their back; all in
    // list order.
    std::vector<Card*> GetShowedCardList() const;
    std::vector<Card*> GetUpwardShowedCardList() const;
    std::vector<Card*> GetTurnOverShowedCardList() const;
    // Splits the list, in order, into lucky tiles, other covered tiles and other uncovered tiles.
    void GetCoveredCardList(
        std::vector<Card*>& showList, std::vector<Card*>& coverList, std::vector<Card*>& propList) const;

    // The tile of the list on that cell, or nothing.
    Card* GetCardAt(const BoardCell& cell) const;
    // The free rule for a tile at `tile` against the tiles of the list.
    bool IsCovered(const BoardCell& tile, int groupCount) const;
    // Layers that hold listed tiles, ascending.
    const std::vector<int>& Layers() const;
    // Place of a tile inside the container: (25.5 + 98.5 x - 17 layer, 136 y + 35 layer).
    static engine::Vector3 CardLocalPosition(const engine::Decimal& x, const engine::Decimal& y, int layer);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend class Card;

    static Card* MakeCard(engine::Transform* parent);
    void Append(Card* card);
    void Index(Card* card) const;
    void Unindex(Card* card) const;
    // Called by Card::Init when a listed tile changes its place.
    void OnCardMoved() { m_IndexDirty = true; }
    void EnsureIndex() const;

    std::vector<engine::Ref<Card>> CardList;
    std::vector<uint64_t> m_Orders; // list order keys of CardList, ascending, for finding a tile in the list
    uint64_t m_NextOrder = 0;
    mutable std::unordered_map<BoardCell, engine::Ref<Card>, BoardCellHash> m_Cells;
    mutable std::map<int, int> m_LayerCounts; // layer -> listed tiles
    mutable std::vector<int> m_Layers;        // layers with tiles, ascending
    mutable bool m_IndexDirty = false;
};

} // namespace game
