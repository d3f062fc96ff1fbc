/*
 * Turns two remote config texts into records and decides whether to raise the upgrade event.
 * ShowAppUpgradeFlow goes from the config text through RequiredVersionInfo to the stored mark for
 * that version, then to the installed version code, and only then to the hub. Bad JSON or a field
 * of the wrong type is logged and ends as an empty result, so callers get no exception for it.
 */
#include "sdk/core/AppManager.h"

#include "engine/json/Json.h"
#include "engine/prefs/PlayerPrefs.h"
#include "sdk/core/FirebaseRemoteConfig.h"
#include "sdk/core/LumaEventHandler.h"
#include "sdk/core/LumaLogger.h"
#include "sdk/core/SdkHooks.h"

#include <fmt/format.h>

namespace Lumafen {

namespace {

using engine::Json;

// An absent or null field leaves `out` at the record's default. JsonGet reports a wrong type by
// its return value; throwing here lets the callers handle a whole record with one catch.
template <class T> void ReadField(const Json& object, const char* key, T& out)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return;
    std::string error;
    if (!engine::JsonGet(*it, out, &error))
        throw engine::JsonReadError(fmt::format("field \"{}\": {}", key, error));
}

std::optional<Json> ParseObjectOrList(const std::string& key, const std::string& text, bool list)
{
    engine::JsonParseResult parsed = engine::ParseJson(text);
    // The parse result is tested first because `value` may be read only after a success. With
    // `list` false, the text "[]" parses but is refused, and the log shows its dump instead of a
    // parser message.
    if (!parsed || (list ? !parsed.value->is_array() : !parsed.value->is_object())) {
        LumaLogger::LogError(fmt::format("{} is not a JSON {}: {}", key, list ? "list" : "object",
                                         parsed ? engine::DumpJson(*parsed.value) : parsed.error));
        return std::nullopt;
    }
    return std::move(parsed.value);
}

} // namespace

std::string AppManager::VersionKey(int versionCode) { return fmt::format("lumafen_version_{}", versionCode); }

int AppManager::GetVersionCode() { return SdkHooks::AppVersionCode ? SdkHooks::AppVersionCode() : 0; }

std::optional<VersionInfo> AppManager::RequiredVersionInfo()
{
    const std::string text = FirebaseRemoteConfig::UpgradeConfig();
    if (text.empty())
        return std::nullopt;
    const auto json = ParseObjectOrList(std::string(FirebaseRemoteConfig::app_upgrade_config), text, false);
    if (!json)
        return std::nullopt;
    try {
        VersionInfo info;
        ReadField(*json, "iOSBuildNumber", info.iOSBuildNumber);
        ReadField(*json, "androidVersionCode", info.androidVersionCode);
        ReadField(*json, "version", info.version);
        ReadField(*json, "downloadLink", info.downloadLink);
        ReadField(*json, "isForce", info.isForce);
        return info;
    } catch (const engine::JsonReadError& e) {
        LumaLogger::LogError(fmt::format("app_upgrade_config: {}", e.what()));
        return std::nullopt;
    }
}

std::vector<AppInfo> AppManager::GetDistributionAppInfos()
{
    const std::string text = FirebaseRemoteConfig::DistributionConfig();
    if (text.empty())
        return {};
    const auto json = ParseObjectOrList(std::string(FirebaseRemoteConfig::app_distribution_config), text, true);
    if (!json)
        return {};
    std::vector<AppInfo> apps;
    try {
        for (const auto& item : *json) {
            if (!item.is_object())
                throw engine::JsonReadError("an entry is not an object: " + engine::DumpJson(item));
            AppInfo app;
            ReadField(item, "bundleId", app.bundleId);
            ReadField(item, "appName", app.appName);
            ReadField(item, "iconLink", app.iconLink);
            ReadField(item, "downloadLink", app.downloadLink);
            apps.push_back(std::move(app));
        }
    } catch (const engine::JsonReadError& e) {
        LumaLogger::LogError(fmt::format("app_distribution_config: {}", e.what()));
        // One bad entry drops the whole list: if the third entry fails, the two already read are
        // not returned.
        return {};
    }
    return apps;
}

void AppManager::ShowAppUpgradeFlow()
{
    // Checked apart from the record so that the log tells an empty config from one that could not
    // be read.
    if (FirebaseRemoteConfig::UpgradeConfig().empty()) {
        LumaLogger::Log("serverVersion config null");
        return;
    }
    const std::optional<VersionInfo> info = RequiredVersionInfo();
    if (!info) {
        LumaLogger::Log("versionInfo null");
        return;
    }
    // The key uses the required version, not the installed one. After a prompt for 120 was marked,
    // a config that names 121 has a fresh key and can prompt again.
    const std::string key = VersionKey(info->androidVersionCode);
    if (engine::PlayerPrefs::HasKey(key)) {
        LumaLogger::Log("this version has shown");
        return;
    }
    // Strictly lower: 119 installed with 120 required prompts, 120 with 120 does not. Without the
    // native hook the installed code is 0, so any positive requirement counts as newer.
    if (GetVersionCode() < info->androidVersionCode) {
        // Marked as shown only when someone was there to show it; a forced update is offered again at every call.
        if (LumaEventHandler::CanInvokeEvent(LumaEventHandler::OnShowAppUpgradeFlowEvent, LumaEventHandler::NoticeLimit)) {
            LumaEventHandler::ShowAppUpgradeFlowEvent();
            if (!info->isForce)
                engine::PlayerPrefs::SetInt(key, 1);
        }
    } else {
        LumaLogger::Log("update not need");
    }
}

} // namespace Lumafen
