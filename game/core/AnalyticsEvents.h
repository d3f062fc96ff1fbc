/*
 * Holds the event names as compile-time strings, grouped by the part of the game they belong to,
 * so that senders share one spelling. There is no logic or state here; a sender picks a constant
 * and adds its own parameters. Several combo, hero and daily variants have names of their own, so
 * a total over such variants has to add up several events. Changing a value starts a new event
 * name, while renaming a constant touches only the code that refers to it.
 */
#pragma once

namespace game {

// The names of the game's analytics events, sent through the SDK's analytics facade; each value equals its
// constant's name. The parameters belong to the sender.
struct AnalyticsEvents {
    // Daily tasks.
    static constexpr const char* TaskComplete = "TaskComplete";

    // Level start.
    static constexpr const char* LoadLevel = "LoadLevel";
    // The plain, combo, hero and daily starts are four separate names, so a sender has to pick the
    // one for its kind of level.
    static constexpr const char* LoadComboLevel = "LoadComboLevel";
    static constexpr const char* LoadHeroLevel = "LoadHeroLevel";
    static constexpr const char* LoadDailyLevel = "LoadDailyLevel";
    static constexpr const char* GuideHandShow = "GuideHandShow";

    // Level toolbar and daily results.
    static constexpr const char* PauseButtonClick = "PauseButtonClick";
    // Distinct from SettingHomeBtnClick in the pause panel group, so the two home clicks can be
    // counted apart.
    static constexpr const char* GameHomeBtnClick = "GameHomeBtnClick";
    static constexpr const char* BombClick = "BombClick";
    static constexpr const char* HintClick = "HintClick";
    // Not the same event as HighLightClick in the pause panel group; the texts differ, so neither
    // can stand in for the other.
    static constexpr const char* LightClick = "LightClick";
    static constexpr const char* UndoClick = "UndoClick";
    static constexpr const char* ShuffleClick = "ShuffleClick";
    static constexpr const char* DailyLevelFailed = "DailyLevelFailed";
    static constexpr const char* DailyLevelSuccess = "DailyLevelSuccess";

    // Levels tab.
    static constexpr const char* ShowLevelsPanel = "ShowLevelsPanel";
    static constexpr const char* ChapterItemClick = "ChapterItemClick";
    // Chapter and level clicks share one pattern, with Combo or Hero placed before ItemClick; a
    // further variant would need a name in both sets.
    static constexpr const char* ChapterComboItemClick = "ChapterComboItemClick";
    static constexpr const char* ChapterHeroItemClick = "ChapterHeroItemClick";
    static constexpr const char* LevelItemClick = "LevelItemClick";
    static constexpr const char* LevelComboItemClick = "LevelComboItemClick";
    static constexpr const char* LevelHeroItemClick = "LevelHeroItemClick";

    // Events tab.
    static constexpr const char* ShowQuestRewardPanel = "ShowQuestRewardPanel";
    static constexpr const char* QuestRewardClick = "QuestRewardClick";

    // Feats.
    static constexpr const char* FeatItemClaimClick = "FeatItemClaimClick";
    static constexpr const char* FeatDisplayClaimClick = "FeatDisplayClaimClick";
    // Free and Ad split one reward choice into two events, as LevelCompleteRewardFreeClick and
    // LevelCompleteRewardAdClick do below.
    static constexpr const char* FeatRewardFreeClick = "FeatRewardFreeClick";
    static constexpr const char* FeatRewardAdClick = "FeatRewardAdClick";

    // Pause panel.
    static constexpr const char* ShowSettingPanel = "ShowSettingPanel";
    static constexpr const char* RetryButtonClick = "RetryButtonClick";
    static constexpr const char* ContinueButtonClick = "ContinueButtonClick";
    static constexpr const char* SettingHomeBtnClick = "SettingHomeBtnClick";
    static constexpr const char* MusicButtonClick = "MusicButtonClick";
    static constexpr const char* AudioButtonClick = "AudioButtonClick";
    static constexpr const char* AutoFitClick = "AutoFitClick";
    static constexpr const char* HighLightClick = "HighLightClick";
    static constexpr const char* BackgroundThemeSelect = "BackgroundThemeSelect";
    static constexpr const char* CardThemeSelect = "CardThemeSelect";

    // Small dialogs and the rating dialog.
    static constexpr const char* ShowFreePropPanel = "ShowFreePropPanel";
    static constexpr const char* ShowCompleteRewardPanel = "ShowCompleteRewardPanel";
    static constexpr const char* LevelCompleteRewardFreeClick = "LevelCompleteRewardFreeClick";
    static constexpr const char* LevelCompleteRewardAdClick = "LevelCompleteRewardAdClick";
    // The constant and its text share this spelling; altering the text would send the event under
    // a new name.
    static constexpr const char* ShowDralixPromption = "ShowDralixPromption";
    // The rating names use underscores, unlike most names here. The exact text is the event's
    // identity, so restyling them would change the events.
    static constexpr const char* Dialog_Rate_Show = "Dialog_Rate_Show";
    static constexpr const char* Click_Rate_Email = "Click_Rate_Email";
    static constexpr const char* Click_Rate_Store = "Click_Rate_Store";
    static constexpr const char* Click_Rate_Close = "Click_Rate_Close";

    // Success and failure screens.
    static constexpr const char* ShowSuccessPanel = "ShowSuccessPanel";
    static constexpr const char* ShowFailPanel = "ShowFailPanel";
    static constexpr const char* ShowComboSuccessPanel = "ShowComboSuccessPanel";
    static constexpr const char* ShowComboFailPanel = "ShowComboFailPanel";
    static constexpr const char* ShowHeroSuccessPanel = "ShowHeroSuccessPanel";
    static constexpr const char* ShowHeroFailPanel = "ShowHeroFailPanel";
    static constexpr const char* SuccessNextButtonClick = "SuccessNextButtonClick";
    static constexpr const char* ShowReviewDialog = "ShowReviewDialog";
    // The one name here that is all lower case; keep the text as it is, since a change of case
    // makes a different string.
    static constexpr const char* aeo_first_day_level = "aeo_first_day_level";
    // Retry has separate names for the success, failure and daily end screens and for the pause
    // panel.
    static constexpr const char* SuccessRetryButtonClick = "SuccessRetryButtonClick";
    static constexpr const char* FailReviveButtonClick = "FailReviveButtonClick";
    static constexpr const char* FailRetryButtonClick = "FailRetryButtonClick";
    static constexpr const char* FailPropReviveClick = "FailPropReviveClick";

    // Daily end screens.
    static constexpr const char* DailyFailRetryButtonClick = "DailyFailRetryButtonClick";
    // The daily counterpart of FailReviveButtonClick; the two are counted separately.
    static constexpr const char* DailyFailReviveButtonClick = "DailyFailReviveButtonClick";

    // Completion events.
    static constexpr const char* CompletePlayClick = "CompletePlayClick";
    static constexpr const char* CompleteFeatClick = "CompleteFeatClick";
    static constexpr const char* CompleteRewardClick = "CompleteRewardClick";

    // Prop offers.
    static constexpr const char* PausePanelAdClick = "PausePanelAdClick";
    static constexpr const char* PropAdPromptClick = "PropAdPromptClick";
};

} // namespace game
