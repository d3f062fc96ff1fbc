#pragma once

namespace engine {
class Object;
}

namespace game {

class CompletePanel;
class DailyCompletePanel;
class DailyFailureUI;
class LevelProgressItem;
class NewCompletePanel;
class TitleUp;

// The level end screens of the game scene, each built hidden under `parent` (the scene's canvas) with its
// component on the returned screen's root: the success screen with its strip, box, title banner and the quest
// and feat rows; the failure screen; the daily success and failure screens.
struct EndScreenTemplates {
    static NewCompletePanel* BuildNewCompletePanel(engine::Object* parent);
    static CompletePanel* BuildCompletePanel(engine::Object* parent);
    static DailyCompletePanel* BuildDailyCompletePanel(engine::Object* parent);
    static DailyFailureUI* BuildDailyFailureUI(engine::Object* parent);
    // The title promotion banner, anchored to the top of `parent` and hidden.
    static TitleUp* BuildTitleUp(engine::Object* parent);
    // One dot of the progress strip.
    static LevelProgressItem* BuildLevelProgressItem(engine::Object* parent, float x);
};

} // namespace game
