#include "tests/game/board/BoardFixture.h"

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

    bus.TriggerEvent(EventName::EVENT_REFRESH_CARDGROUP_ANI_COMPLETE);
    for (const auto& tile : m_Board->cardGroup->GetCardList())
        EXPECT_EQ(tile->State, CardState::Active) << Text(tile->GetPosition());
    EXPECT_TRUE(lower->IsCover);
    EXPECT_FALSE(upper->IsCover);

    // A reset destroys the container; once it is gone it no longer listens.
    m_Board->ResetLevel();
    m_Engine.Step(kFrame);
    EXPECT_EQ(bus.ListenerCount(EventName::EVENT_REFRESH_CARDGROUP_ANI_COMPLETE), before);
    bus.TriggerEvent(EventName::EVENT_REFRESH_CARDGROUP_ANI_COMPLETE);
}

TEST_F(BoardLifecycle, ResetStopsTheAnimationsOfTheBoardsChildrenBeforeDestroyingThem)
{
    Build(Level({P(0, 0, 0), P(2, 0, 0)}, 1));
    engine::Transform* container = m_Board->cardGroup->GetTransform();
    int killed = 0;
    int completed = 0;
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

} // namespace
