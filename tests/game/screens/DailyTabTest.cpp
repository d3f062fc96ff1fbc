/*
 * Drives the daily puzzle tab against a set date and stored day results, then compares its
 * widgets, the stored monthly mark and the prop counts with worked values. Each test stores its
 * state first, because the tab reads it when shown; ShowTab then builds the tab and runs one
 * frame. From there the tests page, click days or let time pass for the return animation. Rewards
 * are checked from three sides: the mark in PlayerPrefs, the change in Props() and the grant
 * reports in m_Grants.
 */
#include "tests/game/screens/LevelsFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/StoredPrefsUtil.h"
#include "game/core/UIPath.h"
#include "game/data/LevelHistoryData.h"
#include "game/data/PlayerDataModule.h"
#include "game/screens/DailyPuzzleItem.h"
#include "game/screens/DailyPuzzleRewardDialog.h"
#include "game/screens/DailyPuzzleUI.h"

#include <gtest/gtest.h>

namespace {

using engine::DateTime;
using game::DailyPuzzleItem;
using game::DailyPuzzleUI;

// Fixture for the tab tests. It keeps every value the tab passes to its click callback, so a test
// can check the order of blocking and releasing as well as the final state.
class DailyTab : public levelstest::LevelsFixture {
protected:
    // The tab as the home screen makes it: built, given the click callback, shown with `parms`.
    DailyPuzzleUI* ShowTab(const std::optional<game::UIParams>& parms = std::nullopt)
    {
        DailyPuzzleUI* tab = MakeTab<DailyPuzzleUI>("Prefabs/DailyPuzzleUI");
        // Init comes before ShowUI because showing the tab already reports through this callback:
        // a plain show leaves {true}, one that animates leaves {false}. The values land in the
        // fixture, so they can still be read once the tab is closed or destroyed.
        tab->Init(game::Delegate<void(bool)>([this](bool canClick) { m_CanClick.push_back(canClick); }));
        tab->ShowUI(parms);
        Step();
        return tab;
    }

    // Gives the day record that the tab's click handler and return parameters take. The list
    // starts at day 1, so 27 December is at index 26; the date must be a real day of its month.
    static game::DailyPuzzleDayPtr Day(const DateTime& date)
    {
        int index = 0;
        const game::DailyPuzzleMonthPtr month = game::DailyPuzzleMonthData::GetMonthData(date, index);
        return month->m_DayDataList[static_cast<size_t>(date.Day() - 1)];
    }

    static std::string Shown(const DailyPuzzleUI* tab) { return tab->m_MonthYearText->GetText(); }
    static bool Visible(const engine::Ref<engine::Button>& button) { return button->GetObject()->ActiveSelf(); }

    // Packs the four counts into one number so that a single difference shows what was granted:
    // 4044 is 4 Bomb, 0 Hint, 4 Shuffle and 4 Highlight. Compare differences only, and keep each
    // grant below 10 per prop, or one digit runs into the next.
    int Props() const
    {
        const auto& player = game::PlayerDataModule::Instance();
        return player.BombPropCount() * 1000 + player.HintPropCount() * 100 + player.ShufflePropCount() * 10 +
               player.HighlightPropCount();
    }

    // Reads the stored mark directly rather than through the month object, so it proves that the
    // grant was saved. Month numbers have no leading zero in this key, unlike the day keys, which
    // use forms such as 2026_12_04. A missing key counts as not rewarded.
    static bool Rewarded(int year, int month)
    {
        return engine::PlayerPrefs::GetString(
                   "DailyPuzzleMonthReward_" + std::to_string(year) + "_" + std::to_string(month), "") == "1";
    }

