/*
 * Runs the real ads back end against scripted fakes. SetUp installs the fakes as the current
 * services, starts analytics and the session, then clears the ads statics; TearDown undoes this. A
 * test normally sets remote values first, calls StartAds, and then moves time with Advance or lets
 * posted work run with Settle.
 */
#include "tests/sdk/support/AdsProcess.h"

#include "engine/app/Clock.h"
#include "sdk/ads/Ad.h"
#include "sdk/ads/AdManager.h"
#include "sdk/ads/AdsImpl.h"
#include "sdk/ads/BannerAds.h"
#include "sdk/ads/InterstitialAds.h"
#include "sdk/ads/LumafenMaxAdsImpl.h"
#include "sdk/ads/MediationCallbacks.h"
#include "sdk/core/StatusManager.h"

#include <algorithm>

namespace sdktest {

void ResetAdsStatics()
{
    Lumafen::AdManager::ResetProcessState();
    // StartAds casts the back end to this type, so the factory has to be in place before the ads
    // are initialized.
    Lumafen::AdManager::CreateBackend = [] { return std::make_unique<Lumafen::LumafenMaxAdsImpl>(); };
    Lumafen::Ad::ResetProcessState();
    Lumafen::InterstitialAds::ResetProcessState();
    Lumafen::InterstitialAds::MediationInitialized = nullptr;
    Lumafen::BannerAds::ResetProcessState();
    Lumafen::MediationCallbacks::ResetProcessState();
    Lumafen::AdsImpl::AdShown = false;
    Lumafen::AdsImpl::IsBannerShown = false;
}

void AdsProcess::SetUp()
{
    StartupProcess::SetUp();
    platform::RemoteConfigService::SetCurrent(remote);
    platform::MediationSdk::SetCurrent(mediation);
    platform::HeaderBiddingSdk::SetCurrent(bidding);
    platform::LumaMaxAdsManager::SetCurrent(manager);
    StartAnalytics();
    // The ads read the first open (install days) and hold the main thread's context from here on.
    Lumafen::StatusManager::SessionStart();
    ResetAdsStatics();
    // Drops the events of the start-up, so CountEvents sees only what the test itself causes.
    analytics->ClearRecords();
}

void AdsProcess::TearDown()
{
    // The strategies go before the fakes they talk to.
    ResetAdsStatics();
    // The reset above installs the factory again, so it can be removed only afterwards.
    Lumafen::AdManager::CreateBackend = nullptr;
    StartupProcess::TearDown();
    platform::RemoteConfigService::SetCurrent(nullptr);
    platform::MediationSdk::SetCurrent(nullptr);
    platform::HeaderBiddingSdk::SetCurrent(nullptr);
    platform::LumaMaxAdsManager::SetCurrent(nullptr);
}

// Merges into the defaults already held: a known key gets the new value, an unknown one is
// appended, and the others stay as they were.
void AdsProcess::SetRemote(const platform::RemoteEntries& values)
{
    platform::RemoteEntries defaults = remote->Store().Defaults();
    for (const auto& [key, value] : values) {
        auto it = std::find_if(defaults.begin(), defaults.end(), [&](const auto& entry) { return entry.first == key; });
        if (it != defaults.end())
            it->second = value;
        else
            defaults.emplace_back(key, value);
    }
    remote->Store().SetDefaults(std::move(defaults));
}

Lumafen::LumafenMaxAdsImpl& AdsProcess::StartAds(const Lumafen::AdSdkConfig& config, bool completeStart)
{
    Lumafen::AdManager::Initialize(config);
    auto* backend = dynamic_cast<Lumafen::LumafenMaxAdsImpl*>(Lumafen::AdManager::Backend());
    if (completeStart) {
        mediation->CompleteInitialization({platform::ConsentFlowUserGeography::Other, "DE"});
        Settle();
    }
    return *backend;
}

void AdsProcess::Advance(double seconds)
{
    constexpr float dt = 0.02f;
    // Rounds to the nearest frame: 1 s makes 50 frames, while 0.005 s makes none.
    const int frames = static_cast<int>(seconds / dt + 0.5);
    for (int i = 0; i < frames; ++i) {
        m_ElapsedSeconds += dt;
        // The clock is set to the start time plus the sum of all Advance calls, so a clock change
        // made by other means is overwritten at the next frame. It moves before the step, so the
        // frame's work already sees the new time.
        SetLocalNow(StartLocal().AddSeconds(m_ElapsedSeconds), StartOffsetHours);
        StepFrames(1, dt);
    }
}

int AdsProcess::CountEvents(const std::string& name) const
{
    const auto names = analytics->EventNames();
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

} // namespace sdktest
