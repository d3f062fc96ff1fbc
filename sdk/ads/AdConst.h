#pragma once

#include <cstdint>

namespace Lumafen {

// Constants of the ads code: user properties naming the strategies in use, stored keys of the revenue histories
// and counters, and the age at which a cached interstitial is dropped.
struct AdConst {
    static constexpr const char* RewardedAdUserProperty = "rewarded_ad_version";
    static constexpr const char* InterstitialUserProperty = "interstitial_ad_version";
    // Milliseconds.
    static constexpr int64_t CACHE_EXPIRED_TIME = 1800000;
    // {0} the format's name, {1} the index.
    static constexpr const char* HISTORY_MAX_REVENUE = "history_max_{0}_revenue_{1}";
    static constexpr const char* HISTORY_MAX_REVENUE_DF = "history_max_{0}_revenue_{1}_df";
    static constexpr const char* HISTORY_REWARDS_REVENUE = "history_rewards_revenue_csv3";
    static constexpr const char* HISTORY_REWARDS_COUNT = "history_rewards_count_csv3";
    static constexpr const char* LUMA_BLOCK_INTERSTITIAL = "lumafen_block_interstitial";
    // Used unformatted, braces included, as a stored key.
    static constexpr const char* SESSION_REWARDED_COUNT = "{0}_session_rewarded";
};

} // namespace Lumafen
