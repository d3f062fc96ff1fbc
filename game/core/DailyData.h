#pragma once

#include <string>
#include <utility>

namespace game {

// One day's record under a date key; nothing uses it. Made from a key, every number starts at 0.
struct DailyData {
    std::string Key;
    int Star = 0;
    int Rewarded = 0;
    int Over = 0;
    int State = 0;
    int IsFree = 0;

    DailyData() = default;
    explicit DailyData(std::string key) : Key(std::move(key)) {}
    DailyData(const DailyData&) = default;
    DailyData& operator=(const DailyData&) = default;
};

} // namespace game
