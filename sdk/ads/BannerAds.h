#pragma once

#include "sdk/ads/AdEnums.h"
#include "sdk/ads/AdEvent.h"
#include "sdk/core/ParamValue.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {
enum class MediationBannerPosition : int32_t;
struct MediationEvent;
} // namespace platform

namespace Lumafen {

// The app's one banner. The back end starts it once when banners are enabled; "banner_logic_config" decides
// whether it lives in the native ads manager or in the mediation SDK (optionally behind a header-bidding pre-bid).
// It follows the game's wish (AdsImpl::IsBannerShown), carries custom data, routes the native manager's banner
// callbacks and reports banner revenue. Static; its state lives for the process. Main thread only.
class BannerAds {
public:
    BannerAds() = delete;

    static constexpr std::string_view TAG = "LumaAdsBanner";
    // The network whose revenue is not reported.
    static constexpr std::string_view kUnreportedNetwork = "QuindoAds";

    // One per routed native callback: ad JSON, or (ad JSON, error JSON) for the load failure.
    static inline AdEvent<const std::string&> mOnBannerAdExpandedEvent;
    static inline AdEvent<const std::string&> mOnBannerAdCollapsedEvent;
    static inline AdEvent<const std::string&> mOnBannerAdRevenuePaidEvent;
    static inline AdEvent<const std::string&, const std::string&> mOnBannerAdLoadFailedEvent;
    static inline AdEvent<const std::string&> mOnBannerAdLoadedEvent;
    static inline AdEvent<const std::string&> mOnBannerAdClickedEvent;

    static void InitBannerAds(const std::string& adUnitId, const std::string& amazonAppId,
                              const std::string& amazonSlotId, AdPosition bannerPosition);
    // Hands the custom data first, then shows; nothing once destroyed.
    static void ShowBanner();
    static void HideBanner();
    // Terminal: later starts, shows and pre-bid answers do nothing.
    static void DestroyBanner();
    // Adds "app_version" and hands the data over as JSON.
    static void SetBannerCustomData(const ParamMap* customData);
    static bool IsBannerLoaded() { return isBannerLoaded; }
    // "0,{safe top},0,0" for a top banner, else "0,0,0,0".
    static std::string GetSafeMargins();
    static platform::MediationBannerPosition retrieveBannerPosition(AdPosition position);
    // Raises the event of the banner callback named exactly `function`; other names do nothing.
    static void HandleBackgroundCallback(const std::string& function, const std::string& args,
                                         const std::optional<std::string>& args1);

    static bool IsAndroidBanner() { return isAndroidBanner; }
    static bool IsDestroyed() { return isDestroyed; }
    static const ParamMap& BannerCustomData() { return bannerCustomData; }

    // Forgets everything (a simulated restart in tests).
    static void ResetProcessState();

private:
    static void InitLumaBanner();
    static void InitializeBannerAds();
    static void InitializeMaxBannerAds();
    static void OnMediationEvent(const platform::MediationEvent& event);
    static void ReportRevenue(const std::string& unitId, double revenue, const std::string& network,
                              const std::string& format, const std::string& placement);

    static inline std::string adUnitId;
    static inline std::string amazonSlotId;
    static inline std::string amazonAppId;
    static inline AdPosition bannerPosition = AdPosition::Bottom;
    static inline bool isDestroyed = false;
    static inline bool isBannerLoaded = false;
    static inline bool isAndroidBanner = false;
    static inline bool isStarted = false;
    static inline ParamMap bannerCustomData;
};

} // namespace Lumafen
