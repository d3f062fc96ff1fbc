#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/EventHandlers.h"
#include "game/board/CardBase.h"
#include "game/data/FloatVec2.h"
#include "game/data/GameLevel.h"

#include <cstdint>

namespace engine {
class Canvas;
class Object;
}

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

// One tile on the board: its place (x, y and layer), its covered state as last refreshed, its life state, the hint
// and selection flags, and what shows them: the selection frame, the hint glow, the cover shading and the
// face-down flip. Created by the container (CardGroup) from the tile template, which owns it through its scene
// object; taps reach it through its tap receiver (TouchObj).
//
// The place, the face and the covered state change only through Init and RefreshCover, which tell the container so
// that its index and its counts of free faces follow.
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
    // Shading of a covered tile while highlighting is on; its world position is the tile's visual centre.
    engine::Ref<engine::Object> CoverMask;
    engine::Ref<engine::Object> SelecEffect;
    engine::Ref<engine::Object> HintEffect;
    // Receives the taps; switched off when the tile leaves play.
    engine::Ref<engine::Object> TouchObj;
    // Drawing order index given at creation.
    int OrderIndex = 0;

    // Takes a new face and tells the container (a shuffle re-deals faces this way).
    void Init(int value) override;
    // Sets the tile up on a place with a face: Born, not covered, no frame, no shading; the hint glow follows the
    // hint flag. A face-down tile shows its back from the start once the player has seen the face-down guide.
    void Init(int groupIdx, int value, const engine::Decimal& x, const engine::Decimal& y, bool canTurnOver);

    // Face-down tiles only: shows the face (`on`) or the back, flipping when the other side shows or is on its
    // way, after half a second with `isDelay`; then the frame follows `isSelected`. A flip already heading for the
    // asked side is left to finish, so two quick requests end as one would.
    void TurnOver(bool on, bool isSelected, bool isDelay);
    // Selection: frame and stored flag; a face-down tile shows its face while selected or when `turnOn`, else its
    // back. A hinted tile's glow shows only while it is not selected.
    void RefreshSelectState(bool isSelected, bool turnOn);
    // The hint flag and glow; hinting deselects a selected tile (face kept) and turns a face-down tile up.
    void RefreshHintState(bool isHinted);
    void RefreshSameState(bool isHinted);
    // Cover shading exactly when `isHighlight` and covered.
    void RefreshLight(bool isHighlight);
    // The entry animation has ended: in play, cover refreshed; face-down tiles turn to their backs half a second
    // later while the player has not seen the face-down guide.
    void ShowCardSuccess();
    // The tile no longer receives taps.
    void DisableTouch();
    // World position of the tile's visual centre (its cover shading), or of the tile without one.
    engine::Vector3 GetCenter() const;
    // Sets OrderIndex and puts the tile at that place in its parent's drawing order.
    void SetSlibingIndex(int index);
    void RefreshState(CardState state) { State = state; }

    // IsCover = state and the free rule on the live board; the cover shading follows when highlighting is on.
    void RefreshCover(bool state);
    // Takes taps: the level is not over, the tile is not covered and it is in play.
    bool IsCanTouch() const;
    bool Equals(const FloatVec2& vec2) const { return Vec2.Equals(vec2); }
    bool Equals(const engine::Decimal& x, const engine::Decimal& y) const { return Vec2.X == x && Vec2.Y == y; }
    bool ValueEquals(const Card& other) const { return Value == other.Value; }

    // Pointer handlers, called by the tap receiver.
    virtual void OnPointerExit();
    virtual void OnPointerDown();
    virtual void OnPointerUp();

    // Draws the tile on a layer of its own above the face-down guide (sort order 10, taps through the guide), or
    // back with the board. Whether it has such a layer switched on.
    void SetGuideLayer(bool on);
    bool HasGuideLayer() const;

    // (x, y, layer) as a layout position.
    LayoutPosition GetPosition() const;
    CrushedCard Crushed() const { return {GroupIndex, Value, Vec2, OrderIndex}; }
    // Whether the cover shading is showing; set with the covered state.
    bool IsCoverMaskShown() const { return m_CoverMaskShown; }
    bool IsFlipping() const { return m_Flip.IsActive(); }

protected:
    void OnValueChanged() override;
    void OnDestroy() override;

private:
    friend class CardGroup;

    void SetCoverMask(bool on);
    void SetBackShown(bool on);

    engine::Ref<CardGroup> m_Group; // the container whose list holds the tile
    size_t m_Slot = 0;              // place in the container's list
    int m_Node = -1;                // place in the container's blocking relation
    uint64_t m_Epoch = 0;           // the relation's version that m_Node belongs to
    bool m_CountedFree = false;     // counted among the free tiles of m_CountedFace
    int m_CountedFace = 0;
    bool m_CoverMaskShown = false;
    engine::Sequence m_Flip;
    bool m_FlipToBack = false; // where the running flip is heading
    engine::Ref<engine::Canvas> m_GuideCanvas;
};

// The tap receiver of a tile: hands the pointer events of its object to the tile above it.
class CardTouch : public engine::Component,
                  public engine::IPointerDownHandler,
                  public engine::IPointerUpHandler,
                  public engine::IPointerExitHandler {
public:
    engine::Ref<Card> Owner;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
};

} // namespace game
