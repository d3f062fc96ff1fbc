#pragma once

#include "sdk/ads/InterstitialAds.h"

namespace Lumafen {

// The price-floor waterfall with a second loader beside it: the default-unit loader requests the base unit on its
// own, outside the waterfall's single request slot, and keeps its fills in the default cache (`safeAdList`) with
// a revenue history of their own. The waterfall then only climbs floors. Two variants share it: the eager one
// (InterstitialAdsCsv7_2) runs the loader from the start and never asks the base unit itself; the lazy one
// (InterstitialAdsCsv7_3) asks the base unit as a waterfall unit until its first failed climb switches the loader
// on. Reports count both caches together.
class DefaultUnitWaterfall : public InterstitialAds {
public:
    // The request type of default-unit requests.
    static constexpr const char* kDefaultRequestType = "10-0";
    // How many default-unit fill revenues are kept.
    static constexpr size_t kDefaultHistorySize = 3;

    using BaseAds::LoadAd;
    std::optional<AdConfigInfo> GetAdUnitId(double baseRevenue) override;
    void LoadAd(const AdConfigInfo& config, LoadState loadState) override;
    bool IsInterstitialReady() override;
    bool ShowInterstitial(const std::string& placement, const ParamMap* customData,
                          std::function<void()> onDismissHandler, float delay) override;
    bool ShouldRequest() override;
    void SetWinner() override;
    using BaseAds::SetWinner;

    // The default-unit loader: one request of the base unit when the caches leave room.
    void LaunchSafeProcess();
    // Appends a default-unit fill revenue (stored as floats under "history_max_INTER_revenue_{i}_df"); a history
    // stored by an earlier run is read in first.
    void SetDFHistoryRevenue(double revenue);
    double GetDFHistoryMaxRevenue();
    // The member name of the running request's kind, else "Wait" while a base retry is pending, else "Stop".
    std::string GetLoadState() const;
    void SendNoAdEvent(const std::string& placement);
    // Schedules the next expiry sweep.
    void CheckCacheExpired();

    std::vector<double> dfHistoryRevenueList;
    int safeRetryAttempt = 0;
    std::string safeRequestKey;
    // Only the lazy variant sets these two.
    bool isWaittingForRetry = false;
    bool shouldLaunchSafeProgress = false;

protected:
    enum class Variant { Eager, Lazy };

    DefaultUnitWaterfall(Variant variant, const std::string& baseAdId, const std::string& amazonInterstitialAdId,
                         const std::vector<AdConfigInfo>* adsInfoList,
                         std::optional<InterLogicConfig::Config> logicConfig);
    // The first load and the sweep; the variants call it last in their constructors.
    void Begin();

    void OnInterstitialAdLoadedEvent(const std::string& json) override;
    void OnInterstitialAdLoadFailedEvent(const std::string& unitId, const std::string& errorJson) override;
    void OnInterstitialAdDisplayedEvent(const std::string& json) override;
    void OnInterstitialAdDisplayFailedEvent(const std::string& json, const std::string& errorJson) override;
    void OnInterstitialAdRevenuePaidEvent(const std::string& json) override;
    void OnInterstitialAdHiddenEvent(const std::string& json) override;
    void OnInterstitialAdClickedEvent(const std::string& json) override;
    void OnApplicationResumeEvent() override;
    int CacheSize() const override;

    // The lazy variant's revenue to climb from: the first default ad's, else the best default fill.
    double GetCurrentDFRevenue();

private:
    bool IsLazy() const { return m_Variant == Variant::Lazy; }
    // Whether a fill or failure of `unitId` belongs to the default loader.
    bool IsDefaultLoaderUnit(const std::string& unitId) const;
    void OnDefaultFill(LumaAdInfo ad);
    void OnDefaultFailure(const LumaAdError& error);
    // The lazy variant's history size: the day configuration's, else the remote value.
    void RefreshHistorySize();
    void LogHistory() const;
    // The close of a shown ad, shared by the hidden and resume steps.
    void AfterClose();

    Variant m_Variant;
};

// The waterfall with a default-unit loader that runs from the start (interstitial logic 2).
class InterstitialAdsCsv7_2 : public DefaultUnitWaterfall {
public:
    InterstitialAdsCsv7_2(const std::string& baseAdId, const std::string& amazonInterstitialAdId,
                          const std::vector<AdConfigInfo>* adsInfoList,
                          std::optional<InterLogicConfig::Config> logicConfig);
    // The waterfall revenue history is empty.
    bool IsFirstAd() const { return historyRevenueList.empty(); }
};

// The waterfall whose default-unit loader starts at the first failed climb (interstitial logic 3).
class InterstitialAdsCsv7_3 : public DefaultUnitWaterfall {
public:
    InterstitialAdsCsv7_3(const std::string& baseAdId, const std::string& amazonInterstitialAdId,
                          const std::vector<AdConfigInfo>* adsInfoList,
                          std::optional<InterLogicConfig::Config> logicConfig);
    using DefaultUnitWaterfall::GetCurrentDFRevenue;
};

} // namespace Lumafen
