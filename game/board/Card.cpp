#include "game/board/Card.h"

#include "engine/core/Object.h"
#include "game/board/CardController.h"
#include "game/board/CardGroup.h"

namespace game {

void Card::Init(int groupIdx, int value, const engine::Decimal& x, const engine::Decimal& y, bool canTurnOver)
{
    CardController* controller = CardController::Instance.Get();
    CanTurnOver = canTurnOver;
    isTurnOver = CanTurnOver && controller && controller->TurnOverGuide();
    CardBase::Init(value);
    const bool moved = GroupIndex != groupIdx || !Vec2.Equals(FloatVec2(x, y));
    GroupIndex = groupIdx;
    Vec2 = FloatVec2(x, y);
    State = CardState::Born;
    IsCover = false;
    m_CoverMaskShown = false;
    if (moved)
        if (CardGroup* group = m_Group.Get())
            group->OnCardMoved();
}

void Card::RefreshCover(bool state)
{
    CardController* controller = CardController::Instance.Get();
    IsCover = state && controller && controller->CheckCovered(this);
    m_CoverMaskShown = IsCover && controller && controller->GetHighlight();
}

bool Card::IsCanTouch() const
{
    const CardController* controller = CardController::Instance.Get();
    return !(controller && controller->IsGameOver()) && !IsCover && State == CardState::Active;
}

void Card::ShowCardSuccess()
{
    State = CardState::Active;
    RefreshCover(true);
}

void Card::SetSlibingIndex(int index)
{
    OrderIndex = index;
    GetObject()->SetSiblingIndex(index);
}

LayoutPosition Card::GetPosition() const
{
    return {Vec2.X, Vec2.Y, engine::Decimal(GroupIndex)};
}

} // namespace game
