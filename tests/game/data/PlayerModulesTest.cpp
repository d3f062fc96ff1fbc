/*
 * Checks the player and settings modules against the preferences they keep: default values, key
 * names, stored text forms and side effects. The player module reads its values from the
 * preferences when asked, so a test can change a key directly and see it at once. The settings
 * module loads its switches when the instance is first used and keeps them in fields, so stored
 * switches must be set before that. The fixture destroys the settings instance after each test,
 * which lets the next one load anew.
 */
#include "DataFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using datatest::DataFixture;
using game::GameMode;
using game::PlayerDataModule;
using game::SettingModule;

class PlayerModules : public DataFixture {};

TEST_F(PlayerModules, FreshInstallReadsTheDefaults)
{
    const PlayerDataModule& player = PlayerDataModule::Instance();
    const std::pair<const char*, std::function<int()>> cases[] = {
        {"bombs", [&] { return player.BombPropCount(); }},
        {"hints", [&] { return player.HintPropCount(); }},
        {"shuffles", [&] { return player.ShufflePropCount(); }},
        {"highlights", [&] { return player.HighlightPropCount(); }},
        {"revives", [&] { return player.RevivePropCount(); }},
        {"level", [&] { return player.CurrentLevel(); }},
        {"max level", [&] { return player.CurrentMaxLevel(); }},
        {"style", [&] { return player.CurrentStyle(); }},
        {"background", [&] { return player.BackgroundTheme(); }},
        {"active days", [&] { return player.CurrentActivteDay(); }},
        {"first day levels", [&] { return player.FirstDayLevel(); }},
        {"rate closes", [&] { return player.RateNum(); }},
        {"level interval", [&] { return player.LevelInterval(); }},
    };
    // Matched to the cases above by position, so a new getter needs its number at the same place
    // in this list.
    const int expected[] = {2, 2, 2, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].second(), expected[i]) << cases[i].first;
    EXPECT_EQ(player.CurrentGameMode(), GameMode::Relax);
    EXPECT_FALSE(player.TurnOverGuide());
    EXPECT_FALSE(player.UserRatedApp());
    EXPECT_FALSE(player.QualityAdRevenueUser());
    EXPECT_EQ(player.RateDate(), engine::DateTime());
    // Defaults are handed out without being saved, so an absent key can still be told apart from a
    // stored one.
    EXPECT_TRUE(engine::PlayerPrefs::Store()->Keys().empty()) << "reading writes nothing";
}

TEST_F(PlayerModules, PropCountsAreNeverStoredBelowZero)
{
    PlayerDataModule& player = PlayerDataModule::Instance();
    // Spending a prop that is not there would give -1. The setter stores 0 instead, so both the
    // key and the getter show 0.
    player.SetHintPropCount(-1);
    EXPECT_EQ(StoredInt("HintPropCount"), 0);
    EXPECT_EQ(player.HintPropCount(), 0);
    player.SetBombPropCount(-7);
    player.SetRevivePropCount(3);
    EXPECT_EQ(StoredInt("BombPropCount"), 0);
    EXPECT_EQ(StoredInt("RevivePropCount"), 3);
}

TEST_F(PlayerModules, LevelKeysFollowTheStoredMode)
{
    struct Case {
        const char* storedMode;
        const char* levelKey;
        const char* maxKey;
    };
    // Each mode has its own pair of keys, except that Daily falls in with Hero and shares its two.
    const Case cases[] = {
        {"Relax", "CurrentLevel", "CurrentMaxRelaxLevel"},
        {"Combo", "CurrentComboLevel", "CurrentMaxComboLevel"},
        {"Hero", "CurrentHeroLevel", "CurrentMaxHeroLevel"},
        {"Daily", "CurrentHeroLevel", "CurrentMaxHeroLevel"},
    };
    PlayerDataModule& player = PlayerDataModule::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedMode);
        // Clearing first makes the key count below exact: the stored mode plus the two keys
        // written by the setters gives 3, so a stray write to another mode's key would be noticed.
        engine::PlayerPrefs::DeleteAll();
        engine::PlayerPrefs::SetString("CurrentGameMode", c.storedMode);
        player.SetCurrentLevel(7);
        player.SetCurrentMaxLevel(9);
        const std::vector<std::string> keys = engine::PlayerPrefs::Store()->Keys();
        EXPECT_EQ(keys.size(), 3u) << "only the mode's two keys are written";
        EXPECT_EQ(StoredInt(c.levelKey), 7);
        EXPECT_EQ(StoredInt(c.maxKey), 9);
        EXPECT_EQ(player.CurrentLevel(), 7);
    }
    engine::PlayerPrefs::DeleteAll();
    player.SetCurrentGameMode(GameMode::Combo);
    EXPECT_EQ(Stored("CurrentGameMode"), "Combo");
    // The combo setter writes the key that CurrentLevel reads while the mode is Combo, so both
    // agree on 4, and the Relax level stays at its default.
    player.SetCurrentComboLevel(4);
    EXPECT_EQ(player.CurrentLevel(), 4);
    EXPECT_EQ(player.CurrentRelaxLevel(), 0);
}

