/*
 * Runs the shared part of an interstitial waterfall: requesting price floors one at a time, taking
 * the answers, marking a winner, showing a cached ad and cleaning up after it. Mediation callbacks
 * arrive by name, pass through process-wide events and reach the virtual handlers of each
 * subscribed strategy. The request fields (`requestKey`, `requestType`, `waterfallConfig`,
 * `requestEcpm`) describe the latest waterfall request, so an answer has to be taken before the
 * next RequestFloor overwrites them. A show takes its ad out of the cache, then runs under a
 * watchdog that ends it if no answer comes.
 */
#include "sdk/ads/InterstitialAds.h"

#include "engine/app/Application.h"
#include "engine/app/Clock.h"
#include "platform/LumaMaxAdsManager.h"
#include "sdk/ads/AdConst.h"
#include "sdk/ads/AdText.h"
#include "sdk/ads/AdsImpl.h"
#include "sdk/core/AnalyticsManager.h"
#include "sdk/core/EventManager.h"
#include "sdk/core/FirebaseRemoteConfig.h"
#include "sdk/core/LumaLogger.h"
#include "sdk/core/LumafenSdk.h"

namespace Lumafen {

namespace {

constexpr int64_t kDefaultLoadTimeoutSeconds = 600;

engine::Json ParamJson(const ParamValue& value)
{
    // Decimals and enum names go out as text and an unset value as JSON null; the other types keep
    // their own JSON form.
    return std::visit(
        [](const auto& v) -> engine::Json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return nullptr;
            else if constexpr (std::is_same_v<T, engine::Decimal> || std::is_same_v<T, EnumName>)
                return ParamText(v);
            else
                return v;
        },
        value);
}

// Unix milliseconds as local time.
engine::DateTime LocalFromUnixMillis(int64_t millis)
{
    return (engine::DateTime::FromUnixMilliseconds(millis) + engine::Clock::LocalOffset())
        .WithKind(engine::DateTimeKind::Local);
}

} // namespace

std::string CustomDataJson(const ParamMap* customData)
{
    // No map gives the text null, while an empty map gives {}.
    if (!customData)
        return "null";
    engine::Json json = engine::Json::object();
    for (const auto& [name, value] : *customData)
        json[name] = ParamJson(value);
    return engine::DumpJson(json);
}

InterstitialAds::InterstitialAds() = default;

InterstitialAds::~InterstitialAds()
{
    // The subscription numbers are unique across the seven events, so each event drops only its own.
    for (uint64_t id : m_Subscriptions) {
        mOnInterstitialAdDisplayedEvent.Unsubscribe(id);
        mOnInterstitialAdHiddenEvent.Unsubscribe(id);
        mOnInterstitialAdDisplayFailedEvent.Unsubscribe(id);
        mOnInterstitialAdRevenuePaidEvent.Unsubscribe(id);
        mOnInterstitialAdLoadFailedEvent.Unsubscribe(id);
        mOnInterstitialAdLoadedEvent.Unsubscribe(id);
        mOnInterstitialAdClickedEvent.Unsubscribe(id);
    }
}

// `args1` is passed on only for the two failure events, whose second text is the error JSON. A
// name that matches no branch is dropped without a log line. The spelling has to match exactly,
// and the word order differs between the first two names.
void InterstitialAds::HandleBackgroundCallback(const std::string& function, const std::string& args,
                                               const std::string& args1)
{
    const auto one = [&](const OneTextEvent& event) {
        if (event.HasSubscribers())
            event.Raise(args);
    };
    const auto two = [&](const TwoTextEvent& event) {
        if (event.HasSubscribers())
            event.Raise(args, args1);
    };
    if (function == "OnLumaInterstitialMaxAdLoadedEvent")
        one(mOnInterstitialAdLoadedEvent);
    else if (function == "OnLumaMaxInterstitialAdLoadFailedEvent")
        two(mOnInterstitialAdLoadFailedEvent);
    else if (function == "OnLumaMaxInterstitialAdDisplayedEvent")
        one(mOnInterstitialAdDisplayedEvent);
    else if (function == "OnLumaMaxInterstitialAdDisplayFailedEvent")
        two(mOnInterstitialAdDisplayFailedEvent);
    else if (function == "OnLumaMaxAdRevenuePaidEvent")
        one(mOnInterstitialAdRevenuePaidEvent);
    else if (function == "OnLumaMaxInterstitialAdHiddenEvent")
        one(mOnInterstitialAdHiddenEvent);
    else if (function == "OnLumaMaxInterstitialAdClickedEvent")
        one(mOnInterstitialAdClickedEvent);
}

