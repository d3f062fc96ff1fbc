#pragma once

#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"
#include "game/core/Base.h"
#include "game/data/MahEvent.h"

#include <vector>

namespace engine {
class Object;
}

namespace game {

class CompleteEventItem;

// The list of the day's quests and claimable feats under the level success card. It records the quests' progress
// when a level starts, builds one row per quest, a reward row and one row per claimable feat after the win, and
// animates the quests' progress from start to end. The success screen (NewCompletePanel) owns and drives it.
class CompleteEvent : public Base {
public:
    // Rect transforms live on their objects: these hold the objects.
    engine::Ref<engine::Object> EventParent;
    engine::Ref<engine::Object> EventContent;
    // The row template, built under EventContent once per row.
    engine::TemplateBuilder EventItem;
    engine::SpritePtr RewardIcon;
    engine::SpritePtr TaskIcon;
    // Indexed by FeatType value.
    std::vector<engine::SpritePtr> FeatIconList;
    std::vector<engine::SpritePtr> RelaxLimitList;
    std::vector<engine::SpritePtr> ComboLimitList;
    std::vector<engine::SpritePtr> HeroLimitList;
    std::vector<MahEvent> eventList;
    std::vector<engine::Ref<CompleteEventItem>> eventItemList;

    // Called each time a level loads: forgets the last rows and records today's unfinished quests as they stand.
    void InitQuestOnLevelStart(bool isOldLevel);
    // After a win: reads the quests' new progress, adds the reward row and the claimable feats, and sorts the rows.
    void InitEventOnLevelComplete();
    // The height by which the success card moves up for the rows; also sizes EventParent.
    float OffsetY(float sh);
    bool hasEvents() const { return !eventList.empty(); }
    // Creates the row objects; with a sequence their entrance is appended to it, else they are placed at once.
    void ShowEvents(engine::Sequence* seq);
    // Animates every quest row's bar from its start to its end progress, one row after another.
    void CompleteTasks();
    // Removes a row (after its claim) and moves the rows after it up into the gap.
    void UpdateItemPosition(CompleteEventItem* completeEventItem, const MahEvent& mahEvent, bool withAnim);
    engine::SpritePtr GetFeatIcon(FeatType type) const;

    // The row text of a quest.
    static std::string GetDesc(TaskType type);
    // The rows' order: true when `a` goes before `b`. A strict weak ordering, so equal rows keep their order
    // under a stable sort.
    static bool EventLess(const MahEvent& a, const MahEvent& b);
    // Row height and the y of the first row's centre.
    static constexpr float RowHeight = 150.0f;
    static constexpr float FirstRowY = -93.0f;
};

} // namespace game
