/*
 * Starts the attribution SDK and handles the conversion data that it delivers as JSON text.
 * Initialize sets the handlers and the listener before the start call, and each delivered text
 * comes back through a checked handle to one of the callback methods. A success is parsed, may
 * raise the attribution event on a first launch, and is stored and sent to analytics only while no
 * campaign is stored. The stored campaign key is therefore what keeps the analytics event from
 * repeating.
 */
#include "sdk/core/LumafenAppsFlyerObj.h"

#include "engine/core/Object.h"
#include "engine/prefs/PlayerPrefs.h"
#include "platform/AttributionService.h"
#include "sdk/core/AnalyticsManager.h"
#include "sdk/core/LumaLogger.h"

#include <fmt/format.h>

#include <optional>

namespace Lumafen {

namespace {

void Log(std::string_view message) { LumaLogger::Log(LumafenAppsFlyerObj::TAG, message); }

// The member's text: texts as they are, other values in JSON form; nothing when missing or null.
std::optional<std::string> TextOf(const engine::Json& dict, const char* key)
{
    auto it = dict.find(key);
    if (it == dict.end() || it->is_null())
        return std::nullopt;
    if (it->is_string())
        return it->get<std::string>();
    // A number 42 gives the text "42", so a value of another type than text still reaches the
    // caller.
    return engine::DumpJson(*it);
}

std::string TextOrNull(const engine::Json& dict, const char* key) { return TextOf(dict, key).value_or("null"); }

// The SDK's data as a map; nothing, with a log line, when it is not a JSON object.
std::optional<engine::Json> ReadData(const std::string& text)
{
    engine::JsonParseResult parsed = engine::ParseJson(text);
    if (parsed.value && parsed.value->is_object())
        return std::move(parsed.value);
    // Text that parsed to another type, such as an array, is logged itself; text that did not
    // parse is replaced by the parser's error.
    LumaLogger::LogError(LumafenAppsFlyerObj::TAG,
                         "attribution data is not a JSON object, ignored: " + (parsed.value ? text : parsed.error));
    return std::nullopt;
}

bool IsTrue(const engine::Json& dict, const char* key)
{
    auto it = dict.find(key);
    if (it == dict.end())
        return false;
    // Accepts the JSON boolean true and the exact text "true"; a number 1, "True" and null all
    // count as false.
    return (it->is_boolean() && it->get<bool>()) || (it->is_string() && it->get<std::string>() == "true");
}

} // namespace

void LumafenAppsFlyerObj::Awake() { engine::Object::DontDestroyOnLoad(GetObject()); }

void LumafenAppsFlyerObj::Initialize(const std::string& devKey, const std::string& appId, bool isDebug)
{
    auto service = platform::AttributionService::Current();
    service->SetRequestResponseHandler(
        [](int statusCode) { Log(fmt::format("AppsFlyerOnRequestResponse status code {}", statusCode)); });
    service->SetInAppResponseHandler(
        [](int statusCode) { Log(fmt::format("AppsFlyeronInAppResponse status code {}", statusCode)); });
    service->SetIsDebug(isDebug);

    // The SDK may answer after this component is gone; the handle then reads as nothing.
    engine::Ref<LumafenAppsFlyerObj> self(this);
    // The outer lambda runs here once per listener slot and binds a method; the inner one runs at
    // each delivery and looks the component up again.
    auto forward = [self](void (LumafenAppsFlyerObj::*operation)(const std::string&)) {
        return [self, operation](const std::string& text) {
            if (LumafenAppsFlyerObj* target = self.Get())
                (target->*operation)(text);
        };
    };
    platform::ConversionListener listener{forward(&LumafenAppsFlyerObj::onConversionDataSuccess),
                                          forward(&LumafenAppsFlyerObj::onConversionDataFail),
                                          forward(&LumafenAppsFlyerObj::onAppOpenAttribution),
                                          forward(&LumafenAppsFlyerObj::onAppOpenAttributionFailure)};
    service->InitSDK(devKey, appId, std::move(listener));
    service->EnableTCFDataCollection(true);
    service->StartSDK();
    AnalyticsManager::UserProperty("AppsFlyerId", service->GetAppsFlyerId());
}

void LumafenAppsFlyerObj::onConversionDataSuccess(const std::string& conversionData)
{
    Log("onConversionDataSuccess: " + conversionData);
    const std::optional<engine::Json> data = ReadData(conversionData);
    if (!data)
        return;
    // Comes before the check for a stored campaign, so the event is raised for each delivery
    // marked as a first launch, even when the campaign is already known.
    if (IsTrue(*data, "is_first_launch"))
        LumaEventHandler::AttributionChangeEvent(GetAttribution(*data));
    if (engine::PlayerPrefs::HasKey(CampaignKey))
        return;
    // Stored before the event is sent, so a later delivery stops at the check above. For data
    // without a campaign the preference gets "organic", while the event below carries "null".
    engine::PlayerPrefs::SetString(CampaignKey, TextOf(*data, "campaign").value_or("organic"));

    const AttributionMap attribution = GetAttribution(*data);
    // The lookups with at() cannot throw, because GetAttribution fills all three names even for
    // empty data.
    const ParamMap parameters{{"campaign", attribution.at("campaign")},
                              {"adset", attribution.at("adset")},
                              {"ad", attribution.at("ad")}};
    AnalyticsManager::SendEvent("af_attribution", &parameters);
}

void LumafenAppsFlyerObj::onConversionDataFail(const std::string& error) { Log("onConversionDataFail: " + error); }

void LumafenAppsFlyerObj::onAppOpenAttribution(const std::string& attributionData)
{
    Log("onAppOpenAttribution: " + attributionData);
    ReadData(attributionData);
}

void LumafenAppsFlyerObj::onAppOpenAttributionFailure(const std::string& error)
{
    Log("onAppOpenAttributionFailure: " + error);
}

AttributionMap LumafenAppsFlyerObj::GetAttribution(const engine::Json& attributionDict)
{
    return {{"campaign", TextOrNull(attributionDict, "campaign")},
            {"adset", TextOrNull(attributionDict, "adset")},
            {"ad", TextOrNull(attributionDict, "adgroup_id")}};
}

} // namespace Lumafen
