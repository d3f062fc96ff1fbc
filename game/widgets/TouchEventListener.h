#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

#include <functional>

namespace engine {
class Object;
} // namespace engine

namespace game {

// Forwards the pointer, selection and drag events of its object to callbacks, so code can listen to an object
// without a component of its own. Each callback is optional.
class TouchEventListener : public engine::Component,
                           public engine::IPointerClickHandler,
                           public engine::IPointerDownHandler,
                           public engine::IPointerEnterHandler,
                           public engine::IPointerExitHandler,
                           public engine::IPointerUpHandler,
                           public engine::ISelectHandler,
                           public engine::IUpdateSelectedHandler,
                           public engine::IBeginDragHandler,
                           public engine::IDragHandler,
                           public engine::IEndDragHandler,
                           public engine::IPointerMoveHandler {
public:
    using ObjectCallback = std::function<void(engine::Object*)>;
    using DragCallback = std::function<void(engine::Object*, engine::PointerEventData&)>;

    // The object's listener, added when it has none; nothing for no object.
    static TouchEventListener* Get(engine::Object* object);

    ObjectCallback onClick;
    ObjectCallback onDown;
    ObjectCallback onEnter;
    ObjectCallback onExit;
    ObjectCallback onUp;
    ObjectCallback onSelect;
    ObjectCallback onUpdateSelect;
    DragCallback onDragBengin;
    DragCallback onDrag;
    DragCallback onDragEnd;
    ObjectCallback onMove;

    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnSelect(engine::BaseEventData& eventData) override;
    void OnUpdateSelected(engine::BaseEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void OnPointerMove(engine::PointerEventData& eventData) override;
};

} // namespace game
