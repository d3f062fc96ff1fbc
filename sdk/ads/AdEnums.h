#pragma once

#include "sdk/core/ParamValue.h"

#include <cstdint>
#include <string>

namespace Lumafen {

// The ad enumerations of the ads code and of the SDK's ad analytics. Wherever one goes into an analytics parameter
// it travels as its member name.
enum class AdFormat : int32_t { INTER = 0, REWARDED = 1, BANNER = 2, APPOPEN = 3 };
// The outcome of a show request (2 is not used).
enum class AdResult : int32_t { NotInitialize = 0, NoAd = 1, Failed = 3, Break = 4, Success = 5, Capping = 6 };
// The kind of a waterfall request.
enum class LoadState : int32_t { WIN = 0, BASE = 1, TOP = 2 };
// A banner position, handed to the native ads manager as its number (Center is 6, not 2).
enum class AdPosition : int32_t { Top = 0, Bottom = 1, Center = 6 };
// One step of an ad's life, for the ad analytics.
enum class AdLifecycle : int32_t {
    Request = 0,
    Loaded = 1,
    LoadFailed = 2,
    Display = 3,
    DisplayFailed = 4,
    RevenuePaid = 5,
    Dismiss = 6,
};

// The member names; a value without a member gives its number.
std::string Name(AdFormat value);
std::string Name(AdResult value);
std::string Name(LoadState value);
std::string Name(AdPosition value);
std::string Name(AdLifecycle value);

// The value as an analytics parameter: its member name.
template <typename E> EnumName ParamName(E value) { return EnumName{Name(value)}; }

} // namespace Lumafen
