/*
 * Maps each typed getter and setter onto one key of the stored preferences, with key names and
 * defaults taken from GameDefine. Plain numbers go through the helpers Get, Set and SetCount,
 * while the game mode, the date and the flags go to StoredPrefsUtil directly. Nothing is cached,
 * so a getter gives what the store holds at the moment of the call. The level accessors without a
 * mode in their name first read the stored game mode to choose their key, so SetCurrentGameMode
 * has to run before them when the level of another mode is meant.
 */
#include "game/data/PlayerDataModule.h"

#include "game/core/GameDefine.h"
#include "game/core/StoredPrefsUtil.h"

#include <algorithm>

namespace game {

namespace {

int Get(const char* key, int defaultValue)
{
    return StoredPrefsUtil::GetInt(key, defaultValue);
}

// There is no range check here: levels, themes and counters are stored as given, negative numbers
// included.
void Set(const char* key, int value)
{
    StoredPrefsUtil::SetInt(key, value);
}

// Limits the value on writing only: -2 is stored as 0 and 3 stays 3. There is no upper limit, and
// Get does not repeat the check, so a negative number already in the store would be returned as it
// is.
void SetCount(const char* key, int value)
{
    StoredPrefsUtil::SetInt(key, std::max(value, 0));
}

} // namespace

// Uses the same default as the two key functions below, so all three agree on the mode before one
// has been stored.
GameMode PlayerDataModule::CurrentGameMode() const
{
    return StoredPrefsUtil::GetEnum(GameDefine::CurrentGameMode, GameDefine::CurrentGameModeDefault);
}

// Storing the mode also redirects CurrentLevel and CurrentMaxLevel. After Combo is stored,
// SetCurrentLevel(5) writes the Combo key and leaves the Relax and Hero levels alone.
void PlayerDataModule::SetCurrentGameMode(GameMode mode)
{
    StoredPrefsUtil::SetEnum(GameDefine::CurrentGameMode, mode);
}

// Reads the mode from the store on every call, so a mode change takes effect with the next level
// access.
const char* PlayerDataModule::CurrentLevelKey()
{
    switch (StoredPrefsUtil::GetEnum(GameDefine::CurrentGameMode, GameDefine::CurrentGameModeDefault)) {
    // The Relax level lives under the key without a mode in its name, the same one that
    // CurrentRelaxLevel uses.
    case GameMode::Relax:
        return GameDefine::CurrentLevel;
    case GameMode::Combo:
        return GameDefine::CurrentComboLevel;
    // Every mode but Relax and Combo ends here, so a mode added to the enum shares the Hero level
    // until it gets its own case.
    default:
        return GameDefine::CurrentHeroLevel;
    }
}

// Has to sort the modes exactly as CurrentLevelKey does; otherwise the current and the highest
// level would belong to different modes.
const char* PlayerDataModule::CurrentMaxLevelKey()
{
    switch (StoredPrefsUtil::GetEnum(GameDefine::CurrentGameMode, GameDefine::CurrentGameModeDefault)) {
    case GameMode::Relax:
        return GameDefine::CurrentMaxRelaxLevel;
    case GameMode::Combo:
        return GameDefine::CurrentMaxComboLevel;
    default:
        return GameDefine::CurrentMaxHeroLevel;
    }
}

// The three level keys of each kind share one default, 0.
int PlayerDataModule::CurrentLevel() const { return Get(CurrentLevelKey(), GameDefine::CurrentLevelDefault); }
// Writes the current level only. The highest level is not raised along with it, so a caller that
// passes the old maximum has to call SetCurrentMaxLevel too.
void PlayerDataModule::SetCurrentLevel(int level) { Set(CurrentLevelKey(), level); }
// Passes the Relax default whichever key was chosen. That is right only while the defaults of the
// three modes are equal; giving one mode another default means choosing the default by mode as
// well.
int PlayerDataModule::CurrentMaxLevel() const { return Get(CurrentMaxLevelKey(), GameDefine::CurrentMaxRelaxLevelDefault); }
// A plain overwrite, not a maximum: passing 4 while 9 is stored lowers the highest level to 4.
void PlayerDataModule::SetCurrentMaxLevel(int level) { Set(CurrentMaxLevelKey(), level); }

// The accessors that name a mode use a fixed key and ignore the stored mode, so this reads the
// Relax level even while Combo is current.
int PlayerDataModule::CurrentRelaxLevel() const { return Get(GameDefine::CurrentLevel, GameDefine::CurrentLevelDefault); }
void PlayerDataModule::SetCurrentRelaxLevel(int level) { Set(GameDefine::CurrentLevel, level); }
int PlayerDataModule::CurrentComboLevel() const
{
    return Get(GameDefine::CurrentComboLevel, GameDefine::CurrentComboLevelDefault);
}
void PlayerDataModule::SetCurrentComboLevel(int level) { Set(GameDefine::CurrentComboLevel, level); }
int PlayerDataModule::CurrentHeroLevel() const { return Get(GameDefine::CurrentHeroLevel, GameDefine::CurrentHeroLevelDefault); }
void PlayerDataModule::SetCurrentHeroLevel(int level) { Set(GameDefine::CurrentHeroLevel, level); }

int PlayerDataModule::CurrentMaxRelaxLevel() const
{
    return Get(GameDefine::CurrentMaxRelaxLevel, GameDefine::CurrentMaxRelaxLevelDefault);
}
void PlayerDataModule::SetCurrentMaxRelaxLevel(int level) { Set(GameDefine::CurrentMaxRelaxLevel, level); }
int PlayerDataModule::CurrentMaxComboLevel() const
{
    return Get(GameDefine::CurrentMaxComboLevel, GameDefine::CurrentMaxComboLevelDefault);
}
void PlayerDataModule::SetCurrentMaxComboLevel(int level) { Set(GameDefine::CurrentMaxComboLevel, level); }
int PlayerDataModule::CurrentMaxHeroLevel() const
{
    return Get(GameDefine::CurrentMaxHeroLevel, GameDefine::CurrentMaxHeroLevelDefault);
}
void PlayerDataModule::SetCurrentMaxHeroLevel(int level) { Set(GameDefine::CurrentMaxHeroLevel, level); }

int PlayerDataModule::BombPropCount() const { return Get(GameDefine::BombPropCount, GameDefine::BombPropCountDefault); }
// Through SetCount, spending more than is held ends at 0: a count of 1 less 2 is stored as 0.
void PlayerDataModule::SetBombPropCount(int count) { SetCount(GameDefine::BombPropCount, count); }
int PlayerDataModule::HintPropCount() const { return Get(GameDefine::HintPropCount, GameDefine::HintPropCountDefault); }
void PlayerDataModule::SetHintPropCount(int count) { SetCount(GameDefine::HintPropCount, count); }
int PlayerDataModule::ShufflePropCount() const
{
    return Get(GameDefine::ShufflePropCount, GameDefine::ShufflePropCountDefault);
}
void PlayerDataModule::SetShufflePropCount(int count) { SetCount(GameDefine::ShufflePropCount, count); }
int PlayerDataModule::HighlightPropCount() const
{
    return Get(GameDefine::HighlightPropCount, GameDefine::HighlightPropCountDefault);
}
void PlayerDataModule::SetHighlightPropCount(int count) { SetCount(GameDefine::HighlightPropCount, count); }
int PlayerDataModule::RevivePropCount() const { return Get(GameDefine::RevivePropCount, GameDefine::RevivePropCountDefault); }
void PlayerDataModule::SetRevivePropCount(int count) { SetCount(GameDefine::RevivePropCount, count); }

int PlayerDataModule::CurrentStyle() const { return Get(GameDefine::CurrentStyle, GameDefine::CurrentStyleDefault); }
void PlayerDataModule::SetCurrentStyle(int style) { Set(GameDefine::CurrentStyle, style); }
int PlayerDataModule::BackgroundTheme() const { return Get(GameDefine::BackgroundTheme, GameDefine::BackgroundThemeDefault); }
void PlayerDataModule::SetBackgroundTheme(int theme) { Set(GameDefine::BackgroundTheme, theme); }

int PlayerDataModule::CurrentActivteDay() const
{
    return Get(GameDefine::CurrentActivteDate, GameDefine::CurrentActivteDateDefault);
}
// The value is a plain number of days, although the key speaks of a date; RateDate below is the
// one kept as a DateTime.
void PlayerDataModule::SetCurrentActivteDay(int days) { Set(GameDefine::CurrentActivteDate, days); }
int PlayerDataModule::FirstDayLevel() const { return Get(GameDefine::FirstDayLevelNum, GameDefine::FirstDayLevelNumDefault); }
void PlayerDataModule::SetFirstDayLevel(int count) { Set(GameDefine::FirstDayLevelNum, count); }
// Flags are read and written through the bool pair of StoredPrefsUtil, so their stored form is
// settled there and not in this module.
bool PlayerDataModule::TurnOverGuide() const
{
    return StoredPrefsUtil::GetBool(GameDefine::TurnOverGuide, GameDefine::TurnOverGuideDefault);
}
void PlayerDataModule::SetTurnOverGuide(bool done) { StoredPrefsUtil::SetBool(GameDefine::TurnOverGuide, done); }

engine::DateTime PlayerDataModule::RateDate() const
{
    return StoredPrefsUtil::GetDateTime(GameDefine::RateDate, GameDefine::RateDateDefault);
}
// The rating values have separate keys and separate writes. Setting the date changes neither
// RateNum nor LevelInterval, so a caller that needs them to move together has to set each one.
void PlayerDataModule::SetRateDate(engine::DateTime date) { StoredPrefsUtil::SetDateTime(GameDefine::RateDate, date); }
int PlayerDataModule::RateNum() const { return Get(GameDefine::RateNum, GameDefine::RateNumDefault); }
void PlayerDataModule::SetRateNum(int count) { Set(GameDefine::RateNum, count); }
int PlayerDataModule::LevelInterval() const { return Get(GameDefine::LevelInterval, GameDefine::LevelIntervalDefault); }
void PlayerDataModule::SetLevelInterval(int count) { Set(GameDefine::LevelInterval, count); }
bool PlayerDataModule::UserRatedApp() const
{
    return StoredPrefsUtil::GetBool(GameDefine::UserRatedApp, GameDefine::UserRatedAppDefault);
}
void PlayerDataModule::SetUserRatedApp(bool rated) { StoredPrefsUtil::SetBool(GameDefine::UserRatedApp, rated); }
bool PlayerDataModule::QualityAdRevenueUser() const
{
    return StoredPrefsUtil::GetBool(GameDefine::QualityAdRevenueUser, GameDefine::QualityAdRevenueUserDefault);
}
void PlayerDataModule::SetQualityAdRevenueUser(bool quality)
{
    StoredPrefsUtil::SetBool(GameDefine::QualityAdRevenueUser, quality);
}

} // namespace game
