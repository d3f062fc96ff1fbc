/*
 * Plays daily puzzles to a win or a loss and checks the screen that follows: which taps it takes,
 * what it reports, and whether it replays the day or opens the play panel. The fixture pins the
 * clock and resets the month data around that date, and Day writes a day's level file before it is
 * played. Win and Lose then drive the controller and step time past the deal and the end of the
 * game. Passes from earlier days are stored before the month data is reset again.
 */
#include "tests/game/screens/EndFixture.h"

#include "engine/app/Clock.h"
#include "engine/core/DateTime.h"
#include "game/core/GameDefine.h"
#include "game/core/StoredPrefsUtil.h"
#include "game/data/DailyPuzzleDayData.h"
#include "game/data/DailyPuzzleMonthData.h"
#include "game/data/PlayerDataModule.h"

namespace {

using endtest::EndFixture;
using game::DailyCompletePanel;
using game::DailyFailureUI;
using game::DailyPuzzleDayPtr;
using game::GameController;
using game::GameState;

constexpr int kDayLevel = 7; // the id inside every daily level file here

// Daily puzzles on 10 March 2026: the calendar's window ends with March, February is in it.
class EndDaily : public EndFixture {
protected:
    // The clock is set before the month data is reset, so that the months are built for the pinned
    // date and not for today.
    void SetUp() override
    {
        EndFixture::SetUp();
        engine::Clock::Set(engine::DateTime(2026, 3, 10, 12, 0, 0, engine::DateTimeKind::Utc));
        game::DailyPuzzleMonthData::Reset();
        for (int id = 0; id < 2; ++id)
            WriteLevel(id, 4, 60);
    }
    void TearDown() override
    {
        EndFixture::TearDown();
        game::DailyPuzzleMonthData::Reset();
        engine::Clock::UseSystem();
    }

    // Writes a three-star pass straight into the stored prefs. The caller resets the month data
    // after its last mark, so that the days are built with it.
    static void MarkPassed(const engine::DateTime& date)
    {
        const std::string key = game::DailyPuzzleDayData::KeyDate(date);
        game::StoredPrefsUtil::SetBool(game::GameDefine::Key(game::GameDefine::DailyPuzzleDayPass, key), true);
        game::StoredPrefsUtil::SetInt(game::GameDefine::Key(game::GameDefine::DailyPuzzleDayStar, key), 3);
    }

    // The calendar's own day object, with its level file written.
    DailyPuzzleDayPtr Day(int month, int day)
    {
        // Daily files are named by the day of the year: 5 March 2026 is day 64 (31 + 28 + 5), so
        // its file is level_64.json. The month's list starts at day 1, hence the day - 1 below.
        const engine::DateTime date(2026, month, day, 0, 0, 0);
        testsupport::WriteFile(m_Root / ("Levels/Daily/level_" + std::to_string(date.DayOfYear()) + ".json"),
                               leveltest::RowLevel(kDayLevel, 4, 60));
        int index = 0;
        return game::DailyPuzzleMonthData::GetMonthData(date, index)->m_DayDataList[static_cast<size_t>(day - 1)];
    }

    void Play(GameController* controller, const DailyPuzzleDayPtr& day)
    {
        controller->TryPlayDailyLevel(day);
        StepSeconds(1.5f);
    }
    void Win(GameController* controller, const DailyPuzzleDayPtr& day)
    {
        Play(controller, day);
        PlayOut(controller);
        StepSeconds(0.5f);
    }
    // Ends the game through GameOver(false) instead of playing tiles. The half second brings the
    // card up while it is still fading in, when it does not yet take taps.
    DailyFailureUI* Lose(GameController* controller, const DailyPuzzleDayPtr& day)
    {
        Play(controller, day);
        controller->GameOver(false);
        StepSeconds(0.5f);
        return Screen<DailyFailureUI>();
    }

