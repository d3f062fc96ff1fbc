/*
 * Holds the enabled toggles that exclude one another and switches the others off when one goes on.
 * Toggle::Set calls NotifyToggleOn after setting its own value; each toggle switched off runs Set
 * in turn, where AnyTogglesOn still finds the new one and lets it go off.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine {

void ToggleGroup::RegisterToggle(Toggle* toggle)
{
    std::erase_if(m_Toggles, [](const Ref<Toggle>& t) { return !t; });
    if (std::find(m_Toggles.begin(), m_Toggles.end(), toggle) == m_Toggles.end())
        m_Toggles.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle)
{
    std::erase_if(m_Toggles, [toggle](const Ref<Toggle>& t) { return !t || t.Get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback)
{
    // Walks a copy, since a value listener may enable, disable or regroup toggles and so change
    // m_Toggles.
    const auto toggles = m_Toggles;
    for (const Ref<Toggle>& t : toggles) {
        Toggle* other = t.Get();
        if (!other || other == toggle || !other->IsOn())
            continue;
        other->Set(false, sendCallback);
    }
}

bool ToggleGroup::AnyTogglesOn() const
{
    return std::any_of(m_Toggles.begin(), m_Toggles.end(), [](const Ref<Toggle>& t) { return t && t->IsOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const
{
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& t : m_Toggles)
        if (t && t->IsOn())
            out.push_back(t.Get());
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback)
{
    const bool allow = m_AllowSwitchOff;
    // Lifts the rule for the loop, or the last toggle would switch itself back on.
    m_AllowSwitchOff = true;
    const auto toggles = m_Toggles;
    for (const Ref<Toggle>& t : toggles)
        if (Toggle* toggle = t.Get())
            toggle->Set(false, sendCallback);
    m_AllowSwitchOff = allow;
}

} // namespace engine
