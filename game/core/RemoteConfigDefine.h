#pragma once

namespace game {

// The remote-configuration keys the game reads, with the defaults the game supplies for them.
struct RemoteConfigDefine {
    // integer: the interstitial and banner gate level of new Relax levels when the review flag is off.
    static constexpr const char* config_ad_start_level = "mahjong_ad_start_level";
    static constexpr int config_ad_start_level_default = 4;
    // integer: the first-day level count for an analytics event.
    static constexpr const char* aeo_first_day_level = "mahjong_aeo_first_day_level";
    static constexpr int aeo_first_day_level_default = 10;
    // bool: store review request on, and gate level 6.
    static constexpr const char* review_show_state = "mahjong_review_show_state";
    static constexpr bool review_show_state_default = true;
    // bool; read by nothing.
    static constexpr const char* new_complete_default = "mahjong_new_complete_default";
    static constexpr bool new_complete_default_default = true;
    // bool; read by nothing.
    static constexpr const char* new_home_default = "mahjong_new_home_default";
    static constexpr bool new_home_default_default = false;
    // text; read by nothing.
    static constexpr const char* back_ad_default = "mahjong_back_ad_default";
    static constexpr const char* back_ad_default_default = "1000000";
    // bool: the cross-promotion dialog.
    static constexpr const char* dralix_promption = "mahjong_dralix_promption";
    static constexpr bool dralix_promption_default = true;
    // JSON text: the price-floor lists of the ad mediation; its default comes with the start-up screen.
    static constexpr const char* ads_config_info = "ads_config_info";
};

} // namespace game
