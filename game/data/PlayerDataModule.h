#pragma once

#include "engine/core/DateTime.h"
#include "game/core/GameMode.h"
#include "game/core/Singleton.h"

namespace game {

// Typed access to the player's progress, props, selected themes and the rating and first-day counters in the
// stored preferences. It keeps nothing itself: every getter reads its key and every setter writes it at once, so
// any part of the game may use it at any time on the main thread.
class PlayerDataModule : public Singleton<PlayerDataModule> {
public:
    PlayerDataModule() = default;

    // The mode of the last common level started; set only by the level controller.
    GameMode CurrentGameMode() const;
    void SetCurrentGameMode(GameMode mode);

    // Current and highest level of the stored mode: Relax, Combo, and any other value the Hero keys.
    int CurrentLevel() const;
    void SetCurrentLevel(int level);
    int CurrentMaxLevel() const;
    void SetCurrentMaxLevel(int level);

    int CurrentRelaxLevel() const;
    void SetCurrentRelaxLevel(int level);
    int CurrentComboLevel() const;
    void SetCurrentComboLevel(int level);
    int CurrentHeroLevel() const;
    void SetCurrentHeroLevel(int level);

    int CurrentMaxRelaxLevel() const;
    void SetCurrentMaxRelaxLevel(int level);
    int CurrentMaxComboLevel() const;
    void SetCurrentMaxComboLevel(int level);
    int CurrentMaxHeroLevel() const;
    void SetCurrentMaxHeroLevel(int level);

    // Prop counts; a negative value is stored as 0.
    int BombPropCount() const;
    void SetBombPropCount(int count);
    int HintPropCount() const;
    void SetHintPropCount(int count);
    int ShufflePropCount() const;
    void SetShufflePropCount(int count);
    int HighlightPropCount() const;
    void SetHighlightPropCount(int count);
    int RevivePropCount() const;
    void SetRevivePropCount(int count);

    // Selected tile theme (bundle "card_" + number) and background (sprite "bg_" + number).
    int CurrentStyle() const;
    void SetCurrentStyle(int style);
    int BackgroundTheme() const;
    void SetBackgroundTheme(int theme);

    // Days with an app start; kept under "CurrentActivteDate".
    int CurrentActivteDay() const;
    void SetCurrentActivteDay(int days);
    // Levels won within 24 hours of the first open.
    int FirstDayLevel() const;
    void SetFirstDayLevel(int count);
    // The face-down tile hint was completed.
    bool TurnOverGuide() const;
    void SetTurnOverGuide(bool done);

    // When the rate dialog was last closed; the smallest date until then.
    engine::DateTime RateDate() const;
    void SetRateDate(engine::DateTime date);
    int RateNum() const;
    void SetRateNum(int count);
    int LevelInterval() const;
    void SetLevelInterval(int count);
    bool UserRatedApp() const;
    void SetUserRatedApp(bool rated);
    bool QualityAdRevenueUser() const;
    void SetQualityAdRevenueUser(bool quality);

private:
    static const char* CurrentLevelKey();
    static const char* CurrentMaxLevelKey();
};

} // namespace game
