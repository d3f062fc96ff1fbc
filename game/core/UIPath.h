#pragma once

namespace game {

// The resource paths of the panels that the panel manager opens: "Prefabs/" and the panel's class name.
struct UIPath {
    // The home screen; parameters [home tab] or [0, day, isOldPass, oldStarNum].
    static constexpr const char* PlayPanel = "Prefabs/PlayPanel";
    // A chapter's level grid; [chapter id, GameMode].
    static constexpr const char* ExplorePanel = "Prefabs/ExplorePanel";
    // The in-game pause panel; [opened by going back, the clock's time].
    static constexpr const char* SettingPanel = "Prefabs/SettingPanel";
    // The home settings.
    static constexpr const char* PolicyPanel = "Prefabs/PolicyPanel";
    // [list of RewardInfo].
    static constexpr const char* CompleteRewardPanel = "Prefabs/CompleteRewardPanel";
    // [PropType].
    static constexpr const char* FreePropPanel = "Prefabs/FreePropPanel";
    // [FeatType].
    static constexpr const char* FeatDisplayPanel = "Prefabs/FeatDisplayPanel";
    static constexpr const char* FeatRewardPanel = "Prefabs/FeatRewardPanel";
    static constexpr const char* TitleDialog = "Prefabs/TitleDialog";
    static constexpr const char* DailyPuzzleRewardDialog = "Prefabs/DailyPuzzleRewardDialog";
    // [list of RewardInfo].
    static constexpr const char* QuestRewardDialog = "Prefabs/QuestRewardDialog";
    // The four prop counts.
    static constexpr const char* AdRewardDialog = "Prefabs/AdRewardDialog";
    // The cross-promotion dialog.
    static constexpr const char* PromptDialog = "Prefabs/PromptDialog";
    // A toast; made by GameManager::ShowMessage rather than opened as a panel.
    static constexpr const char* MessagePanel = "Prefabs/MessagePanel";
    // Nothing opens these four.
    static constexpr const char* CapturePanel = "Prefabs/CapturePanel";
    static constexpr const char* RateDialog = "Prefabs/RateDialog";
    static constexpr const char* ExplorePanel1 = "Prefabs/ExplorePanel1";
    static constexpr const char* DailyRewardBomb = "Prefabs/DailyRewardBomb";
};

} // namespace game
