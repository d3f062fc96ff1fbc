/*
 * Counts a duration down in a routine that steps once per frame, reports progress and calls a
 * completion handler at the end of each run. The run number ties this together: Play, Stop and
 * each repeat raise m_Run, and Run compares its own number with it after every handler call, since
 * a handler may itself play or stop the timer. SetTimer only stores settings; Play starts the
 * count.
 */
#include "game/core/Timer.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "game/core/TimeManager.h"

#include <algorithm>

namespace game {

void Timer::SetTimer(float time, std::function<void()> onCompleteAction,
    std::function<void(float)> updateProgressAction, int loop, bool needDestroy)
{
    if (!IsFiniteDuration(time, "Timer.SetTimer"))
        return;
    m_OnCompleteAction = std::move(onCompleteAction);
    m_UpdateProgressAction = std::move(updateProgressAction);
    m_IsPlay = false;
    m_IsPause = false;
    m_UsedTime = 0;
    m_MaxTime = m_RemainTime = time < 0 ? 0 : time;
    m_Loop = loop;
    m_NeedDestory = needDestroy;
}

void Timer::AddMaxTime(float time)
{
    const float sum = m_MaxTime + time;
    // A sum beyond the float range is refused like an infinite time.
    if (!IsFiniteDuration(time, "Timer.AddMaxTime") || !IsFiniteDuration(sum, "Timer.AddMaxTime"))
        return;
    m_MaxTime = sum <= 0 ? 0 : sum;
}

void Timer::AddTime(float time)
{
    if (!IsFiniteDuration(time, "Timer.AddTime"))
        return;
    // ResetTime can store a negative MaxTime; std::max keeps the upper bound from falling below
    // the lower one, which std::clamp does not allow.
    m_RemainTime = std::clamp(m_RemainTime + time, 0.0f, std::max(m_MaxTime, 0.0f));
}

void Timer::ResetTime(float maxTime, float remainTime)
{
    if (!IsFiniteDuration(maxTime, "Timer.ResetTime") || !IsFiniteDuration(remainTime, "Timer.ResetTime"))
        return;
    m_MaxTime = maxTime;
    m_RemainTime = remainTime;
}

void Timer::Play()
{
    StopAllRoutines();
    // Must come before Run is given m_Run: with the old number the routine would count as replaced
    // at its first check.
    Restart();
    StartRoutine(Run(m_Run));
}

void Timer::Stop()
{
    m_IsPlay = false;
    // A handler that calls Stop is itself running inside Run, which goes on when the handler
    // returns; the raised number makes it end there.
    ++m_Run;
    StopAllRoutines();
}

void Timer::Restart()
{
    ++m_Run;
    m_UsedTime = 0;
    m_RemainTime = m_MaxTime;
    m_IsPlay = true;
    m_IsPause = false;
}

engine::Routine Timer::Run(uint64_t run)
{
    bool firstStep = true;
    while (true) {
        // The first step counts no time, so a new run is not charged for the frame that started
        // it, and one of length 0 completes without waiting.
        if (!firstStep && !m_IsPause) {
            const float delta = engine::Time::DeltaTime();
            m_RemainTime -= delta;
            m_UsedTime += delta;
            if (m_UpdateProgressAction) {
                // Called through a copy: the handler may replace itself with SetTimer.
                const std::function<void(float)> progress = m_UpdateProgressAction;
                progress(m_MaxTime != 0 ? m_RemainTime / m_MaxTime : 0.0f);
                if (!Current(run))
                    co_return;
            }
        }
        firstStep = false;
        if (m_RemainTime > 0) {
            co_await engine::WaitForEndOfFrame{};
            continue;
        }

        if (m_OnCompleteAction) {
            const std::function<void()> complete = m_OnCompleteAction;
            complete();
            if (!Current(run))
                co_return; // the handler played, stopped or replaced this run
        }
        bool again = false;
        // m_Loop counts the runs left, this one included: 3 drops to 2, then 1, each starting
        // another run, then to 0, which ends after three in all.
        if (m_Loop == -1) {
            again = true;
        } else if (m_Loop != 0) {
            --m_Loop;
            again = m_Loop >= 1;
        }
        if (!again)
            break;
        // A new run starts from MaxTime at once; an empty endless one waits a frame so that it cannot recurse.
        if (m_Loop == -1 && !(m_MaxTime > 0)) {
            co_await engine::NextFrame{};
            if (!Current(run))
                co_return;
        }
        Restart();
        // Restart raised m_Run; without taking over the new number this routine would end itself
        // at the next check.
        run = m_Run;
        firstStep = true;
    }
    // The last step can overshoot below 0, so the finished timer is set to exactly 0.
    m_RemainTime = 0;
    m_IsPlay = false;
    if (m_NeedDestory)
        engine::Object::Destroy(this);
}

} // namespace game
