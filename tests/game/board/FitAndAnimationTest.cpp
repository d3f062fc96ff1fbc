/*
 * Checks how the board is scaled and centred to fit the screen, and how its tiles fly in and out.
 * SetScaleAndPosition either places the board at once or tweens it there, depending on its first
 * argument. Timed checks step the engine to just before and just after the expected moment. The
 * safe area and the CardConstant values are shared state outside the fixture, so a test that
 * changes the safe area has to restore it.
 */
#include "tests/game/board/BoardPlayFixture.h"

#include "engine/ui/SafeArea.h"
#include "game/data/CardConstant.h"

namespace {

using namespace boardtest;
using game::CardConstant;
using engine::Vector3;

using FitAndAnimation = BoardPlayFixture;

struct FitCase {
    const char* name;
    std::vector<Vector3> centres;
    float scale;
    Vector3 position;
};

// The scale is the smallest of 0.8, 1080 / (width + 308) and 1380 / (height + 400) of the box. The
// position is minus the scaled centre of the box, raised by 75. In the last case the box runs from
// 0 to 700 because it includes the origin, so its centre is 350 and x is -280; without the origin
// it would be -480.
TEST_F(FitAndAnimation, FitScalesTheBoxOfTileCentresCappedAtPointEight)
{
    // The screen is 1920 units high without insets: MaxHeight 1380.
    const float wide = 1080.0f / (2000 + 308);
    const float tall = 1380.0f / (3000 + 400);
    const FitCase cases[] = {
        {"a small board is capped", {{-8, -6, 0}, {8, 6, 0}}, 0.8f, {0, 75, 0}},
        {"a wide board fits the width", {{-1000, 0, 0}, {1000, 100, 0}}, wide, {0, 75 - wide * 50, 0}},
        {"a tall board fits the height", {{0, -1500, 0}, {10, 1500, 0}}, tall, {-tall * 5, 75, 0}},
        {"the box always holds the origin", {{500, 0, 0}, {700, 0, 0}}, 0.8f, {-0.8f * 350, 75, 0}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Play(Level({P(0, 0, 0), P(2, 0, 0)}, 1), {1, 1});
        // The centres are passed in directly, so the two tiles dealt above have no part in the
        // expected numbers.
        m_Board->SetScaleAndPosition(false, c.centres);
        const engine::Transform* board = m_Board->GetTransform();
        EXPECT_NEAR(board->LocalScale().x, c.scale, 1e-5f);
        EXPECT_NEAR(board->LocalScale().y, c.scale, 1e-5f);
        EXPECT_NEAR(board->LocalPosition().x, c.position.x, 1e-3f);
        EXPECT_NEAR(board->LocalPosition().y, c.position.y, 1e-3f);
    }
    EXPECT_FLOAT_EQ(CardConstant::MaxHeight, 1380);
    EXPECT_FLOAT_EQ(CardConstant::ScreenHeight, 1920);
}

TEST_F(FitAndAnimation, SafeInsetsShrinkTheHeightAvailable)
{
    engine::Screen::SetSafeArea({0, 100, 1080, 1720}); // 100 px at the bottom and at the top
    Play(Level({P(0, 0, 0), P(2, 0, 0)}, 1), {1, 1});
    // The insets take 200 off the height, which leaves 1180 where the full screen has 1380.
    EXPECT_FLOAT_EQ(CardConstant::MaxHeight, 1920 - 200 - 540);
    // The safe area outlives the fixture's board. The check above is an EXPECT, so this reset runs
    // even when it fails.
    engine::Screen::ResetSafeArea();
}

TEST_F(FitAndAnimation, AnimatedRefitFollowsTheAutoFitSettingAndIgnoresTinyChanges)
{
    // A wide row whose fit is below the cap, so that taking its two ends changes the scale.
    std::vector<LayoutPosition> row;
    std::vector<int> faces;
    for (int i = 0; i < 12; ++i) {
        row.push_back(P(2 * i, 0, 0));
        // Gives 1 2 3 4 5 6 6 5 4 3 2 1, so the two ends, the only free tiles of the row, always
        // form a pair.
        faces.push_back(std::min(i, 11 - i) + 1);
    }
    for (const bool autoFit : {false, true}) {
        SCOPED_TRACE(autoFit);
        m_AutoFit = autoFit;
        Play(Level(row, 1), faces);
        engine::Transform* board = m_Board->GetTransform();
        const Vector3 scale = board->LocalScale();
        const Vector3 position = board->LocalPosition();
        Tap(At(P(0, 0, 0)));
        Tap(At(P(22, 0, 0)));
        // The second term is the length of the tween; the first gives the match time to finish
        // before it.
        StepSeconds(0.9f + 0.8f);
        if (!autoFit) {
            EXPECT_EQ(board->LocalScale().x, scale.x);
            EXPECT_EQ(board->LocalPosition().x, position.x);
        } else {
            EXPECT_GT(board->LocalScale().x, scale.x + 0.005f);
        }
    }

    struct Change {
        float delta;
        bool tweens;
    };
    // Runs on the board left by the last pass above, where auto fit is on. The two deltas lie on
    // either side of the smallest change that still starts a tween.
    for (const Change& c : {Change{0.004f, false}, Change{0.006f, true}}) {
        SCOPED_TRACE(c.delta);
        engine::Transform* board = m_Board->GetTransform();
        // A scale of one lies above the 0.8 cap, so the value read next must have been written by
        // the immediate fit.
        board->SetLocalScale(Vector3::One());
        m_Board->SetScaleAndPosition(false, std::nullopt);
        const float fitted = board->LocalScale().x;
        board->SetLocalScale(Vector3::One() * (fitted + c.delta));
        m_Board->SetScaleAndPosition(true, std::nullopt);
        StepSeconds(0.4f);
        const float midway = board->LocalScale().x;
        // Halfway through, a tweened scale lies strictly between start and target, while an
        // ignored change still sits at its start and fails the first comparison.
        EXPECT_EQ(midway < fitted + c.delta - 1e-4f && midway > fitted + 1e-4f, c.tweens) << "tweened over 0.8 s";
        StepSeconds(0.5f);
        EXPECT_NEAR(board->LocalScale().x, c.tweens ? fitted : fitted + c.delta, 1e-5f);
    }
}

TEST_F(FitAndAnimation, ImmediateFitAndAnimatedRefitPlaceTheBoardAlike)
{
    m_AutoFit = true;
    Play(Level({P(-6, -3, 0), P(6, 4, 0), P(0, 0, 1), P(2, 0, 1)}, 2), {1, 1, 2, 2});
    engine::Transform* board = m_Board->GetTransform();
    const Vector3 fitted = board->LocalPosition();
    const float scale = board->LocalScale().x;
    // Only the scale is disturbed, by far more than the refit ignores. The position already is the
    // fitted one, so any shift afterwards means the two paths compute different targets.
    board->SetLocalScale(Vector3::One() * (scale * 0.9f));
    m_Board->SetScaleAndPosition(true, std::nullopt);
    StepSeconds(0.9f);
    EXPECT_NEAR(board->LocalScale().x, scale, 1e-5f);
    EXPECT_NEAR(board->LocalPosition().x, fitted.x, 1e-3f);
    EXPECT_NEAR(board->LocalPosition().y, fitted.y, 1e-3f) << "no jump at the first animated refit";
}

TEST_F(FitAndAnimation, EntryOfThirteenTilesSoundsThreeTimesAndLastsHalfASecond)
{
    std::vector<LayoutPosition> row;
    for (int i = 0; i < 13; ++i)
        row.push_back(P(4 * i, 0, 0));
    // Registered before Play so that the end of the entry cannot be missed.
    size_t ended = 0;
    game::EventManager::Instance().RegisterEvent(game::EventName::EVENT_REFRESH_CARDGROUP_ANI_COMPLETE,
        game::EventCallback([&](const game::EventInfo&) { ++ended; }));
    // The last argument makes Play return while the tiles are still entering.
    Play(Level(row, 1), std::vector<int>(13, 1), {}, false);
    game::Card* first = At(P(0, 0, 0));
    const float landed = game::CardGroup::CardLocalPosition(engine::Decimal(0), engine::Decimal(0), 0).y;
    // The lift is in the board's local units, hence the division: at a scale of 0.5 a screen
    // height of 1920 takes 3840 units.
    EXPECT_FLOAT_EQ(first->GetTransform()->LocalPosition().y,
        landed + CardConstant::ScreenHeight / m_Board->GetTransform()->LocalScale().y)
        << "lifted off the screen first";
    EXPECT_TRUE(m_Locked);
    StepSeconds(0.5f);
    EXPECT_EQ(ended, 0u);
    StepSeconds(0.04f);
    EXPECT_EQ(ended, 1u);
    EXPECT_EQ(Count(m_Sounds, "flow_desk"), 3u);
    EXPECT_FLOAT_EQ(first->GetTransform()->LocalPosition().y, landed);
    EXPECT_EQ(first->State, game::CardState::Active);
    EXPECT_FALSE(m_Locked);
    EXPECT_EQ(m_Board->sound, 0);
}

TEST_F(FitAndAnimation, ExitFliesEveryTileUpLastFirstThenCallsBack)
{
    game::CardGroup* group = Play(Level({P(0, 0, 0), P(4, 0, 0), P(8, 0, 0)}, 1), {1, 1, 2});
    std::vector<float> rest;
    for (const auto& tile : group->GetCardList())
        rest.push_back(tile->GetTransform()->LocalPosition().y);
    bool done = false;
    m_Board->CardExitAnim([&] { done = true; });
    // All three tiles rest at the same height, so after one frame the higher one is the one that
    // set off earlier.
    Step(1);
    const auto& tiles = group->GetCardList();
    EXPECT_GT(tiles[2]->GetTransform()->LocalPosition().y, tiles[0]->GetTransform()->LocalPosition().y)
        << "the last tile leaves first";
    StepSeconds(0.26f);
    EXPECT_FALSE(done);
    StepSeconds(0.1f);
    EXPECT_TRUE(done);
    const float lift = CardConstant::ScreenHeight / m_Board->GetTransform()->LocalScale().y;
    for (size_t i = 0; i < tiles.size(); ++i)
        EXPECT_NEAR(tiles[i]->GetTransform()->LocalPosition().y, rest[i] + lift, 1e-2f);
}

} // namespace
