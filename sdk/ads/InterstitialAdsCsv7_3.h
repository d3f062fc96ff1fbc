#pragma once

// The lazy default-unit waterfall lives beside its eager sibling.
#include "sdk/ads/DefaultUnitWaterfall.h"
