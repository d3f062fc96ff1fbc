/*
 * Runs a rewarded video from request to close for the concrete strategies, which supply the choice
 * of unit and the next load through virtual methods. A show opens in ShowRewardedVideo; events
 * then reach OnEvent through the subscription made in the constructor, and the first hidden or
 * display-failed event leads to CloseShow, which answers the caller and starts the next load.
 * m_ShowOpen gates the reward and close handlers, so late or repeated events are logged but change
 * nothing. Loads go through LoadUnit, which puts one pre-bid ahead of a unit's first load when a
 * slot is set.
 */
#include "sdk/ads/RewardedAds.h"

#include "engine/json/Json.h"
#include "engine/prefs/PlayerPrefs.h"
#include "sdk/ads/AdConst.h"
#include "sdk/ads/FullScreenReports.h"
#include "sdk/ads/InterstitialAds.h"
#include "sdk/ads/MediationCallbacks.h"
#include "sdk/core/AnalyticsManager.h"
#include "sdk/core/EventManager.h"
#include "sdk/core/LumaLogger.h"
#include "sdk/core/StatusConst.h"
#include "sdk/core/StatusManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace Lumafen {

namespace {

using platform::MediationEvent;
using platform::MediationEventKind;
using platform::MediationFormat;

constexpr const char* kFormat = "REWARDED";
// Caps the retry delay at 1 << 6 = 64 s.
constexpr int kMaxBackoffExponent = 6;

} // namespace

RewardedAds::RewardedAds(const std::string& baseAdId_, const std::string& amazonRewardedAdId,
                         const std::vector<AdConfigInfo>* floors, std::string_view version)
{
    AnalyticsManager::UserProperty(AdConst::RewardedAdUserProperty, std::string(version));
    baseAdId = baseAdId_;
    amazonSlotId = amazonRewardedAdId;
    // The floors are copied, so the caller's list need not outlive the strategy; null leaves this
    // list as it was, empty.
    if (floors)
        adsInfoList = *floors;
    m_Subscription = MediationCallbacks::Subscribe(MediationFormat::Rewarded,
                                                   [this](const MediationEvent& event) { OnEvent(event); });
}

// The subscribed handler holds a bare `this`, so it has to be removed before the object goes.
RewardedAds::~RewardedAds() { MediationCallbacks::Unsubscribe(m_Subscription); }

std::optional<AdConfigInfo> RewardedAds::GetAdUnitId(double)
{
    throw std::logic_error("RewardedAds::GetAdUnitId is not implemented by this strategy");
}

void RewardedAds::LoadAd(const AdConfigInfo&, LoadState)
{
    throw std::logic_error("RewardedAds::LoadAd is not implemented by this strategy");
}

// Looked up on each call rather than stored. A mediation SDK must be current before a strategy is
// made, as the pointer is dereferenced directly.
platform::MediationSdk& RewardedAds::Sdk() { return *platform::MediationSdk::Current(); }

bool RewardedAds::SdkInitialized() { return Sdk().IsInitialized(); }

bool RewardedAds::IsReady(const std::string& unit) const
{
    // An unset unit counts as not ready without the SDK being asked.
    return !unit.empty() && Sdk().IsAdReady(MediationFormat::Rewarded, unit);
}

int RewardedAds::ReadyUnitCount() const
{
    // With the base and two of three floors ready, the result is 3.
    int count = IsReady(baseAdId) ? 1 : 0;
    for (const AdConfigInfo& floor : adsInfoList)
        count += IsReady(floor.aid) ? 1 : 0;
    return count;
}

std::optional<platform::MediationAdInfo> RewardedAds::AdInfoOf(const std::string& unit) const
{
    return Sdk().GetAdInfo(MediationFormat::Rewarded, unit);
}

std::string RewardedAds::RequestKeyOf(const std::string& unit) const
{
    const auto found = requestKeyDict.find(unit);
    // The fallback covers a unit that has no entry of its own, so a report still carries a key.
    return found != requestKeyDict.end() ? found->second : requestKey;
}

