#pragma once

#include "engine/core/DateTime.h"
#include "sdk/ads/AdConfigInfo.h"
#include "sdk/ads/AdsImpl.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class LumaBackgroundCallback;
struct MediationSdkConfiguration;
} // namespace platform

namespace Lumafen {

class AppOpenAds;
class InterstitialAds;
class InterstitialAdsCsv1;
class RewardedAdsCsv1;
class RewardedAdsCsv3;
class RewardedAdsCsv7;
class RewardedAdsCsv8;

// The ads back end over the mediation SDK, the header-bidding SDK and the native ads manager. Initialize starts
// them; when the mediation SDK reports ready, the ready step reads the floors, picks one interstitial and one
// rewarded strategy by remote keys, starts the banner (and app-open ads when a unit is set) and opens the
// rewarded history's session entry. Afterwards it forwards the facade's questions and shows to the strategy that
// exists, caps interstitials and app-open ads by time, and routes the native manager's callbacks to the banner or
// the interstitials. AdManager makes the one instance and keeps it for the process. Main thread only.
//
// The strategies it makes: InterstitialAdsCsv1(unit, biddingSlot); InterstitialAdsCsv7, InterstitialAdsCsv7_2 and
// InterstitialAdsCsv7_3(unit, biddingSlot, const std::vector<AdConfigInfo>* floors, logicConfig);
// RewardedAdsCsv1(unit, biddingSlot); RewardedAdsCsv3, RewardedAdsCsv7 and RewardedAdsCsv8(unit, biddingSlot,
// const std::vector<AdConfigInfo>* floors); AppOpenAds(unit). Each starts its first load from its constructor.
class LumafenMaxAdsImpl : public AdsImpl {
public:
    static constexpr const char* TAG = "LumaAdsInter";

    LumafenMaxAdsImpl();
    ~LumafenMaxAdsImpl() override;

    // Starts everything; the rest follows in the ready step.
    void Initialize(const AdSdkConfig& config) override;
    bool IsInitialized() override;
    bool IsRewardedAvailable() override;
    bool ShowRewardedVideo(const std::string& placement, const RewardList& rewardList, const ParamMap* customData,
                           std::function<void(bool)> rewardCallback) override;
    bool IsInterstitialReady() override;
    // Refused while the placement's or the global cap holds.
    bool ShowInterstitial(const std::string& placement, const ParamMap* customData,
                          std::function<void()> onDismissHandler, float delay) override;
    // Always false.
    bool ShowAppOpenInterstitial(const std::string& placement, const ParamMap* customData,
                                 std::function<void()> onDismissHandler, float delay) override;
    bool IsAppOpenAdReady() override;
    // Refused (and reported as capped) while the global cap holds.
    bool ShowAppOpenAd(const std::string& placement, const ParamMap* customData,
                       std::function<void()> onDismissHandler) override;
    void ShowBanner() override;
    void HideBanner() override;
    void SetBannerCustomData(const ParamMap* customData) override;
    void RemoveBanner() override;
    // "banner_enable" (default true) and a banner unit configured.
    bool IsBannerEnabled() override;
    bool IsBannerLoaded() override;

    // A native manager callback, from any thread: posted to the main thread, then routed by its name ("Banner" in
    // it: the banner; any other: the interstitials).
    static void HandleBackgroundCallback(const std::string& function, const std::string& args,
                                         const std::optional<std::string>& args1);
    // The one callback object handed to the native manager.
    static std::shared_ptr<platform::LumaBackgroundCallback> BackgroundCallback();

    // The interstitial day configuration from "inter_config_with_lifecycle" by install day; none when absent or
    // malformed (reported as an exception).
    static std::optional<InterLogicConfig::Config> ResolveInterConfig();

    // What the ready step made, for tests and the debug views.
    const AdSdkConfig& Config() const { return adSdkConfig; }
    const std::optional<TopAdConfig>& Floors() const { return topAdConfig; }
    InterstitialAds* Interstitial() const { return interstitialAdsImpl.get(); }
    InterstitialAdsCsv1* InterstitialCsv1() const { return interstitialAdsCsv1Impl.get(); }
    RewardedAdsCsv1* RewardedCsv1() const { return rewardedAdsCsv1Impl.get(); }
    RewardedAdsCsv3* RewardedCsv3() const { return rewardedAdsCsv3Impl.get(); }
    RewardedAdsCsv7* RewardedCsv7() const { return rewardedAdsCsv7Impl.get(); }
    RewardedAdsCsv8* RewardedCsv8() const { return rewardedAdsCsv8Impl.get(); }
    AppOpenAds* AppOpen() const { return appOpenAdsImpl.get(); }
    bool IsReady() const { return m_Ready; }

private:
    void InitAmazon();
    void OnSdkInitialized(const platform::MediationSdkConfiguration& configuration);
    void DeserializeTopAdConfig();
    void SetConsentStatus(bool enabled);
    // Seconds between now and `since`, absolute; huge (never capped) when `since` is the minimum date.
    static double SecondsSince(const engine::DateTime& since);

    AdSdkConfig adSdkConfig;
    std::optional<TopAdConfig> topAdConfig;
    std::unique_ptr<InterstitialAds> interstitialAdsImpl;
    std::unique_ptr<InterstitialAdsCsv1> interstitialAdsCsv1Impl;
    std::unique_ptr<RewardedAdsCsv1> rewardedAdsCsv1Impl;
    std::unique_ptr<RewardedAdsCsv3> rewardedAdsCsv3Impl;
    std::unique_ptr<RewardedAdsCsv7> rewardedAdsCsv7Impl;
    std::unique_ptr<RewardedAdsCsv8> rewardedAdsCsv8Impl;
    std::unique_ptr<AppOpenAds> appOpenAdsImpl;
    int64_t m_RewardedStrategy = 0;
    uint64_t m_InitSubscription = 0;
    bool m_Ready = false;
};

} // namespace Lumafen
