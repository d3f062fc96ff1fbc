#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A multicast callback of the UI widgets (a button's click, a slider's value change). Listeners are called in the
// order they were added; a listener may add or remove listeners while it runs (the change applies from the next
// call). AddListener returns an id for RemoveListener, since functions cannot be compared.
template <typename... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener listener)
    {
        if (!listener)
            return 0;
        const int id = ++m_NextId;
        m_Listeners.emplace_back(id, std::move(listener));
        return id;
    }
    void RemoveListener(int id)
    {
        std::erase_if(m_Listeners, [id](const auto& entry) { return entry.first == id; });
    }
    void RemoveAllListeners() { m_Listeners.clear(); }
    size_t ListenerCount() const { return m_Listeners.size(); }

    void Invoke(Args... args) const
    {
        const auto listeners = m_Listeners;
        for (const auto& entry : listeners)
            entry.second(args...);
    }

private:
    std::vector<std::pair<int, Listener>> m_Listeners;
    int m_NextId = 0;
};

} // namespace engine
