/*
 * Checks the rules around a level: clock text, music choice, falling stars, pausing, spending
 * props and the ad gate. The first two are static functions and need no scene; the others open one
 * and call the controller's handlers directly, without taps. Time is counted in ticks that run
 * down from the level's limit, and a limit of 60 gives 6000 of them. Remote values are installed
 * as the current service, which is shared state and has to be cleared after a test.
 */
#include "tests/game/board/LevelControllerFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/StoredPrefsUtil.h"
#include "platform/FakeRemoteConfigService.h"

namespace {

using game::GameController;
using game::GameMode;
using game::GameState;
using leveltest::LevelControllerFixture;

// Fifty ticks make one shown second and the rest is cut off: 4999 / 50 is 99 whole seconds, shown
// as 1:39. Minutes have no leading zero and seconds have two digits.
TEST(LevelClockText, TicksShowAsMinutesAndSeconds)
{
    const std::pair<int, const char*> cases[] = {
        {0, "0:00"}, {49, "0:00"}, {50, "0:01"}, {2999, "0:59"}, {3000, "1:00"}, {4999, "1:39"}, {30000, "10:00"},
    };
    for (const auto& [ticks, text] : cases)
        EXPECT_EQ(GameController::GetFormatTime(ticks), text) << ticks;
}

// Levels 1, 4 and 9 appear in both halves of the table with a different track each time, so the
// daily flag alone is enough to change the choice.
TEST(LevelMusic, ByModeAndLevel)
{
    struct Case {
        bool daily;
        int level;
        const char* track;
    };
    const Case cases[] = {
        {false, 0, "bg_music_journey"}, {false, 1, "bg_music_journey"}, {false, 3, "bg_music_culture"},
        {false, 4, "bg_music_asia"},    {false, 9, "bg_music_asia"},    {false, 6, "bg_music_journey"},
        {true, 1, "bg_music_culture"},  {true, 4, "bg_music_journey"},  {true, 9, "bg_music_culture"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameController::BgmName(c.daily, c.level), c.track) << c.daily << " " << c.level;
}

class LevelRules : public LevelControllerFixture {
protected:
    // The base closes down first, while the remote service is still there for anything that asks
    // for it. Clearing it afterwards keeps one test's values out of the next.
    void TearDown() override
    {
        LevelControllerFixture::TearDown();
        platform::RemoteConfigService::SetCurrent(nullptr);
    }

    // Remote values as the service's defaults.
    static void SetRemote(platform::RemoteEntries entries)
    {
        // The fake holds its answer until told, so answering here means the values are in force
        // when this returns. An empty list still installs a new service, which wipes the values of
        // the case before.
        auto remote = std::make_shared<platform::FakeRemoteConfigService>();
        platform::RemoteConfigService::SetCurrent(remote);
        remote->SetDefaultsAsync(std::move(entries), [] {});
        remote->AnswerSetDefaults();
    }
};

TEST_F(LevelRules, StarsFallAtTheirTicksAndTheThirdStarIsReportedOnce)
{
    WriteLevel(0, 4, 2); // 200 ticks: third star at 100 left, second at 50, first at 0
    GameController* controller = OpenScene();
    // Counts the filled stars that are active, so it tests what the player sees; StarCount is
    // compared separately at the end.
    auto shown = [controller] {
        int n = 0;
        for (const auto& star : controller->FillStarList)
            n += star->ActiveSelf();
        return n;
    };
    EXPECT_EQ(shown(), 3);
    controller->StartTimer(true);
    Step(1); // the routine's first wait
    struct Mark {
        int ticksLeft;
        int stars;
    };
    // The marks sit one tick before and on a threshold: 101 left still shows three stars and 100
    // shows two. A star is lost on reaching its tick, not after it.
    for (const Mark m : {Mark{101, 3}, Mark{100, 2}, Mark{51, 2}, Mark{50, 1}, Mark{1, 1}, Mark{0, 0}, Mark{-40, 0}}) {
        // The distance is taken from the current clock, so a mark does not depend on how earlier
        // steps were rounded. Marks must run downwards, or the step would be negative.
        Step(controller->CurrentTime() - m.ticksLeft);
        ASSERT_EQ(controller->CurrentTime(), m.ticksLeft);
        EXPECT_EQ(shown(), m.stars) << m.ticksLeft;
    }
    EXPECT_EQ(Raised(game::EventName::EVENT_LOST_THIRD_STAR), 1u);
    // Past the limit the bar stays empty and the text keeps counting up.
    EXPECT_EQ(controller->SliderImage->FillAmount(), 0.0f);
    // The text shows time used, not time left: 200 + 40 = 240 ticks, and 240 / 50 is 4 whole
    // seconds.
    EXPECT_EQ(controller->TimeText->GetText(), "0:04");
    EXPECT_EQ(controller->StarCount(), 0);
}

TEST_F(LevelRules, PauseMenuAndHomeStopTheClockAndSaveTheBoard)
{
    WriteLevel(0, 4, 60);
    GameController* controller = OpenScene();
    controller->StartTimer(true);
    StepSeconds(1);
    // Opening the menu stops the clock and writes the board in one go, so the saved time equals
    // the clock that stands still.
    controller->OnMenuShow(false, 10000);
    const int ticks = controller->CurrentTime();
    StepSeconds(1);
    EXPECT_EQ(controller->CurrentTime(), ticks);
    EXPECT_NE(game::StoredPrefsUtil::GetString("LevelHistoryStr").find("\"time\":" + std::to_string(ticks)),
              std::string::npos);
    // Closing the panel resumes the started clock.
    controller->StartTimer(false);
    StepSeconds(1);
    EXPECT_LT(controller->CurrentTime(), ticks);
}

TEST_F(LevelRules, ToolbarSpendsPropsAndRefusesWhileTheLevelIsNotPlaying)
{
    WriteLevel(0, 8, 60);
    GameController* controller = OpenScene();
    game::PlayerDataModule& player = game::PlayerDataModule::Instance();

    // Bomb with none left still starts the clock and spends nothing.
    player.SetBombPropCount(0);
    // The count was set directly in the player data, so the buttons need a refresh to swap the
    // number for the add sign.
    controller->RefreshPropCount();
    EXPECT_TRUE(controller->BombBtn.Add->ActiveSelf());
    EXPECT_FALSE(controller->BombBtn.Count->GetObject()->ActiveSelf());
    controller->OnBombClick();
    EXPECT_TRUE(controller->IsTimerRunning());
    EXPECT_EQ(player.BombPropCount(), 0);

    // A hint spends one when it shows a pair, and none while a hint already shows.
    player.SetHintPropCount(2);
    controller->OnHintClick();
    EXPECT_EQ(player.HintPropCount(), 1);
    controller->OnHintClick();
    EXPECT_EQ(player.HintPropCount(), 1);
    EXPECT_EQ(Sent("HintClick:0"), 2u);

    // Highlight: once per board.
    player.SetHighlightPropCount(3);
    controller->OnHighlightClick();
    controller->OnHighlightClick();
    EXPECT_EQ(player.HighlightPropCount(), 2);
    EXPECT_EQ(Sent("LightClick:0"), 1u);
    EXPECT_EQ(controller->HighlightBtn.Count->GetText(), "2");

    // Nothing is spent while the board animates or after the result.
    player.SetShufflePropCount(2);
    // Two different reasons to refuse are tried in turn. The lock is released before GameOver, so
    // the second refusal comes from the result and not from a lock left on.
    controller->LockGame(true);
    controller->OnShuffleClick();
    controller->LockGame(false);
    EXPECT_EQ(player.ShufflePropCount(), 2);
    controller->GameOver(false);
    controller->OnShuffleClick();
    controller->OnHomeClick();
    EXPECT_EQ(player.ShufflePropCount(), 2);
    EXPECT_EQ(Sent("ShuffleClick"), 0u);
    EXPECT_EQ(Sent("GameHomeBtnClick"), 0u);
}

TEST_F(LevelRules, AdGateHoldsForNewRelaxLevelsBelowTheGateLevel)
{
    // A case names the remote values, the level to load, whether it has stars already, and the
    // expected gate.
    struct Case {
        const char* name;
        platform::RemoteEntries remote;
        GameMode mode;
        int level;
        bool won;
        bool gated;
    };
    // Level ids start at 0 while the remote start level counts from 1, so start level 9 still
    // gates id 8 and start level 4 gates id 3 but not id 4. With the defaults the cut lies between
    // ids 5 and 6. Stars saved by one case stay for the later ones, which is why no later case
    // uses level 2 again.
    const Case cases[] = {
        {"defaults: new level 5", {}, GameMode::Relax, 5, false, true},
        {"defaults: new level 6", {}, GameMode::Relax, 6, false, false},
        {"defaults: old level 2", {}, GameMode::Relax, 2, true, false},
        {"review off: start level 4", {{"mahjong_review_show_state", "false"}}, GameMode::Relax, 3, false, true},
        {"review off: level 4", {{"mahjong_review_show_state", "false"}}, GameMode::Relax, 4, false, false},
        {"review off: start level 9",
         {{"mahjong_review_show_state", "false"}, {"mahjong_ad_start_level", "9"}}, GameMode::Relax, 8, false, true},
        {"combo has no gate", {}, GameMode::Combo, 1, false, false},
        {"hero has no gate", {}, GameMode::Hero, 1, false, false},
    };
    for (int id = 0; id < 10; ++id) {
        WriteLevel(id, 4, 60);
        testsupport::WriteFile(m_Root / ("Levels/Hero/level_" + std::to_string(id) + ".json"),
                               leveltest::RowLevel(id, 4, 60));
    }
    GameController* controller = OpenScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Remote values and earlier stars are put in place before Load, since loading is what
        // decides about the gate and the banner.
        SetRemote(c.remote);
        if (c.won)
            m_Data->SaveStar(c.mode, c.level, 3);
        controller->Load(c.mode, c.level);
        EXPECT_EQ(controller->IsAdGated(), c.gated);
        // The banner is armed only outside the gate.
        EXPECT_EQ(controller->IsBannerPending(), !c.gated);
        EXPECT_EQ(controller->ShowInterstitial("test"), false); // ads stay off without a back end
    }
}

} // namespace
