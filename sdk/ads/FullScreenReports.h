#pragma once

#include "sdk/ads/AdEnums.h"

#include <string>

namespace platform {
struct MediationEvent;
}

namespace Lumafen {

// The reports of a full-screen show that finds no ad: "ad_show", "ad_result" with NoAd, then `triggerEvent`
// ("interstitial_ad_trigger" or "reward_ad_trigger") with cache 0.
void SendNoAdEvents(AdFormat format, const std::string& placement, const std::string& triggerEvent);

// A mediation SDK event as the strategies' log lines write it: "id-{0}, revenue-{1}, network-{2}".
std::string AdLine(const platform::MediationEvent& event);

} // namespace Lumafen