// Strategies still alive stop receiving callbacks after this, because their handlers are cleared
// with the events.
void InterstitialAds::ResetProcessState()
{
    mOnInterstitialAdDisplayedEvent.Clear();
    mOnInterstitialAdHiddenEvent.Clear();
    mOnInterstitialAdDisplayFailedEvent.Clear();
    mOnInterstitialAdRevenuePaidEvent.Clear();
    mOnInterstitialAdLoadFailedEvent.Clear();
    mOnInterstitialAdLoadedEvent.Clear();
    mOnInterstitialAdClickedEvent.Clear();
    MediationInitialized = nullptr;
}

// The handlers are called through `this`, so a derived class's override runs. Call it once per
// object: a second call would subscribe every handler again, and each callback would be handled
// twice.
void InterstitialAds::SubscribeEvents()
{
    const auto one = [this](OneTextEvent& event, void (InterstitialAds::*handler)(const std::string&)) {
        m_Subscriptions.push_back(event.Subscribe([this, handler](const std::string& a) { (this->*handler)(a); }));
    };
    const auto two = [this](TwoTextEvent& event,
                            void (InterstitialAds::*handler)(const std::string&, const std::string&)) {
        m_Subscriptions.push_back(event.Subscribe(
            [this, handler](const std::string& a, const std::string& b) { (this->*handler)(a, b); }));
    };
    one(mOnInterstitialAdHiddenEvent, &InterstitialAds::OnInterstitialAdHiddenEvent);
    one(mOnInterstitialAdRevenuePaidEvent, &InterstitialAds::OnInterstitialAdRevenuePaidEvent);
    one(mOnInterstitialAdLoadedEvent, &InterstitialAds::OnInterstitialAdLoadedEvent);
    two(mOnInterstitialAdLoadFailedEvent, &InterstitialAds::OnInterstitialAdLoadFailedEvent);
    one(mOnInterstitialAdClickedEvent, &InterstitialAds::OnInterstitialAdClickedEvent);
    one(mOnInterstitialAdDisplayedEvent, &InterstitialAds::OnInterstitialAdDisplayedEvent);
    two(mOnInterstitialAdDisplayFailedEvent, &InterstitialAds::OnInterstitialAdDisplayFailedEvent);
    SubscribeApplicationResume([this] { OnApplicationResumeEvent(); });
}

void InterstitialAds::SetFloors(const std::vector<AdConfigInfo>* floors)
{
    // A null or empty list leaves the previous floors and `topConfig` in place.
    if (!floors || floors->empty())
        return;
    adsInfoList = *floors;
    // Must be built the same way as `waterfallConfig` in RequestFloor, since ContinueCycle
    // compares the two texts to see whether the top floor was the one asked. The front entry is
    // the top only while the list runs from the highest ecpm down.
    topConfig = adsInfoList.front().aid + "_" + adsInfoList.front().keywords;
}

int InterstitialAds::CacheSize() const { return static_cast<int>(lumaAdsList.size()); }

LumaAdInfo InterstitialAds::DeserializeAdInfo(const std::string& json)
{
    std::string error;
    if (auto info = ParseAdInfo(json, &error))
        return *info;
    // An unreadable text is logged and answered with a default record, so the callback's handler
    // still runs on and can free the request slot or close the show.
    LumaLogger::LogError(TAG, "Unreadable ad JSON (" + error + "): " + json);
    return {};
}

LumaAdError InterstitialAds::DeserializeAdError(const std::string& json)
{
    std::string error;
    if (auto info = ParseAdError(json, &error))
        return *info;
    LumaLogger::LogError(TAG, "Unreadable ad error JSON (" + error + "): " + json);
    return {};
}

platform::LumaMaxAdsManager& InterstitialAds::Manager() { return *platform::LumaMaxAdsManager::Current(); }

