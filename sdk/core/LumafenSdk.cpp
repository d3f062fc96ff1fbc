/*
 * Starts the SDK's services in a fixed order and resets them together. Initialize stores the debug
 * flag, connects the hooks and gives the rest of the chain to the analytics start as a callback.
 * Inside it attribution and remote configuration are started one after the other, and the consent
 * flow takes the game's completion along as its own callback.
 */
#include "sdk/core/LumafenSdk.h"

#include "sdk/core/AnalyticsHooks.h"
#include "sdk/core/AnalyticsManager.h"
#include "sdk/core/AttributionManager.h"
#include "sdk/core/EventManager.h"
#include "sdk/core/FirebaseMessage.h"
#include "sdk/core/FirebaseRemoteConfig.h"
#include "sdk/core/LumaEventHandler.h"
#include "sdk/core/LumaLogger.h"
#include "sdk/core/LumafenSettings.h"
#include "sdk/core/PrivacyManager.h"
#include "sdk/core/RateReviewManager.h"
#include "sdk/core/SdkHooks.h"
#include "sdk/core/StatusManager.h"
#include "platform/LumaUtils.h"

#include <utility>

namespace Lumafen {

namespace {

void Log(std::string_view message) { LumaLogger::Log(LumafenSdk::TAG, message); }

} // namespace

void LumafenSdk::ConnectHooks()
{
    SdkHooks::SendException = [](const std::exception& exception) { AnalyticsManager::SendException(exception); };
    // The settings are looked up at each call instead of being captured, so the hook still works
    // after the settings were reset.
    SdkHooks::AndroidTopAdsConfig = [] { return LumafenSettings::Instance().TopAdsConfig(); };
    SdkHooks::AppVersionCode = [] {
        const std::shared_ptr<platform::LumaUtils> utils = platform::LumaUtils::Current();
        // Without a platform helper the version code reads as 0.
        return utils ? utils->getVersionCode() : 0;
    };
    // The rules engine fills the status manager's day flags, the remote-configuration start and the counters.
    EventManager::ConnectHooks();
}

void LumafenSdk::Initialize(bool isDebugMode, std::function<void()> completeCallback)
{
    IsDebugMode = isDebugMode;
    // Has to come before the first log line, which would be dropped while the stored switch is
    // off. Passing false also clears a switch left on by an earlier run.
    LumaLogger::SetVerboseLogging(isDebugMode);
    Log("SDK Initialize Start");
    ConnectHooks();

    // The lambda is mutable so that it can move the completion on to the consent step; it can hand
    // it over once only.
    AnalyticsManager::Initialize([completeCallback = std::move(completeCallback)]() mutable {
        Log("Analytics Init Complete");
        AttributionManager::Initialize(IsDebugMode);
        Log("AppsFlyer Init Complete");
        FirebaseRemoteConfig::Initialization();
        Log("RemoteConfig Init Complete");
        PrivacyManager::InitializeUMPAndATTFlow([completeCallback = std::move(completeCallback)] {
            Log("Privacy UMP and ATT Init Complete");
            if (completeCallback)
                completeCallback();
        });
    });
}

void LumafenSdk::SetDebugMode(bool isDebugMode)
{
    IsDebugMode = isDebugMode;
    LumaLogger::SetVerboseLogging(isDebugMode);
}

void LumafenSdk::ResetProcessState()
{
    IsDebugMode = false;
    SdkHooks::Reset();
    AnalyticsHooks::Reset();
    LumaEventHandler::ResetProcessState();
    StatusManager::ResetProcessState();
    AnalyticsManager::ResetProcessState();
    FirebaseMessage::ResetProcessState();
    FirebaseRemoteConfig::ResetProcessState();
    PrivacyManager::ResetProcessState();
    LumafenSettings::ResetProcessState();
    AttributionManager::ResetProcessState();
    EventManager::ResetProcessState();
    RateReviewManager::ResetProcessState();
}

} // namespace Lumafen
