#pragma once

#include <exception>
#include <functional>
#include <string>

namespace Lumafen {

// Where the SDK's core services reach parts of the SDK that are built on top of them (the event-rules engine, the
// settings, the analytics facade's exception report). The SDK start wires these once; unset hooks do nothing,
// which is what the tests rely on. Main thread only.
struct SdkHooks {
    // The event-rules engine's day flags, which the session start clears and sets when it counts a new day.
    static inline std::function<void(bool)> SetActiveEventStatus;
    static inline std::function<void(bool)> SetConActiveEventStatus;
    // The event-rules engine: run the active-day, consecutive-day and session rules now.
    static inline std::function<void()> TriggerRemoteConfigEvents;
    // The event-rules engine: remote values were activated; parse the rule lists again on their next use.
    static inline std::function<void()> OnConfigUpdated;
    // The settings' top-ads JSON; empty or unset keeps the SDK's own default.
    static inline std::function<std::string()> AndroidTopAdsConfig;
    // An exception report through analytics (dropped there while analytics is not started).
    static inline std::function<void(const std::exception&)> SendException;
    // The installed app's version code, from the native helper; unset reads 0.
    static inline std::function<int()> AppVersionCode;

    // Clears every hook.
    static void Reset()
    {
        SetActiveEventStatus = nullptr;
        SetConActiveEventStatus = nullptr;
        TriggerRemoteConfigEvents = nullptr;
        OnConfigUpdated = nullptr;
        AndroidTopAdsConfig = nullptr;
        SendException = nullptr;
        AppVersionCode = nullptr;
    }
};

} // namespace Lumafen
