#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/board/Card.h"
#include "game/board/FreeRule.h"
#include "game/core/EventInfo.h"
#include "game/core/GameMode.h"
#include "game/data/GameLevel.h"

#include <climits>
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
// Besides the cell index the container learns, once per change of places, which tiles block which: every tile
// keeps a count of the live tiles beside it on each side and above it, so the free rule for a listed tile is a
// counter check and a removal updates only the tiles it was blocking. It also counts, per face, the listed tiles
// that are uncovered as last refreshed, so the dead-end test needs no scan. Removing a tile from the list is O(1):
// its slot is cleared and the list is compacted once enough slots are empty.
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

    // Layers at or above this are not examined by the free rule (the level's layer count); all layers by default.
    void SetGroupCount(int groupCount);
    int GroupCount() const { return m_GroupCount; }

    // Re-creates a removed tile on its place with its face, never face-down and never lucky, and puts the list in
    // the undo order (layer, then x - y); the tiles are then redrawn in list order. Returns the new tile.
    Card* UndoCard(const CrushedCard& originalCard);
    // The entry animation has ended: every tile of the list in play, its cover refreshed.
    void ShowCardSuccess();
    // The same, as the listener of "EVENT_REFRESH_CARDGROUP_ANI_COMPLETE" while the container exists.
    void ShowCardSuccess(const EventInfo& Info);
    // Stops hearing the end of the entry animation; the board calls it the moment it lets the container go.
    void StopListening();

    // The first tile of the list on (x, y), on any layer; nothing when there is none.
    Card* GetCard(const FloatVec2& Vec2) const;
    // Takes the tile out of the list (and the index) when it is there; the tiles it was blocking lose one blocker.
    void RemoveCard(Card* CurCard);
    bool isClear() const { return m_Count == 0; }
    size_t Count() const { return m_Count; }
    // The tiles on layer `groupIndex` whose position is in Vec2List, in list order.
    std::vector<Card*> GetCardList(const std::vector<FloatVec2>& Vec2List, int groupIndex) const;
    // The list itself, in order, without gaps.
    const std::vector<engine::Ref<Card>>& GetCardList() const;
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
    // The free rule for a listed tile, from its blocker counts; nothing when the tile is not listed here.
    std::optional<bool> IsCoveredListed(const Card* card) const;
    // The listed tiles whose covered state a removed tile could have been changing: those beside it on its layer
    // and those under it on lower layers. Nothing when the removed tile's neighbours are no longer known (its
    // places changed since), and the caller looks them up by cell.
    std::optional<std::vector<Card*>> BlockedBy(const Card* removed) const;
    // Whether some face occurs on two or more listed tiles that are uncovered as last refreshed.
    bool HasFreePair() const { return m_FacesWithFreePair > 0; }
    // Listed uncovered tiles of a face, as last refreshed, in no particular order.
    const std::vector<Card*>& FreeTilesOf(int face) const;
    int FreeCount(int face) const { return static_cast<int>(FreeTilesOf(face).size()); }
    // Layers that hold listed tiles, ascending.
    const std::vector<int>& Layers() const;
    // Place of a tile inside the container: (25.5 + 98.5 x - 17 layer, 136 y + 35 layer).
    static engine::Vector3 CardLocalPosition(const engine::Decimal& x, const engine::Decimal& y, int layer);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend class Card;

    // Who blocks a tile, by side: beside it on the right and on the left of its layer, and above it.
    struct Node {
        Card* Tile = nullptr; // nothing once the tile has left the list
        int Right = 0;
        int Left = 0;
        int Above = 0;
        int EdgeStart = 0; // edges of the tiles this one blocks
        int EdgeEnd = 0;
    };
    enum class Side : uint8_t { Right, Left, Above };
    struct Edge {
        int Node;
        Side Type;
    };

    static Card* MakeCard(engine::Transform* parent);
    void Append(Card* card);
    // Called by Card when a listed tile changes its place, its face or its covered state.
    void OnCardMoved() { m_IndexDirty = true; }
    void Recount(Card* card);
    void Uncount(Card* card);
    void Unlist(Card* card);
    void Compact() const;
    void EnsureIndex() const;
    void RebuildIndex() const;
    void AddFree(Card* card, int face);
    void RemoveFree(Card* card, int face);

    mutable std::vector<engine::Ref<Card>> m_List; // list order; empty slots are tiles that left
    mutable size_t m_Holes = 0;
    size_t m_Count = 0;
    int m_GroupCount = INT_MAX;
    bool m_Listening = false;

    mutable std::unordered_map<BoardCell, Card*, BoardCellHash> m_Cells;
    mutable std::map<int, int> m_LayerCounts; // layer -> listed tiles
    mutable std::vector<int> m_Layers;        // layers with tiles, ascending
    mutable std::vector<Node> m_Nodes;
    mutable std::vector<Edge> m_Edges;
    mutable uint64_t m_Epoch = 1; // changes with every rebuild of the nodes
    mutable bool m_IndexDirty = false;

    std::unordered_map<int, std::vector<Card*>> m_FreeByFace;
    int m_FacesWithFreePair = 0;
};

} // namespace game