    // Values passed to the click callback, oldest first; false while the tab animates, true when
    // clicks are allowed.
    std::vector<bool> m_CanClick;
};

// The window holds twelve months, here February 2026 to January 2027. Paging stops at both ends,
// where the button for that direction is hidden.
TEST_F(DailyTab, PagingRunsThroughTheWindowAcrossTheYearsEnd)
{
    SetToday(DateTime(2027, 1, 15));
    DailyPuzzleUI* tab = ShowTab();
    EXPECT_EQ(Shown(tab), "Jan 2027");
    EXPECT_EQ(tab->m_MonthText->GetText(), "Jan");
    // Weekdays count from Sunday as 0, so Friday gives 5 empty cells before day 1.
    EXPECT_EQ(tab->m_StartIndex, 5) << "1 January 2027 is a Friday";
    EXPECT_EQ(tab->m_CheckedDayData->Date(), DateTime(2027, 1, 15)) << "today is offered";
    EXPECT_TRUE(Visible(tab->m_LeftBtn));
    EXPECT_FALSE(Visible(tab->m_RightBtn));
    EXPECT_EQ(m_CanClick, std::vector<bool>{true});

    tab->OnLeftClick();
    EXPECT_EQ(Shown(tab), "Dec 2026");
    EXPECT_EQ(tab->m_CheckedDayData->Date(), DateTime(2026, 12, 31)) << "from the month's last day";
    EXPECT_TRUE(Visible(tab->m_RightBtn));
    tab->OnRightClick();
    EXPECT_EQ(Shown(tab), "Jan 2027");
    EXPECT_EQ(tab->m_CheckedDayData->Date(), DateTime(2027, 1, 15));
    EXPECT_FALSE(Visible(tab->m_RightBtn));

    struct Stop {
        int back;
        const char* month;
        int startIndex;
    };
    // Counts the left clicks made so far and carries over between stops: five clicks reach August,
    // then six more reach February, eleven in all.
    int back = 0;
    for (const Stop& stop : {Stop{5, "Aug 2026", 6}, Stop{11, "Feb 2026", 0}}) {
        for (; back < stop.back; ++back)
            tab->OnLeftClick();
        EXPECT_EQ(Shown(tab), stop.month);
        EXPECT_EQ(tab->m_StartIndex, stop.startIndex) << stop.month;
    }
    // August 2026 starts on a Saturday: its 31 days reach the 37th cell.
    EXPECT_FALSE(Visible(tab->m_LeftBtn)) << "the oldest month";
    // The handler is called directly, as the hidden button could not be used; at index 0 it must
    // leave the month as it is.
    tab->OnLeftClick();
    EXPECT_EQ(Shown(tab), "Feb 2026");
    EXPECT_EQ(tab->m_ShowIndex, 0);
}

// Covers the look of a passed, a started, an unplayed, a current and a future day in one month,
// then how the checked mark and the video icon follow the selected day.
TEST_F(DailyTab, DayCellsShowPassesStarsAndWhatCanBePlayed)
{
    PassDay(DateTime(2026, 12, 2), 2);
    game::LevelHistoryData board; // day 4 left half-played: 4 of its 8 tiles remain
    board.valueList = std::vector<int32_t>{1, 1, 2, 2};
    engine::PlayerPrefs::SetString("DailyPuzzleDayData_2026_12_04", board.ToJsonText());
    // The day's tile total. With 4 tiles left of 8, the ring is filled to 1 - 4/8 = 0.5.
    engine::PlayerPrefs::SetInt("DailyPuzzleDayCount_2026_12_04", 8);
    DailyPuzzleUI* tab = ShowTab(); // today: Sunday 27 December 2026; December starts on a Tuesday
    // An assertion that ends the test, because the next lines index m_Items directly.
    ASSERT_GE(tab->m_Items.size(), static_cast<size_t>(DailyPuzzleUI::MinCells));
    EXPECT_FALSE(tab->m_Items[1]->GetObject()->ActiveSelf()) << "before day 1";
    // Two empty cells come before day 1, so day d sits at index 2 + d - 1: day 2 at 3, day 31 at
    // 32, and 33 is the first cell past the month.
    EXPECT_FALSE(tab->m_Items[2 + 31]->GetObject()->ActiveSelf()) << "after day 31";

    DailyPuzzleItem* passed = tab->CellOf(DateTime(2026, 12, 2));
    ASSERT_TRUE(passed);
    EXPECT_EQ(passed, tab->m_Items[3].Get());
    EXPECT_EQ(passed->m_DayText->GetText(), "2");
    EXPECT_TRUE(passed->m_PassObj->ActiveSelf());
    EXPECT_TRUE(passed->m_Btn->Interactable());
    // Two stars were earned, so the first two have the unlocked colour. The third is still shown,
    // but in the locked colour.
    const engine::Color stars[3] = {DailyPuzzleItem::UnlockedColor, DailyPuzzleItem::UnlockedColor,
                                    DailyPuzzleItem::LockedColor};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_TRUE(passed->m_StarList[k]->GetObject()->ActiveSelf());
        EXPECT_EQ(passed->m_StarList[k]->GetColor(), stars[k]) << "star " << k;
    }

