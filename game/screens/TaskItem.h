#pragma once

#include "engine/assets/Sprite.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Base.h"
#include "game/data/MahTask.h"

namespace game {

// One quest row of the events tab: its progress towards today's target, a play button while it is open and a
// complete mark once done. The tile-matching rows also show the quest's tile in the current theme.
class TaskItem : public Base {
public:
    engine::SpritePtr CompleteBgSprite;
    engine::Ref<engine::Image> Background;
    engine::Ref<engine::Image> ProgressSlider;
    engine::Ref<engine::Text> ProgressText;
    // The per-quest claim; never shown, since the day's box holds the reward.
    engine::Ref<engine::Button> RewardBtn;
    engine::Ref<engine::Button> PlayBtn;
    engine::Ref<engine::Object> CompleteObj;
    // Only on the two tile-matching rows.
    engine::Ref<engine::Image> CardBg;
    engine::Ref<engine::Image> CardIcon;
    TaskType taskType = TaskType::DailyPuzzle;

    // Draws the row from today's quest of that type; true when it is complete. Without a quest record the row is
    // hidden and counts as nothing (false).
    bool Init(TaskType type);
    // Leads to where the quest is played: the daily tab, a level of the quest's mode, or back to the board.
    void OnPlayClick();
    // Claims this quest alone, when it is complete and unclaimed.
    void OnRewardClick();

protected:
    void Start() override;
};

} // namespace game
