#pragma once

#include "platform/RemoteConfigService.h"
#include "sdk/core/ParamValue.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Lumafen {

// The SDK's remote configuration over the vendor's service: its own table of defaults with the game's merged in,
// one fetch once the network is up (three attempts at most per process), activation, real-time updates, and typed
// getters for every subsystem. Values are the activated remote ones, else the installed defaults. Static; its
// state lives for the process. Main thread only.
class FirebaseRemoteConfig {
public:
    FirebaseRemoteConfig() = delete;

    static constexpr std::string_view TAG = "RemoteConfig";

    static constexpr std::string_view impression_event_config = "impression_event_config";
    static constexpr std::string_view inter_block_config = "inter_block_config";
    static constexpr std::string_view disable_ads_cache_units = "disable_ads_cache_units";
    static constexpr std::string_view inter_config_with_lifecycle = "inter_config_with_lifecycle";
    static constexpr std::string_view history_ad_cache_size = "history_ad_cache_size";
    static constexpr std::string_view default_interstitial_cache_size = "default_interstitial_cache_size";
    static constexpr std::string_view banner_logic_config = "banner_logic_config";
    static constexpr std::string_view interstitial_logic_config = "interstitial_logic_config";
    static constexpr std::string_view rewarded_ad_user_layer = "rewarded_ad_user_layer";
    static constexpr std::string_view rewarded_ad_request_step = "rewarded_ad_request_step";
    static constexpr std::string_view rewarded_ad_cache_max = "rewarded_ad_cache_max";
    static constexpr std::string_view rewarded_ad_cache_min = "rewarded_ad_cache_min";
    static constexpr std::string_view rewarded_ad_cs_config = "rewarded_ad_cs_config";
    static constexpr std::string_view app_upgrade_config = "app_upgrade_config";
    static constexpr std::string_view app_distribution_config = "app_distribution_config";
    static constexpr std::string_view daily_fullscreen_iap = "daily_fullscreen_iap";
    static constexpr std::string_view aeo_tcpa = "ads_tcpa_config";
    static constexpr std::string_view aeo_troas = "ads_troas_config";
    static constexpr std::string_view count_event_config = "count_event_config";
    static constexpr std::string_view session_event_config = "session_event_config";
    static constexpr std::string_view active_event_config = "active_event_config";
    static constexpr std::string_view top_ads_config = "ads_config_info";
    static constexpr std::string_view banner_enable = "banner_enable";
    static constexpr std::string_view ads_single_interstitial_test = "ads_single_interstitial_test";
    static constexpr std::string_view ads_single_rewarded_test = "ads_single_rewarded_test";
    static constexpr std::string_view fb_ads_to_purchase = "fb_ads_to_purchase";
    static constexpr std::string_view loading_task_timeout = "loading_task_timeout";

    // The JSON defaults of the rule lists.
    static const std::string DefaultTroas;
    static const std::string DefaultCountEvents;
    static const std::string DefaultSessionEvents;
    static const std::string DefaultActiveEvents;

    // A fetch was activated or given up in this process.
    static inline bool IsRemoteConfigFetched = false;

    // Builds and installs the defaults, then fetches and listens; once per process (a second call does nothing).
    static void Initialization();
    // Marks a fetch under way and starts one attempt once the network is reachable.
    static void FetchDataAsync();

    // The service's value for `key` as the type; `defaultValue` when the value does not convert or the service
    // knows no such key.
    static double GetDoubleValue(std::string_view key, double defaultValue);
    static bool GetBoolValue(std::string_view key, bool defaultValue);
    static int64_t GetLongValue(std::string_view key, int64_t defaultValue);
    static std::string GetStringValue(std::string_view key, std::string_view defaultValue);

    static std::string tROAS() { return GetStringValue(aeo_troas, DefaultTroas); }
    static std::string tCPA() { return GetStringValue(aeo_tcpa, ""); }
    static std::string Accrue() { return GetStringValue(count_event_config, DefaultCountEvents); }
    static std::string Session() { return GetStringValue(session_event_config, DefaultSessionEvents); }
    static std::string Impression() { return GetStringValue(impression_event_config, ""); }
    static std::string Active() { return GetStringValue(active_event_config, DefaultActiveEvents); }
    static int64_t FullscreenIAP() { return GetLongValue(daily_fullscreen_iap, 8); }
    static bool IsBannerEnabled() { return GetBoolValue(banner_enable, true); }
    static std::string TopAdConfig() { return GetStringValue(top_ads_config, ""); }
    static std::string DistributionConfig() { return GetStringValue(app_distribution_config, ""); }
    static std::string UpgradeConfig() { return GetStringValue(app_upgrade_config, ""); }
    static int64_t RewardedAdCsConfig() { return GetLongValue(rewarded_ad_cs_config, 3); }
    static bool IsSingleInterstitialId() { return GetBoolValue(ads_single_interstitial_test, false); }
    static bool IsSingleRewardedId() { return GetBoolValue(ads_single_rewarded_test, false); }

    // The SDK's defaults as they stand (the built-in table until Initialization merges the game's in).
    static const ParamMap& DefaultsDict();
    // A default as the service holds it: booleans "true"/"false", numbers in decimal, texts as they are.
    static std::string DefaultText(const ParamValue& value);

    // Forgets everything this process held (a simulated restart in tests).
    static void ResetProcessState();

private:
    static void FetchStep();
    static void OnFetchEnded(platform::FetchTaskStatus task);
    static void OnActivated();
    static void LogAllValues(std::string_view prefix);
};

} // namespace Lumafen
