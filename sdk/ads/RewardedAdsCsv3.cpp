/*
 * Loads a base unit, then uses its value to choose one floor unit to load beside it. When the base
 * loads, the larger of its value and the stored average sets the bar, and GetTopRewardedAdId finds
 * a floor above that bar. GetMaxRewardedAd weighs a ready floor against the base. A failed base
 * load is retried with back-off, a failed floor is not, and a closed show requests the same unit
 * again.
 */
#include "sdk/ads/RewardedAdsCsv3.h"

#include "engine/prefs/PlayerPrefs.h"
#include "sdk/ads/AdConst.h"
#include "sdk/ads/AdText.h"
#include "sdk/ads/FullScreenReports.h"
#include "sdk/core/LumaLogger.h"

#include <fmt/format.h>

#include <algorithm>

namespace Lumafen {

RewardedAdsCsv3::RewardedAdsCsv3(const std::string& baseAdId_, const std::string& amazonRewardedAdId,
                                 const std::vector<AdConfigInfo>* floors)
    : RewardedAds(baseAdId_, amazonRewardedAdId, floors, "csv3")
{
    RequestRewardedVideo();
}

bool RewardedAdsCsv3::IsBaseRewardedAdReady() { return SdkInitialized() && IsReady(baseAdId); }

bool RewardedAdsCsv3::IsTopRewardedAdReady()
{
    if (!SdkInitialized())
        return false;
    return std::any_of(adsInfoList.rbegin(), adsInfoList.rend(),
                       [this](const AdConfigInfo& floor) { return IsReady(floor.aid); });
}

void RewardedAdsCsv3::RequestRewardedVideo()
{
    RequestUnit(baseAdId, "0-0", IsReady(baseAdId), "rewarded video ready", "RequestRewardedVideo: ");
}

void RewardedAdsCsv3::RequestTopRewardedVideo(const std::string& top)
{
    // Held when any floor is ready, not just `top`, so no further floor is requested while one has
    // an ad.
    RequestUnit(top, "0-1", IsTopRewardedAdReady(), "top rewarded video ready", "RequestTopRewardedVideo ");
}

std::string RewardedAdsCsv3::GetTopRewardedAdId(double baseEcpm) const
{
    // Searched from the back, so list order matters. With floors 30, 20, 10 and a bar of 15, the
    // result is the 20 floor. With a bar of 40 none is higher, and the front floor, 30, is
    // returned. A floor equal to the bar does not qualify. An empty list gives an empty id, which
    // RequestUnit ignores.
    for (auto floor = adsInfoList.rbegin(); floor != adsInfoList.rend(); ++floor)
        if (floor->ecpm > baseEcpm)
            return floor->aid;
    return adsInfoList.empty() ? std::string() : adsInfoList.front().aid;
}

std::string RewardedAdsCsv3::GetMaxRewardedAd()
{
    // The first ready floor in list order decides; later ones are not looked at, as each path past
    // the ready check returns.
    for (const AdConfigInfo& floor : adsInfoList) {
        if (!IsReady(floor.aid))
            continue;
        if (!IsReady(baseAdId))
            return floor.aid;
        const auto top = AdInfoOf(floor.aid);
        const auto base = AdInfoOf(baseAdId);
        // Without info there is nothing to compare: a floor lacking it is still chosen, while a
        // base lacking it wins over the floor.
        if (!top)
            return floor.aid;
        if (!base)
            return baseAdId;
        LumaLogger::Log(TAG, fmt::format("Compare ad value to show : main-{}, top-{}", NumberText(base->Revenue),
                                         NumberText(top->Revenue)));
        // A tie goes to the floor.
        return top->Revenue >= base->Revenue ? floor.aid : baseAdId;
    }
    // With no floor ready the answer is the base unit, whether or not it holds an ad.
    return baseAdId;
}

int RewardedAdsCsv3::GetCacheSize() { return ReadyUnitCount(); }

float RewardedAdsCsv3::HistoryEcpm()
{
    const int count = engine::PlayerPrefs::GetInt(AdConst::HISTORY_REWARDS_COUNT, 0);
    // Avoids dividing by zero; the 0 also lets the fresh load's own value set the bar in OnLoaded.
    if (count <= 0)
        return 0.0f;
    // Revenue is stored per impression, hence the factor: 0.03 over 2 impressions gives 15.
    return engine::PlayerPrefs::GetFloat(AdConst::HISTORY_REWARDS_REVENUE, 0.0f) * 1000.0f /
           static_cast<float>(count);
}

void RewardedAdsCsv3::OnLoaded(const platform::MediationEvent& event)
{
    LumaLogger::Log(TAG, "OnRewardedAdLoadedEvent: " + AdLine(event));
    CacheFilledTime(event.AdUnitId);
    const bool base = event.AdUnitId == baseAdId;
    const double revenue = event.AdInfo.Revenue;
    // Base and floor requests can overlap, so the key is looked up by unit; requestKey alone may
    // belong to the other one.
    ReportRequest("ad_filled", event.AdInfo.AdUnitIdentifier.empty() ? event.AdUnitId : event.AdInfo.AdUnitIdentifier,
                  base ? "0-0" : "0-1", RequestKeyOf(event.AdUnitId), GetCacheSize(), "", revenue);
    SetHistoryRevenue(AdFormat::REWARDED, revenue);
    const float history = HistoryEcpm();
    // Only a base load goes on to request a floor; a loaded floor ends here.
    if (!base)
        return;
    retryAttempt = 0;
    // A base ad worth 0.012 counts as 12; with a history of 15 the bar becomes 15.
    const double ecpm = std::max(revenue * 1000.0, static_cast<double>(history));
    const std::string top = GetTopRewardedAdId(ecpm);
    LumaLogger::Log(TAG, fmt::format("topRewardedAdId : {}, ecpm = {}, history ecpm = {}", top,
                                     NumberText(revenue * 1000.0), NumberText(history)));
    RequestTopRewardedVideo(top);
}

void RewardedAdsCsv3::OnLoadFailed(const platform::MediationEvent& event)
{
    LumaLogger::Log(TAG, fmt::format("OnRewardedAdLoadFailedEvent: id-{}, code-{}, message-{}, loadState-{}",
                                     event.AdUnitId, platform::Name(event.Error.Code), event.Error.Message,
                                     Name(loadState)));
    const bool base = event.AdUnitId == baseAdId;
    ReportRequest("ad_request_failed", event.AdUnitId, base ? "0-0" : "0-1", RequestKeyOf(event.AdUnitId), GetCacheSize(),
                  event.Error.Message, 0.0);
    // A failed floor is not retried on a timer; the next base load can request one again.
    if (base)
        ScheduleBaseRetry([this] { RequestRewardedVideo(); });
}

void RewardedAdsCsv3::NextLoad(const std::string& unit)
{
    if (unit == baseAdId)
        RequestRewardedVideo();
    else
        RequestTopRewardedVideo(unit);
}

} // namespace Lumafen
