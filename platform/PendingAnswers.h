#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <vector>

namespace platform {

// The calls a fake holds until the test answers them, oldest first. Safe to use from any thread; the taken call
// runs outside the lock, so it may call the fake again.
template <typename T> class PendingAnswers {
public:
    void Push(T call)
    {
        std::lock_guard lock(m_Mutex);
        m_Calls.push_back(std::move(call));
    }
    // The oldest waiting call, taken out; nothing when none waits.
    std::optional<T> TakeOldest()
    {
        std::lock_guard lock(m_Mutex);
        if (m_Calls.empty())
            return std::nullopt;
        std::optional<T> call(std::move(m_Calls.front()));
        m_Calls.pop_front();
        return call;
    }
    int Count() const
    {
        std::lock_guard lock(m_Mutex);
        return static_cast<int>(m_Calls.size());
    }
    // What `pick` gives for each waiting call, oldest first.
    template <typename Pick> auto Map(Pick pick) const
    {
        std::lock_guard lock(m_Mutex);
        std::vector<decltype(pick(m_Calls.front()))> out;
        for (const auto& call : m_Calls)
            out.push_back(pick(call));
        return out;
    }
    void Clear()
    {
        std::lock_guard lock(m_Mutex);
        m_Calls.clear();
    }

private:
    mutable std::mutex m_Mutex;
    std::deque<T> m_Calls;
};

} // namespace platform
