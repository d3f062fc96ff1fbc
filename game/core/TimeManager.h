#pragma once

#include "engine/core/Routine.h"
#include "game/core/ComponentSingleton.h"
#include "game/core/Delegate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace game {

// Whether `seconds` is a finite duration. A NaN or an infinity would make a wait that never ends or ends at once,
// or a timer that replays for ever, so callers refuse it; this logs the refusal, naming `caller`.
bool IsFiniteDuration(double seconds, std::string_view caller);

// One repeating timer of the time manager.
struct TimeItem {
    // Seconds of real time between two calls.
    float intervalTime = 0;
    // Calls made so far.
    int useNum = 0;
    // Calls after which the timer ends; 0 or less: without end.
    int totalNum = 0;
    Delegate<void()> callback;
    // Real time of the last call, or of the start.
    double startTime = 0;
};

// The game's delayed calls on a persistent object, so they outlive scene changes: calls after seconds of game
// time or after a number of frames, and repeating timers on real time, which run even at time scale 0.
class TimeManager : public ComponentSingleton<TimeManager> {
public:
    // Calls `callback` after `time` seconds of game time (at the earliest in the next frame). A time that is not
    // finite is refused with a log line: nothing is called and the handle is empty.
    engine::RoutineHandle WaitForAction(float time, std::function<void()> callback);
    // Calls `callback` after `frame` ends of frame; with 0, at once inside this call (and the handle is empty).
    engine::RoutineHandle WaitForFrameAction(unsigned frame, std::function<void()> callback);
    // Stops a wait started here and clears the handle; nothing for an empty handle.
    void StopCoroutine(engine::RoutineHandle& handle);

    // Calls `callback` every `time` seconds of real time, `num` times (0 or less: until cleared). Ignored for a
    // time of 0 or less, an empty callback, or a callback that already has a timer; refused with a log line for a
    // time that is not finite.
    void StartTimer(float time, Delegate<void()> callback, int num = 0);
    // Ends the first timer of this callback at the end of the next frame step.
    void Clear(const Delegate<void()>& callback);
    // Ends every timer at once.
    void ClearAll();

    // For tests and tools: the running timers, in start order.
    const std::vector<std::shared_ptr<TimeItem>>& Items() const { return m_Items; }

protected:
    void Update() override;

private:
    std::vector<std::shared_ptr<TimeItem>> m_Items;
    // Marked for removal after the current pass.
    std::vector<std::shared_ptr<TimeItem>> m_Delete;
    uint64_t m_ClearCount = 0;
};

} // namespace game
