#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Lumafen {

// A multicast action: handlers subscribed in order, raised in that order. A subscription is named by the number
// Subscribe returns, so an owner that goes away can take its handler out again. A handler may subscribe or
// unsubscribe while the event is being raised; the change applies from the next raise. Main thread only.
template <typename... Args> class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    uint64_t Subscribe(Handler handler)
    {
        m_Handlers.emplace_back(++m_NextId, std::move(handler));
        return m_NextId;
    }
    void Unsubscribe(uint64_t id)
    {
        std::erase_if(m_Handlers, [id](const auto& entry) { return entry.first == id; });
    }
    bool HasSubscribers() const { return !m_Handlers.empty(); }
    void Raise(Args... args) const
    {
        const auto handlers = m_Handlers;
        for (const auto& [id, handler] : handlers)
            handler(args...);
    }
    void Clear() { m_Handlers.clear(); }

private:
    std::vector<std::pair<uint64_t, Handler>> m_Handlers;
    uint64_t m_NextId = 0;
};

} // namespace Lumafen
