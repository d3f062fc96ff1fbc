#pragma once

#include "engine/core/DateTime.h"
#include "game/core/GameMode.h"

#include <fmt/format.h>

#include <string>
#include <utility>

namespace game {

// The game's stored-preference keys, with the encoding each one holds (see StoredPrefsUtil) and the value a
// reader gets when the key is missing (the ...Default constants; "now" means the current UTC time). Keys with
// "{0}" are patterns: fill them with GameDefine::Key.
struct GameDefine {
    // The key made from a pattern such as LevelStarList: Key(GameDefine::DailyPuzzleMonthReward, 2026, 3).
    template <typename... Args> static std::string Key(const char* pattern, Args&&... args)
    {
        return fmt::format(fmt::runtime(pattern), std::forward<Args>(args)...);
    }

    // integer: day of the year of the last start.
    static constexpr const char* CurrentDate = "CurrentDate";
    static constexpr int CurrentDateDefault = -1;
    // integer: levels finished on the first day.
    static constexpr const char* FirstDayLevelNum = "FirstDayLevelNum";
    static constexpr int FirstDayLevelNumDefault = 0;
    // bool: the face-down tile guide was shown.
    static constexpr const char* TurnOverGuide = "TurnOverGuide";
    static constexpr bool TurnOverGuideDefault = false;
    // bool.
    static constexpr const char* QualityAdRevenueUser = "QualityAdRevenueUser";
    static constexpr bool QualityAdRevenueUserDefault = false;
    // bool: sound effects on.
    static constexpr const char* AudioEffectState = "AudioEffectState";
    static constexpr bool AudioEffectStateDefault = true;
    // bool: music on.
    static constexpr const char* AudioMusicState = "AudioMusicState";
    static constexpr bool AudioMusicStateDefault = true;
    // bool: highlighting on.
    static constexpr const char* LightState = "LightState";
    static constexpr bool LightStateDefault = true;
    // bool: board fitting on.
    static constexpr const char* AutoFitState = "AutoFitState";
    static constexpr bool AutoFitStateDefault = true;
    // integer: the current level of each mode.
    static constexpr const char* CurrentLevel = "CurrentLevel";
    static constexpr int CurrentLevelDefault = 0;
    static constexpr const char* CurrentComboLevel = "CurrentComboLevel";
    static constexpr int CurrentComboLevelDefault = 0;
    static constexpr const char* CurrentHeroLevel = "CurrentHeroLevel";
    static constexpr int CurrentHeroLevelDefault = 0;
    // integer: the highest level reached in each mode.
    static constexpr const char* CurrentMaxRelaxLevel = "CurrentMaxRelaxLevel";
    static constexpr int CurrentMaxRelaxLevelDefault = 0;
    static constexpr const char* CurrentMaxComboLevel = "CurrentMaxComboLevel";
    static constexpr int CurrentMaxComboLevelDefault = 0;
    static constexpr const char* CurrentMaxHeroLevel = "CurrentMaxHeroLevel";
    static constexpr int CurrentMaxHeroLevelDefault = 0;
    // GameMode member name.
    static constexpr const char* CurrentGameMode = "CurrentGameMode";
    static constexpr GameMode CurrentGameModeDefault = GameMode::Relax;
    // integer: card style.
    static constexpr const char* CurrentStyle = "CurrentStyle";
    static constexpr int CurrentStyleDefault = 0;
    // integer: background theme.
    static constexpr const char* BackgroundTheme = "BackgroundTheme";
    static constexpr int BackgroundThemeDefault = 0;
    // integer prop counts, never stored below 0.
    static constexpr const char* BombPropCount = "BombPropCount";
    static constexpr int BombPropCountDefault = 2;
    static constexpr const char* HintPropCount = "HintPropCount";
    static constexpr int HintPropCountDefault = 2;
    static constexpr const char* ShufflePropCount = "ShufflePropCount";
    static constexpr int ShufflePropCountDefault = 2;
    static constexpr const char* HighlightPropCount = "HighlightPropCount";
    static constexpr int HighlightPropCountDefault = 1;
    static constexpr const char* RevivePropCount = "RevivePropCount";
    static constexpr int RevivePropCountDefault = 1;
    // integer: days on which the game was started.
    static constexpr const char* CurrentActivteDate = "CurrentActivteDate";
    static constexpr int CurrentActivteDateDefault = 0;
    // text per mode; no default.
    static constexpr const char* LevelStarList = "LevelStarList{0}";
    static constexpr const char* BestTimeLog = "Best{0}TimeLog";
    // date: the day the daily tab was last shown; default now.
    static constexpr const char* DailyPuzzleLastClickDate = "DailyPuzzleLastClickDate";
    // date; default now.
    static constexpr const char* DailyPuzzleLastMonth = "DailyPuzzleLastMonth";
    // integer.
    static constexpr const char* DailyPuzzleOutStar = "DailyPuzzleOutStar";
    static constexpr int DailyPuzzleOutStarDefault = 0;
    static constexpr const char* DailyPuzzleOutPassMonth = "DailyPuzzleOutPassMonth";
    static constexpr int DailyPuzzleOutPassMonthDefault = 0;
    // bool per year and month.
    static constexpr const char* DailyPuzzleMonthReward = "DailyPuzzleMonthReward_{0}_{1}";
    static constexpr bool DailyPuzzleMonthRewardDefault = false;
    // JSON text of the day's saved board, per day; default the empty text.
    static constexpr const char* DailyPuzzleDayData = "DailyPuzzleDayData_{0}";
    static constexpr const char* DailyPuzzleDayDataDefault = "";
    // integer: tiles left on the day's board, per day.
    static constexpr const char* DailyPuzzleDayCount = "DailyPuzzleDayCount_{0}";
    static constexpr int DailyPuzzleDayCountDefault = 0;
    // bool per day.
    static constexpr const char* DailyPuzzleDayPass = "DailyPuzzleDayPass_{0}";
    static constexpr bool DailyPuzzleDayPassDefault = false;
    // integer: stars of the day, per day.
    static constexpr const char* DailyPuzzleDayStar = "DailyPuzzleDayStar_{0}";
    static constexpr int DailyPuzzleDayStarDefault = 0;
    // bool: today's quest box was claimed.
    static constexpr const char* TaskTodayIsReward = "TaskTodayIsReward";
    static constexpr bool TaskTodayIsRewardDefault = false;
    // JSON text; no default.
    static constexpr const char* TaskHistory = "TaskHistory";
    // list of texts; default empty.
    static constexpr const char* TaskTurnHistory = "TaskTurnHistory";
    // JSON text; no default.
    static constexpr const char* FeatHistory = "FeatHistory";
    // integer: day of the year of the tasks.
    static constexpr const char* TaskDate = "TaskDate";
    static constexpr int TaskDateDefault = 0;
    // integer.
    static constexpr const char* TaskIndex = "TaskIndex";
    static constexpr int TaskIndexDefault = 0;
    // integer per level.
    static constexpr const char* ComboModeMaxComboNum = "ComboModeMaxComboNum_{0}";
    static constexpr int ComboModeMaxComboNumDefault = 0;
    // bool per level.
    static constexpr const char* ComboModeIsUseHintProp = "ComboModeIsUseHintProp_{0}";
    static constexpr bool ComboModeIsUseHintPropDefault = false;
    // integer bit set of modes just unlocked and not yet opened: 1 Combo, 2 Hero.
    static constexpr const char* UnlockSpecialMode = "UnlockSpecialMode";
    static constexpr int UnlockSpecialModeDefault = 0;
    // bool.
    static constexpr const char* UserRatedApp = "UserRatedApp";
    static constexpr bool UserRatedAppDefault = false;
    // integer.
    static constexpr const char* LevelInterval = "LevelInterval";
    static constexpr int LevelIntervalDefault = 0;
    static constexpr const char* RateNum = "RateNum";
    static constexpr int RateNumDefault = 0;
    // date; default the smallest date.
    static constexpr const char* RateDate = "RateDate";
    static constexpr engine::DateTime RateDateDefault{};

    // Star totals that unlock the Combo and Hero modes.
    static constexpr int ComboUnlockStar = 30;
    static constexpr int HeroUnlockStar = 60;

    // Kept for completeness; nothing reads or writes these.
    static constexpr const char* path = "/Assets/StreamingAssets/";
    static constexpr const char* IsGuide = "IsGuide";
    static constexpr const char* SecondDayOpen = "SecondDayOpen";
    static constexpr const char* SevenDayOpen = "SevenDayOpen";
    static constexpr const char* CurrentTheme = "CurrentTheme";
    static constexpr const char* PlayerMoney = "PlayerMoney";
    static constexpr const char* CurStarNum = "CurStarNum";
    static inline const std::string LevelDelayCount = "LevelDelayCount";
    static inline const std::string NextTurnTableTime = "NextTurnTableTime";
    static inline const std::string LastDailyRewardTime = "LastDailyRewardTime";
};

} // namespace game
