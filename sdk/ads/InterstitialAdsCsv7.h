#pragma once

#include "sdk/ads/InterstitialAds.h"

namespace Lumafen {

// The default interstitial strategy: a small cache of ads held by the native ads manager, filled by a price-floor
// waterfall. A cycle starts with one request whose floor follows the recent fill revenues and climbs, after each
// fill, to the lowest floor above that beats the fill's revenue, until the top floor fills, a fill has no revenue,
// no higher floor is left or a higher-floor request fails; the cycle's best fill is its winner. New cycles start
// while fewer than two winners or fewer than three ads are cached. A show takes the cached ad of the highest
// revenue; cached ads older than 30 minutes are dropped on a sweep every 300 s. Created once by the back end.
class InterstitialAdsCsv7 : public InterstitialAds {
public:
    // Loads at once and starts the expiry sweep.
    InterstitialAdsCsv7(const std::string& baseAdId, const std::string& amazonInterstitialAdId,
                        const std::vector<AdConfigInfo>* adsInfoList,
                        std::optional<InterLogicConfig::Config> logicConfig);

    using BaseAds::LoadAd;
    std::optional<AdConfigInfo> GetAdUnitId(double baseRevenue) override;
    void LoadAd(const AdConfigInfo& config, LoadState loadState) override;
    bool IsInterstitialReady() override;
    bool ShowInterstitial(const std::string& placement, const ParamMap* customData,
                          std::function<void()> onDismissHandler, float delay) override;
    bool ShouldRequest() override;
    void SetWinner() override;
    using BaseAds::SetWinner;
    // Schedules the next expiry sweep.
    void CheckCacheExpired();

protected:
    void OnInterstitialAdLoadedEvent(const std::string& json) override;
    void OnInterstitialAdLoadFailedEvent(const std::string& unitId, const std::string& errorJson) override;
    void OnInterstitialAdDisplayedEvent(const std::string& json) override;
    void OnInterstitialAdDisplayFailedEvent(const std::string& json, const std::string& errorJson) override;
    void OnInterstitialAdRevenuePaidEvent(const std::string& json) override;
    void OnInterstitialAdHiddenEvent(const std::string& json) override;
    void OnInterstitialAdClickedEvent(const std::string& json) override;
    void OnApplicationResumeEvent() override;
};

} // namespace Lumafen
