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
    if (SdkHooks::SendException)
        SdkHooks::SendException(std::runtime_error(text));
}

void LumaEventHandler::TrackEvent(const std::string& token)
{
    if (CanInvokeEvent(OnTrackEvent, NoticeLimit))
        OnTrackEvent.InvokeAll(token);
}

void LumaEventHandler::TrackRevenueEvent(const std::string& token, const std::string& currency, double value)
{
    if (CanInvokeEvent(OnTrackRevenueEvent, NoticeLimit))
        OnTrackRevenueEvent.InvokeAll(token, currency, value);
}

void LumaEventHandler::AdTrackEvent(const std::string& unitId, const std::string& adType, double revenue,
                                    const std::string& network, const std::string& placement)
{
    if (CanInvokeEvent(OnAdTrackEvent, NoticeLimit))
        OnAdTrackEvent.InvokeAll(unitId, adType, revenue, network, placement);
}

void LumaEventHandler::ShowRateReviewFlowEvent()
{
    if (CanInvokeEvent(OnShowRateReviewFlowEvent, NoticeLimit))
        OnShowRateReviewFlowEvent.InvokeAll();
}

void LumaEventHandler::ShowAppUpgradeFlowEvent()
{
    if (CanInvokeEvent(OnShowAppUpgradeFlowEvent, NoticeLimit))
        OnShowAppUpgradeFlowEvent.InvokeAll();
}

void LumaEventHandler::ShowPrivacyPolicyFlowEvent(const std::function<void()>& callback)
{
    if (CanInvokeEvent(OnShowPrivacyPolicyFlowEvent, NoticeLimit))
        OnShowPrivacyPolicyFlowEvent.InvokeAll(callback);
    else if (callback)
        callback();
}

void LumaEventHandler::GetPublicParams(ParamMap& paramDict)
{
    if (CanInvokeEvent(OnPublicParamsEvent, RequestLimit))
        OnPublicParamsEvent.InvokeAll(paramDict);
}

void LumaEventHandler::DefaultRemoteConfigEvent(ParamMap& configDict)
{
    if (CanInvokeEvent(OnDefaultRemoteConfigEvent, RequestLimit))
        OnDefaultRemoteConfigEvent.InvokeAll(configDict);
}

void LumaEventHandler::AttributionChangeEvent(const AttributionMap& attributionDict)
{
    if (CanInvokeEvent(OnAttributionEvent, NoticeLimit))
        OnAttributionEvent.InvokeAll(attributionDict);
}

void LumaEventHandler::MessageInitializedEvent()
{
    if (CanInvokeEvent(OnMessageInitializedEvent, NoticeLimit))
        OnMessageInitializedEvent.InvokeAll();
}

void LumaEventHandler::RemoteConfigInitializedEvent()
{
    if (CanInvokeEvent(OnRemoteConfigInitializedEvent, NoticeLimit))
        OnRemoteConfigInitializedEvent.InvokeAll();
}

void LumaEventHandler::RemoteConfigDataFetchedEvent(bool success)
{
    if (CanInvokeEvent(OnRemoteConfigDataFetchedEvent, NoticeLimit))
        OnRemoteConfigDataFetchedEvent.InvokeAll(success);
}

void LumaEventHandler::RemoteConfigUpdatedEvent(const std::vector<std::string>& updatedList)
{
    if (CanInvokeEvent(OnRemoteConfigUpdatedEvent, NoticeLimit))
        OnRemoteConfigUpdatedEvent.InvokeAll(updatedList);
}

void LumaEventHandler::ResetProcessState()
{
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
