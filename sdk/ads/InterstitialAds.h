#pragma once

#include "sdk/ads/AdEvent.h"
#include "sdk/ads/BaseAds.h"
#include "sdk/core/ParamValue.h"
#include "sdk/core/StatusManager.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class LumaMaxAdsManager;
}

namespace Lumafen {

// The custom data of a show as the native side takes it: one JSON object (null without data).
std::string CustomDataJson(const ParamMap* customData);

// The base of the interstitial strategies that load and show through the native ads manager. The manager's
// interstitial callbacks become static events to which the one strategy in use subscribes; the base abandons loads
// that hang past a remote time-out, shows a chosen cached ad, and closes a show that the manager neither confirms
// nor refuses within a second. Main thread only: the back end posts every native callback there first.
class InterstitialAds : public BaseAds {
public:
    static constexpr std::string_view TAG = "LumaAdsInter";
    // The watchdog's wait, in seconds.
    static constexpr float kDismissWatchdogSeconds = 1.0f;
    // The code of the failure that an abandoned load reports.
    static constexpr int32_t kTimeoutErrorCode = -99999;

    using OneTextEvent = AdEvent<const std::string&>;
    using TwoTextEvent = AdEvent<const std::string&, const std::string&>;

    // One per manager callback: ad JSON, or (unit id, error JSON) and (ad JSON, error JSON) for the failures. They
    // outlive every strategy, also at the process's exit, so a strategy can always take its handlers out.
    static inline OneTextEvent& mOnInterstitialAdDisplayedEvent = *new OneTextEvent();
    static inline OneTextEvent& mOnInterstitialAdHiddenEvent = *new OneTextEvent();
    static inline TwoTextEvent& mOnInterstitialAdDisplayFailedEvent = *new TwoTextEvent();
    static inline OneTextEvent& mOnInterstitialAdRevenuePaidEvent = *new OneTextEvent();
    static inline TwoTextEvent& mOnInterstitialAdLoadFailedEvent = *new TwoTextEvent();
    static inline OneTextEvent& mOnInterstitialAdLoadedEvent = *new OneTextEvent();
    static inline OneTextEvent& mOnInterstitialAdClickedEvent = *new OneTextEvent();

    // Seconds between two sweeps of expired cached ads.
    static constexpr float kExpirySweepSeconds = 300.0f;

    // Whether the mediation SDK reports itself initialised; the back end fills it. Unset counts as initialised.
    static inline std::function<bool()> MediationInitialized;

    ~InterstitialAds() override;

    virtual bool IsInterstitialReady() = 0;
    // Whether a new waterfall cycle should start.
    virtual bool ShouldRequest() = 0;
    // Marks the best fill of the cycle as winner and ends the cycle.
    virtual void SetWinner() = 0;
    using BaseAds::SetWinner;
    // Whether an ad will be shown (after `delay` seconds); `onDismissHandler` runs once when it closes.
    virtual bool ShowInterstitial(const std::string& placement, const ParamMap* customData,
                                  std::function<void()> onDismissHandler, float delay) = 0;

    // Raises the event of the callback named exactly `function`; other names do nothing. From the back end's
    // router, on the main thread.
    static void HandleBackgroundCallback(const std::string& function, const std::string& args,
                                         const std::string& args1 = {});

    // Abandons every load in flight for at least "loading_task_timeout" seconds (default 600).
    void CheckLoadingTaskTimeout();
    bool IsLoadTimeOut(const engine::DateTime& loadStartTime) const;
    // Drops the load in the manager, reports it, and fails it with code -99999 as the manager would.
    void CancelTheLoadTask(const std::string& unitId);
    // Shows the cached ad through the manager, the watchdog armed first, and marks a full-screen ad on screen.
    void ShowInterstitialAds(const LumaAdInfo& ad, const std::string& placement, const ParamMap& customData);
    // Arms the watchdog for this ad and placement.
    void DismissTask(const LumaAdInfo& ad, const std::string& placement, const ParamMap& customData);
    // Runs `callback` after the watchdog's wait unless CancelDismissTask comes first.
    void StartDismissTask(std::function<void()> callback);
    // Disarms the watchdog; a step already due does nothing.
    void CancelDismissTask();
    bool IsDismissTaskArmed() const { return m_DismissArmed != 0; }

    // Forgets every subscriber of the static events (a simulated restart in tests).
    static void ResetProcessState();

    // Every fill of the current waterfall cycle, cached or not.
    std::vector<LumaAdInfo> cachedAdList;
    // The floor of the current request: unit id, "_", keywords.
    std::string waterfallConfig;
    // The same text for the highest floor; empty without floors.
    std::string topConfig;
    std::function<void()> onDismissHandler;
    // The ad of the latest revenue callback.
    std::optional<LumaAdInfo> cachedInterAdInfo;
    std::optional<InterLogicConfig::Config> logicConfig;
    DelayedCallHandle dismissTaskHandle;
    // When each load in flight started (local time).
    std::map<std::string, engine::DateTime> loadingAdTimeDict;
    std::vector<std::string> cancelAdList;

protected:
    // This strategy's own ad is on screen. Its resume and hide handling read this, never the flag shared with the
    // other formats, so a rewarded video is never taken for a closing interstitial.
    bool m_OnScreen = false;
    InterstitialAds();

