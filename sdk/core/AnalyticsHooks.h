#pragma once

#include <functional>
#include <string>

namespace Lumafen {

// Where analytics reaches the ad counters and the event-rules engine, which are built on top of it. The SDK start
// wires these once; unset hooks do nothing, which is what the tests rely on. Main thread only.
struct AnalyticsHooks {
    // Counts one event sent to the main back-end ("lumafen_event_sent_" + name).
    static inline std::function<void(const std::string& eventName)> CountEvent;
    // The event-rules engine's level rules.
    static inline std::function<void(int levelId)> HandleLevelSuccessEvent;
    // The event-rules engine's once-only A/B user property.
    static inline std::function<void(const std::string& name, const std::string& param, const std::string& value)>
        ABUserProperty;

    // Clears every hook.
    static void Reset()
    {
        CountEvent = nullptr;
        HandleLevelSuccessEvent = nullptr;
        ABUserProperty = nullptr;
    }
};

} // namespace Lumafen
