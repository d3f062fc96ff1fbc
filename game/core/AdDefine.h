#pragma once

#include <string>

namespace game {

// The ad identifiers of the maker's account. Nothing reads them: the ads in use come from the SDK's settings and
// remote configuration. The values are placeholders of the right form (ad units of 16 hexadecimal digits,
// header-bidding identifiers as 36-character UUIDs, a developer key of 22 letters and digits); the operator puts
// the account's own values here.
struct AdDefine {
    static constexpr const char* interstitialUnitId = "0a1b2c3d4e5f6071";
    static constexpr const char* interstitialUnitId2 = "1b2c3d4e5f607182";
    static constexpr const char* rewardedUnitId = "2c3d4e5f60718293";
    static constexpr const char* bannerUnitId = "3d4e5f60718293a4";
    static constexpr const char* mrecUnitId = "4e5f60718293a4b5";

    static constexpr const char* bidAppId = "00000000-0000-4000-8000-000000000001";
    static constexpr const char* bidBannerSlotId = "00000000-0000-4000-8000-000000000002";
    static constexpr const char* bidInterstitialSlotId = "00000000-0000-4000-8000-000000000003";
    static constexpr const char* bidRewardedSlotId = "00000000-0000-4000-8000-000000000004";

    static constexpr const char* appsFlyerDevKey = "AbCdEfGhIjKlMnOpQr0123";

    // {"interstitial": [...], "rewarded": [...]}, 15 floors each: "ecpm" 90 down to 1, each with an "aid".
    static const std::string& defalutAdsConfig();
    // The store page link, built like InternationalizationDefine::PlayStore.
    static const std::string& storeUrl();
};

} // namespace game
