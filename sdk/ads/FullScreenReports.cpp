/*
 * Sends the analytics of a full-screen show that had no ad, and formats mediation SDK events for
 * log lines.
 */
#include "sdk/ads/FullScreenReports.h"

#include "platform/MediationSdk.h"
#include "sdk/ads/AdText.h"
#include "sdk/core/AnalyticsManager.h"

#include <fmt/format.h>

namespace Lumafen {

void SendNoAdEvents(AdFormat format, const std::string& placement, const std::string& triggerEvent)
{
    AnalyticsManager::SendEvent("ad_show", ParamMap{{"ad_format", ParamName(format)}, {"ad_placement", placement}});
    AnalyticsManager::SendEvent("ad_result", ParamMap{{"ad_format", ParamName(format)},
                                                      {"ad_result", ParamName(AdResult::NoAd)},
                                                      {"ad_placement", placement}});
    // The braces make the zero an int32_t, the type in which other cache counts are sent.
    AnalyticsManager::SendEvent(triggerEvent, ParamMap{{"impression_scene", placement}, {"cache", int32_t{0}}});
}

std::string AdLine(const platform::MediationEvent& event)
{
    // NumberText writes the revenue, so it reads as it does in the other ad log lines.
    return fmt::format("id-{}, revenue-{}, network-{}", event.AdUnitId, NumberText(event.AdInfo.Revenue),
                       event.AdInfo.NetworkName);
}

} // namespace Lumafen
