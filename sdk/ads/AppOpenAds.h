#pragma once

#include "sdk/ads/Ad.h"
#include "sdk/core/ParamValue.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {
struct MediationEvent;
}

namespace Lumafen {

// The app-open format on the mediation SDK: one unit kept loaded, shown on request, reloaded after every close,
// failed loads retried after 2, 4, ... 64 s. The back end makes it only when an app-open unit is configured and
// applies the global cap before a show. Main thread only.
class AppOpenAds : public Ad {
public:
    static constexpr std::string_view TAG = "LumaAdsAppOpen";

    // Subscribes to the mediation SDK's app-open events and loads.
    explicit AppOpenAds(std::string baseAdId);
    ~AppOpenAds() override;

    void LoadAd();
    bool IsAppOpenAdReady();
    // Whether the ad is shown; `onDismissHandler` runs once when it closes (hidden or failed).
    bool ShowAppOpenAd(const std::string& placement, const ParamMap* customData, std::function<void()> onDismissHandler);

    int retryAttempt = 0;
    std::function<void()> onDismissHandler;

private:
    void OnEvent(const platform::MediationEvent& event);
    void ReportRequest(const std::string& eventName, double revenue);
    // Ends the show: reload, then the dismiss handler once per show.
    void CloseShow();

    uint64_t m_Subscription = 0;
    // A show is on screen and its dismiss handler has not run yet.
    bool m_ShowOpen = false;
};

} // namespace Lumafen
