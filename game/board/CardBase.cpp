#include "game/board/CardBase.h"

namespace game {

void CardBase::Init(int value)
{
    Value = value;
}

void CardBase::SetIsFindCardProp(bool isFindCardProp)
{
    IsFindCardProp = isFindCardProp;
}

} // namespace game
