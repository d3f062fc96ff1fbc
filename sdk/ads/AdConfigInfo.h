#pragma once

#include "engine/json/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Lumafen {

// One price floor of remote configuration: an ad unit and the revenue per thousand impressions it asks. A
// strategy's own base-unit entry has only `aid`.
struct AdConfigInfo {
    std::string aid;
    double ecpm = 0.0;
    std::string keywords;
    bool operator==(const AdConfigInfo&) const = default;
};

// The floors of "ads_config_info", each list ordered from the highest ecpm down.
struct TopAdConfig {
    std::vector<AdConfigInfo> interstitial;
    std::vector<AdConfigInfo> rewarded;
};

// The interstitial parameters from an install day on ("inter_config_with_lifecycle").
struct InterLogicConfig {
    struct Config {
        // 2 the waterfall with a default-unit loader, 3 its lazy variant, any other the plain waterfall.
        int32_t logic = 0;
        // The default loader's cache limit (logic 2) or the revenue-history size (logic 3).
        int32_t size = 0;
        // "Logic: {0}, Size: {1}".
        std::string ToString() const;
        bool operator==(const Config&) const = default;
    };
    int32_t day = 0;
    std::optional<Config> config;
    // "Day: {0}, Config: {1}".
    std::string ToString() const;
};

// Missing fields keep their defaults; a field of the wrong type throws engine::JsonReadError.
void from_json(const engine::Json& json, AdConfigInfo& info);
void to_json(engine::Json& json, const AdConfigInfo& info);
void from_json(const engine::Json& json, TopAdConfig& config);
void from_json(const engine::Json& json, InterLogicConfig::Config& config);
void from_json(const engine::Json& json, InterLogicConfig& config);

} // namespace Lumafen