void InterstitialAds::CheckLoadingTaskTimeout()
{
    cancelAdList.clear();
    std::vector<std::string> units;
    for (const auto& [unit, start] : loadingAdTimeDict)
        units.push_back(unit);
    for (const auto& unit : units) {
        const auto found = loadingAdTimeDict.find(unit);
        if (found == loadingAdTimeDict.end())
            continue;
        if (IsLoadTimeOut(found->second)) {
            cancelAdList.push_back(unit);
            LumaLogger::Log(TAG, "Cancel a timeout loading task with id " + unit + ".");
        } else {
            LumaLogger::Log(TAG, "loading task with id " + unit + " not timeout.");
        }
    }
    // CancelTheLoadTask raises the load-failed event, whose handlers may start new requests or
    // touch `cancelAdList`. Cancelling only after the scan, and from a copy, keeps both loops
    // valid.
    const auto cancelled = cancelAdList;
    for (const auto& unit : cancelled)
        CancelTheLoadTask(unit);
}

bool InterstitialAds::IsLoadTimeOut(const engine::DateTime& loadStartTime) const
{
    const int64_t limit = FirebaseRemoteConfig::GetLongValue("loading_task_timeout", kDefaultLoadTimeoutSeconds);
    // The limit is inclusive: at 600 seconds, a load 599.9 seconds old is kept and one of exactly
    // 600 is cancelled.
    return (engine::Clock::Now() - loadStartTime).TotalSeconds() >= static_cast<double>(limit);
}

// Turns a stuck load into an ordinary failure. The raised event carries a made-up error with the
// timeout code and takes the same path as a failure from the mediation SDK, so the failed handler
// can free the slot through TakeWaterfallFailure and needs no timeout branch of its own.
void InterstitialAds::CancelTheLoadTask(const std::string& unitId)
{
    if (unitId.empty())
        return;
    Manager().destroyLoadingInterstitial(unitId);
    if (!LumafenSdk::IsDebugMode)
        AnalyticsManager::SendEvent("loading_task_timeout",
                                    ParamMap{{"ad_format", ParamName(AdFormat::INTER)},
                                             {"ad_unit_id", unitId},
                                             {"cache_size", static_cast<int32_t>(lumaAdsList.size())}});
    LumaAdError error;
    error.code = kTimeoutErrorCode;
    error.message = "The loading task is cancelled for timeout.";
    engine::Json json = error;
    mOnInterstitialAdLoadFailedEvent.Raise(unitId, engine::DumpJson(json));
}

void InterstitialAds::ShowInterstitialAds(const LumaAdInfo& ad, const std::string& placement,
                                          const ParamMap& customData)
{
    // Armed before the call, so that an answer of the manager always finds the watchdog to disarm.
    DismissTask(ad, placement, customData);
    m_OnScreen = true;
    AdsImpl::AdShown = true;
    // The unit id alone does not name one ad, as several fills of a unit can be cached;
    // `cacheTime` tells them apart.
    Manager().showInterstitial(ad.adUnitId, ad.cacheTime, placement, CustomDataJson(&customData));
}

void InterstitialAds::DismissTask(const LumaAdInfo& ad, const std::string& placement, const ParamMap&)
{
    // Runs only if nothing disarmed the watchdog in time. It lowers both on-screen flags and calls
    // the dismiss handler, so whatever waits for the ad to close can go on.
    StartDismissTask([this, ad, placement] {
        AnalyticsManager::SendEvent("cached_ad_show_fail",
                                    ParamMap{{"ad_format", ParamName(AdFormat::INTER)},
                                             {"ad_unit_id", ad.adUnitId},
                                             {"ad_placement", placement},
                                             {"ad_platform", ad.networkName},
                                             {"cache_size", static_cast<int32_t>(lumaAdsList.size())}});
        m_OnScreen = false;
        AdsImpl::AdShown = false;
        CallDismissHandler();
        LumaLogger::LogError(TAG, "Dismiss task occured");
    });
}

