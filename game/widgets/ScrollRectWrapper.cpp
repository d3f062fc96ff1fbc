/*
 * The start and the end of a drag run their action first, then the base scroll view's handling. A
 * release also starts a routine that compares the content's position between frame ends and runs
 * the stop action once it is slow enough. A new drag cancels that routine, so an interrupted glide
 * reports no rest.
 */
#include "game/widgets/ScrollRectWrapper.h"

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace game {

void ScrollRectWrapper::Init(std::function<void()> begin, std::function<void()> end, std::function<void()> stop)
{
    m_BeginAction = std::move(begin);
    m_EndAction = std::move(end);
    m_StopAction = std::move(stop);
}

void ScrollRectWrapper::OnBeginDrag(engine::PointerEventData& eventData)
{
    if (m_BeginAction)
        m_BeginAction();
    StopRoutine(m_RestWatch);
    ScrollRect::OnBeginDrag(eventData);
}

void ScrollRectWrapper::OnDrag(engine::PointerEventData& eventData) { ScrollRect::OnDrag(eventData); }

void ScrollRectWrapper::OnEndDrag(engine::PointerEventData& eventData)
{
    if (m_EndAction)
        m_EndAction();
    StopRoutine(m_RestWatch);
    m_RestWatch = StartRoutine(WatchRest());
    ScrollRect::OnEndDrag(eventData);
}

engine::Routine ScrollRectWrapper::WatchRest()
{
    engine::RectTransform* content = Content();
    engine::Vector2 last = content ? content->AnchoredPosition() : engine::Vector2{};
    while (true) {
        co_await engine::WaitForEndOfFrame{};
        content = Content();
        if (!content)
            co_return;
        const engine::Vector2 now = content->AnchoredPosition();
        // The content glides on real time, so its speed is measured on real time too.
        const float dt = engine::Time::UnscaledDeltaTime();
        // A move of 0.1 units in 0.02 s is 5 units per second and counts as rest. A frame of zero
        // length gives no speed and is passed over.
        if (dt > 0 && (now - last).Length() / dt <= kRestSpeed) {
            if (m_StopAction)
                m_StopAction();
            co_return;
        }
        last = now;
    }
}

} // namespace game
