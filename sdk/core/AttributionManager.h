#pragma once

#include "engine/core/Ref.h"

#include <string>

namespace Lumafen {

class LumafenAppsFlyerObj;

// Install attribution: starts the attribution SDK when the settings hold a developer key, forwards the hub's
// tracking events and ad revenue to it, and answers the install's campaign. Static; started at most once per
// process. Main thread only.
class AttributionManager {
public:
    AttributionManager() = delete;

    // The component, nothing until started.
    static LumafenAppsFlyerObj* AttributionInstance();

    // Creates the attribution object and subscribes to the hub; nothing without a developer key or when started.
    // `isDebugMode` is the SDK's debug switch, handed to the attribution SDK.
    static void Initialize(bool isDebugMode);
    // The attribution in-app event `eventToken` without values.
    static void TrackEvent(const std::string& eventToken);
    // The in-app event with "af_currency" and "af_revenue" (the value with a decimal point, whatever the locale).
    static void TrackRevenueEvent(const std::string& eventToken, const std::string& currency, double value);
    // One ad impression's revenue in US dollars.
    static void AdTrackEvent(const std::string& unitId, const std::string& adType, double revenue,
                             const std::string& network, const std::string& placement);
    // The deferred app link's campaign when one is stored, else the attribution's; "organic" when neither is.
    static std::string GetCampaign();

    // Forgets the started state (a simulated restart in tests); the hub's subscriptions go with the hub's reset.
    static void ResetProcessState();
};

} // namespace Lumafen
