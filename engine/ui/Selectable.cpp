/*
 * Keeps a few flags about the pointer, the selection and the interactable switch, and derives one
 * visual state from them. Handlers and setters change a flag and then call EvaluateAndTransition,
 * which starts a tint fade only when the derived state differs from the last one applied. Clearing
 * m_HasState forces the next evaluation through, which is how changed colours or a new target take
 * effect while the state stays the same.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

void Selectable::SetInteractable(bool on)
{
    m_Interactable = on;
    EvaluateAndTransition(false);
}

bool Selectable::IsInteractable() const
{
    return m_Interactable && CanvasGroup::CombinedState(GetObject()).interactable;
}

void Selectable::SetTransition(Transition transition)
{
    m_Transition = transition;
    m_HasState = false;
    EvaluateAndTransition(true);
}

void Selectable::SetColors(const ColorBlock& colors)
{
    m_Colors = colors;
    m_HasState = false;
    EvaluateAndTransition(true);
}

Graphic* Selectable::TargetGraphic() const
{
    // Once a target has been set, even to null, the graphic on the same object is no longer used
    // as a fallback.
    if (m_TargetSet)
        return m_TargetGraphic.Get();
    return GetObject() ? GetObject()->GetComponent<Graphic>() : nullptr;
}

void Selectable::SetTargetGraphic(Graphic* graphic)
{
    m_TargetGraphic = graphic;
    m_TargetSet = true;
    m_HasState = false;
    EvaluateAndTransition(true);
}

Selectable::SelectionState Selectable::CurrentSelectionState() const
{
    // The order is the priority: disabled hides everything else, and selected wins over
    // highlighted. A press shows only while the pointer is also inside, so dragging off a held,
    // unselected widget shows Normal and coming back shows Pressed again.
    if (!IsInteractable())
        return SelectionState::Disabled;
    if (m_PointerDown && m_PointerInside)
        return SelectionState::Pressed;
    if (m_Selected)
        return SelectionState::Selected;
    if (m_PointerInside)
        return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::EvaluateAndTransition(bool instant)
{
    // While inactive the flags still change but nothing is drawn from them; OnEnable evaluates
    // afresh.
    if (!IsActiveAndEnabled())
        return;
    const SelectionState state = CurrentSelectionState();
    if (m_HasState && state == m_LastState)
        return;
    m_HasState = true;
    m_LastState = state;
    DoStateTransition(state, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant)
{
    if (m_Transition != Transition::ColorTint)
        return;
    Graphic* graphic = TargetGraphic();
    if (!graphic)
        return;
    Color c = m_Colors.normalColor;
    switch (state) {
    case SelectionState::Normal:
        break;
    case SelectionState::Highlighted:
        c = m_Colors.highlightedColor;
        break;
    case SelectionState::Pressed:
        c = m_Colors.pressedColor;
        break;
    case SelectionState::Selected:
        c = m_Colors.selectedColor;
        break;
    case SelectionState::Disabled:
        c = m_Colors.disabledColor;
        break;
    }
    const float k = m_Colors.colorMultiplier;
    // Each channel, alpha included, is scaled and capped at 1: with a multiplier of 2, 0.78
    // becomes 1 and an alpha of 0.5 also becomes 1.
    const Color tint{std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), std::min(1.0f, c.a * k)};
    graphic->CrossFadeColor(tint, instant ? 0.0f : m_Colors.fadeDuration, true, true);
}

void Selectable::OnEnable()
{
    m_HasState = false;
    EvaluateAndTransition(true);
}

void Selectable::OnDisable()
{
    // A disabled widget may miss the matching up, exit or deselect event, so the flags are dropped
    // here to keep it from coming back pressed or highlighted.
    m_PointerInside = m_PointerDown = m_Selected = false;
    if (m_Transition == Transition::ColorTint)
        if (Graphic* graphic = TargetGraphic())
            graphic->SetTintColor(Color::White());
    m_HasState = false;
}

// Canvas groups can change interactability without telling anyone.
void Selectable::Update() { EvaluateAndTransition(false); }

void Selectable::OnPointerDown(PointerEventData& eventData)
{
    if (eventData.button != PointerButton::Left)
        return;
    m_PointerDown = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerUp(PointerEventData& eventData)
{
    if (eventData.button != PointerButton::Left)
        return;
    m_PointerDown = false;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData&)
{
    m_PointerInside = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerExit(PointerEventData&)
{
    // m_PointerDown is left set, since the button may still be held; OnPointerUp clears it.
    m_PointerInside = false;
    EvaluateAndTransition(false);
}

void Selectable::OnSelect(BaseEventData&)
{
    m_Selected = true;
    EvaluateAndTransition(false);
}

void Selectable::OnDeselect(BaseEventData&)
{
    m_Selected = false;
    EvaluateAndTransition(false);
}

} // namespace engine
