#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"

#include <functional>

namespace engine {
class Object;
} // namespace engine

namespace game {

// One star of the rating dialog: shows its filled look on demand and reports its 1-based index when a pointer
// enters it.
class RateStar : public engine::Component, public engine::IPointerEnterHandler {
public:
    engine::Ref<engine::Object> m_ShowObj;
    int m_Index = 0;
    std::function<void(int)> m_EnterAction;

    void Init(int index, std::function<void(int)> callback);
    // Shows or hides the filled look.
    void UpdateUI(bool show);
    void OnPointerEnter(engine::PointerEventData& eventData) override;
};

} // namespace game
