#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"

#include <string>
#include <vector>

namespace engine {

class Object;

// Delivers pointer and text input to the UI, once per frame in the input step (an engine service, made when the
// first canvas wakes or the first input is queued). For each queued pointer event, in order, it raycasts every
// canvas with a graphic raycaster (topmost canvas first, later siblings on top) and sends:
//   move     exit to the objects the pointer left and enter to the ones it entered (up to their common parent);
//            move to the hovered objects; while pressed, the drag steps below.
//   press    down to the first down handler up from the hit object (that object, or else the first click handler,
//            is the press target); potential-drag to the first drag handler up from the hit object.
//   drag     once the pointer has moved the drag threshold (10 screen pixels) from the press: begin-drag to the
//            drag handler; if it is not the press target, the press target gets up and will get no click; then
//            drag on every move.
//   release  up to the press target; click when the first click handler up from the object under the release is
//            the press target and no drag took the press; drop to the object under the pointer and end-drag to
//            the drag handler when dragging.
// A press also selects the first select handler up from the hit object (deselecting the previous one); typed text
// and editing keys go to the selected object's text handlers. Handlers that throw are logged and skipped.
class EventSystem : public EngineSubsystem {
public:
    enum class PointerAction { Press, Move, Release };

    // The running engine's event system, made on first use; nothing without an engine.
    static EventSystem* Current();

    void OnPhase(FramePhase phase) override;

    // Queues a pointer event at a screen point (pixels, origin bottom-left, y up).
    void QueuePointer(PointerAction action, Vector2 screenPoint);
    void QueueText(std::string utf8);
    void QueueKey(TextKey key);
    // Delivers everything queued so far (the input step does this).
    void ProcessQueue();
    void ClearQueue() { m_Queue.clear(); }

    // Every hit at a screen point (pixels, y up), topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);

    int PixelDragThreshold() const { return m_DragThreshold; }
    void SetPixelDragThreshold(int pixels) { m_DragThreshold = pixels; }
    Object* CurrentSelectedGameObject() const { return m_Selected.Get(); }
    void SetSelectedGameObject(Object* object);
    // Whether the pointer was over a raycast target at the last pointer event.
    bool IsPointerOverGameObject() const { return m_Data.pointerCurrentRaycast.IsValid(); }
    bool IsPointerPressed() const { return m_Pressed; }
    const PointerEventData& Pointer() const { return m_Data; }
    // Whether the selected object takes typed text.
    bool WantsTextInput() const;

private:
    struct Queued {
        enum class Kind { Pointer, Text, Key } kind = Kind::Pointer;
        PointerAction action = PointerAction::Move;
        Vector2 position;
        std::string text;
        TextKey key = TextKey::Submit;
    };

    void Press(Vector2 position);
    void Move(Vector2 position);
    void Release(Vector2 position);
    void Drag();
    void UpdateHover(Object* target);

    std::vector<Queued> m_Queue;
    PointerEventData m_Data;
    bool m_Pressed = false;
    int m_DragThreshold = 10;
    Ref<Object> m_Selected;
};

} // namespace engine
