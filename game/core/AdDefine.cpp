/*
 * Builds the default ad configuration as JSON text, once, and hands out the store link held by
 * InternationalizationDefine. Both getters return references, so callers share one string.
 */
#include "game/core/AdDefine.h"

#include "engine/json/Json.h"
#include "game/core/InternationalizationDefine.h"

#include <fmt/format.h>

namespace game {

const std::string& AdDefine::defalutAdsConfig()
{
    // The static makes the first call build the text and later calls reuse it.
    static const std::string text = [] {
        constexpr int kFloors[] = {90, 80, 70, 60, 50, 40, 30, 20, 15, 10, 8, 6, 4, 2, 1};
        engine::Json config = engine::Json::object();
        for (const char* format : {"interstitial", "rewarded"}) {
            engine::Json list = engine::Json::array();
            int index = 0;
            for (int ecpm : kFloors) {
                engine::Json entry = engine::Json::object();
                // Floor 90 gets index 0, so the interstitial aid is "a000000000000000"; floor 1
                // gets index 14 and ends in "e".
                entry["ecpm"] = ecpm;
                // Placeholder units: the format's first digit, then the floor's index.
                entry["aid"] = fmt::format("{}{:015x}", format[0] == 'i' ? 'a' : 'b', index++);
                list.push_back(std::move(entry));
            }
            config[format] = std::move(list);
        }
        return engine::DumpJson(config);
    }();
    return text;
}

const std::string& AdDefine::storeUrl()
{
    return InternationalizationDefine::PlayStore();
}

} // namespace game