    // The last two parameters are the day's pass and stars from before this game. The count is
    // asserted first because the lines after it index the list; any_cast throws if a parameter has
    // another type.
    static void ExpectDailyTab(const endtest::Opened& opened, const DailyPuzzleDayPtr& day, bool oldPass, int oldStars)
    {
        EXPECT_EQ(opened.path, game::UIPath::PlayPanel);
        ASSERT_EQ(opened.params.size(), 4u);
        EXPECT_EQ(std::any_cast<int>(opened.params[0]), 0);
        EXPECT_EQ(std::any_cast<DailyPuzzleDayPtr>(opened.params[1]), day);
        EXPECT_EQ(std::any_cast<bool>(opened.params[2]), oldPass);
        EXPECT_EQ(std::any_cast<int>(opened.params[3]), oldStars);
    }
};

TEST_F(EndDaily, WonDayFliesInItsStarsAndNextOpensTheDailyTab)
{
    GameController* controller = OpenGame();
    DailyCompletePanel* panel = Screen<DailyCompletePanel>();
    ASSERT_TRUE(panel);
    const DailyPuzzleDayPtr day = Day(3, 5);
    Win(controller, day);
    ASSERT_TRUE(panel->GetObject()->ActiveSelf());
    EXPECT_FALSE(Screen<game::NewCompletePanel>()->IsShown());
    ASSERT_TRUE(day->IsPass());
    panel->OnNextLevelClick();
    EXPECT_TRUE(endtest::g_Opened.empty()) << "dead while the stars fly in";

    StepSeconds(1.5f);
    ASSERT_TRUE(panel->canClick);
    int shown = 0;
    for (const auto& star : panel->Stars.List)
        shown += star->Alpha() > 0.99f;
    EXPECT_EQ(shown, day->StarNum()) << "the day's stars after booking";
    // A first win is its own best time, so both texts agree and the record badge is on.
    EXPECT_EQ(panel->CurrentTimeText->GetText(), panel->BestTimeText->GetText());
    EXPECT_TRUE(panel->NewRecordObj->ActiveSelf());

    // Only the first click takes effect: neither the second Next nor the Retry after it asks for
    // another advert.
    Press(panel->NextLevel);
    panel->OnNextLevelClick();
    panel->OnSuccessRetryClick();
    EXPECT_EQ(m_Ads->CountExact("interstitial Daily_Level_Success"), 1u) << "asked at once, from the ads facade";
    EXPECT_EQ(m_Ads->CountExact("interstitial Daily_Level_Retry"), 0u);
    StepSeconds(0.35f);
    EXPECT_FALSE(panel->GetObject()->ActiveSelf());
    ASSERT_EQ(endtest::g_Opened.size(), 1u);
    // False and 0 are the state before this win, although the day itself is now passed.
    ExpectDailyTab(endtest::g_Opened[0], day, false, 0);
}

TEST_F(EndDaily, RetryReplaysTheDayUnlessItsFirstPassCompletedTheMonth)
{
    // February 2026 has 28 days, so marking 1 to 27 leaves the 28th as the one whose first pass
    // completes the month. 3 March is marked to give a day passed before, and 5 March is a first
    // pass with other March days still open.
    for (int d = 1; d <= 27; ++d)
        MarkPassed(engine::DateTime(2026, 2, d, 0, 0, 0));
    MarkPassed(engine::DateTime(2026, 3, 3, 0, 0, 0));
    game::DailyPuzzleMonthData::Reset();
    struct Case {
        const char* name;
        int month, day;
        bool oldPass;
        bool home;
    };
    const Case cases[] = {
        {"first pass of the month's last open day", 2, 28, false, true},
        {"a day passed before", 3, 3, true, false},
        {"first pass in an unfinished month", 3, 5, false, false},
    };
    GameController* controller = OpenGame();
    DailyCompletePanel* panel = Screen<DailyCompletePanel>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        endtest::g_Opened.clear();
        const DailyPuzzleDayPtr day = Day(c.month, c.day);
        // Read before the win, because booking it changes StarNum and the play panel is given the
        // earlier value.
        const int oldStars = day->StarNum();
        Win(controller, day);
        StepSeconds(1.5f);
        ASSERT_TRUE(panel->canClick);
        EXPECT_EQ(panel->m_IsOldPass, c.oldPass);
        // The event log and the advert list run on through the cases, so the counts are taken here
        // and compared as differences.
        const size_t loads = Sent("LoadDailyLevel:");
        const size_t asked = m_Ads->CountExact("interstitial Daily_Level_Retry");
        panel->OnSuccessRetryClick();
        panel->OnSuccessRetryClick();
        EXPECT_EQ(m_Ads->CountExact("interstitial Daily_Level_Retry"), asked + 1);
        StepSeconds(0.35f);
        EXPECT_FALSE(panel->GetObject()->ActiveSelf());
        if (c.home) {
            ASSERT_EQ(endtest::g_Opened.size(), 1u);
            ExpectDailyTab(endtest::g_Opened[0], day, false, oldStars);
            EXPECT_EQ(Sent("LoadDailyLevel:"), loads);
        } else {
            EXPECT_TRUE(endtest::g_Opened.empty());
            EXPECT_EQ(Sent("LoadDailyLevel:"), loads + 1);
            EXPECT_EQ(controller->DayData(), day);
            StepSeconds(1.5f);
            EXPECT_EQ(controller->CurState(), GameState::Start);
        }
    }
}

