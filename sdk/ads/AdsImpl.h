#pragma once

#include "sdk/ads/AdSdkConfig.h"
#include "sdk/core/ParamValue.h"

#include <functional>
#include <map>
#include <string>

namespace Lumafen {

// A rewarded offer's props: name to count.
using RewardList = std::map<std::string, int32_t>;

// The ads back end behind AdManager, over the mediation SDK. Created once by the facade and kept for the process.
// Main thread only.
class AdsImpl {
public:
    // A full-screen ad is on screen; the interstitial, app-open and rewarded strategies set and clear it.
    static inline bool AdShown = false;
    // The game wants a banner visible; AdManager sets it, the banner reads it.
    static inline bool IsBannerShown = false;

    virtual ~AdsImpl() = default;

    virtual void Initialize(const AdSdkConfig& config) = 0;
    virtual bool IsInitialized() = 0;
    virtual bool IsRewardedAvailable() = 0;
    // `rewardCallback` gets the earned flag; the answer is whether an ad will be shown.
    virtual bool ShowRewardedVideo(const std::string& placement, const RewardList& rewardList,
                                   const ParamMap* customData, std::function<void(bool)> rewardCallback) = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual bool ShowInterstitial(const std::string& placement, const ParamMap* customData,
                                  std::function<void()> onDismissHandler, float delay) = 0;
    virtual bool ShowAppOpenInterstitial(const std::string& placement, const ParamMap* customData,
                                         std::function<void()> onDismissHandler, float delay) = 0;
    virtual bool IsAppOpenAdReady() = 0;
    virtual bool ShowAppOpenAd(const std::string& placement, const ParamMap* customData,
                               std::function<void()> onDismissHandler) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void SetBannerCustomData(const ParamMap* customData) = 0;
    virtual void RemoveBanner() = 0;
    virtual bool IsBannerEnabled() = 0;
    virtual bool IsBannerLoaded() = 0;
};

} // namespace Lumafen
