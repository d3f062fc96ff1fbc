/*
 * Drives one level controller through the game modes it can be in: Relax, Combo, Hero, a daily
 * puzzle and the first-launch tutorial. A test first writes the level files and sets up whatever
 * the controller reads at start, then opens the scene, taps free pairs and steps the engine's time
 * by hand. Results are read back from the controller, from stored player data and from recorded
 * messages. Animations and delayed screens advance just when time is stepped, so an expectation
 * placed before its step would see the old state.
 */
#include "tests/game/board/LevelControllerFixture.h"

#include "engine/core/DateTime.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/ComboController.h"
#include "game/core/GameDefine.h"
#include "game/core/GameManager.h"
#include "game/core/StoredPrefsUtil.h"
#include "game/data/DailyPuzzleDayData.h"

namespace {

using game::GameController;
using game::GameMode;
using game::GameState;
using leveltest::LevelControllerFixture;

// Records the daily hand-off.
struct FakeDailyScreens : game::IDailyCompletePanel, game::IDailyFailureUI {
    // One list serves both outcomes, so a test that compares it whole also proves that the other
    // screen stayed closed. The flags are written as digits: a first pass with no earlier stars
    // reads "won 0 0".
    std::vector<std::string> Calls;
    void OnStart() override {}
    void Complete(const game::DailyPuzzleDayPtr&, bool isOldPass, int oldStarNum, int, int) override
    {
        Calls.push_back("won " + std::to_string(isOldPass) + " " + std::to_string(oldStarNum));
    }
    void Show(const game::DailyPuzzleDayPtr&) override { Calls.push_back("lost"); }
};

class LevelModes : public LevelControllerFixture {
protected:
    // Writes levels 0 to 2 for two folders. There is no Combo folder, although the toolbar test
    // loads Combo level 1 with these files alone. Call it before OpenScene so that the first load
    // finds its level.
    void WriteAll(int tiles)
    {
        for (const char* folder : {"Relax", "Hero"})
            for (int id = 0; id < 3; ++id)
                testsupport::WriteFile(m_Root / ("Levels/" + std::string(folder) + "/level_" + std::to_string(id) +
                                                 ".json"),
                                       leveltest::RowLevel(id, tiles, 60));
    }

    // Plays the live board to its end through taps.
    void PlayOut(GameController* controller)
    {
        // The bound of 20 keeps a board that never finishes from hanging the run; a four-tile
        // board needs two rounds. The pair is looked up anew each time because the last match
        // changed which tiles are free.
        for (int pairs = 0; pairs < 20 && controller->CurState() != GameState::GameOver; ++pairs) {
            auto [a, b] = FreePair(controller);
            ASSERT_TRUE(a && b);
            Tap(a);
            Tap(b);
            // Gives the matched pair time to fly and land, since the end of the level is decided
            // after the landing and not on the tap.
            StepSeconds(1.2f);
        }
        // A failed ASSERT leaves this helper but not the test that called it, so the caller's own
        // checks still run and may fail as well.
        ASSERT_EQ(controller->CurState(), GameState::GameOver);
    }
};

TEST_F(LevelModes, ToolbarAndHeaderFollowTheMode)
{
    struct Case {
        GameMode mode;
        bool bomb, highlight, undo, combo;
        int padding;
        float spacing, timeX;
    };
    // Relax and Hero show four buttons, counting the hint and shuffle buttons that stay on in all
    // three modes. Combo shows three, hence its wider padding and spacing. The order matters: Hero
    // comes after Combo on the same controller, so its 18, 30 and 0 prove that a load puts back
    // what Combo had moved.
    const Case cases[] = {
        {GameMode::Relax, true, false, true, false, 18, 30, 0},
        {GameMode::Combo, true, false, false, true, 122, 72, 297},
        {GameMode::Hero, true, true, false, false, 18, 30, 0},
    };
    WriteAll(4);
    GameController* controller = OpenScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(game::EnumName(c.mode));
        controller->Load(c.mode, 1);
        EXPECT_EQ(controller->BombBtn.Btn->GetObject()->ActiveSelf(), c.bomb);
        EXPECT_TRUE(controller->HintBtn.Btn->GetObject()->ActiveSelf());
        EXPECT_TRUE(controller->ShuffleBtn.Btn->GetObject()->ActiveSelf());
        EXPECT_EQ(controller->HighlightBtn.Btn->GetObject()->ActiveSelf(), c.highlight);
        EXPECT_EQ(controller->UndoBtn->GetObject()->ActiveSelf(), c.undo);
        EXPECT_EQ(controller->BottomLayout->Padding().left, c.padding);
        EXPECT_EQ(controller->BottomLayout->Spacing(), c.spacing);
        EXPECT_EQ(engine::RectTransform::Of(controller->m_TimeRect.Get())->AnchoredPosition().x, c.timeX);
        // The common title and the combo header share the place at the top, so exactly one of them
        // may be active.
        EXPECT_EQ(controller->CommonTitle->ActiveSelf(), !c.combo);
        EXPECT_EQ(controller->Combo->m_Obj->ActiveSelf(), c.combo);
        EXPECT_EQ(game::PlayerDataModule::Instance().CurrentGameMode(), c.mode);
        const char* title = c.mode == GameMode::Relax ? "RELAX" : c.mode == GameMode::Combo ? "COMBO" : "HERO";
        EXPECT_EQ(controller->TitleText->GetText(), title);
    }
}

