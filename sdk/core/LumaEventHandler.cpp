/*
 * Gives each hub event a named raising method, so callers need not know the subscriber limits.
 * Notices go out with NoticeLimit, while the two calls that ask the game to fill a map use
 * RequestLimit. Raise applies the limit and then runs the handlers synchronously, so a filled map
 * is ready when the call returns.
 */
#include "sdk/core/LumaEventHandler.h"

#include "sdk/core/LumaLogger.h"
#include "sdk/core/SdkHooks.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Lumafen {

void LumaEventHandler::ReportTooManySubscribers(std::string_view typeName)
{
    // The text says "over 1" whatever the event's limit.
    const std::string text = fmt::format(
        "Event ({}) has over 1 subscribers. Please make sure you are properly un-subscribing to actions!!!", typeName);
    LumaLogger::LogError(text);
    // The log line comes first, so the report is made even when no exception hook is installed.
    if (SdkHooks::SendException)
        SdkHooks::SendException(std::runtime_error(text));
}

void LumaEventHandler::TrackEvent(const std::string& token)
{
    Raise(OnTrackEvent, NoticeLimit, token);
}

void LumaEventHandler::TrackRevenueEvent(const std::string& token, const std::string& currency, double value)
{
    Raise(OnTrackRevenueEvent, NoticeLimit, token, currency, value);
}

void LumaEventHandler::AdTrackEvent(const std::string& unitId, const std::string& adType, double revenue,
                                    const std::string& network, const std::string& placement)
{
    Raise(OnAdTrackEvent, NoticeLimit, unitId, adType, revenue, network, placement);
}

void LumaEventHandler::ShowRateReviewFlowEvent()
{
    Raise(OnShowRateReviewFlowEvent, NoticeLimit);
}

void LumaEventHandler::ShowAppUpgradeFlowEvent()
{
    Raise(OnShowAppUpgradeFlowEvent, NoticeLimit);
}

void LumaEventHandler::ShowPrivacyPolicyFlowEvent(const std::function<void()>& callback)
{
    // Raise returns false with no subscribers and also with more than 15; in both cases the
    // continuation runs here. Once a handler was called, continuing is its job, and running the
    // callback here too would continue twice.
    if (!Raise(OnShowPrivacyPolicyFlowEvent, NoticeLimit, callback) && callback)
        callback();
}

void LumaEventHandler::GetPublicParams(ParamMap& paramDict)
{
    // With two subscribers neither is called, and the map comes back as it was passed in.
    Raise(OnPublicParamsEvent, RequestLimit, paramDict);
}

void LumaEventHandler::DefaultRemoteConfigEvent(ParamMap& configDict)
{
    Raise(OnDefaultRemoteConfigEvent, RequestLimit, configDict);
}

void LumaEventHandler::AttributionChangeEvent(const AttributionMap& attributionDict)
{
    Raise(OnAttributionEvent, NoticeLimit, attributionDict);
}

void LumaEventHandler::MessageInitializedEvent()
{
    Raise(OnMessageInitializedEvent, NoticeLimit);
}

void LumaEventHandler::RemoteConfigInitializedEvent()
{
    Raise(OnRemoteConfigInitializedEvent, NoticeLimit);
}

void LumaEventHandler::RemoteConfigDataFetchedEvent(bool success)
{
    Raise(OnRemoteConfigDataFetchedEvent, NoticeLimit, success);
}

void LumaEventHandler::RemoteConfigUpdatedEvent(const std::vector<std::string>& updatedList)
{
    Raise(OnRemoteConfigUpdatedEvent, NoticeLimit, updatedList);
}

void LumaEventHandler::ResetProcessState()
{
    // Every event of the hub needs a line here. Clearing keeps each event's id counter, so an id
    // from before the reset cannot remove a later subscription.
    OnTrackEvent.Clear();
    OnTrackRevenueEvent.Clear();
    OnAdTrackEvent.Clear();
    OnShowRateReviewFlowEvent.Clear();
    OnShowAppUpgradeFlowEvent.Clear();
    OnShowPrivacyPolicyFlowEvent.Clear();
    OnPublicParamsEvent.Clear();
    OnDefaultRemoteConfigEvent.Clear();
    OnAttributionEvent.Clear();
    OnMessageInitializedEvent.Clear();
    OnRemoteConfigInitializedEvent.Clear();
    OnRemoteConfigDataFetchedEvent.Clear();
    OnRemoteConfigUpdatedEvent.Clear();
}

} // namespace Lumafen
