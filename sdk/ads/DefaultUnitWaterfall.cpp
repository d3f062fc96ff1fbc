/*
 * Runs two interstitial loaders side by side: a waterfall that asks for price floors, and a
 * default loader that keeps ads of the base unit in reserve. Load events are split by
 * IsDefaultLoaderUnit; waterfall results move the cycle through WIN, BASE and TOP requests, while
 * default results refill safeAdList through LaunchSafeProcess. Both feed the revenue history that
 * sets the next floor, and a show takes the best ad from either cache. The eager variant starts
 * both loaders at once, while the lazy one begins with the waterfall. Closing a show, by event or
 * on resume, restarts both through AfterClose.
 */
#include "sdk/ads/DefaultUnitWaterfall.h"

#include "engine/app/Clock.h"
#include "engine/prefs/PlayerPrefs.h"
#include "platform/LumaMaxAdsManager.h"
#include "sdk/ads/AdConst.h"
#include "sdk/ads/AdText.h"
#include "sdk/ads/AdsImpl.h"
#include "sdk/ads/FloorChoice.h"
#include "sdk/core/AnalyticsManager.h"
#include "sdk/core/FirebaseRemoteConfig.h"
#include "sdk/core/LumaLogger.h"

#include <algorithm>
#include <cmath>

namespace Lumafen {

using engine::PlayerPrefs;

namespace {

// New waterfall cycles are held back once this many cached winners are waiting.
constexpr int kWinnerLimit = 2;
// The eager variant backs off to 64 s, the lazy one to 16 s.
constexpr int kEagerBackoffPower = 6;
constexpr int kLazyBackoffPower = 4;
constexpr float kClimbRetrySeconds = 2.0f;
constexpr const char* kIgnoredRevenueNetwork = "QuindoAds";

// Callers raise the attempt count first, so the waits start at 2 s. In the lazy variant attempts 1
// to 5 wait 2, 4, 8, 16 and 16 s.
float Backoff(int power, int attempts) { return static_cast<float>(std::exp2(std::min(power, attempts))); }

} // namespace

DefaultUnitWaterfall::DefaultUnitWaterfall(Variant variant, const std::string& baseAdId,
                                           const std::string& amazonInterstitialAdId,
                                           const std::vector<AdConfigInfo>* adsInfoList,
                                           std::optional<InterLogicConfig::Config> logicConfig)
    : m_Variant(variant)
{
    this->baseAdId = baseAdId;
    amazonSlotId = amazonInterstitialAdId;
    this->logicConfig = logicConfig;
    AnalyticsManager::UserProperty(AdConst::InterstitialUserProperty, IsLazy() ? "csv7.3" : "csv7.2");
    // Floors and history size have to be in place before Begin, because its first LoadAd chooses a
    // floor from them.
    SetFloors(adsInfoList);
    if (IsLazy())
        RefreshHistorySize();
    SubscribeEvents();
}

void DefaultUnitWaterfall::Begin()
{
    // With floors but no history the eager variant gets no floor here and relies on the default
    // loader for its first fill, while the lazy one asks for the base unit as a BASE request.
    LoadAd(0.0, LoadState::WIN);
    if (!IsLazy())
        LaunchSafeProcess();
    CheckCacheExpired();
}

InterstitialAdsCsv7_2::InterstitialAdsCsv7_2(const std::string& baseAdId, const std::string& amazonInterstitialAdId,
                                             const std::vector<AdConfigInfo>* adsInfoList,
                                             std::optional<InterLogicConfig::Config> logicConfig)
    : DefaultUnitWaterfall(Variant::Eager, baseAdId, amazonInterstitialAdId, adsInfoList, logicConfig)
{
    // Started from here, once the base constructor has set the floors and subscribed to the
    // events, so results of the first requests are received.
    Begin();
}

InterstitialAdsCsv7_3::InterstitialAdsCsv7_3(const std::string& baseAdId, const std::string& amazonInterstitialAdId,
                                             const std::vector<AdConfigInfo>* adsInfoList,
                                             std::optional<InterLogicConfig::Config> logicConfig)
    : DefaultUnitWaterfall(Variant::Lazy, baseAdId, amazonInterstitialAdId, adsInfoList, logicConfig)
{
    Begin();
}

int DefaultUnitWaterfall::CacheSize() const { return static_cast<int>(lumaAdsList.size() + safeAdList.size()); }

void DefaultUnitWaterfall::RefreshHistorySize()
{
    // A logic config given at construction takes precedence; otherwise the remote value is read,
    // with 3 as the fallback.
    historySize = logicConfig ? logicConfig->size
                              : FirebaseRemoteConfig::GetLongValue(FirebaseRemoteConfig::history_ad_cache_size, 3);
}

void DefaultUnitWaterfall::LogHistory() const
{
    std::string joined;
    for (size_t i = 0; i < historyRevenueList.size(); ++i)
        joined += (i ? "," : "") + NumberText(historyRevenueList[i]);
    LumaLogger::Log(TAG, "current history revenue " + joined);
}

std::optional<AdConfigInfo> DefaultUnitWaterfall::GetAdUnitId(double baseRevenue)
{
    if (adsInfoList.empty())
        return std::nullopt;
    // Exactly 0 marks a new cycle. Another value is a climb, which looks for the lowest floor
    // above the revenue already reached.
    if (baseRevenue != 0.0)
        return LowestFloorAbove(adsInfoList, baseRevenue);
    const double best = GetHistoryMaxRevenue(AdFormat::INTER);
    if (IsLazy())
        LumaLogger::Log(TAG, "max revenue : " + NumberText(best) + ", history size: " + std::to_string(historySize));
    // A best of 0 means no usable history. The lazy variant then asks for the base unit itself;
    // the eager one returns no floor, which makes LoadAd do nothing.
    if (best == 0.0) {
        if (IsLazy())
            return AdConfigInfo{baseAdId, 0.0, ""};
        return std::nullopt;
    }
    // With floors 10, 5 and 2 and a best recent revenue of 6, the new cycle starts at 5, the
    // highest floor that history suggests can be filled.
    return HighestFloorWithin(adsInfoList, best);
}

void DefaultUnitWaterfall::LoadAd(const AdConfigInfo& config, LoadState state) { RequestFloor(config, state); }

bool DefaultUnitWaterfall::IsInterstitialReady() { return ManagerReady(); }

bool DefaultUnitWaterfall::ShouldRequest()
{
    if (adsInfoList.empty())
        return false;
    const auto isWinner = [](const LumaAdInfo& ad) { return ad.isWinner; };
    auto winners = std::count_if(lumaAdsList.begin(), lumaAdsList.end(), isWinner);
    // The lazy waterfall can put its own base-unit fills into safeAdList, so winners there count
    // as well.
    if (IsLazy())
        winners += std::count_if(safeAdList.begin(), safeAdList.end(), isWinner);
    LumaLogger::Log(TAG, "winner size " + std::to_string(winners) + ", cache size " +
                             std::to_string(lumaAdsList.size()) + " + " + std::to_string(safeAdList.size()));
    return winners < kWinnerLimit;
}

void DefaultUnitWaterfall::SetWinner()
{
    if (!MarkCycleWinner())
        return;
    // The event goes out before the list is cleared, since its "cache_size" is the number of fills
    // collected in this cycle.
    if (!IsLazy())
        AnalyticsManager::SendEvent("winner_result",
                                    ParamMap{{"ad_format", ParamName(AdFormat::INTER)},
                                             {"cache_size", static_cast<int32_t>(cachedAdList.size())}});
    cachedAdList.clear();
}

void DefaultUnitWaterfall::LaunchSafeProcess()
{
    const size_t total = lumaAdsList.size() + safeAdList.size();
    bool load = false;
    if (IsLazy()) {
        // The lazy loader keeps a single reserve ad: one waterfall ad and no default ad still
        // loads, two waterfall ads do not.
        load = safeAdList.empty() && total <= 1 && !baseAdId.empty();
    } else {
        const int64_t limit =
            logicConfig ? logicConfig->size
                        : FirebaseRemoteConfig::GetLongValue(FirebaseRemoteConfig::default_interstitial_cache_size, 3);
        // The eager loader has a limit for its own cache and one for both together. With a limit
        // of 3, two default ads plus one waterfall ad make a total of 3, so it stops although its
        // own cache has room.
        load = static_cast<int64_t>(safeAdList.size()) < limit && total <= 2;
    }
    if (!load) {
        LumaLogger::Log(TAG, "Stop load default ad, total cache size: " + std::to_string(total));
        return;
    }
    // Its own key, so the waterfall's request keeps its own.
    safeRequestKey = NewRequestKey();
    ReportRequest("ad_request", baseAdId, kDefaultRequestType, safeRequestKey, -1, "", "", 0.0);
    LumaLogger::Log(TAG, (IsLazy() ? "Load Default Ad: " : "Load default Ad: ") + baseAdId);
    // The start time is noted before the load is asked for, because the fill or failure erases it
    // again.
    loadingAdTimeDict[baseAdId] = engine::Clock::Now();
    Manager().loadInterstitialMaxAds(baseAdId, amazonSlotId);
}

void DefaultUnitWaterfall::SetDFHistoryRevenue(double revenue)
{
    // Read what an earlier run stored before the first write of this run replaces it.
    if (dfHistoryRevenueList.empty())
        GetDFHistoryMaxRevenue();
    // Leaves one place for the new entry. If the size were 3, the list 1, 2, 3 would be cut to 2,
    // 3 and become 2, 3, 4.
    if (dfHistoryRevenueList.size() >= kDefaultHistorySize)
        dfHistoryRevenueList.erase(dfHistoryRevenueList.begin(),
                                   dfHistoryRevenueList.end() - static_cast<ptrdiff_t>(kDefaultHistorySize - 1));
    dfHistoryRevenueList.push_back(revenue);
    for (size_t i = 0; i < dfHistoryRevenueList.size(); ++i)
        PlayerPrefs::SetFloat(HistoryKey(AdConst::HISTORY_MAX_REVENUE_DF, AdFormat::INTER, i),
                              static_cast<float>(dfHistoryRevenueList[i]));
}

double DefaultUnitWaterfall::GetDFHistoryMaxRevenue()
{
    // The stored entries are read only while the list is empty, so values added in this run are
    // not read back and doubled. SetDFHistoryRevenue calls this method just for that reading.
    if (dfHistoryRevenueList.empty()) {
        for (size_t i = 0; i < kDefaultHistorySize; ++i) {
            const std::string key = HistoryKey(AdConst::HISTORY_MAX_REVENUE_DF, AdFormat::INTER, i);
            if (PlayerPrefs::HasKey(key))
                dfHistoryRevenueList.push_back(PlayerPrefs::GetFloat(key));
        }
    }
    double best = 0.0;
    if (!dfHistoryRevenueList.empty())
        best = *std::max_element(dfHistoryRevenueList.begin(), dfHistoryRevenueList.end());
    if (IsLazy())
        LumaLogger::Log(TAG, "max 3 default revenue : " + NumberText(best));
    else
        LumaLogger::Log("max default revenue : " + NumberText(best));
    return best;
}

double DefaultUnitWaterfall::GetCurrentDFRevenue()
{
    // A cached default ad is a better guide than history, because it is what a climb has to beat
    // right now. The front entry is the one cached first.
    if (!safeAdList.empty()) {
        LumaLogger::Log(TAG, "current default revenue : " + NumberText(safeAdList.front().revenue));
        return safeAdList.front().revenue;
    }
    return GetDFHistoryMaxRevenue();
}

std::string DefaultUnitWaterfall::GetLoadState() const
{
    if (isLoadingAd)
        return Name(loadState);
    // "Wait" means the lazy variant is sitting out the delay after a failed BASE request;
    // otherwise an idle waterfall is "Stop".
    return IsLazy() && isWaittingForRetry ? "Wait" : "Stop";
}

void DefaultUnitWaterfall::SendNoAdEvent(const std::string& placement)
{
    const std::string state = GetLoadState();
    SendNoAdEvents(placement, &state);
}

bool DefaultUnitWaterfall::ShowInterstitial(const std::string& placement, const ParamMap* customData,
                                            std::function<void()> handler, float delay)
{
    if (IsLazy())
        LumaLogger::Log(TAG, "ShowInterstitial: " + placement);
    // Overdue loads are dealt with first, so the load state reported with this show or no-ad event
    // is current.
    CheckLoadingTaskTimeout();
    const bool ready = IsInterstitialReady();
    if (ready) {
        if (const auto ad = GetOptimalAd()) {
            // Read before StartShow so the report describes the loader at the moment of the
            // request.
            const std::string state = GetLoadState();
            StartShow(*ad, placement, customData, std::move(handler), delay, &state);
            return true;
        }
    } else {
        LumaLogger::Log(TAG, "Interstitial not ready");
    }
    // Reached when the manager is not ready, and also when it is ready but both caches are empty.
    // The handler is not run in either case; false tells the caller to go on.
    SendNoAdEvent(placement);
    return false;
}

void DefaultUnitWaterfall::CheckCacheExpired()
{
    RepeatExpirySweep([this] {
        LumaLogger::Log(TAG, "CheckCacheExpired");
        // Expired ads go first, so they no longer count as winners and can make room for a new
        // request.
        DropExpiredAds();
        if (ShouldRequest()) {
            LoadAd(0.0, LoadState::WIN);
            // The lazy default loader joins the sweep only after a failed climb has switched it
            // on.
            if (!IsLazy() || shouldLaunchSafeProgress)
                LaunchSafeProcess();
        }
    });
}

bool DefaultUnitWaterfall::IsDefaultLoaderUnit(const std::string& unitId) const
{
    // Until the lazy loader is switched on, base-unit results belong to the waterfall, which asks
    // for that unit itself when there is no history or a WIN request fails.
    return unitId == baseAdId && (!IsLazy() || shouldLaunchSafeProgress);
}

void DefaultUnitWaterfall::OnInterstitialAdLoadedEvent(const std::string& json)
{
    // Refreshed before the fill is recorded, so a size changed in the remote config applies to
    // this entry already.
    if (IsLazy())
        RefreshHistorySize();
    LumaAdInfo ad = DeserializeAdInfo(json);
    if (IsDefaultLoaderUnit(ad.adUnitId)) {
        OnDefaultFill(std::move(ad));
    } else {
        // The parsed ad is replaced by the one the waterfall's own bookkeeping returns, and that
        // one says whether the ad was cached.
        ad = TakeWaterfallFill(json);
        if (ad.isCached) {
            // Before the lazy loader is on, a base-unit fill of the waterfall still goes to the default cache.
            (ad.adUnitId == baseAdId ? safeAdList : lumaAdsList).push_back(ad);
            SetHistoryRevenue(AdFormat::INTER, ad.revenue);
        }
        // A fill that was not cached stays out of the caches and the history but still counts for
        // the cycle and is reported.
        cachedAdList.push_back(ad);
        ReportRequest("ad_filled", waterfallConfig, requestType, requestKey, CacheSize(), "", ad.waterfall,
                      ad.revenue);
        // Comes last because it may start the next request, while the report above still needs
        // this request's type and key.
        ContinueCycle(ad);
    }
    if (IsLazy())
        LogHistory();
}

void DefaultUnitWaterfall::OnDefaultFill(LumaAdInfo ad)
{
    loadingAdTimeDict.erase(ad.adUnitId);
    safeRetryAttempt = 0;
    StampFill(ad, kDefaultRequestType, safeRequestKey);
    if (!ad.isCached)
        return;
    // Noted before SetHistoryRevenue, which fills the list and would hide that this was the first
    // fill.
    const bool firstAd = historyRevenueList.empty();
    safeAdList.push_back(ad);
    SetHistoryRevenue(AdFormat::INTER, ad.revenue);
    SetDFHistoryRevenue(ad.revenue);
    // Reported before LaunchSafeProcess, which replaces safeRequestKey when it starts the next
    // load.
    ReportRequest("ad_filled", baseAdId, kDefaultRequestType, safeRequestKey, CacheSize(), "", ad.waterfall,
                  ad.revenue);
    // Each fill asks for the next default ad, so the reserve grows one at a time until the limits
    // in LaunchSafeProcess stop it.
    LaunchSafeProcess();
    // Without history the eager variant made no request at construction; its first default fill starts it.
    if (!IsLazy() && firstAd)
        LoadAd(0.0, LoadState::WIN);
}

void DefaultUnitWaterfall::OnInterstitialAdLoadFailedEvent(const std::string& unitId, const std::string& errorJson)
{
    if (IsDefaultLoaderUnit(unitId)) {
        loadingAdTimeDict.erase(unitId);
        OnDefaultFailure(DeserializeAdError(errorJson));
        return;
    }
    TakeWaterfallFailure(unitId, errorJson);
    const auto climbFrom = [this](double revenue) { LoadAd(revenue, LoadState::TOP); };
    switch (loadState) {
    case LoadState::BASE:
        // The eager variant does not retry a failed BASE request; it climbs from the best default
        // revenue, as the default loader covers the base unit.
        if (!IsLazy()) {
            climbFrom(GetDFHistoryMaxRevenue());
            break;
        }
        retryAttempt += 1;
        isWaittingForRetry = true;
        StatusManager::Invoke(WhileAlive([this] {
                                  isWaittingForRetry = false;
                                  // Checked again after the wait, because winners may have filled
                                  // the cache in the meantime.
                                  if (ShouldRequest())
                                      LoadAd(0.0, LoadState::WIN);
                              }),
                              Backoff(kLazyBackoffPower, retryAttempt));
        break;
    case LoadState::TOP:
        // A failed climb ends the cycle. The winner is marked before ShouldRequest counts winners,
        // otherwise this cycle's own ad would be missed.
        SetWinner();
        if (ShouldRequest())
            StatusManager::Invoke(WhileAlive([this] { LoadAd(0.0, LoadState::WIN); }), kClimbRetrySeconds);
        if (IsLazy() && !shouldLaunchSafeProgress) {
            // The flag is set before the load, so that its result is routed to the default loader.
            // This switch happens once, after the first failed climb.
            shouldLaunchSafeProgress = true;
            LaunchSafeProcess();
        }
        break;
    // When the opening floor fails, the next request aims above what a default ad earns. The lazy
    // variant without its default loader asks for the base unit instead, so that there is
    // something to show.
    case LoadState::WIN:
        if (!IsLazy())
            climbFrom(GetDFHistoryMaxRevenue());
        else if (shouldLaunchSafeProgress)
            climbFrom(GetCurrentDFRevenue());
        else
            LoadAd(AdConfigInfo{baseAdId, 0.0, ""}, LoadState::BASE);
        break;
    }
}

void DefaultUnitWaterfall::OnDefaultFailure(const LumaAdError& error)
{
    ReportRequest("ad_request_failed", baseAdId, kDefaultRequestType, safeRequestKey, CacheSize(), error.message,
                  error.waterfall, 0.0);
    // The retry goes through LaunchSafeProcess, so the cache limits are tested again when the wait
    // ends. The eager variant's waits grow from 2 s to 64 s.
    safeRetryAttempt += 1;
    StatusManager::Invoke(WhileAlive([this] { LaunchSafeProcess(); }),
                          Backoff(IsLazy() ? kLazyBackoffPower : kEagerBackoffPower, safeRetryAttempt));
}

void DefaultUnitWaterfall::OnInterstitialAdDisplayedEvent(const std::string& json)
{
    // The hidden and resume handlers close a show only while this flag is set.
    m_OnScreen = true;
    AdsImpl::AdShown = true;
    CancelDismissTask();
    LogAd("OnInterstitialAdDisplayedEvent", DeserializeAdInfo(json), true);
}

void DefaultUnitWaterfall::OnInterstitialAdDisplayFailedEvent(const std::string& json, const std::string& errorJson)
{
    CloseFailedShow(json, errorJson);
    LaunchSafeProcess();
    // Queued after the failed show is closed and a default load considered, so the game's handler
    // comes at the end of the cleanup.
    StatusManager::ContinueWithOnMainThread(WhileAlive([this] { CallDismissHandler(); }));
}

void DefaultUnitWaterfall::OnInterstitialAdRevenuePaidEvent(const std::string& json)
{
    const LumaAdInfo ad = DeserializeAdInfo(json);
    // The lazy variant leaves this network out completely: no report, no on-screen mark and no
    // remembered ad.
    if (IsLazy() && ad.networkName == kIgnoredRevenueNetwork)
        return;
    // Paid revenue also proves the ad is up, so the show is marked here too. The remembered ad is
    // what the resume handler reports if it has to close the show.
    m_OnScreen = true;
    AdsImpl::AdShown = true;
    cachedInterAdInfo = ad;
    LogAd("OnInterstitialAdRevenuePaidEvent", ad, true);
    ReportLifecycle(AdLifecycle::RevenuePaid, ad, "", CacheSize(), GetStorageTime());
}

// The common end of a show for the hidden event and the resume check: the finished show's key is
// cleared, then both loaders are asked whether the used ad needs replacing.
void DefaultUnitWaterfall::AfterClose()
{
    ClearShowedReqeustKey("");
    if (ShouldRequest())
        LoadAd(0.0, LoadState::WIN);
    LaunchSafeProcess();
}

void DefaultUnitWaterfall::OnInterstitialAdHiddenEvent(const std::string& json)
{
    CancelDismissTask();
    // The JSON is captured by value because the work may run after this callback has returned.
    StatusManager::ContinueWithOnMainThread(WhileAlive([this, json] {
        MarkLastAdHidden();
        const LumaAdInfo ad = DeserializeAdInfo(json);
        LogAd("OnInterstitialAdHiddenEvent", ad, false);
        // The lazy variant reports the dismissal before the on-screen test, the eager one only
        // after it.
        if (IsLazy())
            ReportLifecycle(AdLifecycle::Dismiss, ad, "", -1, 0);
        MarkAdHidden(ad.placement);
        // The flag is off when the resume check has already closed this show; stopping here keeps
        // the handler from running twice.
        if (!m_OnScreen)
            return;
        // The eager variant clears the flags before AfterClose; for the lazy one they stay set
        // until the end of this block.
        if (!IsLazy()) {
            m_OnScreen = false;
            AdsImpl::AdShown = false;
            ReportLifecycle(AdLifecycle::Dismiss, ad, "", -1, 0);
        }
        AfterClose();
        StatusManager::ContinueWithOnMainThread(WhileAlive([this] { CallDismissHandler(); }));
        m_OnScreen = false;
        AdsImpl::AdShown = false;
    }));
}

void DefaultUnitWaterfall::OnInterstitialAdClickedEvent(const std::string& json)
{
    LogAd("OnInterstitialAdClickedEvent", DeserializeAdInfo(json), false);
}

void DefaultUnitWaterfall::OnApplicationResumeEvent()
{
    if (IsLazy())
        CancelDismissTask();
    // Coming back to the app may mean the ad was closed without a hidden event. The half second
    // lets that event arrive first; if the show is still open afterwards, it is closed here.
    StatusManager::Invoke(WhileAlive([this] {
                              if (!m_OnScreen) {
                                  LumaLogger::Log(TAG, "OnApplicationResumeEvent");
                                  return;
                              }
                              // The ad is known only if a revenue event arrived. Without one the
                              // dismissal is not reported, but the show is still closed and the
                              // handler called.
                              if (cachedInterAdInfo) {
                                  LogAd("OnApplicationResumeEvent", *cachedInterAdInfo, false);
                                  ReportLifecycle(AdLifecycle::Dismiss, *cachedInterAdInfo, "", -1, 0);
                                  MarkAdHidden(cachedInterAdInfo->placement);
                              }
                              cachedInterAdInfo.reset();
                              AfterClose();
                              CallDismissHandler();
                              m_OnScreen = false;
                              AdsImpl::AdShown = false;
                          }),
                          0.5f);
}

} // namespace Lumafen
