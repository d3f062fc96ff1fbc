/*
 * Runs one tile of the board: its position and state, its effects, its flip between face and back,
 * and the pointer events that feed the controller. Init resets a tile for use or reuse in the Born
 * state, and ShowCardSuccess makes it Active, which IsCanTouch requires. Changes of value, place
 * or cover reach the group through Recount. CardTouch passes pointer events on to its owner, and a
 * null controller or group is tolerated.
 */
#include "game/board/Card.h"

#include "engine/core/Object.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "game/board/CardController.h"
#include "game/board/CardGroup.h"
#include "game/core/ExtensionMethod.h"

namespace game {

namespace {

void Show(const engine::Ref<engine::Object>& object, bool on)
{
    ExtensionMethod::SafeSetActive(object.Get(), on);
}

// A flip has two halves, so it takes 0.1 + 0.1 = 0.2, or 0.7 with the delay in front.
constexpr float kFlipHalf = 0.1f;
constexpr float kFlipDelay = 0.5f;
constexpr int kGuideSortOrder = 10;

} // namespace

void Card::Init(int value)
{
    CardBase::Init(value);
}

void Card::Init(int groupIdx, int value, const engine::Decimal& x, const engine::Decimal& y, bool canTurnOver)
{
    CardController* controller = CardController::Instance.Get();
    // A reused tile may still be in mid flip; its callbacks would change the side after this
    // reset, and killing it alone would leave the rotation part way.
    if (m_Flip.IsActive()) {
        m_Flip.Kill();
        GetTransform()->SetLocalEulerAngles(engine::Vector3::Zero());
    }
    CanTurnOver = canTurnOver;
    isTurnOver = CanTurnOver && controller && controller->TurnOverGuide();
    CardBase::Init(value);
    // Compared before the fields are overwritten, so the group hears of a move only when the group
    // index or the coordinates differ.
    const bool moved = GroupIndex != groupIdx || !Vec2.Equals(FloatVec2(x, y));
    GroupIndex = groupIdx;
    Vec2 = FloatVec2(x, y);
    State = CardState::Born;
    IsCover = false;
    SetCoverMask(false);
    Show(SelecEffect, false);
    Show(HintEffect, isHinted);
    SetBackShown(isTurnOver);
    if (CardGroup* group = m_Group.Get()) {
        if (moved)
            group->OnCardMoved();
        group->Recount(this);
    }
}

void Card::OnValueChanged()
{
    if (CardGroup* group = m_Group.Get())
        group->Recount(this);
}

void Card::TurnOver(bool on, bool isSelected, bool isDelay)
{
    if (!CanTurnOver)
        return;
    const bool toBack = !on;
    // The side the tile is heading for, not the one it shows, so a repeated request during a flip
    // does not restart it.
    const bool heading = m_Flip.IsActive() ? m_FlipToBack : isTurnOver;
    if (heading != toBack) {
        if (m_Flip.IsActive()) {
            // The running flip goes the other way: stop it where the tile still shows the asked side.
            m_Flip.Kill();
            GetTransform()->SetLocalEulerAngles(engine::Vector3::Zero());
            SetBackShown(isTurnOver);
        } else {
            m_FlipToBack = toBack;
            engine::Transform* transform = GetTransform();
            engine::Sequence flip = engine::Tweens::NewSequence();
            if (isDelay)
                flip.AppendInterval(kFlipDelay);
            // Turns to -90 degrees, where the tile is edge-on, swaps the side there and turns back
            // to 0.
            flip.Append(engine::DOLocalRotate(transform, {0, -90, 0}, kFlipHalf));
            flip.AppendCallback([this, toBack] { SetBackShown(toBack); });
            flip.Append(engine::DOLocalRotate(transform, {0, 0, 0}, kFlipHalf));
            // Set only at the end, so a flip killed half way can restore the old side from it.
            flip.AppendCallback([this, toBack] { isTurnOver = toBack; });
            flip.SetTarget(GetObject());
            m_Flip = flip;
        }
    }
    Show(SelecEffect, isSelected);
}

void Card::RefreshSelectState(bool selected, bool turnOn)
{
    if (isHinted)
        Show(HintEffect, !selected);
    // TurnOver sets the selection effect itself but returns at once for a tile that cannot turn,
    // so the other branch shows it directly.
    if (CanTurnOver) {
        TurnOver(selected || turnOn, selected, false);
        isSelected = selected;
    } else {
        isSelected = selected;
        Show(SelecEffect, selected);
    }
}

void Card::RefreshHintState(bool hinted)
{
    isHinted = hinted;
    Show(HintEffect, hinted);
    if (!hinted)
        return;
    // Deselects yet passes turnOn, so a hinted tile stays face up; the call also shows the hint
    // effect again.
    if (isSelected)
        RefreshSelectState(false, true);
    else
        TurnOver(true, false, false);
}

void Card::RefreshSameState(bool hinted)
{
    Show(HintEffect, isHinted || hinted);
}

void Card::RefreshLight(bool isHighlight)
{
    SetCoverMask(isHighlight && IsCover);
}

void Card::ShowCardSuccess()
{
    State = CardState::Active;
    RefreshCover(true);
    const CardController* controller = CardController::Instance.Get();
    // Without the turn-over guide the tile was born face up, so it turns to its back after the
    // delay; with it, Init already started a turnable tile on the back.
    if (!(controller && controller->TurnOverGuide()))
        TurnOver(false, false, true);
}

void Card::DisableTouch()
{
    Show(TouchObj, false);
}

engine::Vector3 Card::GetCenter() const
{
    if (const engine::Object* mask = CoverMask.Get())
        return mask->GetTransform()->Position();
    return GetTransform()->Position();
}

void Card::SetSlibingIndex(int index)
{
    OrderIndex = index;
    GetObject()->SetSiblingIndex(index);
}

void Card::RefreshCover(bool state)
{
    CardController* controller = CardController::Instance.Get();
    // Without a controller, or with state false, the tile counts as uncovered.
    IsCover = state && controller && controller->CheckCovered(this);
    SetCoverMask(IsCover && controller && controller->GetHighlight());
    if (CardGroup* group = m_Group.Get())
        group->Recount(this);
}

bool Card::IsCanTouch() const
{
    const CardController* controller = CardController::Instance.Get();
    return !(controller && controller->IsGameOver()) && !IsCover && State == CardState::Active;
}

void Card::OnPointerDown()
{
    CardController* controller = CardController::Instance.Get();
    if (!controller || controller->IsBoardBusy())
        return;
    if (IsCover) {
        controller->ClickCoverCard(this);
        controller->PlaySound("select_tail_fail");
    } else if (IsCanTouch()) {
        controller->SelectCard = this;
        controller->IsPointCardDown = true;
        controller->PlaySound("select_tail");
    }
}

void Card::OnPointerUp()
{
    CardController* controller = CardController::Instance.Get();
    if (!controller || !IsCanTouch())
        return;
    // Cleared before the busy check, so the flag does not linger when the board becomes busy
    // during a press.
    controller->IsPointCardDown = false;
    if (!controller->IsBoardBusy())
        controller->MatchCard();
}

void Card::OnPointerExit()
{
    CardController* controller = CardController::Instance.Get();
    // Leaving the tile while pressed drops the selection, but the pressed flag stays set here.
    if (controller && IsCanTouch() && controller->IsPointCardDown)
        controller->SelectCard.Reset();
}

void Card::SetGuideLayer(bool on)
{
    engine::Canvas* canvas = m_GuideCanvas.Get();
    // Canvas and raycaster are added on first use and kept; switching off only ends the override
    // sorting, which HasGuideLayer reads.
    if (on && !canvas) {
        canvas = GetObject()->AddComponent<engine::Canvas>();
        GetObject()->AddComponent<engine::GraphicRaycaster>();
        canvas->SetSortingLayerName("UI");
        canvas->SetSortingOrder(kGuideSortOrder);
        m_GuideCanvas = canvas;
    }
    if (canvas)
        canvas->SetOverrideSorting(on);
}

bool Card::HasGuideLayer() const
{
    const engine::Canvas* canvas = m_GuideCanvas.Get();
    return canvas && canvas->OverrideSorting();
}

LayoutPosition Card::GetPosition() const
{
    return {Vec2.X, Vec2.Y, engine::Decimal(GroupIndex)};
}

void Card::OnDestroy()
{
    // A tile destroyed while listed leaves the board with it.
    if (CardGroup* group = m_Group.Get())
        group->RemoveCard(this);
}

void Card::SetCoverMask(bool on)
{
    m_CoverMaskShown = on;
    Show(CoverMask, on);
}

void Card::SetBackShown(bool on)
{
    if (engine::Image* back = BackBg.Get())
        ExtensionMethod::SafeSetActive(back->GetObject(), on);
}

void CardTouch::OnPointerDown(engine::PointerEventData& /*eventData*/)
{
    if (Card* card = Owner.Get())
        card->OnPointerDown();
}

void CardTouch::OnPointerUp(engine::PointerEventData& /*eventData*/)
{
    if (Card* card = Owner.Get())
        card->OnPointerUp();
}

void CardTouch::OnPointerExit(engine::PointerEventData& /*eventData*/)
{
    if (Card* card = Owner.Get())
        card->OnPointerExit();
}

} // namespace game
