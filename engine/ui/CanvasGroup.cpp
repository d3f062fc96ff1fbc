/*
 * Combines the canvas groups on and above an object into one alpha, interactable and raycast
 * state. CombinedState finds the groups through UIComponentCache, so enabling, disabling or
 * destroying one reports a change to that cache.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/UIComponentCache.h"

#include <vector>

namespace engine {

CanvasGroup::~CanvasGroup() { UIComponentCache::Changed(); }
void CanvasGroup::OnEnable() { UIComponentCache::Changed(); }
void CanvasGroup::OnDisable() { UIComponentCache::Changed(); }

void CanvasGroup::SetAlpha(float alpha) { m_Alpha = Clamp01(alpha); }

CanvasGroup::State CanvasGroup::Apply(const State& above) const
{
    // Starting from the default state drops everything inherited, but this group's own values
    // still apply below.
    State state = m_IgnoreParentGroups ? State{} : above;
    state.alpha *= m_Alpha;
    state.interactable = state.interactable && m_Interactable;
    state.blocksRaycasts = state.blocksRaycasts && m_BlocksRaycasts;
    return state;
}

CanvasGroup::State CanvasGroup::CombinedState(const Object* object)
{
    // Collect bottom-up until a group ignores its parents, then fold top-down.
    std::vector<const CanvasGroup*> chain;
    for (const Object* o = object; o; o = o->Parent()) {
        bool stop = false;
        for (const CanvasGroup* group : UIComponentCache::Of(o).groups) {
            if (group->IsActiveAndEnabled()) {
                chain.push_back(group);
                stop = stop || group->m_IgnoreParentGroups;
            }
        }
        // Tested after the whole object, so its other enabled groups still count.
        if (stop)
            break;
    }
    State state;
    // Parent and child alphas of 0.5 give 0.25; if the child ignores its parents, the result is
    // 0.5.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        state = (*it)->Apply(state);
    return state;
}

} // namespace engine
