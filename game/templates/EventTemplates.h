#pragma once

namespace engine {
class Object;
}

namespace game {

// Templates of the completion events: the quest and feat list under the success card, its row, and the toast that
// announces a completed quest or feat on the game screen.
struct EventTemplates {
    static constexpr const char* ItemPath = "Prefabs/CompleteEventItem";

    static void Register();
};

// The row list subtree with its CompleteEvent component on the returned object, for the success screen's template.
engine::Object* BuildCompleteEvent(engine::Object* parent);
// The toast with its EventsNotice component on the returned object, for the game scene.
engine::Object* BuildEventsNotice(engine::Object* parent);

} // namespace game
