#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Lumafen {

// The SDK's settings object: the publisher's identifiers (ad units, header-bidding ids, the store link, the price
// floors' JSON, the attribution key, the policy links, the cross-promotion link), read from the resource "LumafenSettings"
// (assets/LumafenSettings.json) and never written in code. One instance per process, cached on first use; a build
// without the resource runs with empty settings. Main thread only.
class LumafenSettings {
public:
    static constexpr std::string_view LumafenSettingsAssetName = "LumafenSettings";
    // Where an editor would keep the resource; not used at run time.
    static constexpr std::string_view LumafenSettingsPath = "Lumafen/Resources";
    static constexpr std::string_view LumafenSettingsAssetExtension = ".asset";

    std::string IOSInterstitialAdUnitId;
    std::string IOSRewardedAdUnitId;
    std::string IOSBannerAdUnitId;
    std::string IOSAppOpenAdUnitId;
    std::string IOSAmazonAppId;
    std::string IOSAmazonBannerId;
    std::string IOSTopAdsConfig;
    std::string AndroidInterstitialAdUnitId;
    std::string AndroidRewardedAdUnitId;
    std::string AndroidBannerAdUnitId;
    std::string AndroidAppOpenAdUnitId;
    std::string AndroidAmazonAppId;
    std::string AndroidAmazonBannerId;
    std::string AndroidTopAdsConfig;
    std::string AndroidStoreURL;
    std::string IOSStoreURL;
    std::string AndroidAppsFlyerDevKey;
    std::string IOSAppsFlyerDevKey;
    std::string IOSAppId;
    // The publisher's policy pages, opened by the privacy notice and the settings panel.
    std::string PrivacyPolicyUrl;
    std::string TermsOfServiceUrl;
    // The install-attribution click link of the cross-promoted game: the service's host, the promotion's
    // campaign and the network it runs on.
    std::string PromotionClickHost;
    std::string PromotionCampaignId;
    std::string PromotionNetworkId;
    // The store identifier of the cross-promoted game, to tell whether it is installed.
    std::string PromotedGameId;

    // The settings object; an empty one when the resource is missing or unreadable.
    static LumafenSettings& Instance();
    // The settings object, or null when the resource is missing or unreadable (tried again at the next call).
    static LumafenSettings* NullableInstance();
    // Reads the settings from the resource's JSON text: a field that is not a text is logged and stays empty,
    // unknown fields are ignored. Null, with a log line, when the text is not a JSON object.
    static std::unique_ptr<LumafenSettings> FromJson(std::string_view text);

    // The fields that this platform reads.
    const std::string& AppsFlyerDevKey() const { return AndroidAppsFlyerDevKey; }
    const std::string& TopAdsConfig() const { return AndroidTopAdsConfig; }

    // Change callbacks for editor tooling: added at the end; the id removes it again.
    static uint64_t RegisterChangeEventCallback(std::function<void()> callback);
    static void UnregisterChangeEventCallback(uint64_t id);
    // Calls every registered change callback in registration order.
    static void SettingsChanged();

    std::string ToString() const;

    // Forgets the cached object and the callbacks (a simulated restart in tests).
    static void ResetProcessState();
};

} // namespace Lumafen
