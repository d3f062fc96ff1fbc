/*
 * Runs a load, show and reload loop for one app-open unit. LoadAd makes a request key and asks the
 * mediation SDK, whose answers come back through the subscription into OnEvent. A show sets
 * m_ShowOpen, and the Hidden or DisplayFailed event that finds it set closes the show through
 * CloseShow, which reloads and then runs the dismiss handler. Analytics events are sent along the
 * way, and AdsImpl::AdShown tells the rest of the ads code that a full-screen ad is up.
 */
#include "sdk/ads/AppOpenAds.h"

#include "sdk/ads/AdEnums.h"
#include "sdk/ads/AdsImpl.h"
#include "sdk/ads/InterstitialAds.h"
#include "sdk/ads/MediationCallbacks.h"
#include "sdk/core/AnalyticsManager.h"
#include "sdk/core/EventManager.h"
#include "sdk/core/LumaLogger.h"
#include "sdk/core/StatusManager.h"
#include "platform/MediationSdk.h"

#include <algorithm>
#include <cmath>

namespace Lumafen {

namespace {

constexpr platform::MediationFormat kFormat = platform::MediationFormat::AppOpen;
platform::MediationSdk& Mediation() { return *platform::MediationSdk::Current(); }

std::string Describe(const platform::MediationAdInfo& info)
{
    return "id-" + info.AdUnitIdentifier + ", revenue-" + ParamText(info.Revenue) + ", network-" + info.NetworkName;
}

} // namespace

AppOpenAds::AppOpenAds(std::string unitId)
{
    baseAdId = std::move(unitId);
    // The subscription covers the whole app-open format, so events are filtered by unit here. It
    // is made before the first LoadAd so that the answer to that load has a receiver.
    m_Subscription = MediationCallbacks::Subscribe(kFormat, [this](const platform::MediationEvent& event) {
        if (event.AdUnitId == baseAdId)
            OnEvent(event);
    });
    LoadAd();
}

// The subscribed callback holds a raw this, so it has to be removed before the object goes away.
AppOpenAds::~AppOpenAds() { MediationCallbacks::Unsubscribe(m_Subscription); }

void AppOpenAds::ReportRequest(const std::string& eventName, double revenue)
{
    EventManager::TriggerAdRequestEvent(eventName, Name(AdFormat::APPOPEN), baseAdId, "2-0", requestKey, -1, "", "",
                                        revenue);
}

void AppOpenAds::LoadAd()
{
    // The key is renewed before the report, so "ad_request" and the later "ad_filled" or
    // "ad_request_failed" of the same load carry one key.
    GenerateReqeustKey(baseAdId);
    ReportRequest("ad_request", 0.0);
    Mediation().LoadAd(kFormat, baseAdId);
}

bool AppOpenAds::IsAppOpenAdReady() { return Mediation().IsAdReady(kFormat, baseAdId); }

bool AppOpenAds::ShowAppOpenAd(const std::string& placement, const ParamMap* customData,
                               std::function<void()> dismissHandler)
{
    const auto format = ParamName(AdFormat::APPOPEN);
    // A request without a ready ad is still recorded, as "ad_show" followed by an "ad_result" of
    // NoAd. The caller's handler is neither stored nor run on this path, so the caller has to go
    // on by itself when it gets false.
    if (!IsAppOpenAdReady()) {
        AnalyticsManager::SendEvent("ad_show", ParamMap{{"ad_format", format}, {"ad_placement", placement}});
        AnalyticsManager::SendEvent("ad_result", ParamMap{{"ad_format", format},
                                                          {"ad_result", ParamName(AdResult::NoAd)},
                                                          {"ad_placement", placement}});
        return false;
    }
    onDismissHandler = std::move(dismissHandler);
    // The ad info is optional: without it "ad_show" is skipped, but the show still goes ahead.
    if (const auto info = Mediation().GetAdInfo(kFormat, baseAdId))
        AnalyticsManager::SendEvent("ad_show", ParamMap{{"ad_format", format},
                                                        {"ad_unit_id", info->AdUnitIdentifier},
                                                        {"ad_placement", placement},
                                                        {"ad_platform", info->NetworkName}});
    const ParamMap data = EventManager::FillCustomData(customData ? *customData : ParamMap{});
    ShowAd(baseAdId);
    // Set before the SDK call, so a Hidden or DisplayFailed event raised during that call already
    // finds an open show and closes it.
    m_ShowOpen = true;
    Mediation().ShowAd(kFormat, baseAdId, placement, CustomDataJson(&data));
    return true;
}

void AppOpenAds::CloseShow()
{
    ClearShowedReqeustKey(baseAdId);
    LoadAd();
    // The handler stays for the next show to replace, but runs once per show.
    m_ShowOpen = false;
    // By now the reload has been asked for and the show is marked closed, so the handler sees the
    // state after the show.
    if (onDismissHandler)
        onDismissHandler();
}

void AppOpenAds::OnEvent(const platform::MediationEvent& event)
{
    const auto& info = event.AdInfo;
    const auto lifecycle = [&](AdLifecycle step, const std::string& failReason) {
        EventManager::TriggerAdLifecycleEvent(step, info.AdUnitIdentifier, info.NetworkName, info.AdFormat,
                                              info.Placement, info.WaterfallName, showingRequestKey, "",
                                              info.Revenue, false, failReason, -1, 0, 0);
    };
    switch (event.Kind) {
    case platform::MediationEventKind::Loaded:
        LumaLogger::Log(TAG, "OnAppOpenLoadedEvent: " + Describe(info));
        // A fill ends the run of failures, so the next failed load waits 2 s again.
        retryAttempt = 0;
        CacheFilledTime(event.AdUnitId);
        ReportRequest("ad_filled", info.Revenue);
        break;
    case platform::MediationEventKind::LoadFailed: {
        LumaLogger::Log(TAG, "OnAppOpenLoadFailedEvent: id-" + event.AdUnitId + ", code-" +
                                 platform::Name(event.Error.Code) + ", message-" + event.Error.Message);
        ReportRequest("ad_request_failed", 0.0);
        retryAttempt += 1;
        // The count is raised first: failure 1 waits 2^1 = 2 s, failure 3 waits 8 s, and from
        // failure 6 on the wait stays at 2^6 = 64 s.
        const float delay = static_cast<float>(std::pow(2.0, std::min(6, retryAttempt)));
        StatusManager::Invoke(WhileAlive([this] { LoadAd(); }), delay);
        break;
    }
    case platform::MediationEventKind::Displayed:
        AdsImpl::AdShown = true;
        LumaLogger::Log(TAG, "OnAppOpenDisplayedEvent: " + Describe(info));
        break;
    case platform::MediationEventKind::Clicked:
        LumaLogger::Log(TAG, "OnAppOpenClickedEvent: " + Describe(info));
        break;
    case platform::MediationEventKind::RevenuePaid:
        LumaLogger::Log(TAG, "OnAppOpenRevenuePaidEvent: " + Describe(info));
        lifecycle(AdLifecycle::RevenuePaid, "");
        break;
    case platform::MediationEventKind::Hidden:
        LumaLogger::Log(TAG, "OnAppOpenHiddenEvent: " + Describe(info));
        // A second closing event for the same show stops here, so the dismissal is reported once
        // and the handler does not run again.
        if (!m_ShowOpen)
            break;
        AdsImpl::AdShown = false;
        MarkLastAdHidden();
        // Reported before CloseShow, because that drops the request key of the finished show and
        // starts the next load.
        lifecycle(AdLifecycle::Dismiss, "");
        CloseShow();
        break;
    case platform::MediationEventKind::DisplayFailed:
        LumaLogger::Log(TAG, "OnAppOpenDisplayFailedEvent: " + Describe(info) + ", code-" +
                                 platform::Name(event.Error.Code) + ", message-" + event.Error.Message);
        if (!m_ShowOpen)
            break;
        // A failed display closes the show the same way as a hidden one, except that it is
        // reported as DisplayFailed and the last-hidden mark is left alone.
        AdsImpl::AdShown = false;
        lifecycle(AdLifecycle::DisplayFailed, event.Error.Message);
        CloseShow();
        break;
    default: break;
    }
}

} // namespace Lumafen
