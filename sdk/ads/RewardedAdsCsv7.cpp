/*
 * Keeps rewarded videos loaded across a base unit and a list of floors, and picks one for a show.
 * LoadAd records each request in loadingIdList and m_Requests; OnLoaded and OnLoadFailed take the
 * record out and decide on the next load. A failed TOP load leads to a WIN load chosen from the
 * history, a failed WIN load to GetBaseAdUnit, and a failed BASE load to a delayed retry. Revenue
 * is per impression and a floor's ecpm per thousand, hence the factor 1000. adsInfoList runs from
 * the highest floor to the lowest.
 */
#include "sdk/ads/RewardedAdsCsv7.h"

#include "sdk/ads/AdText.h"
#include "sdk/core/EventManager.h"
#include "sdk/core/FirebaseRemoteConfig.h"
#include "sdk/core/LumaLogger.h"

#include <fmt/format.h>

#include <algorithm>

namespace Lumafen {

namespace {

int64_t CacheMin() { return FirebaseRemoteConfig::GetLongValue(FirebaseRemoteConfig::rewarded_ad_cache_min, 2); }

int64_t RequestStep() { return FirebaseRemoteConfig::GetLongValue(FirebaseRemoteConfig::rewarded_ad_request_step, 1); }

} // namespace

RewardedAdsCsv7::RewardedAdsCsv7(const std::string& baseAdId_, const std::string& amazonRewardedAdId,
                                 const std::vector<AdConfigInfo>* floors)
    : RewardedAdsCsv7(baseAdId_, amazonRewardedAdId, floors, "csv7")
{
    LoadAd(AdConfigInfo{baseAdId, 0.0, {}}, LoadState::BASE);
}

// Loads nothing. A virtual call made while this constructor runs would not reach the overrides of
// a derived class, so the public constructors start the base load themselves.
RewardedAdsCsv7::RewardedAdsCsv7(const std::string& baseAdId_, const std::string& amazonRewardedAdId,
                                 const std::vector<AdConfigInfo>* floors, std::string_view version)
    : RewardedAds(baseAdId_, amazonRewardedAdId, floors, version)
{
}

// True means that the unit has no ready ad. A unit that is loading or on screen counts as free
// here too; LoadAd is what turns it away.
bool RewardedAdsCsv7::IsAdIdAvaliable(const std::string& unit) { return !IsReady(unit); }

int RewardedAdsCsv7::GetCacheSize() { return ReadyUnitCount(); }

double RewardedAdsCsv7::EcpmOf(const std::string& unit) const
{
    for (const AdConfigInfo& floor : adsInfoList)
        if (floor.aid == unit)
            return floor.ecpm;
    return 0.0;
}

bool RewardedAdsCsv7::IsRewardedAvailable() { return SdkInitialized() && !GetMaxRewardedAd().empty(); }

void RewardedAdsCsv7::LoadAd(const AdConfigInfo& config, LoadState requested)
{
    const std::string& unit = config.aid;
    // The base unit is BASE whatever the caller asked for, so its failure leads to the delayed
    // retry. A floor keeps the requested state, even BASE when it comes from GetBaseAdUnit.
    const LoadState state = unit == baseAdId ? LoadState::BASE : requested;
    const bool ready = IsReady(unit);
    LumaLogger::Log(TAG, fmt::format("LoadAd id : {}, ecpm: {} loadState :{}, isReady :{}", unit,
                                     NumberText(config.ecpm), Name(state), ready ? "True" : "False"));
    if (ready)
        return;
    if (std::find(loadingIdList.begin(), loadingIdList.end(), unit) != loadingIdList.end()) {
        LumaLogger::Log(TAG, unit + " is loading.");
        return;
    }
    if (unit == displaying_id) {
        LumaLogger::Log(TAG, unit + " is displaying.");
        return;
    }
    loadState = state;
    requestType = InitRequestType();
    GenerateReqeustKey(unit);
    ReportRequest("ad_request", unit, requestType, requestKey, GetCacheSize(), "", 0.0);
    // Recorded before LoadUnit, so that the answer finds its own state and type even after another
    // LoadAd has overwritten loadState and requestType.
    m_Requests[unit] = Request{state, requestType};
    LoadUnit(unit);
    loadingIdList.push_back(unit);
}

void RewardedAdsCsv7::OnLoaded(const platform::MediationEvent& event)
{
    const std::string& unit = event.AdUnitId;
    const double revenue = event.AdInfo.Revenue;
    LumaLogger::Log(TAG, fmt::format("OnRewardedAdLoadedEvent: id-{}, revenue-{}, network-{}", unit,
                                     NumberText(revenue), event.AdInfo.NetworkName));
    std::erase(loadingIdList, unit);
    const auto request = m_Requests.find(unit);
    const std::string type = request != m_Requests.end() ? request->second.type : requestType;
    if (request != m_Requests.end())
        m_Requests.erase(request);
    CacheFilledTime(unit);
    const int cache = GetCacheSize();
    ReportRequest("ad_filled", event.AdInfo.AdUnitIdentifier.empty() ? unit : event.AdInfo.AdUnitIdentifier, type,
                  RequestKeyOf(unit), cache, "", revenue);
    SetHistoryRevenue(AdFormat::REWARDED, revenue);
    retryAttempt = 0;
    // A revenue of 0 would tell GetAdUnitId to choose from the history, so a fill without revenue
    // starts no further load here.
    if (!adsInfoList.empty() && revenue != 0.0 && cache < CacheMax())
        BaseAds::LoadAd(revenue, LoadState::TOP);
}

void RewardedAdsCsv7::OnLoadFailed(const platform::MediationEvent& event)
{
    const std::string& unit = event.AdUnitId;
    // The failed request's own kind: with several loads in flight the latest request may be another one.
    const auto request = m_Requests.find(unit);
    const LoadState state = request != m_Requests.end() ? request->second.state : loadState;
    const std::string type = request != m_Requests.end() ? request->second.type : requestType;
    if (request != m_Requests.end())
        m_Requests.erase(request);
    LumaLogger::Log(TAG, fmt::format("OnRewardedAdLoadFailedEvent: id-{}, code-{}, message-{}, loadState-{}", unit,
                                     platform::Name(event.Error.Code), event.Error.Message, Name(state)));
    ReportRequest("ad_request_failed", unit, type, RequestKeyOf(unit), GetCacheSize(), event.Error.Message, 0.0);
    // Must come before the switch: the next choice can be this same unit, and LoadAd refuses a
    // unit that is still in the list.
    std::erase(loadingIdList, unit);

    switch (state) {
    case LoadState::BASE:
        // The cache is checked when the delay is over, since another load may have filled it by
        // then.
        ScheduleBaseRetry([this] {
            if (ShouldRequest())
                BaseAds::LoadAd(0.0, LoadState::WIN);
        });
        break;
    case LoadState::TOP:
        if (ShouldRequest())
            BaseAds::LoadAd(0.0, LoadState::WIN);
        break;
    case LoadState::WIN:
        if (const auto base = GetBaseAdUnit(); base && !base->aid.empty())
            LoadAd(*base, LoadState::BASE);
        break;
    }
}

void RewardedAdsCsv7::NextLoad(const std::string&)
{
    if (ShouldRequest())
        BaseAds::LoadAd(0.0, LoadState::WIN);
}

bool RewardedAdsCsv7::ShouldRequest()
{
    const int cache = GetCacheSize();
    // Without floors the cache holds one ad at most, so a minimum of 2 could never be met.
    if (adsInfoList.empty())
        return cache == 0;
    const int64_t minimum = CacheMin();
    LumaLogger::Log(TAG, fmt::format("cacheSize: {}, minCacheSize: {}", cache, minimum));
    return cache < minimum;
}

int RewardedAdsCsv7::FirstFreeFloor()
{
    for (size_t i = 0; i < adsInfoList.size(); ++i)
        if (IsAdIdAvaliable(adsInfoList[i].aid))
            return static_cast<int>(i);
    return -1;
}

std::optional<AdConfigInfo> RewardedAdsCsv7::GetBaseAdUnit()
{
    if (IsAdIdAvaliable(baseAdId))
        return AdConfigInfo{baseAdId, 0.0, {}};
    // The base unit holds an ad here. With its Revenue at 0.025 a floor must be above 25; without
    // ad information any free floor will do, the lowest first.
    const auto base = AdInfoOf(baseAdId);
    for (auto floor = adsInfoList.rbegin(); floor != adsInfoList.rend(); ++floor)
        if (IsAdIdAvaliable(floor->aid) && (!base || floor->ecpm > base->Revenue * 1000.0))
            return *floor;
    const int first = FirstFreeFloor();
    return first >= 0 ? std::optional<AdConfigInfo>(adsInfoList[static_cast<size_t>(first)]) : std::nullopt;
}

int RewardedAdsCsv7::TopFloorIndex(double ecpm, int64_t step)
{
    // A step of 0 would keep the loop on one index for good. With floors 50, 40, 30, 20, 10, an
    // ecpm of 15 and a step of 2, the loop looks at 10, then at 30, and returns index 2; 20 is
    // never looked at.
    const int64_t stride = std::max<int64_t>(1, step);
    for (int64_t i = static_cast<int64_t>(adsInfoList.size()) - 1; i >= 0; i -= stride) {
        const AdConfigInfo& floor = adsInfoList[static_cast<size_t>(i)];
        if (floor.ecpm > ecpm && IsAdIdAvaliable(floor.aid))
            return static_cast<int>(i);
    }
    return -1;
}

std::optional<AdConfigInfo> RewardedAdsCsv7::GetAdUnitId(double baseRevenue)
{
    const AdConfigInfo base{baseAdId, 0.0, {}};
    if (adsInfoList.empty() || (GetCacheSize() == 0 && IsAdIdAvaliable(baseAdId)))
        return base;
    const int last = static_cast<int>(adsInfoList.size()) - 1;
    if (baseRevenue == 0.0) {
        const double best = GetHistoryMaxRevenue(AdFormat::REWARDED);
        if (best == 0.0)
            return base;
        // Takes the floor one place below the first that beats the best fill. With floors 50, 40,
        // 30, 20, 10 and a best of 0.025, 30 is the first above 25, so 20 is tried; if that holds
        // an ad, the next turn tries 30.
        for (int i = last; i >= 0; --i) {
            if (adsInfoList[static_cast<size_t>(i)].ecpm <= best * 1000.0)
                continue;
            const AdConfigInfo& candidate = adsInfoList[static_cast<size_t>(std::min(i + 1, last))];
            if (IsAdIdAvaliable(candidate.aid))
                return candidate;
        }
    } else if (const int index = TopFloorIndex(baseRevenue * 1000.0, RequestStep()); index >= 0) {
        return adsInfoList[static_cast<size_t>(index)];
    }
    const int first = FirstFreeFloor();
    return first >= 0 ? std::optional<AdConfigInfo>(adsInfoList[static_cast<size_t>(first)]) : std::nullopt;
}

std::string RewardedAdsCsv7::GetMaxRewardedAd()
{
    std::string unit;
    double best = 0.0;
    if (IsReady(baseAdId)) {
        unit = baseAdId;
        if (const auto info = AdInfoOf(baseAdId))
            best = info->Revenue;
    }
    // A floor wins a tie against the base unit, and a lower floor against a higher one. A floor
    // without ad information only fills an empty choice and leaves best at 0, so a later floor
    // with a revenue of 0 or more replaces it.
    for (const AdConfigInfo& floor : adsInfoList) {
        if (!IsReady(floor.aid))
            continue;
        if (const auto info = AdInfoOf(floor.aid)) {
            if (info->Revenue >= best) {
                unit = floor.aid;
                best = info->Revenue;
            }
        } else if (ShowsAdsWithoutInfo() && unit.empty()) {
            unit = floor.aid;
        }
    }
    return unit;
}

int64_t RewardedAdsCsv7::CacheMax()
{
    return FirebaseRemoteConfig::GetLongValue(FirebaseRemoteConfig::rewarded_ad_cache_max, 4);
}

} // namespace Lumafen
