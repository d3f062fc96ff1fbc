#pragma once

#include "sdk/core/AnalyticsPlatform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Lumafen {

class FacebookPlatform;
class FirebasePlatform;

// The one door through which the game and the SDK send analytics. Every call fans out, synchronously and in the
// order the back-ends became ready, to the registered back-ends. Until the main back-end is ready, events and user
// properties are kept in the stored preferences (so they survive a restart) and sent in their sending order once
// it is; the other calls are dropped. Static; its state lives for the process. Main thread only.
class AnalyticsManager {
public:
    AnalyticsManager() = delete;

    static constexpr std::string_view CACHED_EVENT_KEY = "lumafen_event_cache_key";
    static constexpr std::string_view CACHED_PROPERTY_KEY = "lumafen_property_cache_key";
    // Most events (and, apart, user properties) kept before start-up; beyond it the oldest are dropped.
    static constexpr size_t kMaxCachedItems = 200;

    // Runs the session start, then starts the main and the social back-ends; `onInitializeComplete` runs once the
    // main back-end is ready and the cache has been sent. Once per process: a later call does nothing, and its
    // callback is dropped.
    static void Initialize(std::function<void()> onInitializeComplete);
    static bool IsInitialized();
    // The social back-end; null before Initialize.
    static std::shared_ptr<FacebookPlatform> FB();
    // The first registered back-end that is a T, or null.
    template <class T> static std::shared_ptr<T> GetAnalyticsPlatform()
    {
        for (const auto& platform : Platforms())
            if (auto typed = std::dynamic_pointer_cast<T>(platform))
                return typed;
        return nullptr;
    }

    // Each back-end gets an empty map of its own.
    static void SendEvent(const std::string& eventName);
    // Each back-end gets the same map; null sends the event without parameters.
    static void SendEvent(const std::string& eventName, const ParamMap* parameters);
    static void SendEvent(const std::string& eventName, const ParamMap& parameters);
    // The value travels as the parameter "param".
    static void SendEvent(const std::string& eventName, const ParamValue& param);
    // Each back-end gets a one-entry map {eventParam: param}.
    static void SendEvent(const std::string& eventName, const std::string& eventParam, const ParamValue& param);
    static void UserProperty(const std::string& name, const std::string& value);
    static void SetUserId(const std::string& userId);
    static void SendException(const std::exception& exception);
    static void EarnVirtualCurrency(const std::string& currency, int32_t value, const std::string& type,
                                    const std::string& cart);
    static void SpendVirtualCurrency(const std::string& currency, int32_t value, const std::string& type,
                                     const std::string& cart);
    // Hand-offs to the event-rules engine.
    static void LevelComplete(int levelId);
    static void SetABUserProperty(const std::string& name, const std::string& param, const std::string& value);

    // The registered back-ends, in the order they became ready.
    static std::vector<std::shared_ptr<AnalyticsPlatform>> Platforms();
    // Forgets everything this process held (a simulated restart in tests); the stored caches are kept.
    static void ResetProcessState();

private:
    static void OnMainReady(const std::shared_ptr<FirebasePlatform>& main, std::function<void()> onInitializeComplete);
    static void Replay();
    static void CacheEvent(const std::string& eventName, const ParamMap* parameters);
    static void CacheProperty(const std::string& name, const std::string& value);
};

} // namespace Lumafen
