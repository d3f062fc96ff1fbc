/*
 * Checks which level the buttons of the levels tab, a level cell and the daily tab start on a live
 * game scene. The fixture fixes the clock at 27 December 2026, writes the level files, opens the
 * scene and adds a canvas to hold the tabs. A test then calls a button's handler, steps through
 * the load and reads the level id from the controller. Daily levels are numbered by the day of the
 * year, and one test puts a fake ad backend behind the video that a past day asks for.
 */
#include "engine/app/Clock.h"
#include "engine/ui/Canvas.h"
#include "game/core/UIManager.h"
#include "game/data/DailyPuzzleMonthData.h"
#include "game/screens/ChapterUI.h"
#include "game/screens/DailyPuzzleUI.h"
#include "game/screens/LevelItem.h"
#include "game/screens/LevelsUI.h"
#include "sdk/ads/AdManager.h"
#include "tests/game/board/LevelControllerFixture.h"
#include "tests/support/FakeAdsImpl.h"

#include <gtest/gtest.h>

namespace {

using game::GameMode;

// The levels and daily tabs over a running game scene: what their buttons start.
class LevelsPlay : public leveltest::LevelControllerFixture {
protected:
    // The base goes first. The clock is set before the calendar is reset, so that the months are
    // built anew from the fixed date, and the level files are in place before anything loads them.
    void SetUp() override
    {
        LevelControllerFixture::SetUp();
        engine::Clock::Set(engine::DateTime(2026, 12, 27, 12, 0, 0, engine::DateTimeKind::Utc));
        game::DailyPuzzleMonthData::Reset();
        for (int id : {0, 1, 2})
            WriteLevel(id, 8);
        // 334 days of 2026 come before December, so 3 December is 334 + 3 = 337 and 27 December is
        // 334 + 27 = 361.
        for (int day : {337, 361}) // 3 and 27 December
            testsupport::WriteFile(m_Root / ("Levels/Daily/level_" + std::to_string(day) + ".json"),
                                   leveltest::RowLevel(day, 8));
        m_Controller = OpenScene();
        m_Home = engine::Canvas::CreateScreenCanvas("Home")->GetObject();
        Step();
    }

    // The home canvas goes while the scene under it still stands. The clock is shared by the whole
    // process and has to return to system time for later tests.
    void TearDown() override
    {
        engine::Object::Destroy(m_Home);
        game::DailyPuzzleMonthData::Reset();
        LevelControllerFixture::TearDown();
        engine::Clock::UseSystem();
    }

    // Each call builds another levels tab under the home canvas. The returned list belongs to that
    // tab and goes with it.
    game::ChapterUI* RelaxList()
    {
        auto* tab = engine::Resources::Instantiate("Prefabs/LevelsUI", m_Home)->GetComponent<game::LevelsUI>();
        tab->ShowUI(std::nullopt);
        Step();
        return tab->RelaxObj.Get();
    }

