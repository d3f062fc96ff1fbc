#pragma once

#include "sdk/ads/RewardedAds.h"

namespace Lumafen {

// The single-unit rewarded strategy: one base unit kept loaded, failed loads retried after 2, 4, ... 64 s, a new
// load after every close.
class RewardedAdsCsv1 : public RewardedAds {
public:
    // Loads the unit at once.
    RewardedAdsCsv1(const std::string& baseAdId, const std::string& amazonRewardedAdId);

    // The mediation SDK is initialised and the base unit holds an ad.
    bool IsRewardedAdReady();
    // Loads the base unit unless it holds an ad; nothing before the mediation SDK is initialised.
    void RequestRewardedVideo();

protected:
    bool IsAvailableToShow() override { return IsRewardedAdReady(); }
    std::string ChooseShowUnit() override { return baseAdId; }
    int ShowCacheCount() override { return 1; }
    int RevenueCacheSize() override { return 0; }
    void OnLoaded(const platform::MediationEvent& event) override;
    void OnLoadFailed(const platform::MediationEvent& event) override;
    void NextLoad(const std::string&) override { RequestRewardedVideo(); }
};

} // namespace Lumafen