// Each arming gets a new number, and `m_DismissArmed` holds the current one, or 0 when disarmed.
// The delayed call acts only while its own number is still there: after arming 1, cancelling and
// arming 2, call 1 finds 2 and returns.
void InterstitialAds::StartDismissTask(std::function<void()> callback)
{
    CancelDismissTask();
    const uint64_t id = ++m_NextDismiss;
    m_DismissArmed = id;
    const auto alive = Lifetime();
    StatusManager::Invoke(
        WhileAlive([this, id, callback = std::move(callback)] {
            // A display or a hide that came first disarmed it, even before its handle was known.
            if (m_DismissArmed != id)
                return;
            m_DismissArmed = 0;
            dismissTaskHandle.Reset();
            callback();
        }),
        kDismissWatchdogSeconds,
        [this, id, alive](DelayedCallHandle handle) {
            // The handle may be delivered after this object is gone, so the lifetime is checked
            // before any member is touched.
            const auto held = alive.lock();
            if (!held || !*held)
                return;
            // A handle that arrives after its watchdog was disarmed or replaced is cancelled;
            // storing it would overwrite the handle of a newer one.
            if (m_DismissArmed == id)
                dismissTaskHandle = handle;
            else
                StatusManager::CancelInvoke(handle);
        });
}

void InterstitialAds::CancelDismissTask()
{
    m_DismissArmed = 0;
    StatusManager::CancelInvoke(dismissTaskHandle);
    dismissTaskHandle.Reset();
}

void InterstitialAds::ReportRequest(const std::string& eventName, const std::string& config, const std::string& type,
                                    const std::string& key, int cacheSize, const std::string& failReason,
                                    const std::string& waterfall, double revenue)
{
    EventManager::TriggerAdRequestEvent(eventName, Name(AdFormat::INTER), config, type, key, cacheSize, failReason,
                                        waterfall, revenue);
}

void InterstitialAds::ReportLifecycle(AdLifecycle step, const LumaAdInfo& ad, const std::string& failReason,
                                      int cacheSize, int storageTime, const std::string* key) const
{
    // A null `key` means the ad being shown, whose key StartShow keeps in `showingRequestKey`;
    // pass a key for any other ad.
    EventManager::TriggerAdLifecycleEvent(step, ad.adUnitId, ad.networkName, ad.adFormat, ad.placement, ad.waterfall,
                                          key ? *key : showingRequestKey, "", ad.revenue, false, failReason,
                                          cacheSize, storageTime, 0);
}

void InterstitialAds::CallDismissHandler()
{
    // Moved out and cleared before the call, so a stored handler runs at most once, and one that
    // starts the next show can store a new handler without having it wiped on return.
    auto handler = std::move(onDismissHandler);
    onDismissHandler = nullptr;
    if (handler)
        handler();
}

void InterstitialAds::StampFill(LumaAdInfo& ad, const std::string& type, const std::string& key)
{
    ad.requestType = type;
    ad.requestKey = key;
    ad.filledTime = StatusManager::CurrentTimeMillis();
}

void InterstitialAds::StartShow(const LumaAdInfo& ad, const std::string& placement, const ParamMap* customData,
                                std::function<void()> handler, float delay, const std::string* adLoadState)
{
    onDismissHandler = std::move(handler);
    showingRequestKey = ad.requestKey;
    showingFilledTime = LocalFromUnixMillis(ad.filledTime);
    // Read before RemoveCachedAd, so the reported `cache` still counts the ad about to be shown:
    // with two ads cached, the trigger says 2.
    const int cacheBefore = CacheSize();
    const int storageTime = GetStorageTime();

    ParamMap show{{"ad_format", ParamName(AdFormat::INTER)},
                  {"ad_unit_id", ad.adUnitId},
                  {"ad_placement", placement},
                  {"ad_platform", ad.networkName},
                  {"request_type", ad.requestType}};
    ParamMap trigger{{"impression_scene", placement},
                     {"cache", static_cast<int32_t>(cacheBefore)},
                     {"request_key", showingRequestKey},
                     {"placement_id", ad.adUnitId},
                     {"ad_storage_time", static_cast<int32_t>(storageTime)}};
    ParamMap shown{{"impression_scene", placement},
                   {"request_key", showingRequestKey},
                   {"placement_id", ad.adUnitId},
                   {"ad_storage_time", static_cast<int32_t>(storageTime)}};
    if (adLoadState)
        for (ParamMap* map : {&show, &trigger, &shown})
            map->Set("ad_load_state", *adLoadState);
    AnalyticsManager::SendEvent("ad_show", show);
    AnalyticsManager::SendEvent("interstitial_ad_trigger", trigger);
    AnalyticsManager::SendEvent("interstitial_ad_show", shown);

    // The ad leaves the cache now, not when the delayed call runs, so that a second show during
    // `delay` cannot pick it again.
    RemoveCachedAd(ad);
    ParamMap data = customData ? *customData : ParamMap{};
    data.Set("app_version", engine::Application::Version());
    LumaLogger::Log(TAG, "ShowInterstitial adunit: " + ad.adUnitId + ", placement: " + placement +
                             ", customData: " + CustomDataJson(&data));
    StatusManager::Invoke(WhileAlive([this, ad, placement, data] { ShowInterstitialAds(ad, placement, data); }),
                          delay);
}

