#pragma once

namespace engine {
class Object;
}

namespace game {

// "Prefabs/EventsUI": the sub-tab bar, the quest list with the day's box (TaskPanel) and the feats grid
// (FeatPanel), wired into an EventsUI that fills its parent.
engine::Object* BuildEventsUI();
// "Prefabs/QuestRewardDialog".
engine::Object* BuildQuestRewardDialog();
// "Prefabs/FeatDisplayPanel".
engine::Object* BuildFeatDisplayPanel();
// "Prefabs/FeatRewardPanel": three gift boxes and the continue button.
engine::Object* BuildFeatRewardPanel();

// Registers the four templates above under their paths.
void RegisterEventsTemplates();

} // namespace game
