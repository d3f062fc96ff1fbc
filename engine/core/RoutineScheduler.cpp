/*
 * Runs the routines and delayed calls of components. Start takes a routine through its first step;
 * later ResumeFrame and ResumeEndOfFrame resume tasks whose wait is over, and SetWait, called from
 * inside a step, records the next wait. Ending a task and erasing it are separate: Finish frees
 * the frames, Prune drops the entry once no loop is using the list, because a step may start or
 * stop other routines. Delayed calls live in their own list and run on game time.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace engine {

RoutineScheduler::~RoutineScheduler() { Clear(); }

// Needs a live owner and a routine that holds a coroutine. The task is listed and counted before
// its first step, since that step may already stop it or run to the end, and Finish then lowers
// the count again.
RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine)
{
    auto task = std::make_unique<RoutineTask>();
    task->id = m_NextId++;
    task->owner = owner;
    task->ownerLife = owner->Life();
    Routine::Handle root = routine.Release();
    root.promise().task = task.get();
    task->stack.push_back(root);
    RoutineTask* raw = task.get();
    m_Tasks.push_back(std::move(task));
    ++owner->m_RoutineCount;
    const uint64_t id = raw->id;
    ++m_Depth;
    Resume(raw);
    --m_Depth;
    return RoutineHandle(id);
}

void RoutineScheduler::SetWait(RoutineTask* task, WaitKind kind, int64_t micros)
{
    if (!task)
        return;
    task->wait = kind;
    task->yieldFrame = m_Engine.FrameCount();
    task->yieldedAtEndOfFrame = m_InEndOfFrame;
    // Deadlines are absolute: 500000 micros asked for at clock 2000000 gives 2500000.
    if (kind == WaitKind::GameTime)
        task->untilMicros = m_Engine.GameMicros() + micros;
    else if (kind == WaitKind::RealTime)
        task->untilMicros = m_Engine.RealMicros() + micros;
}

void RoutineScheduler::Resume(RoutineTask* task)
{
    if (task->finished || task->stopped || task->stack.empty())
        return;
    // Cleared before the step, so a wait left from the previous suspension cannot be taken for a
    // new one.
    task->wait = WaitKind::None;
    task->running = true;
    Routine::Handle top = task->stack.back();
    top.resume();
    task->running = false;
    if (task->stopped || task->completed || task->failed)
        Finish(task);
}

void RoutineScheduler::Finish(RoutineTask* task)
{
    if (task->finished)
        return;
    // Set before the frames are destroyed, so that a destructor in them that calls Stop finds the
    // task already finished.
    task->finished = true;
    // Innermost first: a caller's frame owns nothing of its callee once the callee is on the stack.
    for (size_t i = task->stack.size(); i-- > 0;)
        task->stack[i].destroy();
    task->stack.clear();
    task->condition = nullptr;
    task->operation.reset();
    if (task->ownerLife && task->ownerLife->alive && task->owner->m_RoutineCount > 0)
        --task->owner->m_RoutineCount;
}

void RoutineScheduler::Stop(uint64_t id)
{
    for (auto& task : m_Tasks) {
        if (task->id != id || task->finished)
            continue;
        task->stopped = true;
        // A running frame cannot be destroyed under itself; the flag makes Resume finish the task
        // once the step suspends.
        if (!task->running)
            Finish(task.get());
        return;
    }
}

void RoutineScheduler::StopAll(Component* owner)
{
    for (auto& task : m_Tasks) {
        if (task->owner != owner || task->finished)
            continue;
        task->stopped = true;
        if (!task->running)
            Finish(task.get());
    }
}

bool RoutineScheduler::IsRunning(uint64_t id) const
{
    for (const auto& task : m_Tasks)
        if (task->id == id)
            return !task->finished && !task->stopped;
    return false;
}

size_t RoutineScheduler::RunningCount() const
{
    // Unlike IsRunning, this still counts a stopped task until its current step has suspended.
    return std::count_if(m_Tasks.begin(), m_Tasks.end(), [](auto& t) { return !t->finished; });
}

bool RoutineScheduler::IsReady(const RoutineTask& task) const
{
    const uint64_t frame = m_Engine.FrameCount();
    // A wait begun in frame 10 is first tested in frame 11, even one of zero seconds.
    if (frame <= task.yieldFrame && task.wait != WaitKind::EndOfFrame)
        return false;
    switch (task.wait) {
    case WaitKind::None: return false;
    case WaitKind::NextFrame: return true;
    case WaitKind::GameTime: return m_Engine.GameMicros() >= task.untilMicros;
    case WaitKind::RealTime: return m_Engine.RealMicros() >= task.untilMicros;
    case WaitKind::Until: return !task.condition || task.condition();
    case WaitKind::Async: return !task.operation || task.operation->IsDone();
    case WaitKind::EndOfFrame: return false;
    }
    return false;
}

void RoutineScheduler::ResumeFrame()
{
    ++m_Depth;
    // Tasks started during the loop lie beyond this count; Start has already run their first step.
    // Access is by index because their insertion may reallocate the vector.
    const size_t count = m_Tasks.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineTask* task = m_Tasks[i].get();
        if (task->finished || task->running || task->wait == WaitKind::EndOfFrame)
            continue;
        bool ready = false;
        // The condition is the routine's own code; if it throws, only this task ends and the loop
        // goes on.
        if (!Guard::Call("Routine wait condition", [&] { ready = IsReady(*task); })) {
            task->failed = true;
            Finish(task);
            continue;
        }
        if (ready)
            Resume(task);
    }
    --m_Depth;
    Prune();
}

void RoutineScheduler::ResumeEndOfFrame()
{
    ++m_Depth;
    m_InEndOfFrame = true;
    const uint64_t frame = m_Engine.FrameCount();
    const size_t count = m_Tasks.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineTask* task = m_Tasks[i].get();
        if (task->finished || task->running || task->wait != WaitKind::EndOfFrame)
            continue;
        // A wait begun during this very step resumes at the end of the next frame.
        if (task->yieldFrame < frame || !task->yieldedAtEndOfFrame)
            Resume(task);
    }
    m_InEndOfFrame = false;
    --m_Depth;
    Prune();
}

void RoutineScheduler::Prune()
{
    // Erasing shifts the indexes that an outer resume loop still uses, so only the outermost level
    // may do it.
    if (m_Depth > 0)
        return;
    std::erase_if(m_Tasks, [](const std::unique_ptr<RoutineTask>& t) { return t->finished && !t->running; });
}

void RoutineScheduler::Invoke(Component* owner, std::string name, float seconds, std::function<void()> action)
{
    auto call = std::make_shared<DelayedCall>();
    call->sequence = m_NextCallSequence++;
    call->owner = owner;
    call->ownerLife = owner->Life();
    call->name = std::move(name);
    call->dueMicros = m_Engine.GameMicros() + SecondsToMicros(seconds);
    // Kept so that RunDueInvokes holds even a zero delay back until a later frame.
    call->frame = m_Engine.FrameCount();
    call->action = std::move(action);
    m_Calls.push_back(std::move(call));
}

void RoutineScheduler::CancelInvoke(Component* owner, std::string_view name)
{
    // The flag is needed besides the erase: a batch in RunDueInvokes holds its own pointers to the
    // calls and sees a cancellation only through it.
    for (auto& call : m_Calls)
        if (call->owner == owner && call->name == name)
            call->cancelled = true;
    std::erase_if(m_Calls, [](auto& c) { return c->cancelled; });
}

void RoutineScheduler::CancelAllInvokes(Component* owner)
{
    for (auto& call : m_Calls)
        if (call->owner == owner)
            call->cancelled = true;
    std::erase_if(m_Calls, [](auto& c) { return c->cancelled; });
}

bool RoutineScheduler::IsInvoking(const Component* owner, std::string_view name) const
{
    return std::any_of(m_Calls.begin(), m_Calls.end(),
                       [&](auto& c) { return !c->cancelled && c->owner == owner && c->name == name; });
}

bool RoutineScheduler::IsInvoking(const Component* owner) const
{
    return std::any_of(m_Calls.begin(), m_Calls.end(), [&](auto& c) { return !c->cancelled && c->owner == owner; });
}

void RoutineScheduler::RunDueInvokes()
{
    std::erase_if(m_Calls, [](auto& c) { return c->cancelled || !c->ownerLife->alive; });
    const uint64_t frame = m_Engine.FrameCount();
    const int64_t now = m_Engine.GameMicros();
    std::vector<std::shared_ptr<DelayedCall>> due;
    for (auto& call : m_Calls)
        if (!call->cancelled && call->frame < frame && call->dueMicros <= now)
            due.push_back(call);
    if (due.empty())
        return;
    // Earliest deadline first, then order of request: deadlines 5000, 5000 and 4000 with sequences
    // 3, 1 and 7 run as 7, 1, 3.
    std::stable_sort(due.begin(), due.end(), [](auto& a, auto& b) {
        return a->dueMicros != b->dueMicros ? a->dueMicros < b->dueMicros : a->sequence < b->sequence;
    });
    for (auto& call : due) {
        // An earlier call of this batch may have cancelled it or destroyed its owner.
        if (call->cancelled || !call->ownerLife->alive)
            continue;
        // Retired before it runs, so the action can schedule the same name again and IsInvoking no
        // longer counts this call. The batch keeps the call alive meanwhile.
        call->cancelled = true;
        std::erase(m_Calls, call);
        if (!Guard::Call("Delayed call", call->action))
            Log::Error("The delayed call that threw was '{}'", call->name);
    }
}

void RoutineScheduler::Clear()
{
    // Must not be called from within a routine step, as frames are destroyed without checking
    // whether they run. Owners are not touched, so their routine counts stay as they were.
    for (auto& task : m_Tasks) {
        task->stopped = true;
        if (!task->finished) {
            task->finished = true;
            for (size_t i = task->stack.size(); i-- > 0;)
                task->stack[i].destroy();
            task->stack.clear();
        }
    }
    m_Tasks.clear();
    m_Calls.clear();
}

} // namespace engine
