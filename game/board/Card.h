#pragma once

#include "engine/core/Ref.h"
#include "game/board/CardBase.h"
#include "game/data/FloatVec2.h"
#include "game/data/GameLevel.h"

#include <cstdint>

namespace game {

class CardGroup;

// A tile's life: created and still entering, in play, or the unused shuffle state.
enum class CardState { Born = 0, Active = 1, Shuffle = 2 };

// What the undo needs of a removed tile. The tile's scene object is destroyed when its match animation ends, so the
// undo list keeps these values rather than the tile.
struct CrushedCard {
    int GroupIndex = 0;
    int Value = 0;
    FloatVec2 Vec2;
    int OrderIndex = 0;
};

// One tile on the board: its place (x, y and layer), its covered state as last refreshed, its life state and the
// hint and selection flags. Created by the container (CardGroup), which owns it through its scene object. The
// display side (pictures, effects, flips, taps) is added on top of this model.
//
// The place changes only through Init, which tells the container so that its cell index follows.
class Card : public CardBase {
public:
    CardState State = CardState::Born;
    // Covered by the free rule at the last refresh.
    bool IsCover = false;
    // Part of the pair shown by the hint.
    bool isHinted = false;
    bool isSelected = false;
    FloatVec2 Vec2;
    // Layer.
    int GroupIndex = 0;
    // Drawing order index given at creation.
    int OrderIndex = 0;

    using CardBase::Init;
    // Sets the tile up on a place with a face: Born, not covered; a face-down tile shows its back from the start
    // once the player has seen the face-down guide.
    void Init(int groupIdx, int value, const engine::Decimal& x, const engine::Decimal& y, bool canTurnOver);

    // IsCover = state and the free rule on the live board; the cover shading follows when highlighting is on.
    void RefreshCover(bool state);
    // Takes taps: the level is not over, the tile is not covered and it is in play.
    bool IsCanTouch() const;
    bool Equals(const FloatVec2& vec2) const { return Vec2.Equals(vec2); }
    bool Equals(const engine::Decimal& x, const engine::Decimal& y) const { return Vec2.X == x && Vec2.Y == y; }
    bool ValueEquals(const Card& other) const { return Value == other.Value; }
    // The entry animation has ended: in play, cover refreshed.
    void ShowCardSuccess();
    // Sets OrderIndex and puts the tile at that place in its parent's drawing order.
    void SetSlibingIndex(int index);
    void RefreshState(CardState state) { State = state; }

    // (x, y, layer) as a layout position.
    LayoutPosition GetPosition() const;
    CrushedCard Crushed() const { return {GroupIndex, Value, Vec2, OrderIndex}; }
    // Whether the cover shading is showing; set with the covered state.
    bool IsCoverMaskShown() const { return m_CoverMaskShown; }

private:
    friend class CardGroup;

    engine::Ref<CardGroup> m_Group; // the container whose list holds the tile
    uint64_t m_ListOrder = 0;       // ascending along the container's list
    bool m_CoverMaskShown = false;
};

} // namespace game
