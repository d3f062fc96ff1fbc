/*
 * Runs delayed actions one at a time on a single worker thread. After queues an item under the
 * mutex and wakes Run, which picks the earliest due item, sleeps until that moment and then runs
 * it. The destructor sets the stop flag, wakes the worker and joins it.
 */
#include "platform/TimedQueue.h"

#include <algorithm>

namespace platform {

TimedQueue::~TimedQueue()
{
    {
        std::lock_guard lock(m_Mutex);
        m_Stopping = true;
        m_Items.clear();
    }
    m_Wake.notify_all();
    if (m_Thread.joinable())
        m_Thread.join();
}

void TimedQueue::After(std::chrono::milliseconds delay, std::function<void()> action)
{
    {
        std::lock_guard lock(m_Mutex);
        if (m_Stopping || !action)
            return;
        m_Items.push_back({std::chrono::steady_clock::now() + delay, m_NextOrder++, std::move(action)});
        if (!m_Thread.joinable())
            m_Thread = std::thread([this] { Run(); });
    }
    m_Wake.notify_all();
}

void TimedQueue::Run()
{
    std::unique_lock lock(m_Mutex);
    while (!m_Stopping) {
        if (m_Items.empty()) {
            m_Wake.wait(lock);
            continue;
        }
        auto next = std::min_element(m_Items.begin(), m_Items.end(), [](const Item& a, const Item& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        // A copy: while waiting, After may grow the list and move the item.
        const auto due = next->due;
        if (due > std::chrono::steady_clock::now()) {
            // Any wake-up goes round the loop to pick again, since an item due earlier may have
            // arrived meanwhile.
            m_Wake.wait_until(lock, due);
            continue;
        }
        std::function<void()> action = std::move(next->action);
        m_Items.erase(next);
        // The action runs without the lock, so it can call After itself.
        lock.unlock();
        action();
        lock.lock();
    }
}

} // namespace platform
