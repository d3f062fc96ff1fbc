/*
 * Holds one star's number and callback and reports the number on pointer entry; until Init
 * supplies a positive index and a callback, entering does nothing.
 */
#include "game/screens/RateStar.h"

#include "engine/core/Object.h"

namespace game {

void RateStar::Init(int index, std::function<void(int)> callback)
{
    m_Index = index;
    m_EnterAction = std::move(callback);
}

void RateStar::UpdateUI(bool show)
{
    if (engine::Object* filled = m_ShowObj.Get())
        filled->SetActive(show);
}

void RateStar::OnPointerEnter(engine::PointerEventData& /*eventData*/)
{
    if (m_Index > 0 && m_EnterAction)
        m_EnterAction(m_Index);
}

} // namespace game