void InterstitialAds::SendNoAdEvents(const std::string& placement, const std::string* adLoadState)
{
    ParamMap result{{"ad_format", ParamName(AdFormat::INTER)},
                    {"ad_result", ParamName(AdResult::NoAd)},
                    {"ad_placement", placement}};
    ParamMap trigger{{"impression_scene", placement}, {"cache", int32_t{0}}};
    if (adLoadState) {
        result.Set("ad_load_state", *adLoadState);
        trigger.Set("ad_load_state", *adLoadState);
    }
    AnalyticsManager::SendEvent("ad_show",
                                ParamMap{{"ad_format", ParamName(AdFormat::INTER)}, {"ad_placement", placement}});
    AnalyticsManager::SendEvent("ad_result", result);
    AnalyticsManager::SendEvent("interstitial_ad_trigger", trigger);
}

void InterstitialAds::DropExpiredAds()
{
    const int64_t now = StatusManager::CurrentTimeMillis();
    for (auto* list : {&lumaAdsList, &safeAdList}) {
        std::erase_if(*list, [&](const LumaAdInfo& ad) {
            // Age counts from `cacheTime`, and an ad exactly CACHE_EXPIRED_TIME old is kept. The
            // manager's ad is destroyed before the entry is erased, because the entry holds the id
            // and time that name it.
            if (now - ad.cacheTime <= AdConst::CACHE_EXPIRED_TIME)
                return false;
            Manager().destroyInterstitial(ad.adUnitId, ad.cacheTime);
            return true;
        });
    }
}

bool InterstitialAds::MarkCycleWinner()
{
    if (cachedAdList.empty())
        return false;
    size_t best = 0;
    // The strict comparison keeps the earliest of equal fills: revenues 0.01, 0.03, 0.03 choose
    // index 1.
    for (size_t i = 1; i < cachedAdList.size(); ++i)
        if (cachedAdList[i].revenue > cachedAdList[best].revenue)
            best = i;
    LumaAdInfo& winner = cachedAdList[best];
    winner.isWinner = true;
    // `cachedAdList` holds its own copies, so the mark is repeated on the matching entry in either
    // cache. If the ad has already left both, only the copy is marked and the result is still
    // true.
    for (auto* list : {&lumaAdsList, &safeAdList})
        for (auto& cached : *list)
            if (cached.adUnitId == winner.adUnitId && cached.cacheTime == winner.cacheTime)
                cached.isWinner = true;
    return true;
}

// The first sweep comes after one full interval, not at once, and the next is scheduled when it
// returns. Each call starts a chain of its own, so call it once per strategy.
void InterstitialAds::RepeatExpirySweep(std::function<void()> sweep)
{
    StatusManager::Invoke(WhileAlive([this, sweep] {
                              sweep();
                              RepeatExpirySweep(sweep);
                          }),
                          kExpirySweepSeconds);
}

void InterstitialAds::RequestFloor(const AdConfigInfo& config, LoadState state)
{
    // A call during a running load is dropped, not queued, and the running request keeps its
    // fields.
    if (isLoadingAd) {
        LumaLogger::Log(TAG, "Ad is loading.");
        return;
    }
    isLoadingAd = true;
    loadState = state;
    loadingAdTimeDict[config.aid] = engine::Clock::Now();
    waterfallConfig = config.aid + "_" + config.keywords;
    requestEcpm = config.ecpm;
    requestType = InitRequestType();
    GenerateReqeustKey("");
    LumaLogger::Log(TAG, "LoadAd id: " + config.aid + ", keywords: " + config.keywords + ", ecpm: " +
                             NumberText(config.ecpm) + " loadState: " + Name(state) + ", requestKey: " + requestKey);
    ReportRequest("ad_request", waterfallConfig, requestType, requestKey, -1, "", "", 0.0);
    // The manager is called last, since an answer may come at once and the Take steps read the
    // fields set above.
    Manager().loadInterstitialMaxAds(config.aid, amazonSlotId);
}

