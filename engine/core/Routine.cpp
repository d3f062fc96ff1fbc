/*
 * Passes control between routine frames and the scheduler. Awaiting a wait object records it on
 * the task through SetWait and suspends back into Resume, while awaiting another Routine pushes
 * its frame on the task's stack and runs it in the same step. When a frame ends, the final awaiter
 * either pops it and continues its caller or leaves the stack for Finish to free. A Routine owns
 * its frame only until Release hands it over.
 */
#include "engine/core/Routine.h"

#include "engine/core/AsyncOperation.h"
#include "engine/core/Engine.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"

#include <cmath>
#include <exception>

namespace engine {

namespace {

RoutineScheduler* Scheduler()
{
    Engine* e = Engine::Current();
    return e ? &e->Scheduler() : nullptr;
}
} // namespace

Routine& Routine::operator=(Routine&& o) noexcept
{
    if (this != &o) {
        if (m_Handle)
            m_Handle.destroy();
        m_Handle = o.m_Handle;
        o.m_Handle = nullptr;
    }
    return *this;
}

Routine::~Routine()
{
    if (m_Handle)
        m_Handle.destroy();
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept
{
    RoutineTask* task = h.promise().task;
    // The root of a task, and any frame of a stopped or failed one, stays suspended here with its
    // stack untouched; control returns to Resume, whose Finish destroys the frames. An exception
    // in a nested routine therefore ends its callers too.
    if (!task || task->failed || task->stopped || task->stack.size() <= 1) {
        if (task)
            task->completed = true;
        return std::noop_coroutine();
    }
    // A nested routine ended: free it and go on with its caller in the same step.
    task->stack.pop_back();
    Handle parent = task->stack.back();
    h.destroy();
    return parent;
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept
{
    RoutineTask* task = parent.promise().task;
    Handle started = child;
    child = nullptr;
    // The child shares its caller's task, so its waits and failures land on the same record.
    started.promise().task = task;
    task->stack.push_back(started);
    return started;
}

void Routine::promise_type::unhandled_exception()
{
    // The routine may have destroyed its owner before it threw.
    const bool ownerAlive = task && task->ownerLife && task->ownerLife->alive;
    Guard::Report("Routine", ownerAlive ? task->owner : nullptr, nullptr);
    if (task)
        task->failed = true;
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForSeconds w)
{
    // Without a scheduler the wait stays None, which IsReady never reports as ready.
    if (auto* s = Scheduler())
        s->SetWait(task, WaitKind::GameTime, SecondsToMicros(w.seconds));
    return {task};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w)
{
    if (auto* s = Scheduler())
        s->SetWait(task, WaitKind::RealTime, SecondsToMicros(w.seconds));
    return {task};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(NextFrame)
{
    if (auto* s = Scheduler())
        s->SetWait(task, WaitKind::NextFrame);
    return {task};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForEndOfFrame)
{
    if (auto* s = Scheduler())
        s->SetWait(task, WaitKind::EndOfFrame);
    return {task};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitUntil w)
{
    task->condition = std::move(w.condition);
    if (auto* s = Scheduler())
        s->SetWait(task, WaitKind::Until);
    return {task};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(std::shared_ptr<AsyncOperation> op)
{
    task->operation = std::move(op);
    if (auto* s = Scheduler())
        s->SetWait(task, WaitKind::Async);
    return {task};
}

// An empty Routine releases a null handle; await_ready is then true and the caller goes on without
// suspending.
Routine::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) { return {child.Release()}; }

bool RoutineHandle::IsRunning() const
{
    auto* s = Scheduler();
    return s && m_Id != 0 && s->IsRunning(m_Id);
}

} // namespace engine
