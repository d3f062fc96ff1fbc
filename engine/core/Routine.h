#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Component;
class AsyncOperation;
class RoutineScheduler;
struct RoutineTask;

// Things a routine can wait for with co_await.
struct WaitForSeconds {
    float seconds; // game time, scaled by the time scale
};
struct WaitForSecondsRealtime {
    float seconds; // real time, unaffected by the time scale
};
// Resumes in the routine step of the next frame.
struct NextFrame {};
// Resumes after the frame has been drawn, once per frame.
struct WaitForEndOfFrame {};
// Checked once per frame from the next frame on; resumes when the condition holds.
struct WaitUntil {
    std::function<bool()> condition;
};

// A routine: a coroutine owned by a component, resumed by the frame loop on the main thread.
//
//     engine::Routine Blink() { while (true) { Toggle(); co_await engine::WaitForSeconds{0.5f}; } }
//     m_Handle = StartRoutine(Blink());
//
// Its first step runs inside StartRoutine. It also awaits another Routine (runs it to its end first) and a
// std::shared_ptr<AsyncOperation> (resumes when the operation is done). It ends with its component, when its object
// is deactivated, or when stopped; a stopped routine is never resumed again and its frame is freed once it is
// suspended. An exception escaping a routine is logged and ends it.
//
// g++ 12 destroys temporaries inside a co_await operand twice. Keep the operand's temporaries trivial (a lambda
// capturing by reference is fine); a condition that captures something with a destructor (a shared_ptr, a string)
// goes into a named variable first:  engine::WaitUntil wait{[p] { return p->Done(); }}; co_await std::move(wait);
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct WaitAwaiter {
        RoutineTask* task;
        bool await_ready() noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) noexcept {}
        void await_resume() noexcept {}
    };

    struct ChildAwaiter {
        Handle child;
        bool await_ready() noexcept { return !child; }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineTask* task = nullptr;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        WaitAwaiter await_transform(WaitForSeconds w);
        WaitAwaiter await_transform(WaitForSecondsRealtime w);
        WaitAwaiter await_transform(NextFrame);
        WaitAwaiter await_transform(WaitForEndOfFrame);
        WaitAwaiter await_transform(WaitUntil w);
        WaitAwaiter await_transform(std::shared_ptr<AsyncOperation> op);
        ChildAwaiter await_transform(Routine&& child);
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : m_Handle(o.m_Handle) { o.m_Handle = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    explicit operator bool() const { return static_cast<bool>(m_Handle); }

private:
    friend class RoutineScheduler;
    explicit Routine(Handle h) : m_Handle(h) {}
    Handle Release()
    {
        Handle h = m_Handle;
        m_Handle = nullptr;
        return h;
    }

    Handle m_Handle;
};

// The caller's handle of a started routine. Empty when the routine could not start.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsValid() const { return m_Id != 0; }
    // Whether the routine is still waiting or running.
    bool IsRunning() const;
    void Reset() { m_Id = 0; }
    uint64_t Id() const { return m_Id; }
    bool operator==(const RoutineHandle&) const = default;

private:
    friend class RoutineScheduler;
    explicit RoutineHandle(uint64_t id) : m_Id(id) {}
    uint64_t m_Id = 0;
};

} // namespace engine