    // Handlers of the manager's callbacks, subscribed by SubscribeEvents.
    virtual void OnInterstitialAdLoadedEvent(const std::string& json) = 0;
    virtual void OnInterstitialAdLoadFailedEvent(const std::string& unitId, const std::string& errorJson) = 0;
    virtual void OnInterstitialAdDisplayedEvent(const std::string& json) = 0;
    virtual void OnInterstitialAdDisplayFailedEvent(const std::string& json, const std::string& errorJson) = 0;
    virtual void OnInterstitialAdRevenuePaidEvent(const std::string& json) = 0;
    virtual void OnInterstitialAdHiddenEvent(const std::string& json) = 0;
    virtual void OnInterstitialAdClickedEvent(const std::string& json) = 0;
    virtual void OnApplicationResumeEvent() = 0;

    // Takes the floors, when given and not empty, and names the highest one as `topConfig`.
    void SetFloors(const std::vector<AdConfigInfo>* floors);
    // Subscribes the seven handlers and the resume handler, for the life of this strategy.
    void SubscribeEvents();
    // The number of cached ads that the reports carry.
    virtual int CacheSize() const;

    // The manager's JSON as records; a text that does not parse is logged and reads as an empty record.
    static LumaAdInfo DeserializeAdInfo(const std::string& json);
    static LumaAdError DeserializeAdError(const std::string& json);
    static platform::LumaMaxAdsManager& Manager();

    // "ad_request", "ad_filled" or "ad_request_failed" of format INTER.
    static void ReportRequest(const std::string& eventName, const std::string& config, const std::string& type,
                              const std::string& key, int cacheSize, const std::string& failReason,
                              const std::string& waterfall, double revenue);
    // One lifecycle step of `ad`, not rewarded, impression time 0; the request key is the showing one unless
    // another is given.
    void ReportLifecycle(AdLifecycle step, const LumaAdInfo& ad, const std::string& failReason, int cacheSize,
                         int storageTime, const std::string* key = nullptr) const;
    // Calls and clears the dismiss handler.
    void CallDismissHandler();
    // Stamps a fill with the request that asked it and the fill time.
    static void StampFill(LumaAdInfo& ad, const std::string& type, const std::string& key);

    // The show of a chosen cached ad: keeps the handler, sends "ad_show", "interstitial_ad_trigger" and
    // "interstitial_ad_show" (with "ad_load_state" when given), takes the ad out of the caches and shows it after
    // `delay` seconds.
    void StartShow(const LumaAdInfo& ad, const std::string& placement, const ParamMap* customData,
                   std::function<void()> handler, float delay, const std::string* adLoadState);
    // The events of a show request that finds no ad.
    static void SendNoAdEvents(const std::string& placement, const std::string* adLoadState);
    // Takes every ad cached longer than the expiry age out of both caches and destroys it in the manager.
    void DropExpiredAds();
    // Marks the best fill of the cycle (the earliest on a tie) as winner, in the caches too; false for an empty
    // cycle. The cycle's list is left as it is.
    bool MarkCycleWinner();
    // Schedules `sweep` every expiry period for the life of this strategy.
    void RepeatExpirySweep(std::function<void()> sweep);

    // One waterfall request of that floor and kind, unless one is in flight.
    void RequestFloor(const AdConfigInfo& config, LoadState state);
    // A waterfall fill: parsed, logged, the load slot freed, stamped with its request.
    LumaAdInfo TakeWaterfallFill(const std::string& json);
    // A waterfall failure: parsed, logged, the load slot freed and reported.
    LumaAdError TakeWaterfallFailure(const std::string& unitId, const std::string& errorJson);
    // After a fill: the cycle ends on the top floor, on a fill without revenue, without floors, or when no floor
    // above the current one is left; otherwise the next floor is asked.
    void ContinueCycle(const LumaAdInfo& fill);
    // A show the manager could not display: the watchdog off, the ad off screen and reported, the key forgotten and
    // a new cycle when one should start. The dismiss handler is left to the caller.
    void CloseFailedShow(const std::string& json, const std::string& errorJson);
    // SetWinner, then a new cycle when one should start.
    void EndCycle();
    // Whether the mediation SDK and the manager are ready.
    bool ManagerReady();
    static void LogAd(const char* event, const LumaAdInfo& ad, bool withWaterfall);

    // The ecpm of the floor of the current waterfall request (0 for the base unit); a climb asks only above it.
    double requestEcpm = 0.0;

private:
    std::vector<uint64_t> m_Subscriptions;
    // The armed watchdog's number, 0 when none is armed.
    uint64_t m_DismissArmed = 0;
    uint64_t m_NextDismiss = 0;
};

} // namespace Lumafen
