#include "tests/game/board/LevelControllerFixture.h"

#include "game/core/StoredPrefsUtil.h"
#include "game/data/LevelHistoryData.h"

namespace {

using game::GameController;
using game::GameMode;
using game::GameState;
using leveltest::LevelControllerFixture;

class LevelPlay : public LevelControllerFixture {};

TEST_F(LevelPlay, WholeLevelThroughTapsIsBookedOnceAndClearsItsBoard)
{
    WriteLevel(0, 8, 60);
    GameController* controller = OpenScene();
    ASSERT_EQ(Tiles(controller).size(), 8u);
    EXPECT_EQ(controller->CurState(), GameState::Start);
    // The fresh deal is saved at once.
    const std::string saved = game::StoredPrefsUtil::GetString("LevelHistoryStr");
    EXPECT_NE(saved.find("\"valueList\""), std::string::npos);
    EXPECT_EQ(Sent("LoadLevel:0"), 1u);

    // The clock waits for the first release on a tile.
    StepSeconds(1);
    EXPECT_FALSE(controller->IsTimerRunning());
    EXPECT_EQ(controller->CurrentTime(), 6000);

    int pairs = 0;
    while (controller->CurState() != GameState::GameOver && pairs < 8) {
        auto [a, b] = FreePair(controller);
        ASSERT_TRUE(a && b) << "no free pair after " << pairs << " pairs";
        Tap(a);
        EXPECT_TRUE(controller->IsTimerRunning());
        Tap(b);
        StepSeconds(1.2f);
        ++pairs;
    }
    ASSERT_EQ(controller->CurState(), GameState::GameOver);
    EXPECT_EQ(pairs, 4);
    const int used = controller->GetPassTime();
    EXPECT_GT(used, 150);
    EXPECT_LT(used, 6000 - 3000); // well inside the third star's time
    EXPECT_EQ(Raised(game::EventName::EVENT_GAME_OVER), 1u);
    // Booked: three stars, the next level current, the board key emptied; the success screen comes 0.5 s later.
    const auto stars = game::DataManager::GetStarDict(GameMode::Relax);
    ASSERT_TRUE(stars.Find(0));
    EXPECT_EQ(*stars.Find(0), 3);
    EXPECT_EQ(game::PlayerDataModule::Instance().CurrentLevel(), 1);
    EXPECT_EQ(game::StoredPrefsUtil::GetString("LevelHistoryStr", "<absent>"), "");
    EXPECT_TRUE(m_Screens->Calls.empty());
    StepSeconds(0.5f);
    ASSERT_EQ(m_Screens->Calls.size(), 1u);
    EXPECT_EQ(m_Screens->Calls[0].rfind("won 1 3 ", 0), 0u) << m_Screens->Calls[0];

    // A late result (a dead end found after the last pair, a lock from a running animation) books nothing more.
    controller->LockGame(true);
    controller->LockGame(false);
    EXPECT_EQ(controller->CurState(), GameState::GameOver);
    controller->GameOver(false);
    StepSeconds(1);
    EXPECT_EQ(Raised(game::EventName::EVENT_GAME_OVER), 1u);
    EXPECT_EQ(m_Screens->Calls.size(), 1u);
    EXPECT_EQ(game::PlayerDataModule::Instance().CurrentLevel(), 1);
}

TEST_F(LevelPlay, ResumeAfterARestartGivesTheSameFacesAndClock)
{
    WriteLevel(0, 12, 60);
    GameController* controller = OpenScene();
    auto [a, b] = FreePair(controller);
    ASSERT_TRUE(a && b);
    Tap(a);
    Tap(b);
    StepSeconds(2);
    const std::vector<int> faces = Faces(controller);
    ASSERT_EQ(faces.size(), 10u);
    // Going to the background saves the board with its clock.
    m_Engine.SetApplicationPaused(true);
    m_Engine.SetApplicationPaused(false);
    const int ticks = controller->CurrentTime();
    EXPECT_LT(ticks, 6000);
    CloseScene();

    engine::Random::Seed(999); // a fresh deal would differ
    controller = OpenScene();
    EXPECT_EQ(Faces(controller), faces);
    EXPECT_EQ(controller->CurrentTime(), ticks);
    // The player had started the clock, but a resume waits for the next tap.
    EXPECT_FALSE(controller->IsTimerRunning());
    controller->StartTimer(false);
    EXPECT_FALSE(controller->IsTimerRunning());
}

TEST_F(LevelPlay, SavedBoardThatCannotBeResumedIsDealtAfreshAndOverwritten)
{
    struct Case {
        const char* name;
        std::string stored;
    };
    const Case cases[] = {
        {"not JSON", "{\"gameLevel\": [1, 2"},
        {"no faces", "{\"gameLevel\":" + leveltest::RowLevel(0, 4) + ",\"time\":10}"},
        {"no layout", "{\"time\":10,\"valueList\":[1,1,2,2]}"},
        {"faces do not fit", "{\"gameLevel\":" + leveltest::RowLevel(0, 4) + ",\"time\":10,\"valueList\":[1,1,2]}"},
    };
    WriteLevel(0, 4, 60);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::StoredPrefsUtil::SetString("LevelHistoryStr", c.stored);
        GameController* controller = OpenScene();
        EXPECT_EQ(Tiles(controller).size(), 4u);
        EXPECT_EQ(controller->CurrentTime(), 6000);
        const auto stored = game::LevelHistoryData::FromJsonText(game::StoredPrefsUtil::GetString("LevelHistoryStr"));
        ASSERT_TRUE(stored && stored->valueList);
        EXPECT_EQ(*stored->valueList, Faces(controller));
        CloseScene();
    }
}

