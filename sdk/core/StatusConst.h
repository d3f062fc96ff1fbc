/*
 * Names the preference entries through which StatusManager keeps an install's history between
 * launches; changing a key's text would cut existing installs off from the values they have
 * stored.
 */
#pragma once

#include <string_view>

namespace Lumafen {

// The stored-preference keys of the install's status, and the SDK's version.
struct StatusConst {
    // StatusManager falls back to the deprecated keys when the current ones read empty, and an
    // entry under either first-open key keeps a launch from counting as the first.
    static constexpr std::string_view AppFirstOpenDeprecated = "AppFirstOpen";
    static constexpr std::string_view AppFirstOpen = "LumafenAppFirstOpen";
    static constexpr std::string_view AppFirstInstallVersionDeprecated = "AppFirstInstallVersion";
    static constexpr std::string_view AppFirstInstallVersion = "LumafenAppFirstInstallVersion";
    static constexpr std::string_view AppOpenCount = "AppOpenCount";
    static constexpr std::string_view ActiveDaySign = "LumafenActiveDaySign";
    static constexpr std::string_view ActiveDays = "LumafenActiveDays";
    static constexpr std::string_view ConsecutiveActiveDays = "LumafenConsecutiveActiveDays";
    static constexpr std::string_view Interstitials = "LumafenInterstitials";
    static constexpr std::string_view RewardedVideos = "LumafenRewardedVideos";
    static constexpr std::string_view Levels = "LumafenLevels";
    static constexpr std::string_view SDKVersion = "2.1.8";
};

} // namespace Lumafen
