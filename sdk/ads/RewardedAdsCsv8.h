#pragma once

#include "sdk/ads/RewardedAdsCsv7.h"

namespace Lumafen {

// RewardedAdsCsv7 with the maximum from the player's recent rewarded activity, a walk that passes over the first
// step − 1 floors above a fill, and a show choice that ignores ready ads without ad information.
class RewardedAdsCsv8 : public RewardedAdsCsv7 {
public:
    RewardedAdsCsv8(const std::string& baseAdId, const std::string& amazonRewardedAdId,
                    const std::vector<AdConfigInfo>* floors);

protected:
    int64_t CacheMax() override;
    int TopFloorIndex(double ecpm, int64_t step) override;
    bool ShowsAdsWithoutInfo() const override { return false; }
};

} // namespace Lumafen
