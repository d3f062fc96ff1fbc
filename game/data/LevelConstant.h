#pragma once

#include "engine/json/Decimal.h"
#include "game/data/FloatVec2.h"

#include <array>
#include <cstdint>
#include <vector>

namespace game {

// Sizes of the level sets: Relax (and Combo) and Hero files 0 to 1999, daily files 0 to 370, chapters of 50.
struct LevelConstant {
    static constexpr int RelaxLevelCount = 2000;
    static constexpr int DailyLevelCount = 371;
    static constexpr int ChapterLevelCount = 50;
};

// A tutorial script: layouts of decimal triples and the pairs to play. Nothing reads or writes it.
struct TipLevel {
    std::vector<std::vector<std::array<engine::Decimal, 3>>> CardList;
    std::vector<FloatVec2> PlayStepList;
};

// Per-level play statistics. Nothing reads or writes it.
struct LevelData {
    int32_t Key = 0;
    int32_t Star = 0;
    int32_t Score = 0;
    int32_t FailCount = 0;
    int32_t RetryCount = 0;
};

} // namespace game
