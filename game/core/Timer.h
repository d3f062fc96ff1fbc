#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>

namespace game {

// A countdown on game time, with progress, pause and repeated runs: the combo meter's window. Counted once per
// frame, at the end of the frame; a paused timer keeps waiting without counting or reporting.
//
// Loop: -1 runs without end; N of 1 or more gives N runs in all; 0 gives one run. An endless timer of length 0
// waits for the next frame before each new run, so it completes once per frame instead of recursing; a counted
// one of length 0 completes all its runs inside Play. Durations that are not finite (NaN, infinities) are refused
// with a log line and change nothing.
class Timer : public engine::Component {
public:
    // Stores the settings without starting or stopping a run. A negative time counts as 0.
    void SetTimer(float time, std::function<void()> onCompleteAction,
        std::function<void(float)> updateProgressAction = {}, int loop = 0, bool needDestroy = false);

    // MaxTime + time, or 0 when that is 0 or less.
    void AddMaxTime(float time);
    // RemainTime + time, kept within 0 and MaxTime.
    void AddTime(float time);
    // Sets both, unclamped.
    void ResetTime(float maxTime, float remainTime);

    // Starts a run from MaxTime, ending any run in progress without its completion handler.
    void Play();
    // Ends the run without its completion handler; RemainTime keeps its value.
    void Stop();
    void Pause() { m_IsPause = true; }
    void Resume() { m_IsPause = false; }

    float MaxTime() const { return m_MaxTime; }
    float RemainTime() const { return m_RemainTime; }
    float UsedTime() const { return m_UsedTime; }
    bool IsPlay() const { return m_IsPlay; }
    bool IsPause() const { return m_IsPause; }
    int Loop() const { return m_Loop; }
    const std::function<void()>& OnCompleteAction() const { return m_OnCompleteAction; }
    // Called every counted frame with RemainTime / MaxTime: 1 at the start, falling to 0 (or slightly below).
    const std::function<void(float)>& UpdateProgressAction() const { return m_UpdateProgressAction; }
    // Whether the component removes itself when its last run ends.
    bool NeedDestroy() const { return m_NeedDestory; }

private:
    engine::Routine Run(uint64_t run);
    void Restart();
    // False once the run `run` was replaced or stopped (a handler may do either).
    bool Current(uint64_t run) const { return m_Run == run; }

    float m_MaxTime = 0;
    float m_RemainTime = 0;
    float m_UsedTime = 0;
    bool m_IsPlay = false;
    bool m_IsPause = false;
    int m_Loop = 0;
    std::function<void()> m_OnCompleteAction;
    std::function<void(float)> m_UpdateProgressAction;
    bool m_NeedDestory = false;
    uint64_t m_Run = 0;
};

} // namespace game
