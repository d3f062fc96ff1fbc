/*
 * Keeps a map from message name to listener vector and delivers each raise from a copy of that
 * vector. Both TriggerEvent overloads hand Raise a lambda that builds the EventInfo, and Raise
 * runs it only after finding listeners, so a raise that nobody hears builds none. RemoveEvent
 * drops a name together with its last listener, which lets HasEvent answer with a plain lookup.
 */
#include "game/core/EventManager.h"

#include <algorithm>

namespace game {

void EventManager::RegisterEvent(std::string_view eventName, EventCallback callback)
{
    if (eventName.empty() || !callback)
        return;
    auto it = m_EventDict.find(eventName);
    if (it == m_EventDict.end())
        it = m_EventDict.emplace(std::string(eventName), EventDelegateCallback{}).first;
    it->second.push_back(std::move(callback));
}

void EventManager::RemoveEvent(std::string_view eventName, const EventCallback& callback)
{
    auto it = m_EventDict.find(eventName);
    if (it == m_EventDict.end())
        return;
    EventDelegateCallback& listeners = it->second;
    // Searching from the back finds the newest duplicate: removing A from A, B, A leaves A, B. A
    // reverse iterator's base() lies one past its element, hence the std::next before erasing.
    auto last = std::find(listeners.rbegin(), listeners.rend(), callback);
    if (last != listeners.rend())
        listeners.erase(std::next(last).base());
    if (listeners.empty())
        m_EventDict.erase(it);
}

void EventManager::TriggerEvent(std::string_view eventName, std::any value)
{
    Raise(eventName, [&] { return EventInfo(std::string(eventName), std::move(value)); });
}

void EventManager::TriggerEvent(std::string_view eventName, std::vector<std::any> valueDic)
{
    Raise(eventName, [&] { return EventInfo(std::string(eventName), std::move(valueDic)); });
}

void EventManager::RemoveAllEvent()
{
    m_EventDict.clear();
}

bool EventManager::HasEvent(std::string_view eventName) const
{
    return m_EventDict.find(eventName) != m_EventDict.end();
}

size_t EventManager::ListenerCount(std::string_view eventName) const
{
    auto it = m_EventDict.find(eventName);
    return it == m_EventDict.end() ? 0 : it->second.size();
}

void EventManager::Raise(std::string_view eventName, const std::function<EventInfo()>& makeInfo)
{
    auto it = m_EventDict.find(eventName);
    if (it == m_EventDict.end() || it->second.empty())
        return;
    // Listeners may register or remove during the raise; this raise keeps the list it started with.
    const EventDelegateCallback snapshot = it->second;
    const EventInfo info = makeInfo();
    for (const EventCallback& listener : snapshot)
        listener(info);
}

} // namespace game
