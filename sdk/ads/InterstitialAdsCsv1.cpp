/*
 * Runs a load, show, reload loop for one interstitial unit on the mediation SDK. LoadAd asks for
 * an ad, and the SDK's answer returns through OnEvent, which either records the fill or schedules
 * another LoadAd. ShowInterstitialAd claims the loaded ad by setting m_Showing, and the delayed
 * step that really shows it sets m_OnScreen. A display failure, a hidden event or the app's resume
 * then ends the show in CloseShow, which clears both flags, starts the next load and runs the
 * caller's handler. Those two flags decide which events count, so a late or repeated close does
 * nothing.
 */
#include "sdk/ads/InterstitialAdsCsv1.h"

#include "platform/MediationSdk.h"
#include "sdk/ads/AdConst.h"
#include "sdk/ads/AdsImpl.h"
#include "sdk/ads/FullScreenReports.h"
#include "sdk/ads/InterstitialAds.h"
#include "sdk/ads/MediationCallbacks.h"
#include "sdk/core/AnalyticsManager.h"
#include "sdk/core/EventManager.h"
#include "sdk/core/LumaLogger.h"
#include "sdk/core/StatusManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>

namespace Lumafen {

namespace {

using platform::MediationEvent;
using platform::MediationEventKind;
using platform::MediationFormat;

constexpr const char* kFormat = "INTER";
constexpr const char* kRequestType = "2-0";
// Caps the shift in the retry delay: 1 << 6 makes 64 seconds the longest wait.
constexpr int kMaxBackoffExponent = 6;

// Needs a current SDK instance, as the pointer is dereferenced unchecked; it is fetched on each
// call rather than kept.
platform::MediationSdk& Sdk() { return *platform::MediationSdk::Current(); }

} // namespace

InterstitialAdsCsv1::InterstitialAdsCsv1(const std::string& baseAdId_, const std::string& amazonInterstitialAdId)
{
    baseAdId = baseAdId_;
    amazonSlotId = amazonInterstitialAdId;
    AnalyticsManager::UserProperty(AdConst::InterstitialUserProperty, "csv1");
    // The handler captures this, so the id is kept for the destructor to unsubscribe with.
    // Subscribing comes before LoadAd so that the outcome of the first load finds a listener.
    m_Subscription = MediationCallbacks::Subscribe(MediationFormat::Interstitial,
                                                   [this](const MediationEvent& event) { OnEvent(event); });
    SubscribeApplicationResume([this] { OnApplicationResumeEvent(); });
    LoadAd();
}

InterstitialAdsCsv1::~InterstitialAdsCsv1() { MediationCallbacks::Unsubscribe(m_Subscription); }

// Reads requestKey at the time of the call, so a fill or a failure is reported with the key that
// is current when its event arrives.
void InterstitialAdsCsv1::ReportRequest(const std::string& eventName, const std::string& failReason, double revenue)
{
    EventManager::TriggerAdRequestEvent(eventName, kFormat, baseAdId, kRequestType, requestKey, -1, failReason, "",
                                        revenue);
}

void InterstitialAdsCsv1::LoadAd()
{
    // Comes before the report, which sends requestKey.
    GenerateReqeustKey(baseAdId);
    ReportRequest("ad_request", "", 0.0);
    if (amazonSlotId.empty() || !isFirstLoad) {
        Sdk().LoadAd(MediationFormat::Interstitial, baseAdId);
        return;
    }
    // Cleared before the bid is answered, so the pre-bid is tried once per strategy: later loads,
    // retries after a failure included, go straight to the SDK.
    isFirstLoad = false;
    // The wrapped step takes no arguments, so the bid result reaches it through this shared
    // object, which both lambdas keep alive until the answer comes.
    auto answer = std::make_shared<platform::BidResult>();
    auto load = WhileAlive([this, answer] {
        if (answer->Success) {
            LumaLogger::Log(TAG, "Interstitial pre-bid succeeded, slot: " + amazonSlotId);
            Sdk().SetLocalExtraParameter(MediationFormat::Interstitial, baseAdId, "amazon_ad_response",
                                         answer->Response);
        } else {
            LumaLogger::Log(TAG, "Interstitial pre-bid failed, slot: " + amazonSlotId + ", " + answer->ErrorMessage);
            Sdk().SetLocalExtraParameter(MediationFormat::Interstitial, baseAdId, "amazon_ad_error",
                                         answer->ErrorMessage);
        }
        // Reached on either bid outcome: a failed bid only changes which extra parameter is set,
        // and the ad is still requested. The parameter must be set before this call for the load
        // to carry it.
        Sdk().LoadAd(MediationFormat::Interstitial, baseAdId);
    });
    MediationCallbacks::RequestBid({platform::BidKind::Interstitial, amazonSlotId, 0, 0},
                                   [answer, load](const platform::BidResult& result) {
                                       *answer = result;
                                       // This outer lambda holds no this of its own; the strategy
                                       // is touched only inside the WhileAlive wrapper.
                                       load();
                                   });
}

bool InterstitialAdsCsv1::IsInterstitialAdReady() { return Sdk().IsAdReady(MediationFormat::Interstitial, baseAdId); }

bool InterstitialAdsCsv1::ShowInterstitialAd(const std::string& placement, const ParamMap* customData,
                                             std::function<void()> dismissHandler, float delay)
{
    // A refused call returns before onDismissHandler is assigned, so the handler of a show already
    // under way is kept and the refused caller's handler never runs.
    if (!IsInterstitialAdReady() || m_Showing) {
        SendNoAdEvents(AdFormat::INTER, placement, "interstitial_ad_trigger");
        return false;
    }
    onDismissHandler = std::move(dismissHandler);
    const auto info = Sdk().GetAdInfo(MediationFormat::Interstitial, baseAdId);
    ShowAd(baseAdId);
    // Without ad info the "ad_show" event is skipped, but the show goes on and the two events
    // below are still sent.
    if (info)
        AnalyticsManager::SendEvent("ad_show", ParamMap{{"ad_format", ParamName(AdFormat::INTER)},
                                                        {"ad_unit_id", info->AdUnitIdentifier},
                                                        {"ad_placement", placement},
                                                        {"ad_platform", info->NetworkName}});
    const int32_t storage = GetStorageTime();
    AnalyticsManager::SendEvent("interstitial_ad_trigger", ParamMap{{"impression_scene", placement},
                                                                    {"cache", int32_t{1}},
                                                                    {"request_key", showingRequestKey},
                                                                    {"placement_id", baseAdId},
                                                                    {"ad_storage_time", storage}});
    AnalyticsManager::SendEvent("interstitial_ad_show", ParamMap{{"impression_scene", placement},
                                                                 {"request_key", showingRequestKey},
                                                                 {"placement_id", baseAdId},
                                                                 {"ad_storage_time", storage}});
    // A null customData becomes an empty map before FillCustomData. The result is turned into JSON
    // when the lambda is created, so the caller's map need not outlive the delay.
    const ParamMap data = EventManager::FillCustomData(customData ? *customData : ParamMap{});
    // The show is this strategy's from now on, so a second request during the delay is refused.
    m_Showing = true;
    StatusManager::Invoke(WhileAlive([this, placement, json = CustomDataJson(&data)] {
                              // A failure or hidden event during the delay can already have closed
                              // the show through CloseShow; the SDK is then not asked to show
                              // anything.
                              if (!m_Showing)
                                  return;
                              Sdk().ShowAd(MediationFormat::Interstitial, baseAdId, placement, json);
                              m_OnScreen = true;
                              AdsImpl::AdShown = true;
                          }),
                          delay);
    return true;
}

void InterstitialAdsCsv1::OnEvent(const MediationEvent& event)
{
    const auto& info = event.AdInfo;
    const std::string line = AdLine(event);
    switch (event.Kind) {
    case MediationEventKind::Loaded:
        LumaLogger::Log(TAG, "OnInterstitialLoadedEvent: " + line);
        // A fill ends the run of failures, so the next failure waits 2 seconds again.
        retryAttempt = 0;
        CacheFilledTime(event.AdUnitId);
        ReportRequest("ad_filled", "", info.Revenue);
        break;
    case MediationEventKind::LoadFailed: {
        LumaLogger::Log(TAG, fmt::format("OnInterstitialLoadFailedEvent: id-{}, code-{}, message-{}", event.AdUnitId,
                                         platform::Name(event.Error.Code), event.Error.Message));
        ReportRequest("ad_request_failed", event.Error.Message, 0.0);
        retryAttempt += 1;
        // The attempt is counted before the shift: the first failure gives 1 << 1 = 2 seconds, the
        // third 8, the sixth 64, and the seventh stays at 64 because min(6, 7) is 6.
        const float seconds = static_cast<float>(1 << std::min(kMaxBackoffExponent, retryAttempt));
        StatusManager::Invoke(WhileAlive([this] { LoadAd(); }), seconds);
        break;
    }
    case MediationEventKind::Displayed:
        if (m_Showing)
            AdsImpl::AdShown = true;
        LumaLogger::Log(TAG, "OnInterstitialDisplayedEvent: " + line);
        break;
    case MediationEventKind::Clicked:
        LumaLogger::Log(TAG, "OnInterstitialClickedEvent: " + line);
        break;
    case MediationEventKind::DisplayFailed:
        LumaLogger::Log(TAG, fmt::format("OnInterstitialDisplayFailedEvent: {}, code-{}, message-{}", line,
                                         platform::Name(event.Error.Code), event.Error.Message));
        // Without a show in progress there is no handler to run and no state to undo, so the event
        // is just logged.
        if (!m_Showing)
            break;
        EventManager::TriggerAdLifecycleEvent(AdLifecycle::DisplayFailed, event.AdUnitId, info.NetworkName, kFormat,
                                              info.Placement, info.WaterfallName, showingRequestKey, "", info.Revenue,
                                              false, event.Error.Message, -1, 0, 0);
        // Follows the report, which still needs showingRequestKey. The dismiss handler runs here
        // too, so a caller waiting for the close continues even though the ad was not displayed.
        CloseShow();
        break;
    case MediationEventKind::RevenuePaid:
        LumaLogger::Log(TAG, "OnInterstitialRevenuePaidEvent: " + line);
        // Revenue leaves the show open; the close comes from a later event or from the app's
        // resume.
        EventManager::TriggerAdLifecycleEvent(AdLifecycle::RevenuePaid, event.AdUnitId, info.NetworkName, kFormat,
                                              info.Placement, info.WaterfallName, showingRequestKey, "", info.Revenue,
                                              false, "", 0, GetStorageTime(), 0);
        break;
    case MediationEventKind::Hidden:
        // When the resume handler has closed the show first, m_Showing is already false and this
        // event is dropped, which keeps the dismiss handler from running twice and a second load
        // from starting.
        if (!m_Showing)
            break;
        MarkAdHidden(info.Placement);
        LumaLogger::Log(TAG, fmt::format("OnInterstitialHiddenEvent: {}, placement-{}", line, info.Placement));
        EventManager::TriggerAdLifecycleEvent(AdLifecycle::Dismiss, event.AdUnitId, info.NetworkName, kFormat,
                                              info.Placement, info.WaterfallName, showingRequestKey, "", info.Revenue,
                                              false, "", -1, 0, 0);
        CloseShow();
        break;
    case MediationEventKind::RewardReceived:
        break;
    }
}

void InterstitialAdsCsv1::OnApplicationResumeEvent()
{
    // Only this strategy's own ad on screen: a rewarded video's return to the app is not an interstitial's close.
    if (!m_OnScreen)
        return;
    // Closes the show without waiting for the hidden event. During the delay m_OnScreen is still
    // false, so a resume at that point leaves the pending show alone.
    MarkLastAdHidden();
    CloseShow();
}

void InterstitialAdsCsv1::CloseShow()
{
    // The flags are cleared before the handler runs, so a handler that asks for another show is
    // not refused because of this one.
    m_Showing = false;
    m_OnScreen = false;
    AdsImpl::AdShown = false;
    ClearShowedReqeustKey(baseAdId);
    LoadAd();
    // The handler is moved out and the field emptied before the call, so a handler that starts a
    // new show can store its own without it being overwritten here. The explicit null is needed
    // because a moved-from std::function has an unspecified value.
    std::function<void()> handler = std::move(onDismissHandler);
    onDismissHandler = nullptr;
    if (handler)
        handler();
}

} // namespace Lumafen
