#pragma once

#include "engine/assets/Sprite.h"
#include "engine/core/DateTime.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Base.h"
#include "game/screens/TaskItem.h"

#include <array>
#include <vector>

namespace game {

// The daily quests sub-tab: one row per quest of today's set and the day's box, which holds a prop once every
// shown quest is complete. It draws itself once, when it starts; the box takes one claim a day. Main thread only.
class TaskPanel : public Base {
public:
    engine::Ref<TaskItem> DailyTask, TileATask, TileBTask, WinInRowTask, HeroTask, StarTask, ComboTask,
        LuckyTileTask, RelaxTask;
    engine::Ref<engine::Image> m_ProgressSlider;
    engine::Ref<engine::Text> m_ProgressText;
    engine::Ref<engine::Button> m_BoxBtn;
    // The box (a rect transform), which shakes while it can be claimed.
    engine::Ref<engine::Object> m_BoxRect;
    engine::Ref<engine::Image> m_BoxImage;
    // 0 closed, 1 opened.
    std::vector<engine::SpritePtr> m_BoxSprites;
    engine::Sequence m_Ani;
    int m_MaxCount = 0;
    int m_Progress = 0;
    bool m_IsReward = false;
    // The day the list was drawn for.
    engine::DateTime m_ListDay;

    void InitTask();
    // Draws a quest row; it counts towards the box only when today's set holds the quest.
    void ShowTaskItem(TaskType type, TaskItem* item);
    // The same for the rotating quests, whose rows stay hidden on days without them.
    void TryShowTaskItem(TaskType type, TaskItem* item);
    // Claims the day's box: only when there are quests, all of them are complete and the box is still closed. A
    // list drawn on a day that has ended is drawn again for today instead.
    void OnClickBoxBtn();
    // Whether the box can be claimed now.
    bool CanClaimBox() const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void StopShake();
    void ShowRow(TaskType type, TaskItem* item, bool expected);
};

} // namespace game