void RewardedAds::SerializeRewardList(const RewardList* rewardList)
{
    // Cleared first so that a null list leaves no rewards from the previous show; an empty list
    // still gives a JSON object, not an empty string.
    rewardData.clear();
    if (rewardList) {
        engine::Json json = engine::Json::object();
        for (const auto& [name, count] : *rewardList)
            json[name] = count;
        rewardData = engine::DumpJson(json);
    }
    LumaLogger::Log(TAG, "SerializeRewardList " + rewardData);
}

bool RewardedAds::ShowRewardedVideo(const std::string& placement, const RewardList& rewardList,
                                    const ParamMap* customData, std::function<void(bool)> callback)
{
    // The strategy is asked for a unit only when it says an ad is available, and an empty unit
    // refuses the show as well. On refusal the callback is not stored and never runs, so the false
    // result is the caller's whole answer, and the reward state of this object is left untouched.
    const std::string unit = IsAvailableToShow() ? ChooseShowUnit() : std::string();
    if (unit.empty()) {
        LumaLogger::Log(TAG, "ShowRewardedVideo not available ");
        SendNoAdEvents(AdFormat::REWARDED, placement, "reward_ad_trigger");
        return false;
    }

    rewardCallback = std::move(callback);
    // Reset here, since the flag belongs to one show and OnHidden hands it to the caller as the
    // result.
    isRewardReceived = false;
    SerializeRewardList(&rewardList);
    const ParamMap data = EventManager::FillCustomData(customData ? *customData : ParamMap{});
    const std::string dataJson = CustomDataJson(&data);
    LumaLogger::Log(TAG, fmt::format("ShowRewardedVideo adunit: {}, placement: {}, customData: {}", unit, placement,
                                     dataJson));

    // Without ad info only this event is skipped; the show itself goes ahead.
    if (const auto info = AdInfoOf(unit))
        AnalyticsManager::SendEvent("ad_show", ParamMap{{"ad_format", ParamName(AdFormat::REWARDED)},
                                                        {"ad_unit_id", info->AdUnitIdentifier},
                                                        {"ad_placement", placement},
                                                        {"ad_platform", info->NetworkName}});
    ShowAd(unit);
    const int32_t cache = ShowCacheCount();
    const int32_t storage = GetStorageTime();
    AnalyticsManager::SendEvent("reward_ad_trigger", ParamMap{{"impression_scene", placement},
                                                              {"cache", cache},
                                                              {"request_key", showingRequestKey},
                                                              {"placement_id", unit},
                                                              {"ad_storage_time", storage}});
    AnalyticsManager::SendEvent("reward_ad_show", ParamMap{{"impression_scene", placement},
                                                           {"request_key", showingRequestKey},
                                                           {"placement_id", unit},
                                                           {"ad_storage_time", storage}});

    OnShowStarted(unit);
    // Set before the SDK is told to show, because the reward and close handlers drop whatever
    // arrives while this is false. Such a dropped close would leave the callback unanswered and
    // the next load unstarted.
    m_ShowOpen = true;
    AdsImpl::AdShown = true;
    Sdk().ShowAd(MediationFormat::Rewarded, unit, placement, dataJson);
    return true;
}

