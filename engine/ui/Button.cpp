/*
 * Routes left-button clicks through Press, which runs the listeners.
 */
#include "engine/ui/Button.h"

#include "engine/ui/PointerEventData.h"

namespace engine {

void Button::OnPointerClick(PointerEventData& eventData)
{
    if (eventData.button != PointerButton::Left)
        return;
    Press();
}

void Button::Press()
{
    // Checked here, not in OnPointerClick, so direct calls are gated too.
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    m_OnClick.Invoke();
}

} // namespace engine