TEST_F(LevelModes, HighlightHookFollowsTheSettingOnByDefault)
{
    WriteAll(4);
    GameController* controller = OpenScene();
    EXPECT_TRUE(controller->Board->GetHighlight());
    // The board is not reloaded in between, so the hook has to read the setting when it is called
    // and not keep the value from the load.
    game::SettingModule::Instance().SetHighLightState(false);
    EXPECT_FALSE(controller->Board->GetHighlight());
}

TEST_F(LevelModes, WinAfterReviveKeepsTheStreakAndALossResetsIt)
{
    WriteAll(4);
    GameController* controller = OpenScene();
    // Gives the streak some progress first; without it, a streak wrongly reset by the win could
    // look the same as one left alone.
    m_Data->UpdateTask(game::TaskType::LevelInRow, 1);
    // Looks the task up on each call, and the result may be null when today's tasks do not include
    // the streak, which is why the test can skip.
    const auto streak = [this] { return m_Data->GetTask(game::TaskType::LevelInRow); };
    if (!streak())
        GTEST_SKIP() << "no win-streak task today";
    const int before = streak()->progress;
    // The revive has to come before the win, and two seconds let its re-deal land before the first
    // tap. The win then neither adds to the streak nor clears it.
    controller->Revive();
    StepSeconds(2);
    PlayOut(controller);
    EXPECT_EQ(streak()->progress, before);

    // A new load starts a level without a revive, so the loss below is judged as an ordinary one.
    controller->Load(GameMode::Relax, 1);
    StepSeconds(1.5f);
    controller->GameOver(false);
    EXPECT_EQ(streak()->progress, 0);
}

TEST_F(LevelModes, ThirtyStarsOpenComboAndRaiseTheRedPoint)
{
    WriteAll(4);
    // Ten three-star Hero levels, less one star: the next win brings the total to 30.
    for (int id = 100; id < 110; ++id)
        m_Data->SaveStar(GameMode::Hero, id, id == 100 ? 2 : 3);
    // Two stars plus nine times three make 29, one short of the 30 in the test's name. The ids
    // start at 100 to keep clear of the level that is played.
    ASSERT_EQ(game::DataManager::GetAllStarCount(), 29);
    GameController* controller = OpenScene();
    // Drops what opening the scene raised, so the count of one below belongs to the win.
    m_Messages.clear();
    PlayOut(controller);
    EXPECT_EQ(game::StoredPrefsUtil::GetInt(game::GameDefine::UnlockSpecialMode, 0), 1);
    EXPECT_EQ(Raised(game::EventName::UI_UPDATE_PLAY_RED_POINT), 1u);
}

