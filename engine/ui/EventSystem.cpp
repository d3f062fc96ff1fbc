/*
 * Turns queued pointer, text and key input into calls on handler components. Each pointer event
 * goes through Move, which raycasts, refreshes the hover state and advances a drag, before Press
 * or Release acts on the object that was hit; text and keys go to the selected object instead. All
 * pointer steps share m_Data, which is also what pointer handlers receive, so the order of its
 * updates decides what a handler sees. Press, Drag and Release form one gesture held together by
 * m_Pressed, pointerPress and pointerDrag.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderList.h"

#include <algorithm>
#include <exception>

namespace engine {

namespace {

// Measured from press to press and compared with a strict less-than: a second press on the same
// target 0.2 s later gives a click count of 2, one 0.4 s later starts again at 1.
constexpr double kDoubleClickSeconds = 0.3;

// Gathers the handlers into a separate list before any is called, so calls do not run inside the
// walk over the component list. A null object gives an empty list, which lets callers pass an
// empty selection or hit unchecked.
template <typename H>
std::vector<H*> HandlersOn(Object* object)
{
    std::vector<H*> out;
    if (!object)
        return out;
    for (const auto& c : object->Components())
        if (auto* h = dynamic_cast<H*>(c.get()); h && c->IsActiveAndEnabled())
            out.push_back(h);
    return out;
}

// The start object itself counts. A disabled handler is ignored, so the search carries on to the
// parent.
template <typename H>
Object* FindHandler(Object* start)
{
    for (Object* o = start; o; o = o->Parent())
        if (!HandlersOn<H>(o).empty())
            return o;
    return nullptr;
}

// The result says whether the target had handlers, not whether they succeeded. Each handler gets
// its own guard, so a failing one does not keep the others on the object from being called.
template <typename H, typename F>
bool Execute(Object* target, F&& call)
{
    const std::vector<H*> handlers = HandlersOn<H>(target);
    for (H* h : handlers) {
        Guard::Call("UI event handler", target, [&] { call(*h); });
    }
    return !handlers.empty();
}

// Only the nearest object with a handler receives the event; its ancestors do not. That object is
// returned so Press can record it as the press target.
template <typename H, typename F>
Object* ExecuteHierarchy(Object* start, F&& call)
{
    Object* target = FindHandler<H>(start);
    if (target)
        Execute<H>(target, std::forward<F>(call));
    return target;
}

// An object counts as its own ancestor, so for a parent and its child the result is the parent.
// Null when either is null or they share no ancestor, which makes the walks in UpdateHover run up
// to the root.
Object* CommonRoot(Object* a, Object* b)
{
    for (Object* x = a; x; x = x->Parent())
        for (Object* y = b; y; y = y->Parent())
            if (x == y)
                return x;
    return nullptr;
}

} // namespace

EventSystem* EventSystem::Current()
{
    Engine* engine = Engine::Current();
    return engine ? &engine->Subsystem<EventSystem>() : nullptr;
}

void EventSystem::OnPhase(FramePhase phase)
{
    if (phase == FramePhase::Input) {
        ProcessQueue();
        // Runs after the queue, so the update reaches whatever this frame's events left selected.
        if (Object* selected = m_Selected.Get()) {
            BaseEventData data;
            Execute<IUpdateSelectedHandler>(selected, [&](IUpdateSelectedHandler& h) { h.OnUpdateSelected(data); });
        }
    } else if (phase == FramePhase::Render) {
        // Keeps layouts current in runs without a presenter too.
        Canvas::ForceUpdateCanvases();
    }
}

void EventSystem::QueuePointer(PointerAction action, Vector2 screenPoint)
{
    Queued q;
    q.kind = Queued::Kind::Pointer;
    q.action = action;
    q.position = screenPoint;
    m_Queue.push_back(std::move(q));
}

void EventSystem::QueueText(std::string utf8)
{
    if (utf8.empty())
        return;
    Queued q;
    q.kind = Queued::Kind::Text;
    q.text = std::move(utf8);
    m_Queue.push_back(std::move(q));
}

void EventSystem::QueueKey(TextKey key)
{
    Queued q;
    q.kind = Queued::Kind::Key;
    q.key = key;
    m_Queue.push_back(std::move(q));
}

void EventSystem::ProcessQueue()
{
    if (m_Queue.empty())
        return;
    // Events queued by handlers wait for the next frame.
    std::vector<Queued> queue;
    // Swapping also means that a ClearQueue call from a handler does not drop the events already
    // being delivered.
    queue.swap(m_Queue);
    // Must come before the loop, because the raycasts of its pointer events depend on current
    // layouts.
    Canvas::ForceUpdateCanvases();
    for (const Queued& q : queue) {
        switch (q.kind) {
        case Queued::Kind::Pointer:
            if (q.action == PointerAction::Press)
                Press(q.position);
            else if (q.action == PointerAction::Move)
                Move(q.position);
            else
                Release(q.position);
            break;
        case Queued::Kind::Text:
            // The selection is read for each event, so a press earlier in the batch redirects the
            // text that follows it.
            if (Object* selected = m_Selected.Get())
                Execute<ITextInputHandler>(selected, [&](ITextInputHandler& h) { h.OnTextInput(q.text); });
            break;
        case Queued::Kind::Key:
            if (Object* selected = m_Selected.Get())
                Execute<ITextInputHandler>(selected, [&](ITextInputHandler& h) { h.OnTextKey(q.key); });
            break;
        }
    }
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint)
{
    std::vector<RaycastResult> hits;
    const std::vector<CanvasRenderEntry> entries = CanvasRenderList::Collect();
    // Walked backwards so that the topmost entry adds its hits first; Move takes the front of the
    // list as the object under the pointer.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->raycaster)
            CanvasRenderList::Raycast(*it, screenPoint, hits);
    for (size_t i = 0; i < hits.size(); ++i)
        hits[i].index = static_cast<int>(i);
    return hits;
}

void EventSystem::SetSelectedGameObject(Object* object)
{
    if (object == m_Selected.Get())
        return;
    BaseEventData data;
    // The old object is still the current selection while its deselect handlers run; the new one
    // is already current when its select handlers run.
    if (Object* previous = m_Selected.Get())
        Execute<IDeselectHandler>(previous, [&](IDeselectHandler& h) { h.OnDeselect(data); });
    m_Selected = object;
    if (object)
        Execute<ISelectHandler>(object, [&](ISelectHandler& h) { h.OnSelect(data); });
}

bool EventSystem::WantsTextInput() const { return !HandlersOn<ITextInputHandler>(m_Selected.Get()).empty(); }

// Sends only the difference between the old and new hover chains. Going from button A to its
// sibling B under panel P exits A and enters B, while P hears nothing.
void EventSystem::UpdateHover(Object* target)
{
    Object* current = m_Data.pointerEnter.Get();
    if (target && target == current)
        return;
    // With one end missing there is no common parent to stop at, so everything recorded as hovered
    // gets an exit. This also covers an entered object that no longer resolves while its ancestors
    // are still in the list.
    if (!target || !current) {
        std::vector<Ref<Object>> hovered;
        hovered.swap(m_Data.hovered);
        for (const Ref<Object>& h : hovered)
            if (Object* o = h.Get())
                Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& x) { x.OnPointerExit(m_Data); });
        m_Data.pointerEnter.Reset();
        current = nullptr;
        if (!target)
            return;
    }
    Object* common = CommonRoot(current, target);
    for (Object* o = current; o && o != common; o = o->Parent()) {
        Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& x) { x.OnPointerExit(m_Data); });
        std::erase_if(m_Data.hovered, [o](const Ref<Object>& h) { return h.Get() == o || !h; });
    }
    // Set between the two walks: exit handlers still see the old object here, enter handlers the
    // new one.
    m_Data.pointerEnter = target;
    for (Object* o = target; o && o != common; o = o->Parent()) {
        Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& x) { x.OnPointerEnter(m_Data); });
        m_Data.hovered.emplace_back(o);
    }
}

void EventSystem::Move(Vector2 position)
{
    m_Data.used = false;
    m_Data.delta = position - m_Data.position;
    m_Data.position = position;
    const std::vector<RaycastResult> hits = RaycastAll(position);
    m_Data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    UpdateHover(m_Data.pointerCurrentRaycast.gameObject.Get());
    if (m_Data.IsPointerMoving()) {
        // Walks a copy, so the hover list may change while handlers run.
        const std::vector<Ref<Object>> hovered = m_Data.hovered;
        for (const Ref<Object>& h : hovered)
            if (Object* o = h.Get())
                Execute<IPointerMoveHandler>(o, [&](IPointerMoveHandler& x) { x.OnPointerMove(m_Data); });
    }
    // Press calls Move before it sets m_Pressed, so the jump to the press point never drags for
    // the new press. Release calls Move while still pressed, so the last motion counts towards the
    // drag.
    if (m_Pressed)
        Drag();
}

void EventSystem::Drag()
{
    Object* drag = m_Data.pointerDrag.Get();
    if (!drag)
        return;
    if (!m_Data.dragging) {
        // With the default threshold of 10, a press at (100, 100) and a pointer at (106, 108) give
        // a distance of exactly 10, which starts the drag.
        const float distance = (m_Data.position - m_Data.pressPosition).Length();
        if (!m_Data.useDragThreshold || distance >= static_cast<float>(m_DragThreshold)) {
            Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(m_Data); });
            m_Data.dragging = true;
        }
    }
    if (!m_Data.dragging)
        return;
    Object* press = m_Data.pointerPress.Get();
    // Clearing the press target here stops Release from sending a second up or a click. When the
    // same object handles both press and drag it keeps the press, and can still be clicked after
    // dragging.
    if (press && press != drag) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(m_Data); });
        m_Data.eligibleForClick = false;
        m_Data.pointerPress.Reset();
        m_Data.rawPointerPress.Reset();
    }
    if (m_Data.IsPointerMoving() && m_Data.pointerDrag.Get())
        Execute<IDragHandler>(m_Data.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(m_Data); });
}

void EventSystem::Press(Vector2 position)
{
    // A press without a release in between first ends the old gesture at the last known position,
    // so its up and end-drag calls are not lost.
    if (m_Pressed)
        Release(m_Data.position);
    Move(position);
    m_Data.used = false;
    m_Data.eligibleForClick = true;
    m_Data.delta = {};
    m_Data.dragging = false;
    m_Data.useDragThreshold = true;
    m_Data.pressPosition = position;
    m_Data.pointerPressRaycast = m_Data.pointerCurrentRaycast;
    Object* hit = m_Data.pointerCurrentRaycast.gameObject.Get();

    // Pressing where no select handler is found gives null here, which clears the selection.
    Object* selectable = FindHandler<ISelectHandler>(hit);
    if (selectable != m_Selected.Get())
        SetSelectedGameObject(selectable);

    Object* pressed = ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(m_Data); });
    if (!pressed)
        pressed = FindHandler<IPointerClickHandler>(hit);
    const double now = Engine::Current() ? Engine::Current()->RealtimeSinceStartup() : 0.0;
    // Release stores the press target in lastPress. A drag that took the press leaves it empty, so
    // the next press counts from 1.
    if (pressed && pressed == m_Data.lastPress.Get() && now - m_Data.clickTime < kDoubleClickSeconds)
        ++m_Data.clickCount;
    else
        m_Data.clickCount = 1;
    m_Data.clickTime = now;
    m_Data.pointerPress = pressed;
    m_Data.rawPointerPress = hit;
    m_Pressed = true;

    m_Data.pointerDrag = FindHandler<IDragHandler>(hit);
    if (Object* drag = m_Data.pointerDrag.Get())
        Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(m_Data); });
}

void EventSystem::Release(Vector2 position)
{
    if (!m_Pressed) {
        Move(position);
        return;
    }
    Move(position);
    m_Data.used = false;
    Object* press = m_Data.pointerPress.Get();
    if (press)
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(m_Data); });
    Object* hit = m_Data.pointerCurrentRaycast.gameObject.Get();
    Object* clickTarget = FindHandler<IPointerClickHandler>(hit);
    // Read again because the up handlers may have changed or removed the target.
    press = m_Data.pointerPress.Get();
    // Click and drop exclude each other, and click comes first. Releasing on a child of the
    // pressed object still clicks if the search upwards ends at that object.
    if (press && press == clickTarget && m_Data.eligibleForClick)
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(m_Data); });
    else if (m_Data.dragging && m_Data.pointerDrag.Get() && hit)
        ExecuteHierarchy<IDropHandler>(hit, [&](IDropHandler& h) { h.OnDrop(m_Data); });
    if (Object* drag = m_Data.pointerDrag.Get(); drag && m_Data.dragging)
        Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(m_Data); });

    // The gesture state is cleared only after all handlers have run, so they can still read it;
    // lastPress must be copied before pointerPress is reset.
    m_Data.eligibleForClick = false;
    m_Data.lastPress = m_Data.pointerPress;
    m_Data.pointerPress.Reset();
    m_Data.rawPointerPress.Reset();
    m_Data.dragging = false;
    m_Data.pointerDrag.Reset();
    m_Pressed = false;
}

} // namespace engine
