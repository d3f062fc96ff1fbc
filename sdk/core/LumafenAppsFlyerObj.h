#pragma once

#include "engine/core/Component.h"
#include "engine/json/Json.h"
#include "sdk/core/LumaEventHandler.h"

#include <string>
#include <string_view>

namespace Lumafen {

// The component on the persistent object "LumafenAppsFlyerObj" that starts the attribution SDK and receives its
// conversion data: it tells the hub about a first launch's attribution, remembers the install campaign once per
// install and reports it to analytics. The SDK calls it on the main thread. Made by AttributionManager.
class LumafenAppsFlyerObj : public engine::Component {
public:
    static constexpr std::string_view TAG = "AppsFlyer";
    // Stored text: the install campaign of the first conversion data ("organic" without one).
    static constexpr std::string_view CampaignKey = "LumaAppsflyerCampaign";

    // Hooks the response handlers, starts the SDK with the key and reports its device id as a user property.
    void Initialize(const std::string& devKey, const std::string& appId, bool isDebug);

    // The attribution SDK's conversion listener; each text is what the SDK delivered.
    void onConversionDataSuccess(const std::string& conversionData);
    void onConversionDataFail(const std::string& error);
    void onAppOpenAttribution(const std::string& attributionData);
    void onAppOpenAttributionFailure(const std::string& error);

    // {"campaign", "adset", "ad"} from the data's "campaign", "adset" and "adgroup_id"; "null" for each missing.
    static AttributionMap GetAttribution(const engine::Json& attributionDict);

protected:
    void Awake() override;
};

} // namespace Lumafen
