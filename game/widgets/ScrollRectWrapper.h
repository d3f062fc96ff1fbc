#pragma once

#include "engine/core/Math.h"
#include "engine/ui/ScrollRect.h"

#include <functional>

namespace game {

// A scroll view that also reports the start and the end of a drag, and the moment the content has come to rest
// after a drag (its speed at or below 10 units per second). The chapter list tucks its continue button away with
// it while the player scrolls. Any of the three actions may be empty.
class ScrollRectWrapper : public engine::ScrollRect {
public:
    void Init(std::function<void()> begin, std::function<void()> end, std::function<void()> stop);

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

    // Speed at or below which the content counts as resting, in units per second.
    static constexpr float kRestSpeed = 10;

    std::function<void()> m_BeginAction;
    std::function<void()> m_EndAction;
    std::function<void()> m_StopAction;

private:
    engine::Routine WatchRest();
    engine::RoutineHandle m_RestWatch;
};

} // namespace game