TEST_F(LevelPlay, DeadEndWithOverlappingPairAnimationsIsBookedOnce)
{
    WriteLevel(0, 4, 60);
    GameController* controller = OpenScene();
    // Two rows whose ends match; what is left after both end pairs has pairs, but none of them free.
    const game::GameLevel level = *game::DataManager::GetLevel(0, GameMode::Relax);
    game::GameLevel two = level;
    two.cardList.clear();
    for (int row : {0, 4})
        for (int i = 0; i < 6; ++i)
            two.cardList.push_back({engine::Decimal(2 * i - 5), engine::Decimal(row), engine::Decimal(0)});
    controller->Board->ResetLevel();
    controller->Board->CurGameLevel = two;
    ASSERT_TRUE(controller->Board->CreateLevel(std::nullopt, std::vector<int>{3, 1, 2, 1, 2, 3, 4, 5, 6, 5, 6, 4}, std::nullopt));
    StepSeconds(1.5f);
    const auto tiles = Tiles(controller);
    ASSERT_EQ(tiles.size(), 12u);
    // Both pairs fly at once; each landing runs the end test.
    Tap(tiles[0]);
    Tap(tiles[5]);
    Tap(tiles[6]);
    Tap(tiles[11]);
    StepSeconds(4);
    EXPECT_EQ(controller->CurState(), GameState::GameOver);
    EXPECT_EQ(Raised(game::EventName::EVENT_GAME_OVER), 1u);
    ASSERT_EQ(m_Screens->Calls.size(), 1u);
    EXPECT_EQ(m_Screens->Calls[0].rfind("lost 0 0 ", 0), 0u) << m_Screens->Calls[0];
    // A lost board stays saved for a retry.
    EXPECT_NE(game::StoredPrefsUtil::GetString("LevelHistoryStr").find("\"valueList\""), std::string::npos);

    // Revive opens play again once the re-deal has landed; the clock waits for the player.
    controller->Revive();
    StepSeconds(3);
    EXPECT_EQ(controller->CurState(), GameState::Start);
    EXPECT_FALSE(controller->IsTimerRunning());
}

} // namespace
