#pragma once

#include "sdk/ads/RewardedAds.h"

namespace Lumafen {

// The rewarded strategy of a base unit and one "top" unit: after each base fill it loads the lowest floor above the
// better of that fill's eCPM and the eCPM of all rewarded impressions so far. A show plays the ready top unit unless
// the base ad pays more.
class RewardedAdsCsv3 : public RewardedAds {
public:
    // Loads the base unit at once.
    RewardedAdsCsv3(const std::string& baseAdId, const std::string& amazonRewardedAdId,
                    const std::vector<AdConfigInfo>* floors);

    bool IsBaseRewardedAdReady();
    // Any floor unit holds an ad (asked from the lowest floor up).
    bool IsTopRewardedAdReady();
    void RequestRewardedVideo();
    // Loads `topRewardedAdId` unless it is empty or a floor unit already holds an ad.
    void RequestTopRewardedVideo(const std::string& topRewardedAdId);
    // The lowest floor whose eCPM is above `baseEcpm`, else the highest floor; empty without floors.
    std::string GetTopRewardedAdId(double baseEcpm) const;
    // The unit a show plays: the highest ready floor unless the base ad pays more, else the base unit.
    std::string GetMaxRewardedAd();
    // Ready floor units, plus 1 for a ready base unit.
    int GetCacheSize();
    // The eCPM of the rewarded impressions counted so far (stored sum × 1000 / count), 0 before the first.
    static float HistoryEcpm();

protected:
    bool IsAvailableToShow() override { return IsBaseRewardedAdReady() || IsTopRewardedAdReady(); }
    std::string ChooseShowUnit() override { return GetMaxRewardedAd(); }
    int ShowCacheCount() override { return GetCacheSize(); }
    int RevenueCacheSize() override { return GetCacheSize(); }
    void OnLoaded(const platform::MediationEvent& event) override;
    void OnLoadFailed(const platform::MediationEvent& event) override;
    void NextLoad(const std::string& unit) override;
};

} // namespace Lumafen
