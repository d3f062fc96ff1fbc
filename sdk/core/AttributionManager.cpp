/*
 * Connects the hub's tracking events to the attribution service. Initialize creates the component
 * and subscribes the three handlers; from then on the hub calls them, and each passes its data to
 * the current service. The subscriptions can outlast the component, so each handler checks Started
 * first and drops the event when there is none.
 */
#include "sdk/core/AttributionManager.h"

#include "engine/core/Object.h"
#include "engine/prefs/PlayerPrefs.h"
#include "platform/AttributionService.h"
#include "sdk/core/FacebookPlatform.h"
#include "sdk/core/LumaEventHandler.h"
#include "sdk/core/LumafenAppsFlyerObj.h"
#include "sdk/core/LumafenSettings.h"
#include "sdk/core/StatusManager.h"

#include <fmt/format.h>

namespace Lumafen {

namespace {

// Doubles as the started flag, so there is no separate state to keep in step with the component.
engine::Ref<LumafenAppsFlyerObj> g_Instance;

bool Started() { return static_cast<bool>(g_Instance); }

// The hub handlers, held across a destroyed and started-again component so they are subscribed once per process.
bool g_Subscribed = false;

} // namespace

LumafenAppsFlyerObj* AttributionManager::AttributionInstance() { return g_Instance.Get(); }

void AttributionManager::Initialize(bool isDebugMode)
{
    const LumafenSettings& settings = LumafenSettings::Instance();
    if (settings.AppsFlyerDevKey().empty() || Started())
        return;
    engine::Object* object = engine::Object::Create("LumafenAppsFlyerObj");
    g_Instance = object->AddComponent<LumafenAppsFlyerObj>();
    g_Instance->Initialize(settings.AppsFlyerDevKey(), settings.IOSAppId, isDebugMode);

    if (g_Subscribed)
        return;
    g_Subscribed = true;
    LumaEventHandler::OnAdTrackEvent.Subscribe(&AttributionManager::AdTrackEvent);
    LumaEventHandler::OnTrackEvent.Subscribe(&AttributionManager::TrackEvent);
    LumaEventHandler::OnTrackRevenueEvent.Subscribe(&AttributionManager::TrackRevenueEvent);
}

void AttributionManager::TrackEvent(const std::string& eventToken)
{
    if (Started())
        platform::AttributionService::Current()->SendEvent(eventToken, {});
}

void AttributionManager::TrackRevenueEvent(const std::string& eventToken, const std::string& currency, double value)
{
    if (!Started())
        return;
    // fmt's shortest form is locale-free: always a point.
    platform::AttributionService::Current()->SendEvent(
        eventToken, {{"af_currency", currency}, {"af_revenue", fmt::format("{}", value)}});
}

void AttributionManager::AdTrackEvent(const std::string& unitId, const std::string& adType, double revenue,
                                      const std::string& network, const std::string& placement)
{
    if (!Started())
        return;
    // Currency and mediation network are fixed here, so `revenue` must already be in dollars; the
    // caller's other details go along as extra values.
    const platform::AdRevenueData data{network, platform::MediationNetwork::MaxMediation, "USD", revenue};
    platform::AttributionService::Current()->LogAdRevenue(
        data, {{"country", StatusManager::GetCountry()}, {"ad_unit", unitId}, {"ad_type", adType},
               {"placement", placement}});
}

std::string AttributionManager::GetCampaign()
{
    using engine::PlayerPrefs;
    // A stored link decides alone: when its query has no "campaign", the answer is "organic" and
    // the attribution's stored campaign is not consulted.
    if (PlayerPrefs::HasKey(FacebookPlatform::kCampaignKey)) {
        const auto query = FacebookPlatform::LinkQuery(PlayerPrefs::GetString(FacebookPlatform::kCampaignKey));
        auto it = query.find("campaign");
        return it == query.end() ? "organic" : it->second;
    }
    return PlayerPrefs::GetString(LumafenAppsFlyerObj::CampaignKey, "organic");
}

void AttributionManager::ResetProcessState()
{
    g_Instance = nullptr;
    // Lets the next Initialize subscribe again. This relies on the hub being reset too; otherwise
    // the handlers would be subscribed a second time.
    g_Subscribed = false;
}

} // namespace Lumafen
