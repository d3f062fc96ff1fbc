#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

enum class WaitKind { None, GameTime, RealTime, NextFrame, EndOfFrame, Until, Async };

// One started routine with its stack of nested routines (the innermost last); only the innermost waits.
struct RoutineTask {
    uint64_t id = 0;
    Component* owner = nullptr;
    std::shared_ptr<LifeToken> ownerLife;
    std::vector<Routine::Handle> stack;

    WaitKind wait = WaitKind::None;
    int64_t untilMicros = 0;
    uint64_t yieldFrame = 0;
    bool yieldedAtEndOfFrame = false;
    std::function<bool()> condition;
    std::shared_ptr<AsyncOperation> operation;

    bool running = false;   // inside resume right now
    bool stopped = false;   // asked to stop; freed once suspended
    bool completed = false; // the outermost routine returned
    bool failed = false;
    bool finished = false;  // frames freed, waiting to be pruned
};

// Runs the routines and named delayed calls of one engine, in start order. Main thread only.
class RoutineScheduler {
public:
    explicit RoutineScheduler(Engine& engine) : m_Engine(engine) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(uint64_t id);
    void StopAll(Component* owner);
    bool IsRunning(uint64_t id) const;
    size_t RunningCount() const;

    // The frame loop's routine step, and the step after drawing.
    void ResumeFrame();
    void ResumeEndOfFrame();

    void Invoke(Component* owner, std::string name, float seconds, std::function<void()> action);
    void CancelInvoke(Component* owner, std::string_view name);
    void CancelAllInvokes(Component* owner);
    bool IsInvoking(const Component* owner, std::string_view name) const;
    bool IsInvoking(const Component* owner) const;
    void RunDueInvokes();

    // Frees everything (engine shutdown).
    void Clear();

    // Used by the awaiters: record what the innermost routine of `task` now waits for.
    void SetWait(RoutineTask* task, WaitKind kind, int64_t untilMicros = 0);

private:
    struct DelayedCall {
        uint64_t sequence;
        Component* owner;
        std::shared_ptr<LifeToken> ownerLife;
        std::string name;
        int64_t dueMicros;
        uint64_t frame;
        std::function<void()> action;
        bool cancelled = false;
    };

    void Resume(RoutineTask* task);
    void Finish(RoutineTask* task);
    void Prune();
    bool IsReady(const RoutineTask& task) const;

    Engine& m_Engine;
    std::vector<std::unique_ptr<RoutineTask>> m_Tasks;
    std::vector<std::shared_ptr<DelayedCall>> m_Calls;
    uint64_t m_NextId = 1;
    uint64_t m_NextCallSequence = 1;
    bool m_InEndOfFrame = false;
    int m_Depth = 0; // nesting of resume loops, so pruning waits for the outermost
};

} // namespace engine
