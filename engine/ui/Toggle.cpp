/*
 * Keeps an on/off value in step with its graphic, its listeners and an optional group. Clicks and
 * setters meet in Set, which settles the value with the group before it fades the graphic and
 * calls the listeners. Enabling joins the group and disabling leaves it, so an inactive toggle
 * does not take part in the group's rules.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::SetGroup(ToggleGroup* group)
{
    if (ToggleGroup* old = m_Group.Get())
        old->UnregisterToggle(this);
    m_Group = group;
    if (group && IsActiveAndEnabled()) {
        group->RegisterToggle(this);
        if (m_IsOn)
            group->NotifyToggleOn(this);
    }
}

void Toggle::SetGraphic(Graphic* graphic)
{
    m_Graphic = graphic;
    PlayEffect(true);
}

void Toggle::Set(bool on, bool notify)
{
    if (m_IsOn == on)
        return;
    m_IsOn = on;
    ToggleGroup* group = m_Group.Get();
    if (group && IsActiveAndEnabled() && group->IsActiveAndEnabled()) {
        // Turning off the last toggle that is on, where the group forbids it, puts the value back
        // to true. The listener check below then finds true against a requested false and stays
        // silent.
        if (m_IsOn || (!group->AnyTogglesOn() && !group->AllowSwitchOff())) {
            m_IsOn = true;
            group->NotifyToggleOn(this, notify);
        }
    }
    PlayEffect(m_ToggleTransition == ToggleTransition::None);
    if (notify && m_IsOn == on)
        m_OnValueChanged.Invoke(m_IsOn);
}

void Toggle::PlayEffect(bool instant)
{
    if (Graphic* graphic = m_Graphic.Get())
        graphic->CrossFadeAlpha(m_IsOn ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::OnPointerClick(PointerEventData& eventData)
{
    if (eventData.button != PointerButton::Left || !IsActiveAndEnabled() || !IsInteractable())
        return;
    SetIsOn(!m_IsOn);
}

void Toggle::OnEnable()
{
    Selectable::OnEnable();
    if (ToggleGroup* group = m_Group.Get()) {
        group->RegisterToggle(this);
        if (m_IsOn && group->IsActiveAndEnabled())
            group->NotifyToggleOn(this);
    }
    PlayEffect(true);
}

void Toggle::OnDisable()
{
    if (ToggleGroup* group = m_Group.Get())
        group->UnregisterToggle(this);
    Selectable::OnDisable();
}

} // namespace engine
