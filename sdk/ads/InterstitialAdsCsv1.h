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

// The single-unit interstitial of the remote test switch "ads_single_interstitial_test": one base unit loaded and
// shown through the mediation SDK's own interstitials, no floors or caches. It keeps one ad loaded, retries failed
// loads after 2, 4, ... 64 s and loads again after every close. It tracks its own show, so only its own close
// events (or the return to the app while its ad is up) end it, and the dismiss handler runs once per show. Created
// once by the back end; main thread only.
class InterstitialAdsCsv1 : public Ad {
public:
    static constexpr std::string_view TAG = "LumaAdsInter";

    // Subscribes to the mediation SDK's interstitial events and the resume event, then loads.
    InterstitialAdsCsv1(const std::string& baseAdId, const std::string& amazonInterstitialAdId);
    ~InterstitialAdsCsv1() override;

    // A load of the unit, after a pre-bid the first time when a bidding slot is set.
    void LoadAd();
    // Whether the ad will be shown after `delay` seconds; `onDismissHandler` runs once when it closes.
    bool ShowInterstitialAd(const std::string& placement, const ParamMap* customData,
                            std::function<void()> onDismissHandler, float delay);
    // The mediation SDK holds a ready interstitial of the unit.
    bool IsInterstitialAdReady();
    // This strategy's ad is on screen (from the show call until its close).
    bool IsShowing() const { return m_Showing; }

    int retryAttempt = 0;
    bool isFirstLoad = true;
    std::function<void()> onDismissHandler;

private:
    void OnEvent(const platform::MediationEvent& event);
    void OnApplicationResumeEvent();
    void ReportRequest(const std::string& eventName, const std::string& failReason, double revenue);
    // The show ended: shared flag, showing key, next load, the dismiss handler once.
    void CloseShow();

    uint64_t m_Subscription = 0;
    // From the show call (the delay included) until the close.
    bool m_Showing = false;
    // The mediation SDK was asked to show it.
    bool m_OnScreen = false;
};

} // namespace Lumafen
