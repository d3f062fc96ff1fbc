/*
 * Picks a waterfall floor for a given revenue by walking the ordered list from one end.
 */
#include "sdk/ads/FloorChoice.h"

namespace Lumafen {

AdConfigInfo LowestFloorAbove(const std::vector<AdConfigInfo>& floors, double revenue)
{
    // With floors 20, 10, 5 and revenue 0.007, 5 does not beat 7 but 10 does.
    for (auto floor = floors.rbegin(); floor != floors.rend(); ++floor)
        if (floor->ecpm > revenue * 1000.0)
            return *floor;
    return floors.front();
}

AdConfigInfo HighestFloorWithin(const std::vector<AdConfigInfo>& floors, double bestRevenue)
{
    const float best = static_cast<float>(bestRevenue);
    for (const auto& floor : floors)
        if (static_cast<float>(floor.ecpm / 1000.0) <= best)
            return floor;
    return floors.back();
}

} // namespace Lumafen
