/*
 * Checks that resetting a board lets go of everything it set going beyond its own objects: its
 * event listener, its tweens and its delayed calls. ResetLevel has to do this at once, because the
 * old objects are only destroyed at the end of the frame and could otherwise still act on a board
 * dealt in between. The BoardLifecycle tests use a headless board without waiting for its entry,
 * while the BoardReset tests play one frame by frame and read the recorded hook calls. The last
 * test covers a level that is refused before a board exists.
 */
#include "tests/game/board/BoardFixture.h"
#include "tests/game/board/BoardPlayFixture.h"

#include "engine/core/Log.h"

#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"

namespace {

using namespace boardtest;
using game::Card;
using game::CardState;
using game::EventManager;
using game::EventName;

using BoardLifecycle = BoardFixture;

// Steps the BoardLifecycle tests only; in BoardReset the fixture's own kFrame of 1/50 s hides it.
constexpr float kFrame = 1.0f / 60;

TEST_F(BoardLifecycle, ContainerTakesTheEndOfTheEntryFromTheEventBusWhileItExists)
{
    EventManager& bus = EventManager::Instance();
    const size_t before = bus.ListenerCount(EventName::EVENT_REFRESH_CARDGROUP_ANI_COMPLETE);
    m_Board->CurGameLevel = Level({P(0, 0, 0), P(0, 0, 1), P(2, 0, 0), P(-2, 0, 0)}, 2);
    ASSERT_TRUE(m_Board->CreateLevel(std::nullopt, std::vector<int>{5, 5, 6, 6}, std::nullopt));
    EXPECT_EQ(bus.ListenerCount(EventName::EVENT_REFRESH_CARDGROUP_ANI_COMPLETE), before + 1);
    Card* lower = TileAt(P(0, 0, 0));
    Card* upper = TileAt(P(0, 0, 1));
    ASSERT_TRUE(lower && upper);
    EXPECT_EQ(upper->State, CardState::Born);

    // Raising the message by hand stands in for the entry animation, so no frame has to pass
    // before the tiles turn Active and their covers are worked out.
    bus.TriggerEvent(EventName::EVENT_REFRESH_CARDGROUP_ANI_COMPLETE);
    for (const auto& tile : m_Board->cardGroup->GetCardList())
        EXPECT_EQ(tile->State, CardState::Active) << Text(tile->GetPosition());
    EXPECT_TRUE(lower->IsCover);
    EXPECT_FALSE(upper->IsCover);

    // A reset lets the container go; it stops listening at once, before its object goes at the end of the frame.
    m_Board->ResetLevel();
    EXPECT_EQ(bus.ListenerCount(EventName::EVENT_REFRESH_CARDGROUP_ANI_COMPLETE), before);
    m_Engine.Step(kFrame);
    EXPECT_EQ(bus.ListenerCount(EventName::EVENT_REFRESH_CARDGROUP_ANI_COMPLETE), before);
    // Nothing is asserted here: the call must simply not reach the container that has gone.
    bus.TriggerEvent(EventName::EVENT_REFRESH_CARDGROUP_ANI_COMPLETE);
}

TEST_F(BoardLifecycle, ResetStopsTheAnimationsOfTheBoardsChildrenBeforeDestroyingThem)
{
    Build(Level({P(0, 0, 0), P(2, 0, 0)}, 1));
    engine::Transform* container = m_Board->cardGroup->GetTransform();
    int killed = 0;
    int completed = 0;
    // A full second long, so after one frame of 1/60 s it is still under way when the reset comes.
    engine::DOLocalMoveX(container, 500, 1).OnKill([&] { ++killed; }).OnComplete([&] { ++completed; });
    m_Engine.Step(kFrame);
    ASSERT_TRUE(engine::Tweens::IsTweening(container));

    m_Board->ResetLevel();
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(engine::Tweens::IsTweening(container));
    m_Engine.Step(kFrame);
    EXPECT_EQ(m_Board->GetObject()->ChildCount(), 0u);
}

using BoardReset = BoardPlayFixture;

TEST_F(BoardReset, StopsTheAnimationsOfTheWholeOldBoardTilesIncluded)
{
    Play(Level({P(0, 0, 0), P(4, 0, 0), P(8, 0, 0), P(12, 0, 0)}, 1), {1, 1, 2, 2});
    Card* flying = At(P(0, 0, 0));
    Tap(flying);
    Tap(At(P(4, 0, 0)));
    int completed = 0;
    engine::Transform* tile = At(P(8, 0, 0))->GetTransform();
    // Due to end in the very next frame, before the old tiles' objects go at that frame's end.
    engine::DOLocalMoveX(tile, 500, 0.03f).OnComplete([&] { ++completed; });
    // One frame of 0.02 s leaves 0.01 s of the tween's 0.03 s, so a surviving tween would complete
    // during the first frame after the reset.
    Step();

    m_Board->ResetLevel();
    EXPECT_FALSE(engine::Tweens::IsTweening(tile));
    EXPECT_FALSE(engine::Tweens::IsTweening(flying->GetTransform()));
    m_Calls.clear();
    Play(Level({P(0, 0, 0), P(4, 0, 0)}, 1), {3, 3}, {}, false);
    StepSeconds(1.5f);
    EXPECT_EQ(completed, 0);
    // Only the new board's entry unlocks; the old pair never completes against it.
    EXPECT_EQ(m_Calls, std::vector<std::string>({"lock", "unlock"}));
    EXPECT_EQ(m_Board->cardGroup->Count(), 2u);
}

TEST_F(BoardReset, ARetryNeverInheritsThePreviousPlaysDelayedCalls)
{
    const game::GameLevel stuck = Level({P(0, 0, 0), P(4, 0, 0)}, 1);
    m_FaceDown = 1;
    Play(stuck, {1, 2}, {P(0, 0, 0)}, false);
    StepSeconds(0.1f + 0.02f + 0.3f + 0.04f); // the dead end has begun: the loss is half a second away
    ASSERT_TRUE(m_Board->IsInvoking());
    m_Board->ResetLevel();
    EXPECT_FALSE(m_Board->IsInvoking());
    m_Over = false;
    m_FaceDown = 0;
    Play(Level({P(0, 0, 0), P(4, 0, 0)}, 1), {3, 3});
    // Longer than the half second that was left before the loss, and the new faces 3 and 3 match,
    // so only an inherited call could report one.
    StepSeconds(1);
    EXPECT_EQ(Count(m_Calls, "lost"), 0u);
    EXPECT_FALSE(m_Over);
}

TEST_F(BoardReset, LayoutWithoutTilesIsRefusedLikeOneThatCannotBeDealt)
{
    engine::LogCapture log;
    EXPECT_FALSE(m_Board->OnLoad(Level({}, 1), game::GameMode::Relax));
    EXPECT_EQ(m_Board->cardGroup.Get(), nullptr);
    EXPECT_FALSE(m_Board->CurGameLevel.has_value());
    EXPECT_TRUE(log.Contains("has no tiles"));
    game::LevelHistoryData saved;
    m_Board->OnSaveLevelHistory(saved);
    EXPECT_FALSE(saved.gameLevel.has_value()) << "nothing to save";
}

} // namespace