    struct Case {
        int day;
        bool interactable;
        engine::Color text;
        bool checked;
    };
    // An unplayed past day, today and tomorrow. Only tomorrow refuses clicks, and only today
    // starts out checked.
    for (const Case& c : {Case{3, true, DailyPuzzleItem::TextUnPassColor, false},
                          Case{27, true, DailyPuzzleItem::TextUnPassColor, true},
                          Case{28, false, DailyPuzzleItem::TextUnlockedColor, false}}) {
        SCOPED_TRACE(c.day);
        DailyPuzzleItem* cell = tab->CellOf(DateTime(2026, 12, c.day));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->m_Btn->Interactable(), c.interactable);
        EXPECT_EQ(cell->m_DayText->GetColor(), c.text);
        EXPECT_FALSE(cell->m_PassObj->ActiveSelf());
        EXPECT_FALSE(cell->m_StarList[0]->GetObject()->ActiveSelf());
        EXPECT_EQ(cell->m_CheckedObj->ActiveSelf(), c.checked);
    }
    EXPECT_FALSE(tab->m_PlayVideoIcon->ActiveSelf()) << "today needs no video";
    DailyPuzzleItem* started = tab->CellOf(DateTime(2026, 12, 4));
    EXPECT_TRUE(started->m_ProgressObj->ActiveSelf());
    EXPECT_FLOAT_EQ(started->m_ProgressImage->FillAmount(), 0.5f);
    EXPECT_FALSE(tab->CellOf(DateTime(2026, 12, 3))->m_ProgressObj->ActiveSelf());
    tab->ClickDayItemAction(Day(DateTime(2026, 12, 4)));
    EXPECT_FALSE(tab->m_PlayVideoIcon->ActiveSelf()) << "a started day goes on without a video";

    // A past day not yet played needs a video; a passed day shows a full ring instead of the mark.
    tab->ClickDayItemAction(Day(DateTime(2026, 12, 3)));
    EXPECT_TRUE(tab->m_PlayVideoIcon->ActiveSelf());
    // The right padding of the play button's layout changes together with the video icon: 30 with
    // it, 0 without.
    EXPECT_EQ(tab->m_PlayGroup->Padding().right, 30);
    EXPECT_FALSE(tab->CellOf(DateTime(2026, 12, 27))->m_CheckedObj->ActiveSelf());
    EXPECT_TRUE(tab->CellOf(DateTime(2026, 12, 3))->m_CheckedObj->ActiveSelf());
    tab->ClickDayItemAction(Day(DateTime(2026, 12, 2)));
    EXPECT_FALSE(passed->m_CheckedObj->ActiveSelf());
    EXPECT_TRUE(passed->m_ProgressObj->ActiveSelf());
    EXPECT_EQ(passed->m_ProgressImage->FillAmount(), 1);
    EXPECT_FALSE(tab->m_PlayVideoIcon->ActiveSelf());
    EXPECT_EQ(tab->m_PlayGroup->Padding().right, 0);
    EXPECT_FALSE(tab->CellOf(DateTime(2026, 12, 3))->m_CheckedObj->ActiveSelf());
}

// Claims straight through the dialog's static method, without a tab, to show that mark and grant
// happen in the same call and cannot be repeated.
TEST_F(DailyTab, AMonthsRewardIsMarkedAndGrantedTogetherOnce)
{
    game::DailyPuzzleMonthData month(2026, 11);
    const int before = Props();
    ASSERT_TRUE(game::DailyPuzzleRewardDialog::ClaimMonthReward(month));
    EXPECT_TRUE(month.m_IsRewarded);
    EXPECT_TRUE(Rewarded(2026, 11));
    EXPECT_EQ(Props() - before, 4000 + 40 + 4) << "Bomb, Shuffle and Highlight 4 each";
    EXPECT_EQ(m_Grants, (std::vector<std::string>{"Bomb 4 Reward Daily", "Shuffle 4 Reward Daily",
                                                  "Highlight 4 Reward Daily"}));

    // A second object for the same month, so the refusal cannot come from the flag set on the
    // first one.
    game::DailyPuzzleMonthData again(2026, 11);
    EXPECT_FALSE(game::DailyPuzzleRewardDialog::ClaimMonthReward(again));
    EXPECT_EQ(Props() - before, 4044);
    EXPECT_EQ(m_Grants.size(), 3u);
    // Three props in a row are drawn at 0.85 of full size; a single one keeps its size.
    EXPECT_FLOAT_EQ(game::DailyPuzzleRewardDialog::RowScale(3), 0.85f);
    EXPECT_FLOAT_EQ(game::DailyPuzzleRewardDialog::RowScale(1), 1.0f);
}

