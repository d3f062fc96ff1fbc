#pragma once

#include "sdk/ads/AdEnums.h"

#include <map>
#include <string>
#include <utility>

namespace Lumafen {

// The settings record handed to AdManager::Initialize. The game passes a fresh one; the back end fills its ids from
// the SDK's settings, so the fields without a settings counterpart keep their defaults.
struct AdSdkConfig {
    std::string storeURL;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    std::string bannerAdUnitId;
    std::string appOpenAdUnitId;
    std::string amazonAppId;
    std::string amazonBannerId;
    std::string amazonInterstitialAdId;
    std::string amazonRewardedAdId;
    // Seconds between interstitials (and app-open ads), over all placements.
    float frequencyCapping = 0.0f;
    // Seconds between interstitials, per placement.
    std::map<std::string, float> placementsFrequencyCapping;
    AdPosition bannerPosition = AdPosition::Bottom;

    void SetBannerPosition(AdPosition position) { bannerPosition = position; }
    void SetFrequencyCappingForPlacements(std::map<std::string, float> caps) { placementsFrequencyCapping = std::move(caps); }
    void SetFrequencyCapping(float seconds) { frequencyCapping = seconds; }
    void SetAppOpenAdUnitId(std::string id) { appOpenAdUnitId = std::move(id); }
    void SetInterstitialAdUnitId(std::string id) { interstitialAdUnitId = std::move(id); }
    void SetRewardedAdUnitId(std::string id) { rewardedAdUnitId = std::move(id); }
    void SetBannerAdUnitId(std::string id) { bannerAdUnitId = std::move(id); }
    void SetStoreURL(std::string url) { storeURL = std::move(url); }
    void SetAmazonAppId(std::string id) { amazonAppId = std::move(id); }
    void SetAmazonBannerId(std::string id) { amazonBannerId = std::move(id); }
    void SetAmazonInterstitialAdId(std::string id) { amazonInterstitialAdId = std::move(id); }
    void SetAmazonRewardedAdId(std::string id) { amazonRewardedAdId = std::move(id); }
};

} // namespace Lumafen
