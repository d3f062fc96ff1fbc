#pragma once

#include "sdk/ads/Ad.h"
#include "sdk/ads/AdConfigInfo.h"
#include "sdk/ads/AdEnums.h"
#include "sdk/ads/LumaAdInfo.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Lumafen {

// The base of the price-floor waterfalls (interstitial and rewarded): the caches of ready ads, the floor list, the
// recent fill revenues kept in the stored preferences per format, the choice of the best cached ad, and the name of
// each request by its layer and step ("{layer}_{step}").
class BaseAds : public Ad {
public:
    // The floor for a request that follows a fill of `baseRevenue` (0: a new cycle); none when nothing is to be
    // asked.
    virtual std::optional<AdConfigInfo> GetAdUnitId(double baseRevenue) = 0;
    // Starts a request of that floor and kind.
    virtual void LoadAd(const AdConfigInfo& config, LoadState loadState) = 0;

    // Asks the floor that GetAdUnitId gives for `revenue`; without history the request is a BASE one whatever was
    // asked. Nothing happens when there is no floor. Strategies bring it into scope with `using BaseAds::LoadAd`.
    void LoadAd(double revenue, LoadState loadState);

    // Appends a cached fill's revenue (stored per format as floats under "history_max_{format}_revenue_{i}",
    // oldest first), keeping the latest `historySize`. A history kept by an earlier run is read in first, so a
    // restart adds to it instead of overwriting it.
    void SetHistoryRevenue(AdFormat adFormat, double revenue);
    // The largest recent fill revenue, 0 without history; the stored history is read in when the list is empty.
    double GetHistoryMaxRevenue(AdFormat adFormat);
    // The cached ad with the highest revenue, waterfall cache first, ties to the earliest; none when both are empty.
    std::optional<LumaAdInfo> GetOptimalAd() const;
    // The request type of the request about to be made, from `loadState` and whether history and floors exist.
    std::string InitRequestType();
    // Marks the one of higher revenue as winner (the base one on a tie), the only one when one is given; then
    // clears `baseAd`.
    void SetWinner(LumaAdInfo* base, LumaAdInfo* top);

    // Removes the ad named by its unit and cache time from the caches; false when neither held it.
    bool RemoveCachedAd(const LumaAdInfo& ad);

    std::vector<LumaAdInfo> lumaAdsList;
    std::vector<LumaAdInfo> safeAdList;
    std::vector<double> historyRevenueList;
    // Index 0 the highest floor.
    std::vector<AdConfigInfo> adsInfoList;
    LoadState loadState = LoadState::WIN;
    int retryAttempt = 0;
    bool isLoadingAd = false;
    std::optional<LumaAdInfo> baseAd;
    std::string requestType;
    int requestLayer = 0;
    int requestStep = 0;
    int64_t historySize = 3;

protected:
    // Reads the stored history of the format into the list when the list is empty.
    void LoadHistory(AdFormat adFormat);
    // The stored key of one history entry.
    static std::string HistoryKey(const char* pattern, AdFormat adFormat, size_t index);
};

} // namespace Lumafen