// Drawing a month that is complete but has no mark makes up for the missing grant. Merely opening
// the tab on December does not touch November; paging to it does.
TEST_F(DailyTab, ACompleteMonthWhoseRewardWasNeverGrantedIsGrantedWhenDrawn)
{
    for (int day = 1; day <= 30; ++day)
        PassDay(DateTime(2026, 11, day), 3);
    const int before = Props();
    DailyPuzzleUI* tab = ShowTab();
    EXPECT_EQ(m_Grants.size(), 0u) << "the current month is not complete";
    tab->OnLeftClick();
    EXPECT_EQ(Shown(tab), "Nov 2026");
    EXPECT_TRUE(Rewarded(2026, 11));
    EXPECT_EQ(Props() - before, 4044);
    EXPECT_EQ(tab->m_BoxImage->GetSprite(), tab->m_BoxSprites[1]);
    EXPECT_TRUE(m_Manager->GetUI(game::UIPath::DailyPuzzleRewardDialog)) << "the player sees what was granted";

    // Paging away and back draws November a second time, now with the mark stored, so nothing is
    // added.
    tab->OnRightClick();
    tab->OnLeftClick();
    EXPECT_EQ(Props() - before, 4044) << "granted once";
    EXPECT_EQ(m_Grants.size(), 3u);
}

// Follows the return from a first win that completes the month. The result is already stored, but
// the tab first shows the state before it, and the grant waits until the progress text reaches
// 31/31.
TEST_F(DailyTab, WinningAMonthsLastDayGrantsItsRewardWhenTheProgressIsFull)
{
    for (int day = 1; day <= 31; ++day)
        PassDay(DateTime(2026, 12, day), day == 27 ? 2 : 3); // day 27 has just been won
    const int before = Props();
    // The parameters are the day played, whether it had been passed before, and its earlier stars.
    // With false and 0 the day is left out of the count at first, hence 30/31.
    DailyPuzzleUI* tab = ShowTab(game::UIParams{Day(DateTime(2026, 12, 27)), false, 0});
    EXPECT_EQ(m_CanClick, std::vector<bool>{false}) << "the back button waits for the animation";
    EXPECT_EQ(tab->m_ProgressText->GetText(), "30/31");
    EXPECT_TRUE(tab->m_RewardObj->ActiveSelf());
    EXPECT_FALSE(Rewarded(2026, 12)) << "not marked without the grant";
    EXPECT_EQ(tab->m_BoxImage->GetSprite(), tab->m_BoxSprites[0]);
    DailyPuzzleItem* cell = tab->CellOf(DateTime(2026, 12, 27));
    EXPECT_FALSE(cell->m_PassObj->ActiveSelf()) << "the look from before the win";

    tab->OnLeftClick();
    EXPECT_EQ(Shown(tab), "Dec 2026") << "no paging while it animates";

    Wait(2.1f);
    EXPECT_TRUE(cell->m_PassObj->ActiveSelf());
    EXPECT_EQ(m_Grants.size(), 0u);
    // Now 2.5 seconds in. The cell changed by 2.1 seconds, but the progress, the grant and the
    // release of the clicks come only in this later step.
    Wait(0.4f);
    EXPECT_EQ(tab->m_ProgressText->GetText(), "31/31");
    EXPECT_TRUE(Rewarded(2026, 12));
    EXPECT_EQ(Props() - before, 4044);
    EXPECT_EQ(tab->m_BoxImage->GetSprite(), tab->m_BoxSprites[1]);
    EXPECT_EQ(m_CanClick, (std::vector<bool>{false, true}));
    auto* dialog =
        dynamic_cast<game::DailyPuzzleRewardDialog*>(m_Manager->GetUI(game::UIPath::DailyPuzzleRewardDialog));
    ASSERT_TRUE(dialog);
    // Gives the dialog time to show its rows and the tab time to hide the badge.
    Wait(0.5f);
    EXPECT_TRUE(dialog->m_BombObj->ActiveSelf());
    EXPECT_FALSE(dialog->m_HintObj->ActiveSelf());
    EXPECT_EQ(dialog->m_ShuffleText->GetText(), "x 4");
    EXPECT_FALSE(tab->m_RewardObj->ActiveSelf()) << "the badge is gone";

    // The props were credited before the dialog opened, so its button only has to close it.
    dialog->m_GetRewardBtn->Press();
    Wait(0.5f);
    EXPECT_EQ(m_Manager->GetUI(game::UIPath::DailyPuzzleRewardDialog), nullptr);
    EXPECT_EQ(Props() - before, 4044) << "closing grants nothing more";
}

