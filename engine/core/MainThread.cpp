/*
 * Keeps a mutex-guarded queue of actions that Post fills and Drain empties a batch at a time
 * through Guard, so an action that throws does not stop those after it.
 */
#include "engine/core/MainThread.h"

#include "engine/core/Engine.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"

#include <exception>
#include <mutex>
#include <vector>

namespace engine {

namespace {
std::mutex g_Mutex;
std::vector<std::function<void()>> g_Queue;
} // namespace

void MainThread::Post(std::function<void()> action)
{
    if (!action)
        return;
    std::lock_guard lock(g_Mutex);
    g_Queue.push_back(std::move(action));
}

bool MainThread::IsMainThread()
{
    Engine* engine = Engine::Current();
    return engine && engine->MainThreadId() == std::this_thread::get_id();
}

int MainThread::Drain()
{
    std::vector<std::function<void()>> batch;
    {
        // Swapping the queue out lets actions run without the lock: one that calls Post does not
        // deadlock, and its action waits for the next Drain.
        std::lock_guard lock(g_Mutex);
        batch.swap(g_Queue);
    }
    for (auto& action : batch) {
        Guard::Call("Posted action", action);
    }
    return static_cast<int>(batch.size());
}

void MainThread::Clear()
{
    std::lock_guard lock(g_Mutex);
    g_Queue.clear();
}

} // namespace engine
