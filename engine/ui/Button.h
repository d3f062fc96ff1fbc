#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// A selectable that runs its click listeners when tapped: pressed and released over it, without a drag taking the
// press, while active and interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<>& OnClick() { return m_OnClick; }
    void OnPointerClick(PointerEventData& eventData) override;
    // Clicks from code, as a tap would (nothing when inactive or not interactable).
    void Press();

private:
    UIEvent<> m_OnClick;
};

} // namespace engine
