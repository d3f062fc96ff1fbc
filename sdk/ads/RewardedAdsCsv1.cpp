/*
 * Keeps one base unit filled. The constructor asks for it, a failed load asks again after the
 * back-off, and the close of a show asks through NextLoad; all three end in RequestRewardedVideo,
 * which holds back while the unit still has an ad.
 */
#include "sdk/ads/RewardedAdsCsv1.h"

#include "sdk/ads/FullScreenReports.h"
#include "sdk/core/LumaLogger.h"

#include <fmt/format.h>

namespace Lumafen {

RewardedAdsCsv1::RewardedAdsCsv1(const std::string& baseAdId_, const std::string& amazonRewardedAdId)
    : RewardedAds(baseAdId_, amazonRewardedAdId, nullptr, "csv1")
{
    // Runs after the base constructor has stored the unit and subscribed, so the load's events
    // find their handler.
    RequestRewardedVideo();
}

bool RewardedAdsCsv1::IsRewardedAdReady() { return SdkInitialized() && IsReady(baseAdId); }

void RewardedAdsCsv1::RequestRewardedVideo()
{
    RequestUnit(baseAdId, "0-0", IsReady(baseAdId), "rewarded video ready", "RequestRewardedVideo: ");
}

void RewardedAdsCsv1::OnLoaded(const platform::MediationEvent& event)
{
    CacheFilledTime(event.AdUnitId);
    LumaLogger::Log(TAG, "OnRewardedAdLoadedEvent: " + AdLine(event));
    const char* type = event.AdUnitId == baseAdId ? "0-0" : "0-1";
    ReportRequest("ad_filled", event.AdInfo.AdUnitIdentifier.empty() ? event.AdUnitId : event.AdInfo.AdUnitIdentifier,
                  type, requestKey, 1, "", event.AdInfo.Revenue);
    SetHistoryRevenue(AdFormat::REWARDED, event.AdInfo.Revenue);
    // The next run of failures starts again from the 2 s delay.
    retryAttempt = 0;
}

void RewardedAdsCsv1::OnLoadFailed(const platform::MediationEvent& event)
{
    LumaLogger::Log(TAG, fmt::format("OnRewardedAdLoadFailedEvent: id-{}, code-{}, message-{}, loadState-{}",
                                     event.AdUnitId, platform::Name(event.Error.Code), event.Error.Message,
                                     Name(loadState)));
    const bool base = event.AdUnitId == baseAdId;
    ReportRequest("ad_request_failed", event.AdUnitId, base ? "0-0" : "0-1", requestKey, 0, event.Error.Message,
                  0.0);
    // Failures of other rewarded units are reported but not retried.
    if (base)
        ScheduleBaseRetry([this] { RequestRewardedVideo(); });
}

} // namespace Lumafen