TEST_F(LevelModes, DailyPuzzleWinPassesTheDayAndHandsOffToItsScreen)
{
    const engine::DateTime date(2026, 3, 10, 0, 0, 0);
    // The file is named after the day of the year, 31 + 28 + 10 = 69 for this date, while the
    // level inside carries id 7. The later checks for 7 therefore prove that the id comes from the
    // content and not from the file name.
    testsupport::WriteFile(m_Root / ("Levels/Daily/level_" + std::to_string(date.DayOfYear()) + ".json"),
                           leveltest::RowLevel(7, 4, 60));
    WriteAll(4);
    GameController* controller = OpenScene();
    auto screens = std::make_shared<FakeDailyScreens>();
    // Both screens must be in place before the result, and they are the same object, so a win and
    // a loss would land in one list.
    controller->DailyCompletePanel = screens;
    controller->DailyFailureUI = screens;
    auto day = std::make_shared<game::DailyPuzzleDayData>(date);
    controller->TryPlayDailyLevel(day);
    StepSeconds(1.5f);
    EXPECT_TRUE(controller->IsDailyLevel());
    EXPECT_EQ(controller->LevelID(), 7);
    EXPECT_FALSE(controller->BombBtn.Btn->GetObject()->ActiveSelf());
    EXPECT_TRUE(controller->m_DailyObj->ActiveSelf());
    EXPECT_EQ(Sent("LoadDailyLevel:7"), 1u);
    ASSERT_TRUE(day->History());
    // The stored current level is left alone.
    EXPECT_EQ(game::PlayerDataModule::Instance().CurrentLevel(), 0);

    // The day is marked as passed and its saved board dropped as soon as play ends, before the
    // screen is told.
    PlayOut(controller);
    EXPECT_TRUE(controller->IsDailyComplete());
    EXPECT_TRUE(day->IsPass());
    EXPECT_FALSE(day->History());
    StepSeconds(0.5f);
    // The day already counts as passed here, yet the screen gets 0 for the old pass: it is given
    // the state from before this win.
    EXPECT_EQ(screens->Calls, std::vector<std::string>{"won 0 0"});
    EXPECT_EQ(Sent("DailyLevelSuccess:7"), 1u);
    EXPECT_EQ(game::PlayerDataModule::Instance().CurrentLevel(), 0);
}

TEST_F(LevelModes, FirstLaunchPlaysTheTutorialBoardInTwoSteps)
{
    WriteAll(4);
    // The manager and its guide flag have to exist before the scene opens, because the choice
    // between tutorial and normal level is made while opening.
    engine::Object* app = engine::Object::Create("GameManager");
    game::GameManager* manager = app->AddComponent<game::GameManager>();
    manager->isGuide = true;
    GameController* controller = OpenScene();
    // No saved key: the tutorial board is resumed, with the header and toolbar out of the way.
    EXPECT_EQ(Tiles(controller).size(), 16u);
    EXPECT_EQ(controller->CurrentTime(), 6000);
    EXPECT_FALSE(controller->HeadTools->ActiveSelf());
    EXPECT_FALSE(controller->BottomTools->ActiveSelf());
    EXPECT_TRUE(controller->GuideObj->ActiveSelf());
    EXPECT_TRUE(controller->GuideStep1Obj->ActiveSelf());
    ASSERT_TRUE(controller->Board->hintCard1 && controller->Board->hintCard2);

    // Step one: the marked pair; step two: the next marked pair; then the tutorial ends.
    for (int step = 0; step < 2; ++step) {
        SCOPED_TRACE(step);
        // Checked again inside the loop because the second round needs a fresh pair, marked after
        // the first one has landed.
        ASSERT_TRUE(controller->Board->hintCard1 && controller->Board->hintCard2);
        Tap(controller->Board->hintCard1.Get());
        Tap(controller->Board->hintCard2.Get());
        StepSeconds(1.2f);
        if (step == 0) {
            EXPECT_TRUE(controller->GuideStep2Obj->ActiveSelf());
            EXPECT_FALSE(controller->GuideStep1Obj->ActiveSelf());
        }
    }
    EXPECT_FALSE(controller->GuideObj->ActiveSelf());
    EXPECT_FALSE(manager->isGuide);
    // Two pairs of the 16 tiles are gone and the rest stays on the table: the tutorial ends
    // without the board being cleared.
    EXPECT_EQ(Tiles(controller).size(), 12u);
    engine::Object::Destroy(app);
}

} // namespace
