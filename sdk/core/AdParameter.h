/*
 * Keeps the ad event keys in one place, so that senders can share one spelling of each; the text,
 * not the member name, is the key.
 */
#pragma once

namespace Lumafen {

// The parameter names of the ad analytics events.
struct AdParameter {
    static constexpr const char* AdFormat = "ad_format";
    static constexpr const char* AdUnitId = "ad_unit_id";
    static constexpr const char* AdPlatform = "ad_platform";
    static constexpr const char* AdResult = "ad_result";
    static constexpr const char* AdReward = "ad_reward";
    static constexpr const char* AdPlacement = "ad_placement";
    static constexpr const char* AdWaterfall = "ad_waterfall";
    // The text does not follow the member name; CacheSize and OrvelCache are separate keys with
    // texts of their own.
    static constexpr const char* AdCache = "success_num";
    static constexpr const char* AdFailCount = "fail_times";
    static constexpr const char* CacheSize = "cache_size";
    static constexpr const char* FailReason = "fail_reason";
    static constexpr const char* AdLoadState = "ad_load_state";
    static constexpr const char* AdRevenue = "ad_revenue";
    // From here on the members' common prefix is not part of the text.
    static constexpr const char* OrvelScene = "impression_scene";
    static constexpr const char* OrvelRequestKey = "request_key";
    // Differs in its text from both AdUnitId and AdPlacement, so the three are not
    // interchangeable.
    static constexpr const char* OrvelAdId = "placement_id";
    static constexpr const char* OrvelStorageTime = "ad_storage_time";
    static constexpr const char* OrvelCache = "cache";
    static constexpr const char* OrvelErrorMsg = "error_massage";
    static constexpr const char* OrvelNetworkId = "network_id";
    static constexpr const char* OrvelNetworkName = "network_name";
    static constexpr const char* OrvelRewarded = "rewarded";
    static constexpr const char* OrvelImpressionTime = "impression_time";
};

} // namespace Lumafen
