#pragma once

#include "engine/assets/Sprite.h"
#include "game/data/MahFeat.h"
#include "game/data/MahTask.h"

#include <string>
#include <vector>

namespace game {

enum class MahEventType { Prompt = 0, Reward = 1, Feat = 2, Task = 3 };

// One row of the end screens' event list: a prompt, a reward, or the progress of a task or feat during the level
// just played. Built by the completion events list; never stored.
struct MahEvent {
    MahEventType type = MahEventType::Prompt;
    TaskType taskType = TaskType::DailyPuzzle;
    FeatType featType = FeatType::Theme128;
    std::string desc;
    int startProgress = 0;
    int endProgress = 0;
    int limit = 0;
    engine::SpritePtr icon;
    std::vector<engine::SpritePtr> featLimitIconList;
    int taskValue = 0;
    int featRewardIndex = 0;
    int featRewardLevel = 0;
};

} // namespace game