LumaAdInfo InterstitialAds::TakeWaterfallFill(const std::string& json)
{
    LumaAdInfo ad = DeserializeAdInfo(json);
    LumaLogger::Log(TAG, "OnInterstitialAdLoadedEvent: id-" + ad.adUnitId + ", revenue-" + NumberText(ad.revenue) +
                             ", network-" + ad.networkName + ", loadState-" + Name(loadState) + ", waterfall-" +
                             ad.waterfall);
    retryAttempt = 0;
    isLoadingAd = false;
    loadingAdTimeDict.erase(ad.adUnitId);
    // The stamp copies the type and key of the request that was just answered, so it has to happen
    // before the cycle goes on to another floor.
    StampFill(ad, requestType, requestKey);
    return ad;
}

// Frees the slot as a fill does but leaves `retryAttempt` alone, so failures in a row can be
// counted by the caller.
LumaAdError InterstitialAds::TakeWaterfallFailure(const std::string& unitId, const std::string& errorJson)
{
    loadingAdTimeDict.erase(unitId);
    LumaAdError error = DeserializeAdError(errorJson);
    LumaLogger::Log(TAG, "OnInterstitialAdLoadFailedEvent: id-" + unitId + ", errorCode-" +
                             std::to_string(error.code) + ", errorMsg-" + error.message + ", loadState-" +
                             Name(loadState) + ", waterfall-" + error.waterfall);
    isLoadingAd = false;
    ReportRequest("ad_request_failed", waterfallConfig, requestType, requestKey, CacheSize(), error.message,
                  error.waterfall, 0.0);
    return error;
}

void InterstitialAds::ContinueCycle(const LumaAdInfo& fill)
{
    // The climb stops once the top floor was asked, and also on a fill with revenue 0, which gives
    // no price to climb from.
    if (adsInfoList.empty() || waterfallConfig == topConfig || fill.revenue == 0.0) {
        EndCycle();
        return;
    }
    // After a fill at floor 10, a next floor of 20 is loaded, while 10 or 5 ends the cycle.
    const auto next = GetAdUnitId(fill.revenue);
    // Only a floor above the one that just filled is worth asking; asking the same one again never ends.
    if (!next || next->aid.empty() || next->ecpm <= requestEcpm) {
        EndCycle();
        return;
    }
    LoadAd(*next, historyRevenueList.empty() ? LoadState::BASE : LoadState::TOP);
}

// The watchdog is disarmed first, or it could report the same show as failed again.
// `onDismissHandler` stays stored, so a caller that wants it run must do so itself.
void InterstitialAds::CloseFailedShow(const std::string& json, const std::string& errorJson)
{
    CancelDismissTask();
    m_OnScreen = false;
    AdsImpl::AdShown = false;
    const LumaAdInfo ad = DeserializeAdInfo(json);
    const LumaAdError error = DeserializeAdError(errorJson);
    LumaLogger::Log(TAG, "OnInterstitialAdDisplayFailedEvent: id-" + ad.adUnitId + ", revenue-" +
                             NumberText(ad.revenue) + ", network-" + ad.networkName + ", error-" + error.message);
    ReportLifecycle(AdLifecycle::DisplayFailed, ad, error.message, -1, 0);
    ClearShowedReqeustKey("");
    if (ShouldRequest())
        LoadAd(0.0, LoadState::WIN);
}

// SetWinner comes before the new request, so the finished cycle is settled while its request
// fields still stand.
void InterstitialAds::EndCycle()
{
    SetWinner();
    if (ShouldRequest())
        LoadAd(0.0, LoadState::WIN);
}

bool InterstitialAds::ManagerReady()
{
    // Without a hook, mediation counts as initialized; when the hook says no, the manager is not
    // asked at all.
    const bool mediationReady = !MediationInitialized || MediationInitialized();
    return mediationReady && Manager().isInterstitialReady();
}

void InterstitialAds::LogAd(const char* event, const LumaAdInfo& ad, bool withWaterfall)
{
    LumaLogger::Log(TAG, std::string(event) + ": id-" + ad.adUnitId + ", revenue-" + NumberText(ad.revenue) +
                             ", network-" + ad.networkName + (withWaterfall ? ", waterfall-" + ad.waterfall : ""));
}

} // namespace Lumafen