void RewardedAds::LoadUnit(const std::string& unit)
{
    // No slot, or the unit has already had its pre-bid: load at once, with no new bid.
    if (amazonSlotId.empty() || amazonCacheDict.contains(unit)) {
        Sdk().LoadAd(MediationFormat::Rewarded, unit);
        return;
    }
    // Marked when the bid is sent, not when it is answered, so another load of this unit during
    // the wait goes straight to the SDK instead of sending a second bid. A failed bid uses up the
    // unit's turn too.
    amazonCacheDict[unit] = true;
    LumaLogger::Log(TAG, "Rewarded pre-bid start, slot: " + amazonSlotId);
    // The answer may come after this strategy is gone; the load then does not happen.
    auto answer = std::make_shared<platform::BidResult>();
    // The wrapped function takes no argument, so the bid result travels in the shared `answer`,
    // which the bid callback fills before it calls load().
    auto load = WhileAlive([unit, answer] {
        // The parameter is set ahead of LoadAd so that it is in place for this load. A failed bid
        // does not stop the load; it only passes the error instead of the response.
        if (answer->Success)
            Sdk().SetLocalExtraParameter(MediationFormat::Rewarded, unit, "amazon_ad_response", answer->Response);
        else
            Sdk().SetLocalExtraParameter(MediationFormat::Rewarded, unit, "amazon_ad_error", answer->ErrorMessage);
        Sdk().LoadAd(MediationFormat::Rewarded, unit);
    });
    MediationCallbacks::RequestBid({platform::BidKind::Video, amazonSlotId, kBidWidth, kBidHeight},
                                   [answer, load](const platform::BidResult& result) {
                                       *answer = result;
                                       load();
                                   });
}

void RewardedAds::RequestUnit(const std::string& unit, const std::string& type, bool held, std::string_view heldLine,
                              std::string_view requestLine)
{
    if (!SdkInitialized() || unit.empty())
        return;
    if (held) {
        LumaLogger::Log(TAG, heldLine);
        return;
    }
    // The key comes first because the report below sends requestKey, and later reports for this
    // unit find it again through RequestKeyOf.
    GenerateReqeustKey(unit);
    LumaLogger::Log(TAG, std::string(requestLine) + unit);
    ReportRequest("ad_request", unit, type, requestKey, -1, "", 0.0);
    LoadUnit(unit);
}

void RewardedAds::ScheduleBaseRetry(std::function<void()> retry)
{
    // Counted up before use: the first failure waits 1 << 1 = 2 s, the third 8 s, the sixth and
    // later ones 64 s. Csv1 and Csv3 set the counter back to 0 when the base unit loads.
    retryAttempt += 1;
    const float seconds = static_cast<float>(1 << std::min(kMaxBackoffExponent, retryAttempt));
    // WhileAlive keeps a delayed retry from running on a strategy that has since been destroyed.
    StatusManager::Invoke(WhileAlive(std::move(retry)), seconds);
}

void RewardedAds::ReportRequest(const std::string& eventName, const std::string& unit, const std::string& type,
                                const std::string& key, int cacheSize, const std::string& failReason, double revenue)
{
    EventManager::TriggerAdRequestEvent(eventName, kFormat, unit, type, key, cacheSize, failReason, "", revenue);
}

void RewardedAds::OnEvent(const MediationEvent& event)
{
    // The subscription filters by format alone, so events of any rewarded unit arrive here, and
    // handlers that care compare AdUnitId. Displayed and clicked events are only logged.
    switch (event.Kind) {
    case MediationEventKind::Loaded:
        OnLoaded(event);
        break;
    case MediationEventKind::LoadFailed:
        OnLoadFailed(event);
        break;
    case MediationEventKind::Displayed:
        LumaLogger::Log(TAG, "OnRewardedAdDisplayedEvent: " + AdLine(event));
        break;
    case MediationEventKind::Clicked:
        LumaLogger::Log(TAG, "OnRewardedAdClickedEvent: " + AdLine(event));
        break;
    case MediationEventKind::RewardReceived:
        OnRewardReceived(event);
        break;
    case MediationEventKind::Hidden:
        OnHidden(event);
        break;
    case MediationEventKind::DisplayFailed:
        OnDisplayFailed(event);
        break;
    case MediationEventKind::RevenuePaid:
        OnRevenuePaid(event);
        break;
    }
}

void RewardedAds::OnRewardReceived(const MediationEvent& event)
{
    LumaLogger::Log(TAG, "OnRewardedAdReceivedRewardEvent: " + AdLine(event));
    // A reward after the close comes too late for this show's answer; a repeated one is the same reward.
    if (!m_ShowOpen || isRewardReceived)
        return;
    // Nothing is granted here: the flag waits for the hidden event, which passes it to the
    // callback. The stored count below grows by at most one per show.
    isRewardReceived = true;
    const std::string key(StatusConst::RewardedVideos);
    engine::PlayerPrefs::SetInt(key, engine::PlayerPrefs::GetInt(key, 0) + 1);
}

