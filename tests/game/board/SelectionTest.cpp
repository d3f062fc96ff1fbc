/*
 * Checks how presses and taps turn into a selection, a match or a refusal, and when the level
 * ends. A press marks a tile, and only a release on that same tile selects it; a second tile with
 * the same face then makes the pair. The pair leaves the model immediately, while its tiles, the
 * lock and the win or loss wait for the animation, so the tests step time in small amounts around
 * those moments.
 */
#include "tests/game/board/BoardPlayFixture.h"

#include "engine/tween/Tweens.h"

namespace {

using namespace boardtest;
using game::Card;
using PointerAction = engine::EventSystem::PointerAction;

using Selection = BoardPlayFixture;

// C (face 9) lies under the pair A, B (face 5); D (face 9) stands apart.
const LayoutPosition kA = P(-1, 0, 1), kB = P(1, 0, 1), kC = P(0, 0, 0), kD = P(6, 0, 0);
// Faces follow this order, so C is 9, A and B are 5, and D is 9. A and B each cover half of C,
// which keeps the 9s from matching until both are gone.
game::GameLevel Stack() { return Level({kC, kA, kB, kD}, 2); }
const std::vector<int> kStackFaces = {9, 5, 5, 9};

// The release lands on D, so neither the pressed tile nor the one under the pointer may become
// selected. The select sound belongs to the press and is heard once.
TEST_F(Selection, PressSlideOffAndReleaseChangesNothing)
{
    Play(Stack(), kStackFaces);
    Card* a = At(kA);
    Press(a);
    EXPECT_TRUE(m_Board->IsPointCardDown);
    EXPECT_EQ(m_Board->SelectCard.Get(), a);
    Queue(PointerAction::Move, FaceOf(At(kD)));
    Queue(PointerAction::Release, FaceOf(At(kD)));
    Step();
    EXPECT_EQ(m_Board->SelectCard.Get(), nullptr);
    EXPECT_EQ(m_Board->FirstSelectedCard.Get(), nullptr);
    EXPECT_FALSE(a->isSelected);
    EXPECT_EQ(Count(m_Sounds, "select_tail"), 1u);
}

TEST_F(Selection, SelectingTheSelectedTileAgainDeselectsItAndAnotherFaceMovesTheSelection)
{
    Play(Stack(), kStackFaces);
    Card* a = At(kA);
    Card* d = At(kD);
    Tap(a);
    EXPECT_TRUE(a->isSelected);
    EXPECT_TRUE(a->SelecEffect->ActiveSelf());
    EXPECT_EQ(m_Board->FirstSelectedCard.Get(), a);
    EXPECT_EQ(m_TimerStarts, 1);

    Tap(a);
    EXPECT_FALSE(a->isSelected);
    EXPECT_FALSE(a->SelecEffect->ActiveSelf());
    EXPECT_EQ(m_Board->FirstSelectedCard.Get(), nullptr);

    Tap(a);
    // D shows 9 against the selected 5, so this tap moves the selection instead of making a pair.
    Tap(d);
    EXPECT_FALSE(a->isSelected);
    EXPECT_TRUE(d->isSelected);
    EXPECT_EQ(m_Board->FirstSelectedCard.Get(), d);
    EXPECT_TRUE(m_Pairs.empty());
}

TEST_F(Selection, MatchedPairLeavesTheModelAtTheTapAndAnimatesForItsTime)
{
    game::CardGroup* group = Play(Stack(), kStackFaces);
    Card* a = At(kA);
    Card* b = At(kB);
    Card* c = At(kC);
    ASSERT_TRUE(c->IsCover);
    m_Calls.clear();
    Tap(a);
    Tap(b);
    // Out of the model at once: the tile under them is free and can be taken before the pair has landed.
    EXPECT_EQ(group->Count(), 2u);
    EXPECT_FALSE(c->IsCover);
    EXPECT_EQ(m_Pairs, std::vector<int>({5}));
    EXPECT_EQ(m_Calls, std::vector<std::string>({"lock"}));
    EXPECT_EQ(m_Board->CrushCardList.size(), 2u);
    // The lock does not stop this tap: other tiles stay playable while a pair flies.
    Tap(c);
    EXPECT_TRUE(c->isSelected);

    // These references turn empty when the tile is destroyed, which the raw pointers could not
    // show.
    const engine::Ref<Card> ra = a, rb = b;
    StepSeconds(0.74f); // 0.76 s after the match, with the two taps' frames
    EXPECT_TRUE(ra && rb) << "still flying";
    EXPECT_TRUE(m_Locked);
    StepSeconds(0.1f);
    EXPECT_FALSE(ra || rb) << "destroyed when the animation ends";
    EXPECT_FALSE(m_Locked);
    EXPECT_EQ(m_Pairs, std::vector<int>({5})) << "one message per pair";
    EXPECT_EQ(Count(m_Sounds, "match_pair"), 1u);
}

TEST_F(Selection, LastPairWinsWhenItsAnimationEndsNotAtTheTap)
{
    Play(Level({P(0, 0, 0), P(2, 0, 0)}, 1), {4, 4});
    Tap(At(P(0, 0, 0)));
    Tap(At(P(2, 0, 0)));
    EXPECT_TRUE(m_Board->cardGroup->isClear());
    EXPECT_EQ(Count(m_Calls, "won"), 0u);
    StepSeconds(0.9f);
    EXPECT_EQ(Count(m_Calls, "won"), 1u);
    EXPECT_EQ(Count(m_Calls, "lost"), 0u);
}

// The selected tile is not counted: 5, 5, 5 leaves two others, which glow, while 5, 5 leaves only
// one, which does not.
TEST_F(Selection, FreeFaceUpTilesSharingTheSelectedFaceGlowOnlyWhenTwoOrMore)
{
    struct Case {
        const char* name;
        std::vector<int> faces;
        bool glow;
    };
    const Case cases[] = {
        {"three free fives", {5, 5, 5, 8}, true},
        {"two free fives", {5, 5, 7, 8}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play(Level({P(0, 0, 0), P(4, 0, 0), P(8, 0, 0), P(12, 0, 0)}, 1), c.faces);
        Tap(At(P(0, 0, 0)));
        EXPECT_EQ(At(P(4, 0, 0))->HintEffect->ActiveSelf(), c.glow);
        EXPECT_EQ(At(P(8, 0, 0))->HintEffect->ActiveSelf(), c.glow && c.faces[2] == 5);
        EXPECT_FALSE(At(P(0, 0, 0))->HintEffect->ActiveSelf());
    }
}

TEST_F(Selection, TappingACoveredTileShakesItItsSideNeighboursAndTheTilesAbove)
{
    // T is covered by L and R beside it and by U above it; F stands apart.
    const LayoutPosition t = P(0, 0, 0), l = P(-2, 0, 0), r = P(2, 1, 0), u = P(1, 1, 1), f = P(8, 0, 0);
    Play(Level({t, l, r, u, f}, 2), {1, 2, 3, 4, 5});
    m_Sounds.clear();
    Press(At(t));
    for (const LayoutPosition& p : {t, l, r, u})
        EXPECT_TRUE(engine::Tweens::IsTweening(At(p)->GetTransform())) << Text(p);
    EXPECT_FALSE(engine::Tweens::IsTweening(At(f)->GetTransform()));
    EXPECT_EQ(m_Sounds, std::vector<std::string>({"select_tail_fail"}));
    EXPECT_FALSE(m_Board->IsPointCardDown);

    // Quick taps never walk a tile off its place.
    const float restX = At(l)->GetTransform()->LocalPosition().x;
    // Presses a few frames apart restart the shake. If each one took the tile's current place as
    // its starting point, the offsets would add up.
    for (int i = 0; i < 4; ++i) {
        Press(At(t));
        Step(3);
    }
    StepSeconds(0.7f);
    EXPECT_FLOAT_EQ(At(l)->GetTransform()->LocalPosition().x, restX);
}

struct EndCase {
    const char* name;
    std::vector<int> faces;
    bool faceDownG; // G hides its face
    // An empty result means that the level must go on.
    const char* result;
};

// In the first case the free tiles show 2, 1 and 3; the second 2 lies covered under F, so the
// level is lost. In the second case F and the hidden G are both 2, which counts as a pair although
// the player cannot see it yet.
TEST_F(Selection, EndTestLosesOnlyWhenNoFaceRepeatsAmongFreeTilesCountingHiddenFaces)
{
    // E lies under F; G and H stand free.
    const LayoutPosition e = P(0, 0, 0), f = P(0, 0, 1), g = P(4, 0, 0), h = P(8, 0, 0);
    const EndCase cases[] = {
        {"free faces 2, 1, 3", {2, 2, 1, 3}, false, "lost"},
        {"a face-down tile hides the partner", {1, 2, 2, 3}, true, ""},
        {"a free pair", {1, 2, 2, 3}, false, ""},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Over = false;
        m_Calls.clear();
        m_FaceDown = c.faceDownG ? 1 : 0;
        Play(Level({e, f, g, h}, 2), c.faces, c.faceDownG ? std::vector<LayoutPosition>{g} : std::vector<LayoutPosition>{},
            false);
        // The deal is not waited for above, so this step of 0.46 seconds covers the entry and
        // stops just after the end test.
        StepSeconds(0.1f + 0.04f + 0.3f + 0.02f);
        if (std::string(c.result).empty()) {
            // Goes well past the half second between the gray fade and the loss, so a late loss
            // would be caught.
            StepSeconds(1);
            EXPECT_EQ(Count(m_Calls, "lost"), 0u);
            continue;
        }
        // The gray fade starts at once; the level is lost half a second later.
        EXPECT_EQ(Count(m_Calls, "lost"), 0u);
        EXPECT_TRUE(At(g)->GrayBg->GetObject()->ActiveSelf());
        StepSeconds(0.5f);
        EXPECT_EQ(Count(m_Calls, "lost"), 1u);
    }
}

TEST_F(Selection, TilesStillEnteringIgnoreTaps)
{
    Play(Stack(), kStackFaces, {}, false);
    // Five frames in, the tiles are still moving to their places; the tap must neither select nor
    // start the timer.
    Step(5);
    Tap(At(kA));
    EXPECT_EQ(m_Board->FirstSelectedCard.Get(), nullptr);
    EXPECT_EQ(m_TimerStarts, 0);
}

} // namespace