// Closing the tab between the badge's landing and its hiding must not leave the badge visible on
// the next show, and the clicks must end up released.
TEST_F(DailyTab, LeavingTheTabWhileTheBadgeLandsLeavesNoBadgeBehind)
{
    PassDay(DateTime(2026, 12, 27), 3);
    DailyPuzzleUI* tab = ShowTab(game::UIParams{Day(DateTime(2026, 12, 27)), false, 0});
    Wait(2.05f); // the badge has landed; it is hidden half a second later
    tab->CloseUI();
    Wait(1.0f);
    tab->ShowUI(std::nullopt);
    // No frame runs after ShowUI, so the badge must already be off when that call returns.
    EXPECT_FALSE(tab->m_RewardObj->ActiveSelf());
    EXPECT_EQ(tab->m_ProgressText->GetText(), "1/31");
    EXPECT_EQ(m_CanClick, (std::vector<bool>{false, true}));
}

// A day that was passed before is already in the progress, so the text reads 2/31 throughout for
// days 10 and 11. Only a rise in stars, such as 1 to 3, starts the animation and blocks the clicks
// for its length.
TEST_F(DailyTab, ReturningFromAReplay)
{
    struct Case {
        const char* name;
        int oldStars, stars;
        std::vector<bool> canClick;
        bool animates;
    };
    const Case cases[] = {
        {"no better: nothing to animate", 3, 3, {true}, false},
        {"better stars: the cell animates, the progress stays", 1, 3, {false}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is shared by both cases, so the values of the first would otherwise be
        // compared with the second.
        m_CanClick.clear();
        PassDay(DateTime(2026, 12, 10), c.stars);
        PassDay(DateTime(2026, 12, 11), 3);
        DailyPuzzleUI* tab = ShowTab(game::UIParams{Day(DateTime(2026, 12, 10)), true, c.oldStars});
        EXPECT_EQ(m_CanClick, c.canClick);
        EXPECT_EQ(tab->m_ProgressText->GetText(), "2/31");
        EXPECT_EQ(tab->m_RewardObj->ActiveSelf(), c.animates);
        Wait(2.2f);
        EXPECT_EQ(m_CanClick.back(), true);
        EXPECT_EQ(tab->m_ProgressText->GetText(), "2/31");
        // Each case builds its own tab; the frame after Destroy lets the old one go before the
        // next is made.
        engine::Object::Destroy(tab->GetObject());
        Step();
    }
}

// The point depends on the stored date of the last click: none stored means ready, today's date
// means not ready, and a new day makes it ready again.
TEST_F(DailyTab, AFirstLaunchShowsTheDailyRedPoint)
{
    EXPECT_TRUE(game::DataManager::IsDailyPuzzleReady());
    // The home screen stores today when the tab opens; the point then stays off for the day.
    game::StoredPrefsUtil::SetDateTime("DailyPuzzleLastClickDate", engine::Clock::Today());
    EXPECT_FALSE(game::DataManager::IsDailyPuzzleReady());
    SetToday(DateTime(2026, 12, 28));
    EXPECT_TRUE(game::DataManager::IsDailyPuzzleReady());
}

} // namespace
