#pragma once

// The eager default-unit waterfall lives beside its lazy sibling.
#include "sdk/ads/DefaultUnitWaterfall.h"
