#pragma once

#include "engine/json/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Lumafen {

// One ad as the native ads manager describes it in its callbacks (JSON keys are the field names). The unit id and
// the caching time name the ad. isWinner, requestType, requestKey and filledTime are the SDK's own.
struct LumaAdInfo {
    std::string adUnitId;
    // US dollars for one impression.
    double revenue = 0.0;
    std::string networkName;
    std::string placement;
    std::string adFormat;
    std::string waterfall;
    // Unix milliseconds of the caching.
    int64_t cacheTime = 0;
    bool isWinner = false;
    std::string requestType;
    std::string networkPlacement;
    // The fill entered the native cache.
    bool isCached = false;
    std::string requestKey;
    // Unix milliseconds of the fill.
    int64_t filledTime = 0;

    bool operator==(const LumaAdInfo&) const = default;
};

// A failed load or display.
struct LumaAdError {
    int32_t code = 0;
    std::string message;
    int32_t mediatedNetworkErrorCode = 0;
    std::string mediatedNetworkErrorMessage;
    int64_t latencyMillis = 0;
    std::string waterfall;

    bool operator==(const LumaAdError&) const = default;
};

// Missing fields keep their defaults; a field of the wrong type throws engine::JsonReadError.
void to_json(engine::Json& json, const LumaAdInfo& info);
void from_json(const engine::Json& json, LumaAdInfo& info);
void to_json(engine::Json& json, const LumaAdError& error);
void from_json(const engine::Json& json, LumaAdError& error);

// The record from a callback's text; nothing, with `*error` set, when the text is not such a record.
std::optional<LumaAdInfo> ParseAdInfo(std::string_view text, std::string* error = nullptr);
std::optional<LumaAdError> ParseAdError(std::string_view text, std::string* error = nullptr);

} // namespace Lumafen
