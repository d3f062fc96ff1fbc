/*
 * Keeps the interstitial cache filled and closes shows. Load callbacks drive the requests: a fill
 * is recorded and handed to ContinueCycle, while a failure is answered according to loadState.
 * ShouldRequest gates the new cycles that start after a show, after a backoff and on the expiry
 * sweep. A show can be closed by the hidden callback or by the app's resume; both test and clear
 * m_OnScreen, so whichever runs first does the closing work.
 */
#include "sdk/ads/InterstitialAdsCsv7.h"

#include "engine/app/Clock.h"
#include "platform/LumaMaxAdsManager.h"
#include "sdk/ads/AdConst.h"
#include "sdk/ads/AdText.h"
#include "sdk/ads/AdsImpl.h"
#include "sdk/ads/FloorChoice.h"
#include "sdk/core/AnalyticsManager.h"
#include "sdk/core/LumaLogger.h"

#include <algorithm>
#include <cmath>

namespace Lumafen {

namespace {

constexpr size_t kCacheLimit = 3;
constexpr int kWinnerLimit = 2;
constexpr int kMaxBackoffPower = 6;

} // namespace

// The parameter adsInfoList hides the member of that name and is null when no floor configuration
// was read. Floors and subscriptions come before the first LoadAd, since the unit choice reads the
// floors and the answer arrives as an event.
InterstitialAdsCsv7::InterstitialAdsCsv7(const std::string& baseAdId, const std::string& amazonInterstitialAdId,
                                         const std::vector<AdConfigInfo>* adsInfoList,
                                         std::optional<InterLogicConfig::Config> logicConfig)
{
    this->baseAdId = baseAdId;
    amazonSlotId = amazonInterstitialAdId;
    this->logicConfig = logicConfig;
    AnalyticsManager::UserProperty(AdConst::InterstitialUserProperty, "csv7");
    SetFloors(adsInfoList);
    SubscribeEvents();
    LoadAd(0.0, LoadState::WIN);
    CheckCacheExpired();
}

// A baseRevenue of 0.0 marks the start of a cycle, where the best recent fill picks the floor;
// another value asks for the next step up. With floors 5, 10 and 20, a best of 12 starts at 10,
// and a fill of 12 then leads to 20. Without floors, or without history at the start, the base
// unit is used with floor 0.
std::optional<AdConfigInfo> InterstitialAdsCsv7::GetAdUnitId(double baseRevenue)
{
    if (adsInfoList.empty())
        return AdConfigInfo{baseAdId, 0.0, ""};
    if (baseRevenue != 0.0)
        return LowestFloorAbove(adsInfoList, baseRevenue);
    const double best = GetHistoryMaxRevenue(AdFormat::INTER);
    if (best == 0.0)
        return AdConfigInfo{baseAdId, 0.0, ""};
    return HighestFloorWithin(adsInfoList, best);
}

void InterstitialAdsCsv7::LoadAd(const AdConfigInfo& config, LoadState state) { RequestFloor(config, state); }

bool InterstitialAdsCsv7::IsInterstitialReady()
{
    return ManagerReady();
}

bool InterstitialAdsCsv7::ShowInterstitial(const std::string& placement, const ParamMap* customData,
                                           std::function<void()> handler, float delay)
{
    CheckLoadingTaskTimeout();
    const bool ready = IsInterstitialReady();
    if (ready) {
        // A ready manager may still offer no ad; that also ends in SendNoAdEvents, and the handler
        // is dropped uncalled.
        if (const auto ad = GetOptimalAd()) {
            StartShow(*ad, placement, customData, std::move(handler), delay, nullptr);
            return true;
        }
    } else {
        LumaLogger::Log(TAG, "Interstital not ready");
    }
    SendNoAdEvents(placement, nullptr);
    return false;
}

bool InterstitialAdsCsv7::ShouldRequest()
{
    if (adsInfoList.empty())
        return lumaAdsList.size() < kCacheLimit;
    const auto winners = std::count_if(lumaAdsList.begin(), lumaAdsList.end(),
                                       [](const LumaAdInfo& ad) { return ad.isWinner; });
    LumaLogger::Log(TAG, "winner size " + std::to_string(winners) + ", cache size " +
                             std::to_string(lumaAdsList.size()));
    // Both limits must be met to stop: two winners among two ads still request, and so does one
    // winner among three, which lets the cache grow past kCacheLimit.
    return winners < kWinnerLimit || lumaAdsList.size() < kCacheLimit;
}

void InterstitialAdsCsv7::SetWinner()
{
    if (!MarkCycleWinner())
        return;
    // Here cache_size counts the fills gathered in cachedAdList, not the ads in lumaAdsList, so
    // the event has to go out before the list is cleared.
    AnalyticsManager::SendEvent("winner_result",
                                ParamMap{{"ad_format", ParamName(AdFormat::INTER)},
                                         {"cache_size", static_cast<int32_t>(cachedAdList.size())}});
    cachedAdList.clear();
}

void InterstitialAdsCsv7::CheckCacheExpired()
{
    RepeatExpirySweep([this] {
        LumaLogger::Log(TAG, "CheckCacheExpired");
        DropExpiredAds();
        if (ShouldRequest())
            LoadAd(0.0, LoadState::WIN);
    });
}

void InterstitialAdsCsv7::OnInterstitialAdLoadedEvent(const std::string& json)
{
    LumaAdInfo ad = TakeWaterfallFill(json);
    // A fill outside the native cache stays out of lumaAdsList and of the revenue history that
    // picks the next starting floor, but it still joins cachedAdList as part of the cycle.
    if (ad.isCached) {
        lumaAdsList.push_back(ad);
        SetHistoryRevenue(AdFormat::INTER, ad.revenue);
    }
    cachedAdList.push_back(ad);
    ReportRequest("ad_filled", waterfallConfig, requestType, requestKey, CacheSize(), "", ad.waterfall, ad.revenue);
    ContinueCycle(ad);
}

void InterstitialAdsCsv7::OnInterstitialAdLoadFailedEvent(const std::string& unitId, const std::string& errorJson)
{
    TakeWaterfallFailure(unitId, errorJson);
    switch (loadState) {
    case LoadState::BASE:
        // Raised before use: a count going from 0 to 1 gives a delay of 2, from 2 to 3 a delay of
        // 8, and from the sixth on it stays at 64.
        retryAttempt += 1;
        StatusManager::Invoke(WhileAlive([this] {
                                  if (ShouldRequest())
                                      LoadAd(0.0, LoadState::WIN);
                              }),
                              static_cast<float>(std::exp2(std::min(kMaxBackoffPower, retryAttempt))));
        break;
    case LoadState::TOP:
        EndCycle();
        break;
    case LoadState::WIN:
        // The base unit is tried at once, without backoff; if it fails too, the BASE case takes
        // over.
        LoadAd(AdConfigInfo{baseAdId, 0.0, ""}, LoadState::BASE);
        break;
    }
}

void InterstitialAdsCsv7::OnInterstitialAdDisplayedEvent(const std::string& json)
{
    CancelDismissTask();
    LogAd("OnInterstitialAdDisplayedEvent", DeserializeAdInfo(json), true);
}

void InterstitialAdsCsv7::OnInterstitialAdDisplayFailedEvent(const std::string& json, const std::string& errorJson)
{
    CloseFailedShow(json, errorJson);
    StatusManager::ContinueWithOnMainThread(WhileAlive([this] { CallDismissHandler(); }));
}

void InterstitialAdsCsv7::OnInterstitialAdRevenuePaidEvent(const std::string& json)
{
    const LumaAdInfo ad = DeserializeAdInfo(json);
    // The hidden and resume handlers test this flag before closing the show. The ad is kept below
    // because the resume event brings no ad data of its own.
    m_OnScreen = true;
    AdsImpl::AdShown = true;
    cachedInterAdInfo = ad;
    LogAd("OnInterstitialAdRevenuePaidEvent", ad, true);
    ReportLifecycle(AdLifecycle::RevenuePaid, ad, "", CacheSize(), GetStorageTime());
}

void InterstitialAdsCsv7::OnInterstitialAdHiddenEvent(const std::string& json)
{
    CancelDismissTask();
    StatusManager::ContinueWithOnMainThread(WhileAlive([this, json] {
        const LumaAdInfo ad = DeserializeAdInfo(json);
        LogAd("OnInterstitialAdHiddenEvent", ad, false);
        // False when the resume handler has already closed the show; the dismiss report, the
        // refill and the handler are then not repeated.
        if (m_OnScreen) {
            m_OnScreen = false;
            AdsImpl::AdShown = false;
            ReportLifecycle(AdLifecycle::Dismiss, ad, "", -1, 0);
            ClearShowedReqeustKey("");
            if (ShouldRequest())
                LoadAd(0.0, LoadState::WIN);
            CallDismissHandler();
        }
        MarkAdHidden(ad.placement);
    }));
}

void InterstitialAdsCsv7::OnInterstitialAdClickedEvent(const std::string& json)
{
    LogAd("OnInterstitialAdClickedEvent", DeserializeAdInfo(json), false);
}

void InterstitialAdsCsv7::OnApplicationResumeEvent()
{
    CancelDismissTask();
    // The delay of 0.5 gives a hidden callback time to close the show first; if the flag is still
    // set afterwards, the show is closed here.
    StatusManager::Invoke(WhileAlive([this] {
                              if (!m_OnScreen) {
                                  LumaLogger::Log(TAG, "OnApplicationResumeEvent");
                                  return;
                              }
                              m_OnScreen = false;
                              AdsImpl::AdShown = false;
                              CallDismissHandler();
                              // Copied before ClearShowedReqeustKey, since the dismiss report
                              // below still needs the key.
                              const std::string key = showingRequestKey;
                              ClearShowedReqeustKey("");
                              if (ShouldRequest())
                                  LoadAd(0.0, LoadState::WIN);
                              if (cachedInterAdInfo) {
                                  const LumaAdInfo& ad = *cachedInterAdInfo;
                                  LogAd("OnApplicationResumeEvent", ad, false);
                                  ReportLifecycle(AdLifecycle::Dismiss, ad, "", -1, 0, &key);
                                  MarkAdHidden(ad.placement);
                              }
                              cachedInterAdInfo.reset();
                          }),
                          0.5f);
}

} // namespace Lumafen
