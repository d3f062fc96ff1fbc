/*
 * Calls callbacks later: single waits run as routines, repeating timers sit in a list that Update
 * walks. A timer is identified by its callback, which is how StartTimer spots a duplicate and
 * Clear finds its target. Finished and cleared timers are first marked in m_Delete and removed
 * after the walk, so that indexes do not shift during it; ClearAll empties both lists at once and
 * raises m_ClearCount to stop a walk in progress.
 */
#include "game/core/TimeManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// The callback is taken by value so that it lives in the routine across the wait; a reference
// would dangle once WaitForAction returns.
engine::Routine CallAfterSeconds(float time, std::function<void()> callback)
{
    co_await engine::WaitForSeconds{time};
    if (callback)
        callback();
}

engine::Routine CallAfterFrames(unsigned frame, std::function<void()> callback)
{
    for (unsigned i = 0; i < frame; ++i)
        co_await engine::WaitForEndOfFrame{};
    if (callback)
        callback();
}

} // namespace

bool IsFiniteDuration(double seconds, std::string_view caller)
{
    if (std::isfinite(seconds))
        return true;
    engine::Log::Error("{}: {} is not a finite number of seconds; refused", caller, seconds);
    return false;
}

engine::RoutineHandle TimeManager::WaitForAction(float time, std::function<void()> callback)
{
    if (!IsFiniteDuration(time, "TimeManager.WaitForAction"))
        return {};
    return StartRoutine(CallAfterSeconds(time, std::move(callback)));
}

engine::RoutineHandle TimeManager::WaitForFrameAction(unsigned frame, std::function<void()> callback)
{
    if (frame == 0) {
        if (callback)
            callback();
        return {};
    }
    return StartRoutine(CallAfterFrames(frame, std::move(callback)));
}

void TimeManager::StopCoroutine(engine::RoutineHandle& handle)
{
    if (handle.IsValid())
        StopRoutine(handle);
    handle.Reset();
}

void TimeManager::StartTimer(float time, Delegate<void()> callback, int num)
{
    if (!IsFiniteDuration(time, "TimeManager.StartTimer") || time <= 0 || !callback)
        return;
    const bool known = std::any_of(m_Items.begin(), m_Items.end(),
        [&](const std::shared_ptr<TimeItem>& item) { return item->callback == callback; });
    if (known)
        return;
    auto item = std::make_shared<TimeItem>();
    item->intervalTime = time;
    item->useNum = 0;
    item->totalNum = num;
    item->callback = std::move(callback);
    item->startTime = engine::Time::RealtimeSinceStartup();
    m_Items.push_back(std::move(item));
}

void TimeManager::Clear(const Delegate<void()>& callback)
{
    if (!callback)
        return;
    auto it = std::find_if(m_Items.begin(), m_Items.end(),
        [&](const std::shared_ptr<TimeItem>& item) { return item->callback == callback; });
    // Only marked here, so a timer that is due in the next pass is still called once more before
    // it goes.
    if (it != m_Items.end())
        m_Delete.push_back(*it);
}

void TimeManager::ClearAll()
{
    m_Items.clear();
    m_Delete.clear();
    ++m_ClearCount;
}

void TimeManager::Update()
{
    const uint64_t clearCount = m_ClearCount;
    // By index: callbacks may start timers, and those are visited in this pass too.
    for (size_t i = 0; i < m_Items.size(); ++i) {
        // The copied pointer keeps the item alive while its callback runs, even if that callback
        // calls ClearAll or makes m_Items grow.
        std::shared_ptr<TimeItem> item = m_Items[i];
        if (engine::Time::RealtimeSinceStartup() - item->startTime < item->intervalTime)
            continue;
        if (item->callback)
            item->callback();
        if (m_ClearCount != clearCount)
            return; // ClearAll from inside the callback: nothing is left to walk
        // The next interval counts from here, after the callback, so lateness is not made up for:
        // a 1 second timer called at 1.3 is next due at 2.3.
        item->startTime = engine::Time::RealtimeSinceStartup();
        ++item->useNum;
        // With totalNum 3, the third call brings useNum to 3 and marks the item.
        if (item->totalNum > 0 && item->useNum >= item->totalNum)
            m_Delete.push_back(item);
    }
    for (const std::shared_ptr<TimeItem>& doomed : m_Delete) {
        // An item can be marked twice, by Clear and by its last call; the second search then finds
        // nothing.
        auto it = std::find(m_Items.begin(), m_Items.end(), doomed);
        if (it != m_Items.end())
            m_Items.erase(it);
    }
    m_Delete.clear();
}

} // namespace game

