/*
 * Gives callers of the ads facade fixed strings for the place an ad is shown from, split by ad
 * format so that a rewarded name is not picked for an interstitial by accident. It holds no state,
 * and the text itself is the identity, so compare values as strings and not by pointer.
 */
#pragma once

namespace game {

// The placement names passed to the ads facade; each value equals its constant's name.
struct AdPlacement {
    // Rewarded videos.
    struct Reward {
        static constexpr const char* Revive = "Revive";
        static constexpr const char* Highlight = "Highlight";
        static constexpr const char* Shuffle = "Shuffle";
        static constexpr const char* Hint = "Hint";
        static constexpr const char* Bomb = "Bomb";
        static constexpr const char* Daily = "Daily";
        static constexpr const char* RelaxDoubleReward = "RelaxDoubleReward";
        static constexpr const char* Feat = "Feat";
        static constexpr const char* Pause = "Pause";
        // Used by nothing.
        static constexpr const char* DoubleReward = "DoubleReward";
    };

    // Interstitials.
    struct Interstitital {
        // Daily levels have names of their own, such as Daily_Fail_Retry beside Level_Fail_Retry,
        // so a caller chooses by the kind of level.
        static constexpr const char* Setting_Retry = "Setting_Retry";
        static constexpr const char* Level_Success = "Level_Success";
        static constexpr const char* Level_Success_Retry = "Level_Success_Retry";
        static constexpr const char* Level_Fail_Retry = "Level_Fail_Retry";
        static constexpr const char* Daily_Level_Success = "Daily_Level_Success";
        static constexpr const char* Daily_Level_Retry = "Daily_Level_Retry";
        static constexpr const char* Daily_Fail_Retry = "Daily_Fail_Retry";
    };
};

} // namespace game
