#pragma once

#include "game/core/Delegate.h"
#include "game/core/EventInfo.h"
#include "game/core/Singleton.h"

#include <any>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// A listener of the event bus. Make it from the subscribing component and its method so that the same pair
// removes it again: EventCallback(this, &ComboController::OnGameOver).
using EventCallback = Delegate<void(const EventInfo&)>;
// The listeners of one message, in registration order; a listener registered twice is in it twice.
using EventDelegateCallback = std::vector<EventCallback>;

// The game's event bus: string-named messages (the constants of EventName) delivered synchronously, in
// registration order, to every listener of the name. A raise calls the listeners as they stood when it began;
// listeners may raise other messages, which complete first. A listener that throws ends the raise and the
// exception goes back to the raiser. Main thread only.
class EventManager : public Singleton<EventManager> {
public:
    EventManager() = default;

    // Appends `callback` to the name's listeners; ignored for an empty name or an empty callback.
    void RegisterEvent(std::string_view eventName, EventCallback callback);
    // Removes the last registration equal to `callback`; the name goes when its last listener does.
    void RemoveEvent(std::string_view eventName, const EventCallback& callback);
    // Raises the message with one value (an empty std::any for none).
    void TriggerEvent(std::string_view eventName, std::any value = {});
    // Raises the message with a list of values in EventInfo::ValueList and no Value.
    void TriggerEvent(std::string_view eventName, std::vector<std::any> valueDic);
    // Forgets every name and listener.
    void RemoveAllEvent();

    // Whether the name has listeners.
    bool HasEvent(std::string_view eventName) const;
    // The number of registrations of the name.
    size_t ListenerCount(std::string_view eventName) const;

private:
    void Raise(std::string_view eventName, const std::function<EventInfo()>& makeInfo);

    std::map<std::string, EventDelegateCallback, std::less<>> m_EventDict;
};

} // namespace game