void RewardedAds::OnHidden(const MediationEvent& event)
{
    LumaLogger::Log(TAG, "OnRewardedAdHiddenEvent: " + AdLine(event));
    // A repeated close, or one that follows a display failure, ends here, so the callback is not
    // answered twice.
    if (!m_ShowOpen)
        return;
    const auto& info = event.AdInfo;
    // Sent before CloseShow, which ends the showing key that this report carries.
    EventManager::TriggerAdLifecycleEvent(AdLifecycle::Dismiss, event.AdUnitId, info.NetworkName, kFormat,
                                          info.Placement, info.WaterfallName, showingRequestKey, rewardData,
                                          info.Revenue, isRewardReceived, "", -1, 0, GetImpressionTime());
    // Copied and cleared before CloseShow, because the callback run there may start another show
    // that uses the same field.
    const bool earned = isRewardReceived;
    isRewardReceived = false;
    CloseShow(event.AdUnitId, earned);
}

void RewardedAds::OnDisplayFailed(const MediationEvent& event)
{
    LumaLogger::Log(TAG, fmt::format("OnRewardedAdDisplayFailedEvent: {}, code-{}, message-{}", AdLine(event),
                                     platform::Name(event.Error.Code), event.Error.Message));
    if (!m_ShowOpen)
        return;
    const auto& info = event.AdInfo;
    EventManager::TriggerAdLifecycleEvent(AdLifecycle::DisplayFailed, event.AdUnitId, info.NetworkName, kFormat,
                                          info.Placement, info.WaterfallName, showingRequestKey, rewardData,
                                          info.Revenue, false, event.Error.Message, -1, 0, 0);
    // A show that failed to display answers false, even if a reward event came first. It then
    // closes like any other, so the next load still starts.
    isRewardReceived = false;
    CloseShow(event.AdUnitId, false);
}

void RewardedAds::CloseShow(const std::string& unit, bool earned)
{
    // Both flags drop before the callback runs, so code in it already sees the show as over.
    m_ShowOpen = false;
    AdsImpl::AdShown = false;
    OnShowEnded();
    // Moved to a local and nulled before the call: a new show started inside the callback can
    // store its own callback in the field without this one clearing it afterwards.
    std::function<void(bool)> callback = std::move(rewardCallback);
    rewardCallback = nullptr;
    if (callback)
        callback(earned);
    ClearShowedReqeustKey(unit);
    // The closed unit is passed on because Csv3 refills the base or the floor depending on it;
    // Csv1 ignores it.
    NextLoad(unit);
}

void RewardedAds::OnRevenuePaid(const MediationEvent& event)
{
    LumaLogger::Log(TAG, "OnAdRevenuePaidEvent: " + AdLine(event));
    // There is no check for an open show here, so a payment reported after the close still enters
    // the history.
    const auto& info = event.AdInfo;
    EventManager::TriggerAdLifecycleEvent(AdLifecycle::RevenuePaid, event.AdUnitId, info.NetworkName, kFormat,
                                          info.Placement, info.WaterfallName, showingRequestKey, rewardData,
                                          info.Revenue, false, "", RevenueCacheSize(), GetStorageTime(), 0);
    const std::string sumKey = AdConst::HISTORY_REWARDS_REVENUE;
    const std::string countKey = AdConst::HISTORY_REWARDS_COUNT;
    // Sum and count must grow together, since Csv3 divides one by the other to get the average
    // value of an impression. The cast matches the stored type, which is float.
    engine::PlayerPrefs::SetFloat(sumKey,
                                  engine::PlayerPrefs::GetFloat(sumKey, 0.0f) + static_cast<float>(info.Revenue));
    engine::PlayerPrefs::SetInt(countKey, engine::PlayerPrefs::GetInt(countKey, 0) + 1);
}

} // namespace Lumafen
