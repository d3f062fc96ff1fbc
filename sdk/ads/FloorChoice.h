#pragma once

#include "sdk/ads/AdConfigInfo.h"

#include <vector>

namespace Lumafen {

// The floor choices of the waterfalls, over a non-empty floor list ordered from the highest ecpm down. Revenues are
// US dollars for one impression, floors per thousand: a revenue is compared with a floor after multiplying by 1000.

// The lowest floor whose ecpm beats `revenue`; the highest floor when none does.
AdConfigInfo LowestFloorAbove(const std::vector<AdConfigInfo>& floors, double revenue);

// The highest floor not above the best recent fill `bestRevenue`; the lowest floor when every floor is above it.
// The history keeps revenues as floats, so the comparison is made at float precision: a fill of exactly a floor's
// price still reaches that floor after it has been stored and read back.
AdConfigInfo HighestFloorWithin(const std::vector<AdConfigInfo>& floors, double bestRevenue);

} // namespace Lumafen
