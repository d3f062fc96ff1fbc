#pragma once

#include "engine/json/Json.h"
#include "sdk/ads/AdsImpl.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Lumafen {

// One entry of the remote campaign block list: installs from `campaign` lose their first `block_num` interstitial
// requests.
struct AdBlock {
    std::string campaign;
    int32_t block_num = 0;
};
// Missing fields keep their defaults; a field of the wrong type throws engine::JsonReadError.
void from_json(const engine::Json& json, AdBlock& block);

// The facade through which the game asks for ads: it creates the one ads back end at start-up, forwards show
// requests and banner commands to it, answers availability, keeps the pending rewarded-result handler, and blocks
// the first interstitials of installs from listed campaigns. Requests made before the back end is ready are
// answered false and reported as not initialised. Static; its state lives for the process. Main thread only.
class AdManager {
public:
    AdManager() = delete;

    // Makes the ads back end: the mediation back end unless replaced (tests install fakes). Without one,
    // Initialize leaves the ads off.
    static std::function<std::unique_ptr<AdsImpl>()> CreateBackend;

    static bool IsInited();
    // Creates and starts the back end once; later calls do nothing.
    static void Initialize(const AdSdkConfig& adConfig);
    static bool IsInitialized();
    // Whether an interstitial will be shown (after `delay` seconds); `onDismissHandler` runs when it closes.
    static bool ShowInterstitial(const std::string& placement, const ParamMap* customData = nullptr,
                                 std::function<void()> onDismissHandler = nullptr, float delay = 0.0f);
    // The campaign block: true when this request is one the install's campaign loses.
    static bool ShouldBlockAd();
    static bool ShowAppOpenInterstitial(const std::string& placement, const ParamMap* customData = nullptr,
                                        std::function<void()> onDismissHandler = nullptr, float delay = 0.0f);
    static bool IsRewardAdReady();
    // Whether a rewarded video will be shown; `rewardHandler` then gets the earned flag, replacing any earlier one.
    // A refused request forgets its handler and leaves the pending one in place.
    static bool ShowRewardedAd(const std::string& placement, const RewardList& rewardList,
                               const ParamMap* customData, std::function<void(bool)> rewardHandler);
    // The rewarded strategies' result: the pending handler gets the flag and is cleared.
    static void VideoCallback(bool isSuccess);
    static void ClearRewardHandler();
    static bool ShowAppOpenAd(const std::string& placement, const ParamMap* customData = nullptr,
                              std::function<void()> onDismissHandler = nullptr);
    static bool IsAdShown();
    // The wish is kept even before the back end is ready; the banner follows it once it exists.
    static void ShowBanner();
    static void HideBanner();
    static void SetBannerCustomData(const ParamMap* customData);
    static bool IsBannerLoaded();

    // The back end, or null.
    static AdsImpl* Backend();
    // Forgets the back end, the block list, the pending handler and the two flags (a simulated restart in tests).
    static void ResetProcessState();

private:
    using FullScreenShow = bool (AdsImpl::*)(const std::string&, const ParamMap*, std::function<void()>, float);
    // The campaign block, then the back end's show, else the not-initialised report.
    static bool ShowFullScreen(FullScreenShow show, const std::string& placement, const ParamMap* customData,
                               std::function<void()> onDismissHandler, float delay);
    static void SendNotInitialized(const char* triggerEvent, AdFormat format, const std::string& placement);
};

} // namespace Lumafen
