/*
 * Takes the limit from EventManager and counts the step only over floors above a fill, so cheaper
 * floors do not use it up.
 */
#include "sdk/ads/RewardedAdsCsv8.h"

#include "sdk/core/EventManager.h"

namespace Lumafen {

RewardedAdsCsv8::RewardedAdsCsv8(const std::string& baseAdId_, const std::string& amazonRewardedAdId,
                                 const std::vector<AdConfigInfo>* floors)
    : RewardedAdsCsv7(baseAdId_, amazonRewardedAdId, floors, "csv8")
{
    LoadAd(AdConfigInfo{baseAdId, 0.0, {}}, LoadState::BASE);
}

int64_t RewardedAdsCsv8::CacheMax() { return EventManager::RewardedAdsCacheMax(); }

int RewardedAdsCsv8::TopFloorIndex(double ecpm, int64_t step)
{
    // A floor that holds an ad uses up the step too. With floors 30, 20, 10, an ecpm of 5 and a
    // step of 2, 10 is passed over and 20 is returned.
    int64_t passOver = step;
    for (int i = static_cast<int>(adsInfoList.size()) - 1; i >= 0; --i) {
        const AdConfigInfo& floor = adsInfoList[static_cast<size_t>(i)];
        if (floor.ecpm <= ecpm)
            continue;
        passOver -= 1;
        if (passOver <= 0 && IsAdIdAvaliable(floor.aid))
            return i;
    }
    return -1;
}

} // namespace Lumafen
