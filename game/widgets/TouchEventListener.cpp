/*
 * Each handler hands its callback and this component's object to one of the two Call overloads,
 * which skip a callback that is not set. Drag callbacks also receive the event data; the others do
 * not. Get gives back an existing listener, so its callers share one set of callbacks, and
 * assigning one replaces what another caller had set.
 */
#include "game/widgets/TouchEventListener.h"

#include "engine/core/Object.h"

namespace game {

namespace {

// The check is needed because calling an empty std::function throws std::bad_function_call.
void Call(const TouchEventListener::ObjectCallback& callback, engine::Object* object)
{
    if (callback)
        callback(object);
}

void Call(const TouchEventListener::DragCallback& callback, engine::Object* object, engine::PointerEventData& data)
{
    if (callback)
        callback(object, data);
}

} // namespace

TouchEventListener* TouchEventListener::Get(engine::Object* object)
{
    if (!object)
        return nullptr;
    if (auto* listener = object->GetComponent<TouchEventListener>())
        return listener;
    return object->AddComponent<TouchEventListener>();
}

void TouchEventListener::OnPointerClick(engine::PointerEventData&) { Call(onClick, GetObject()); }
void TouchEventListener::OnPointerDown(engine::PointerEventData&) { Call(onDown, GetObject()); }
void TouchEventListener::OnPointerEnter(engine::PointerEventData&) { Call(onEnter, GetObject()); }
void TouchEventListener::OnPointerExit(engine::PointerEventData&) { Call(onExit, GetObject()); }
void TouchEventListener::OnPointerUp(engine::PointerEventData&) { Call(onUp, GetObject()); }
void TouchEventListener::OnSelect(engine::BaseEventData&) { Call(onSelect, GetObject()); }
void TouchEventListener::OnUpdateSelected(engine::BaseEventData&) { Call(onUpdateSelect, GetObject()); }
// The event data goes on by reference, so the callback works on the event itself and not on a
// copy.
void TouchEventListener::OnBeginDrag(engine::PointerEventData& data) { Call(onDragBengin, GetObject(), data); }
void TouchEventListener::OnDrag(engine::PointerEventData& data) { Call(onDrag, GetObject(), data); }
void TouchEventListener::OnEndDrag(engine::PointerEventData& data) { Call(onDragEnd, GetObject(), data); }
void TouchEventListener::OnPointerMove(engine::PointerEventData&) { Call(onMove, GetObject()); }

} // namespace game
