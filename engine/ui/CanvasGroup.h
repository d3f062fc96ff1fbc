#pragma once

#include "engine/core/Component.h"

namespace engine {

class Object;

// Fades, disables or lets pointer input through a whole subtree. Nested groups combine: alphas multiply,
// interactable and blocksRaycasts hold only when every group up the chain allows it, up to and including the first
// group that ignores its parents.
class CanvasGroup : public Component {
public:
    float Alpha() const { return m_Alpha; }
    void SetAlpha(float alpha);
    bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool on) { m_Interactable = on; }
    bool BlocksRaycasts() const { return m_BlocksRaycasts; }
    void SetBlocksRaycasts(bool on) { m_BlocksRaycasts = on; }
    bool IgnoreParentGroups() const { return m_IgnoreParentGroups; }
    void SetIgnoreParentGroups(bool on) { m_IgnoreParentGroups = on; }

    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // The combined state of the enabled groups on `object` and above it.
    static State CombinedState(const Object* object);
    // Folds this group into the state of the groups above it.
    State Apply(const State& above) const;

    ~CanvasGroup() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float m_Alpha = 1;
    bool m_Interactable = true;
    bool m_BlocksRaycasts = true;
    bool m_IgnoreParentGroups = false;
};

} // namespace engine