    game::GameController* m_Controller = nullptr;
    engine::Object* m_Home = nullptr;
};

TEST_F(LevelsPlay, ContinueResumesTheFurthestLevelWhenItIsOnTheBoard)
{
    ASSERT_EQ(m_Controller->LevelID(), 0);
    // The Ref turns false when its tile is destroyed, which tells a resumed board from one dealt
    // again even when the level id is the same.
    const engine::Ref<game::Card> tile(Tiles(m_Controller).front());
    RelaxList()->OnClickContinueBtn();
    Step();
    EXPECT_EQ(m_Controller->LevelID(), 0);
    EXPECT_TRUE(tile) << "resumed, not dealt again";

    // The board still holds level 0, so a furthest level of 2 forces a load.
    game::PlayerDataModule::Instance().SetCurrentMaxRelaxLevel(2);
    Step();
    // Removes the tab that the first RelaxList call left behind, before a second one is built.
    engine::Object::Destroy(m_Home->Child(0));
    RelaxList()->OnClickContinueBtn();
    StepSeconds(1.5f);
    EXPECT_EQ(m_Controller->LevelID(), 2) << "the furthest level is loaded";
    EXPECT_FALSE(tile);
}

TEST_F(LevelsPlay, ALevelButtonStartsItsLevel)
{
    auto* item = engine::Object::Create("Cell")->AddComponent<game::LevelItem>();
    // The cell is made without its template and given level 1. The scene opens on level 0, so an
    // id of 1 can only come from the click.
    item->Refresh(GameMode::Relax, 1, 0, nullptr, nullptr, 0, {});
    item->ClickButton();
    StepSeconds(1.5f);
    EXPECT_EQ(m_Controller->LevelID(), 1);
    EXPECT_EQ(Sent("LevelItemClick"), 1u);
}

TEST_F(LevelsPlay, ThePlayButtonStartsTheSelectedDay)
{
    auto* tab = engine::Resources::Instantiate("Prefabs/DailyPuzzleUI", m_Home)->GetComponent<game::DailyPuzzleUI>();
    tab->Init(nullptr);
    tab->ShowUI(std::nullopt);
    Step();
    ASSERT_EQ(tab->m_CheckedDayData->Date(), engine::DateTime(2026, 12, 27));
    tab->OnPlayClick();
    StepSeconds(1.5f);
    EXPECT_TRUE(m_Controller->IsDailyLevel());
    EXPECT_EQ(m_Controller->LevelID(), 361);

    // A past day needs a video; with none to show the day starts at once.
    tab->ShowUI(std::nullopt);
    int index = 0;
    const game::DailyPuzzleMonthPtr december = game::DailyPuzzleMonthData::GetMonthData({2026, 12, 3}, index);
    // The list counts from zero, so entry 2 is 3 December.
    tab->ClickDayItemAction(december->m_DayDataList[2]);
    ASSERT_TRUE(tab->m_PlayVideoIcon->ActiveSelf());
    tab->OnPlayClick();
    StepSeconds(1.5f);
    EXPECT_TRUE(m_Controller->IsDailyLevel());
    EXPECT_EQ(m_Controller->LevelID(), 337);

    // A daily puzzle on the board: continue always loads.
    RelaxList()->OnClickContinueBtn();
    StepSeconds(1.5f);
    EXPECT_FALSE(m_Controller->IsDailyLevel());
    EXPECT_EQ(m_Controller->LevelID(), 0);
}

TEST_F(LevelsPlay, APastDayStartsOnceHoweverOftenPlayIsTappedWhileItsVideoIsOut)
{
    // SetUp wrote only days 3 and 27, and the rows below also start days 1 and 2.
    for (int day : {335, 336}) // 1 and 2 December
        testsupport::WriteFile(m_Root / ("Levels/Daily/level_" + std::to_string(day) + ".json"),
                               leveltest::RowLevel(day, 8));
    auto backend = std::make_unique<testsupport::FakeAdsImpl>();
    // Ownership of the backend moves to the ad manager during Initialize. This reference is how
    // the test still reaches it, and it holds only until the manager is reset at the end.
    testsupport::FakeAdsImpl& ads = *backend;
    Lumafen::AdManager::ResetProcessState();
    // The lambda moves a local variable out through a reference, so it can serve only one call;
    // that is why it is cleared right after Initialize.
    Lumafen::AdManager::CreateBackend = [&backend] { return std::move(backend); };
    Lumafen::AdManager::Initialize({});
    Lumafen::AdManager::CreateBackend = nullptr;

    auto* tab = engine::Resources::Instantiate("Prefabs/DailyPuzzleUI", m_Home)->GetComponent<game::DailyPuzzleUI>();
    tab->Init(nullptr);
    tab->ShowUI(std::nullopt);
    Step();
    int index = 0;
    const game::DailyPuzzleMonthPtr december = game::DailyPuzzleMonthData::GetMonthData({2026, 12, 3}, index);
    struct Case {
        const char* name;
        int day;
        bool refused;
        size_t requests; // video requests so far
    };
    // The request counts run on across the rows. Play is tapped twice in each row, yet the totals
    // are 1, 2 and 3, so the second tap asks for nothing.
    const Case cases[] = {
        {"a video is shown: further taps wait for it", 3, false, 1},
        {"no video to show: the day starts at once", 2, true, 2},
        {"after a refusal the next past day asks again", 1, false, 3},
    };
    size_t starts = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tab->ShowUI(std::nullopt);
        tab->ClickDayItemAction(december->m_DayDataList[static_cast<size_t>(c.day - 1)]);
        ASSERT_TRUE(tab->m_PlayVideoIcon->ActiveSelf());
        ads.refuseRewarded = c.refused;
        tab->OnPlayClick();
        tab->OnPlayClick();
        EXPECT_EQ(ads.Count("rewarded Daily"), c.requests);
        if (!c.refused) {
            // With the video still out, the count must stay where the previous row left it.
            EXPECT_EQ(Sent("LoadDailyLevel"), starts) << "nothing starts before the video answers";
            ASSERT_TRUE(ads.lastRewardCallback);
            // Empties the stored callback before calling it with true, so it runs once and the
            // next row cannot pass on a leftover.
            std::exchange(ads.lastRewardCallback, nullptr)(true);
        }
        StepSeconds(1.5f);
        // Exactly one more start per row, whether it came from the video's answer or straight from
        // a refusal.
        EXPECT_EQ(Sent("LoadDailyLevel"), ++starts) << "the day starts once";
        EXPECT_EQ(m_Controller->LevelID(), 334 + c.day);
    }
    Lumafen::AdManager::ResetProcessState();
}

} // namespace
