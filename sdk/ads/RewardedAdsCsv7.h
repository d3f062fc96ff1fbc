#pragma once

#include "sdk/ads/RewardedAds.h"

#include <map>

namespace Lumafen {

// The rewarded strategy that keeps several videos: the base unit plus floor units, each holding one ad at most.
// After every fill it loads one unit above the revenue just seen while the cache is below its maximum
// ("rewarded_ad_cache_max"), walking the floors with the stride "rewarded_ad_request_step"; when the cache falls
// below "rewarded_ad_cache_min" it loads again from the history of fill revenues. A show plays the ready ad of the
// highest revenue. RewardedAdsCsv8 differs only in its maximum, its walk and its show choice.
class RewardedAdsCsv7 : public RewardedAds {
public:
    // Loads the base unit at once.
    RewardedAdsCsv7(const std::string& baseAdId, const std::string& amazonRewardedAdId,
                    const std::vector<AdConfigInfo>* floors);

    using RewardedAds::LoadAd;
    // Requests the unit unless it holds an ad, is loading or is on screen.
    void LoadAd(const AdConfigInfo& config, LoadState loadState) override;
    // The floor to load next after a fill of `baseRevenue` (0: from the fill history); none when no unit is free.
    std::optional<AdConfigInfo> GetAdUnitId(double baseRevenue) override;

    // The mediation SDK is initialised and a ready ad can be chosen.
    bool IsRewardedAvailable();
    // The unit to load after a failed history load: the base unit when free, else a free floor above its revenue.
    std::optional<AdConfigInfo> GetBaseAdUnit();
    // The cache is below its minimum (empty, without floors).
    bool ShouldRequest();
    // The ready unit of the highest revenue; empty for none.
    std::string GetMaxRewardedAd();
    // Ready floor units, plus 1 for a ready base unit.
    int GetCacheSize();
    // The unit holds no ready ad.
    bool IsAdIdAvaliable(const std::string& unit);

    // Units whose load is in flight.
    std::vector<std::string> loadingIdList;
    // The unit on screen; empty when none.
    std::string displaying_id;

protected:
    RewardedAdsCsv7(const std::string& baseAdId, const std::string& amazonRewardedAdId,
                    const std::vector<AdConfigInfo>* floors, std::string_view version);

    // The cache size at which fills stop loading more.
    virtual int64_t CacheMax();
    // The walk above a fill of `ecpm`: the first free floor it gives, or -1.
    virtual int TopFloorIndex(double ecpm, int64_t step);
    // A ready floor without ad information may be shown when nothing else is chosen.
    virtual bool ShowsAdsWithoutInfo() const { return true; }

    bool IsAvailableToShow() override { return IsRewardedAvailable(); }
    std::string ChooseShowUnit() override { return GetMaxRewardedAd(); }
    int ShowCacheCount() override { return GetCacheSize(); }
    int RevenueCacheSize() override { return GetCacheSize(); }
    void OnLoaded(const platform::MediationEvent& event) override;
    void OnLoadFailed(const platform::MediationEvent& event) override;
    void NextLoad(const std::string& unit) override;
    void OnShowStarted(const std::string& unit) override { displaying_id = unit; }
    void OnShowEnded() override { displaying_id.clear(); }

    // The first free floor from the highest, or -1.
    int FirstFreeFloor();
    double EcpmOf(const std::string& unit) const;

private:
    // What each load in flight was asked as, so that its answer is handled as its own request.
    struct Request {
        LoadState state = LoadState::BASE;
        std::string type;
    };
    std::map<std::string, Request> m_Requests;
};

} // namespace Lumafen
