/*
 * Loads the settings from a JSON resource and keeps one cached object for the process. A table of
 * names and member pointers drives the reading, so FromJson fills the fields in a single loop.
 * NullableInstance loads and leaves the cache empty on failure, while Instance falls back to an
 * empty object and caches that. Change callbacks live in a separate list with ids, which a reset
 * clears together with the cached object.
 */
#include "sdk/core/LumafenSettings.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"

#include <utility>
#include <vector>

namespace Lumafen {

namespace {

using Field = std::string LumafenSettings::*;

// Ties a JSON member name to the text field that it fills.
struct NamedField {
    const char* name;
    Field field;
};

// A new settings field needs an entry here besides its member in the class; without one the loop
// in FromJson never reads it.
constexpr NamedField kFields[] = {
    {"IOSInterstitialAdUnitId", &LumafenSettings::IOSInterstitialAdUnitId},
    {"IOSRewardedAdUnitId", &LumafenSettings::IOSRewardedAdUnitId},
    {"IOSBannerAdUnitId", &LumafenSettings::IOSBannerAdUnitId},
    {"IOSAppOpenAdUnitId", &LumafenSettings::IOSAppOpenAdUnitId},
    {"IOSAmazonAppId", &LumafenSettings::IOSAmazonAppId},
    {"IOSAmazonBannerId", &LumafenSettings::IOSAmazonBannerId},
    {"IOSTopAdsConfig", &LumafenSettings::IOSTopAdsConfig},
    {"AndroidInterstitialAdUnitId", &LumafenSettings::AndroidInterstitialAdUnitId},
    {"AndroidRewardedAdUnitId", &LumafenSettings::AndroidRewardedAdUnitId},
    {"AndroidBannerAdUnitId", &LumafenSettings::AndroidBannerAdUnitId},
    {"AndroidAppOpenAdUnitId", &LumafenSettings::AndroidAppOpenAdUnitId},
    {"AndroidAmazonAppId", &LumafenSettings::AndroidAmazonAppId},
    {"AndroidAmazonBannerId", &LumafenSettings::AndroidAmazonBannerId},
    {"AndroidTopAdsConfig", &LumafenSettings::AndroidTopAdsConfig},
    {"AndroidStoreURL", &LumafenSettings::AndroidStoreURL},
    {"IOSStoreURL", &LumafenSettings::IOSStoreURL},
    {"AndroidAppsFlyerDevKey", &LumafenSettings::AndroidAppsFlyerDevKey},
    {"IOSAppsFlyerDevKey", &LumafenSettings::IOSAppsFlyerDevKey},
    {"IOSAppId", &LumafenSettings::IOSAppId},
    {"PrivacyPolicyUrl", &LumafenSettings::PrivacyPolicyUrl},
    {"TermsOfServiceUrl", &LumafenSettings::TermsOfServiceUrl},
    {"PromotionClickHost", &LumafenSettings::PromotionClickHost},
    {"PromotionCampaignId", &LumafenSettings::PromotionCampaignId},
    {"PromotionNetworkId", &LumafenSettings::PromotionNetworkId},
    {"PromotedGameId", &LumafenSettings::PromotedGameId},
};

std::unique_ptr<LumafenSettings> g_Instance;
std::vector<std::pair<uint64_t, std::function<void()>>> g_ChangeCallbacks;
// A reset leaves this counter alone, so an id given out before the reset cannot remove a callback
// registered after it.
uint64_t g_NextCallbackId = 0;

} // namespace

std::unique_ptr<LumafenSettings> LumafenSettings::FromJson(std::string_view text)
{
    const engine::JsonParseResult parsed = engine::ParseJson(text);
    if (!parsed.value || !parsed.value->is_object()) {
        engine::Log::Warning("LumafenSettings: expected a JSON object, found {}",
                             parsed.value ? parsed.value->type_name() : parsed.error);
        return nullptr;
    }
    auto settings = std::make_unique<LumafenSettings>();
    for (const auto& [name, field] : kFields) {
        std::string error;
        // The member pointer selects the field in the new object. A failed read costs that one
        // field only, and the loop goes on.
        if (!engine::JsonReadOptional(*parsed.value, name, (*settings).*field, &error))
            engine::Log::Warning("LumafenSettings: {}; it stays empty", error);
    }
    return settings;
}

LumafenSettings* LumafenSettings::NullableInstance()
{
    if (!g_Instance) {
        if (auto text = engine::Resources::LoadText(std::string(LumafenSettingsAssetName)))
            g_Instance = FromJson(*text);
    }
    return g_Instance.get();
}

LumafenSettings& LumafenSettings::Instance()
{
    if (LumafenSettings* settings = NullableInstance())
        return *settings;
    // Caching the empty object ends the loading attempts: from here on NullableInstance returns it
    // too, until ResetProcessState.
    g_Instance = std::make_unique<LumafenSettings>();
    return *g_Instance;
}

uint64_t LumafenSettings::RegisterChangeEventCallback(std::function<void()> callback)
{
    // The counter is raised before use, so the first id is 1 and 0 is not given to a callback.
    g_ChangeCallbacks.emplace_back(++g_NextCallbackId, std::move(callback));
    return g_NextCallbackId;
}

void LumafenSettings::UnregisterChangeEventCallback(uint64_t id)
{
    std::erase_if(g_ChangeCallbacks, [id](const auto& entry) { return entry.first == id; });
}

void LumafenSettings::SettingsChanged()
{
    // Runs over a copy, so a callback may register or unregister others without breaking the loop.
    // One that is removed during the round is still called in it.
    const auto callbacks = g_ChangeCallbacks;
    for (const auto& entry : callbacks)
        if (entry.second)
            entry.second();
}

std::string LumafenSettings::ToString() const
{
    return "Lumafen Settings: IOSStoreURL: " + IOSStoreURL + ", IOSInterstitialAdUnitId: " + IOSInterstitialAdUnitId
        + ", ";
}

void LumafenSettings::ResetProcessState()
{
    g_Instance.reset();
    g_ChangeCallbacks.clear();
}

} // namespace Lumafen