TEST_F(PlayerModules, StoredFormsOfFlagsDatesAndCounters)
{
    PlayerDataModule& player = PlayerDataModule::Instance();
    player.SetTurnOverGuide(true);
    player.SetUserRatedApp(false);
    // Dates are saved as month/day/year with a 24-hour time and read back to the second.
    player.SetRateDate(engine::DateTime(2026, 3, 7, 14, 5, 9));
    player.SetCurrentActivteDay(5);
    player.SetFirstDayLevel(2);
    EXPECT_EQ(Stored("TurnOverGuide"), "1");
    EXPECT_EQ(Stored("UserRatedApp"), "0");
    EXPECT_EQ(Stored("RateDate"), "03/07/2026 14:05:09");
    // This key and the next differ from the names of their methods. Saved progress depends on the
    // exact keys, odd spelling included.
    EXPECT_EQ(StoredInt("CurrentActivteDate"), 5);
    EXPECT_EQ(StoredInt("FirstDayLevelNum"), 2);
    EXPECT_EQ(player.RateDate(), engine::DateTime(2026, 3, 7, 14, 5, 9));
}

TEST_F(PlayerModules, SwitchesLoadOnceAndOnlyAOneIsOn)
{
    // These must be written before Instance() is first called, because the switches load at that
    // point.
    engine::PlayerPrefs::SetString("AudioEffectState", "0");
    engine::PlayerPrefs::SetString("AudioMusicState", "yes");
    engine::PlayerPrefs::SetString("LightState", "1");
    SettingModule& settings = SettingModule::Instance();
    EXPECT_FALSE(settings.AudioEffectState);
    EXPECT_FALSE(settings.AudioMusicState) << "a text other than \"1\" reads as off";
    EXPECT_TRUE(settings.HightLightState);
    EXPECT_TRUE(settings.AutoFitState) << "absent reads as on";

    // The stored value now says off while the field says on. Init leaves the loaded fields alone,
    // so a changed key is not picked up by calling it again.
    engine::PlayerPrefs::SetString("AutoFitState", "0");
    settings.Init();
    EXPECT_TRUE(settings.AutoFitState) << "a later Init changes nothing";

    settings.SetAudioEffectState(true);
    // The field, the setter and the stored key each spell this switch differently; all three mean
    // the same value.
    settings.SetHighLightState(false);
    settings.SetAutoFitState(true);
    EXPECT_EQ(Stored("AudioEffectState"), "1");
    EXPECT_EQ(Stored("LightState"), "0");
    EXPECT_EQ(Stored("AutoFitState"), "1");
    EXPECT_FALSE(settings.HightLightState);
}

TEST_F(PlayerModules, MusicSwitchResumesOrPausesTheTrack)
{
    std::vector<std::string> calls;
    game::DataHooks::PlayBackgroundMusic = [&] { calls.push_back("play"); };
    game::DataHooks::PauseBackgroundMusic = [&] { calls.push_back("pause"); };
    SettingModule& settings = SettingModule::Instance();
    // With no stored value the music starts as on, so switching it off first gives a real change
    // each time. Off calls the pause hook and on the play hook, once each and in that order.
    settings.SetAudioMusicState(false);
    EXPECT_EQ(Stored("AudioMusicState"), "0");
    settings.SetAudioMusicState(true);
    EXPECT_EQ(Stored("AudioMusicState"), "1");
    EXPECT_EQ(calls, (std::vector<std::string>{"pause", "play"}));
    EXPECT_TRUE(settings.AudioMusicState);
}

} // namespace