TEST_F(EndDaily, LostDayRetriesOrRevivesOncePerShow)
{
    GameController* controller = OpenGame();
    const DailyPuzzleDayPtr day = Day(3, 5);
    game::PlayerDataModule& player = game::PlayerDataModule::Instance();

    // The card fades in without taking taps.
    DailyFailureUI* panel = Lose(controller, day);
    ASSERT_TRUE(panel && panel->GetObject()->ActiveSelf());
    EXPECT_FALSE(panel->m_CanvasGroup->BlocksRaycasts());
    EXPECT_EQ(panel->PropNum->GetText(), "1");
    StepSeconds(0.35f);
    EXPECT_TRUE(panel->m_CanvasGroup->BlocksRaycasts());

    // A prop revive: one prop less with the daily cart, back on the same board.
    Press(panel->ReviveWithProp);
    panel->OnRevivePropClick();
    panel->OnClickRetryBtn();
    EXPECT_EQ(player.RevivePropCount(), 0);
    const auto spends = VendorEvents("spend_virtual_currency");
    ASSERT_EQ(spends.size(), 1u);
    EXPECT_NE(std::find(spends[0].begin(), spends[0].end(), "cart=Daily"), spends[0].end())
        << ::testing::PrintToString(spends[0]);
    EXPECT_EQ(Sent("FailPropReviveClick:" + std::to_string(kDayLevel)), 1u);
    EXPECT_EQ(Sent("DailyFailRetryButtonClick"), 0u);
    StepSeconds(0.35f);
    EXPECT_FALSE(panel->GetObject()->ActiveSelf());
    StepSeconds(2);
    EXPECT_EQ(controller->CurState(), GameState::Start);

    // The next loss shows the lowered count; with no video the revive runs at once.
    m_Ads->refuseRewarded = true;
    panel = Lose(controller, day);
    StepSeconds(0.35f);
    EXPECT_EQ(panel->PropNum->GetText(), "0");
    // With none left a tap on the prop button is still reported and leaves the card as it is.
    Press(panel->ReviveWithProp);
    EXPECT_EQ(Sent("FailPropReviveClick:" + std::to_string(kDayLevel)), 2u);
    EXPECT_TRUE(panel->m_CanvasGroup->Interactable());
    EXPECT_EQ(Sent("DailyFailReviveButtonClick"), 0u);
    panel->OnClickReviveBtn();
    panel->OnClickReviveBtn();
    EXPECT_EQ(Sent("DailyFailReviveButtonClick:" + std::to_string(kDayLevel)), 1u);
    // The refused request still counts as an offer, and the second click makes no other.
    EXPECT_EQ(m_Ads->Offered("Revive", {{"revive", 1}}), 1u);
    StepSeconds(2.5f);
    EXPECT_FALSE(panel->GetObject()->ActiveSelf());
    EXPECT_EQ(controller->CurState(), GameState::Start);

    // Retry: the interstitial through the level gate, the fade at once, the same day dealt again.
    panel = Lose(controller, day);
    // Taken after Lose, which loads the day itself, so the one extra load below belongs to the
    // retry.
    const size_t loads = Sent("LoadDailyLevel:");
    panel->OnClickRetryBtn();
    panel->OnClickRetryBtn();
    EXPECT_EQ(m_Ads->CountExact("interstitial Daily_Fail_Retry"), 1u);
    StepSeconds(0.35f);
    EXPECT_FALSE(panel->GetObject()->ActiveSelf());
    EXPECT_EQ(Sent("LoadDailyLevel:"), loads + 1);
    EXPECT_EQ(Sent("DailyFailRetryButtonClick:" + std::to_string(kDayLevel)), 1u);
}

TEST_F(EndDaily, LostDayWithoutItsRecordReportsTheLevelOnTheBoard)
{
    GameController* controller = OpenGame();
    DailyFailureUI* panel = Lose(controller, Day(3, 5));
    StepSeconds(0.35f);
    // No day at all, then a day that was never played: nothing to read a level id from.
    for (const DailyPuzzleDayPtr& day : {DailyPuzzleDayPtr{}, Day(3, 6)}) {
        // Shows the card again for a day with no level id of its own; DayLevelId then falls back
        // to the level the controller has on the board. The same id goes into the retry event
        // after the loop.
        panel->Show(day);
        StepSeconds(0.35f);
        EXPECT_EQ(panel->DayLevelId(), controller->LevelID());
    }
    panel->OnClickRetryBtn();
    EXPECT_EQ(Sent("DailyFailRetryButtonClick:" + std::to_string(controller->LevelID())), 1u);
    StepSeconds(0.5f);
}

} // namespace
