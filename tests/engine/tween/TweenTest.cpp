/*
 * Steps a real engine frame by frame and checks what tweens do to transforms, which callbacks run
 * and what the handles report. A test makes its tweens, often on the fixture's object, advances
 * them with Steps, where one step is 0.05 s by default, and then compares positions, the log or
 * counters. The expected numbers follow from that step: a 0.2 s tween takes four of them. The
 * static Tweens functions see tweens across targets, so tests that check their counts need to
 * start with no tween alive.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace engine;

// TEST_F takes the suite name from the fixture class, so this empty subclass gives the tests below
// a suite of their own.
class TweenTest : public tweentest::TweenFixture {};

TEST_F(TweenTest, ReachesTheEndValueExactlyOnTheStepThatCompletesItsDuration)
{
    // The uneven start matters: from 0, start + change would equal the end value anyway and the
    // exact comparison below would prove nothing.
    m_T->SetLocalPosition({0.1f, 0, 0});
    int completes = 0;
    Tween t = DOLocalMoveX(m_T, 0.7f, 0.25f).SetEase(Ease::OutBack).OnComplete([&] { ++completes; });
    // Four steps make 0.2 s of 0.25 s. OutBack overshoots before it settles, so x may already lie
    // beyond 0.7 and the check is for a different value, not a smaller one.
    Steps(4);
    EXPECT_NE(X(), 0.7f);
    EXPECT_EQ(completes, 0);
    EXPECT_TRUE(t.IsPlaying());
    Steps(1);
    EXPECT_EQ(X(), 0.7f) << "the end value itself, not start + change";
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive()) << "killed once complete";
    Steps(3);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, CallbacksComeInTheirOrder)
{
    DOLocalMoveX(m_T, 1, 0.1f)
        .OnStart(Note("start"))
        .OnUpdate(Note("update"))
        .OnStepComplete(Note("step"))
        .OnComplete(Note("complete"))
        .OnKill(Note("kill"));
    // The 0.1 s tween needs two steps, hence two updates, the second of them before step, complete
    // and kill. The third step shows that nothing runs after the kill.
    Steps(3);
    EXPECT_EQ(m_Log, (std::vector<std::string>{"start", "update", "update", "step", "complete", "kill"}));
}

TEST_F(TweenTest, ADelayHoldsTheStartBackAndIsNotPartOfTheDuration)
{
    Tween t = DOLocalMoveX(m_T, 10, 0.1f).SetEase(Ease::Linear).SetDelay(0.1f).OnStart(Note("start"));
    EXPECT_FLOAT_EQ(t.Duration(), 0.1f);
    Steps(1);
    EXPECT_TRUE(m_Log.empty());
    // The second step uses up the delay: the tween starts with none of its own time passed, so
    // OnStart has run while x is still 0. The third step is half the duration, giving 5.
    Steps(1);
    EXPECT_EQ(m_Log, std::vector<std::string>{"start"});
    EXPECT_EQ(X(), 0);
    Steps(1);
    EXPECT_FLOAT_EQ(X(), 5);
    Steps(1);
    EXPECT_EQ(X(), 10);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, ATweenMadeDuringAFrameStartsCountingInTheNext)
{
    Tween made;
    m_Object->AddComponent<testsupport::FrameCaller>()->action = [&] {
        made = DOLocalMoveX(m_T, 10, 0.2f).SetEase(Ease::Linear);
    };
    Steps(1);
    ASSERT_TRUE(made.IsActive());
    EXPECT_EQ(X(), 0) << "the frame's time had passed before the tween existed";
    // One step is a quarter of 0.2 s, so 2.5; had the creating frame counted too, x would be 5 by
    // now.
    Steps(1);
    EXPECT_FLOAT_EQ(X(), 2.5f);
    Steps(3);
    EXPECT_EQ(X(), 10);
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenStartsAndRelativeEndsAreAddedToIt)
{
    Tween t = DOLocalMoveX(m_T, 5, 0.1f).SetRelative().SetDelay(0.05f);
    m_T->SetLocalPosition({3, 0, 0}); // moved after the tween was made, before it started
    // One step for the delay and two for the duration. The start is read as 3 after the delay,
    // giving 3 + 5 = 8; read at creation it would give 5.
    Steps(3);
    EXPECT_EQ(X(), 8);
}

TEST_F(TweenTest, FromJumpsToTheGivenValueAtOnceAndTweensBack)
{
    m_T->SetLocalPosition({2, 0, 0});
    DOLocalMoveX(m_T, 10, 0.1f).SetEase(Ease::Linear).From();
    // No step has run yet: From() itself writes 10 and makes the old position, 2, the end. Halfway
    // back is 6.
    EXPECT_EQ(X(), 10);
    Steps(1);
    EXPECT_FLOAT_EQ(X(), 6);
    Steps(1);
    EXPECT_EQ(X(), 2);
}

struct LoopCase {
    const char* name;
    LoopType type;
    float at4, at5, at6, at8, at12; // x after that many steps of 0.05 s (loop of 0.2 s from 0 to 10)
};
// Steps 4, 8 and 12 fall on loop ends, where x is the end of the finished loop and not the start
// of the next: restart shows 10, not 0. Step 5 is a quarter into the second loop: 2.5 when it runs
// again from 0, 7.5 when it runs back from 10, 12.5 when it goes on from 10 to 20.
const LoopCase kLoopCases[] = {
    {"restart", LoopType::Restart, 10, 2.5f, 5, 10, 10},
    {"yoyo", LoopType::Yoyo, 10, 7.5f, 5, 0, 10},
    {"incremental", LoopType::Incremental, 10, 12.5f, 15, 20, 30},
};

TEST_F(TweenTest, ThreeLoopsOfEachType)
{
    for (const auto& c : kLoopCases) {
        SCOPED_TRACE(c.name);
        // The start value is read from the transform, and the case before left x at 10 or 30.
        m_T->SetLocalPosition({});
        int steps = 0, completes = 0;
        Tween t = DOLocalMoveX(m_T, 10, 0.2f)
                      .SetEase(Ease::Linear)
                      .SetLoops(3, c.type)
                      .OnStepComplete([&] { ++steps; })
                      .OnComplete([&] { ++completes; });
        // The total counts all the loops, 3 * 0.2 s; passing false asks for a single loop.
        EXPECT_FLOAT_EQ(t.Duration(), 0.6f);
        EXPECT_FLOAT_EQ(t.Duration(false), 0.2f);
        Steps(4);
        EXPECT_FLOAT_EQ(X(), c.at4);
        EXPECT_EQ(steps, 1);
        Steps(1);
        EXPECT_FLOAT_EQ(X(), c.at5);
        Steps(1);
        EXPECT_FLOAT_EQ(X(), c.at6);
        Steps(2);
        EXPECT_FLOAT_EQ(X(), c.at8);
        EXPECT_EQ(steps, 2);
        EXPECT_EQ(completes, 0);
        Steps(4);
        EXPECT_EQ(X(), c.at12);
        EXPECT_EQ(steps, 3);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, AStepOverSeveralLoopsReportsEachLoop)
{
    int steps = 0;
    Tween t = DOLocalMoveX(m_T, 10, 0.1f).SetLoops(5, LoopType::Yoyo).SetUpdate(true).OnStepComplete([&] {
        ++steps;
    });
    // One step of 0.35 s covers three whole loops of 0.1 s and half of the fourth, and
    // OnStepComplete has to run once for each finished loop, not once for the step.
    m_Engine.Step(0.35f);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(t.CompletedLoops(), 3);
    // Far more time than the two remaining loops need: the count must stop at 5.
    m_Engine.Step(10);
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(X(), 10) << "an odd number of yoyo loops ends at the end value";
}

TEST_F(TweenTest, InfiniteLoopsRunUntilCompletedThenFinishTheirLoop)
{
    int completes = 0;
    Tween t = DOLocalMoveX(m_T, 10, 0.2f)
                  .SetEase(Ease::Linear)
                  .SetLoops(-1, LoopType::Yoyo)
                  .OnComplete([&] { ++completes; });
    EXPECT_EQ(t.Duration(), std::numeric_limits<float>::infinity());
    Steps(101); // 5.05 s: 25 loops and a quarter, in a backward loop
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_FLOAT_EQ(X(), 7.5f);
    // An endless tween has no last loop to jump to, so Complete() ends the current one. After 25
    // whole loops that is a backward one, from 10 to 0.
    t.Complete();
    EXPECT_EQ(X(), 0) << "the backward loop it was in, finished";
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, KillLeavesTheValueWhereItIsAndKillWithCompleteFinishesFirst)
{
    // Both cases act after two of four steps, at x = 5. A plain kill keeps that 5 and skips
    // OnComplete; a completing one first jumps to 10.
    struct Case { const char* name; bool complete; float x; std::vector<std::string> log; };
    const Case kCases[] = {
        {"kill", false, 5, {"kill"}},
        {"kill completing", true, 10, {"complete", "kill"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        m_T->SetLocalPosition({});
        m_Log.clear();
        Tween t = DOLocalMoveX(m_T, 10, 0.2f).SetEase(Ease::Linear).OnComplete(Note("complete")).OnKill(Note("kill"));
        Steps(2);
        t.Kill(c.complete);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(X(), c.x);
        Steps(4);
        EXPECT_EQ(X(), c.x);
        EXPECT_EQ(m_Log, c.log);
        t.Kill(true); // a dead tween ignores everything
        EXPECT_EQ(m_Log, c.log);
    }
}

TEST_F(TweenTest, KillsByTargetAndByIdTakeOnlyTheirTweens)
{
    Transform* other = Object::Create("other")->GetTransform();
    DOLocalMoveX(m_T, 10, 1);
    DOScale(m_T, 2, 1).SetId("pulse");
    DOLocalMoveX(other, 10, 1).SetId("pulse");
    // This tween has no target, so neither the kill by target nor the one by id reaches it and it
    // is left for KillAll.
    Tween free = Tweens::To<float>([] { return 0.0f; }, [](float) {}, 1, 1);
    Steps(1);
    EXPECT_TRUE(Tweens::IsTweening(m_T));
    // Takes the scale tween too, although it carries an id. That leaves a single "pulse" tween, on
    // the other transform, for KillById, whose true completes it and puts it at 10.
    EXPECT_EQ(Tweens::Kill(m_T), 2);
    EXPECT_FALSE(Tweens::IsTweening(m_T));
    EXPECT_TRUE(Tweens::IsTweening(other));
    EXPECT_EQ(Tweens::KillById("pulse", true), 1);
    EXPECT_EQ(other->LocalPosition().x, 10);
    EXPECT_TRUE(free.IsActive());
    EXPECT_EQ(Tweens::KillAll(), 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, KillTreeTakesTheTweensOfAnObjectAndEverythingBelowItOnly)
{
    Object* child = Object::Create("child", m_Object);
    Object* grandchild = Object::Create("grandchild", child);
    Transform* sibling = Object::Create("sibling")->GetTransform();
    DOLocalMoveX(m_T, 10, 1);
    DOLocalMoveX(child->GetTransform(), 10, 1);
    DOScale(grandchild->GetTransform(), 2, 1);
    DOLocalMoveX(sibling, 10, 1);
    Steps(1);
    // The child's own tween and the grandchild's. The parent's tween is above the child and
    // survives, so the next KillTree, on the whole tree, finds just that one.
    EXPECT_EQ(Tweens::KillTree(child), 2);
    EXPECT_TRUE(Tweens::IsTweening(m_T));
    EXPECT_TRUE(Tweens::IsTweening(sibling));
    EXPECT_EQ(Tweens::KillTree(m_Object), 1);
    EXPECT_EQ(Tweens::ActiveCount(), 1u);
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedStopsWithoutCallbacks)
{
    DOLocalMoveX(m_T, 10, 0.2f)
        .OnUpdate(Note("update"))
        .OnComplete(Note("complete"))
        .OnKill(Note("kill"));
    Tween survivor = DOLocalMoveX(Object::Create("other")->GetTransform(), 10, 0.2f);
    Steps(1);
    m_Log.clear();
    Object::Destroy(m_Object);
    Steps(1); // destroyed at the end of this frame
    // The object lived through that frame, so its tween may still have logged an update. Only what
    // comes after the destruction counts; the five steps then run past the 0.2 s at which complete
    // and kill would have shown.
    m_Log.clear();
    Steps(5);
    EXPECT_TRUE(m_Log.empty());
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    EXPECT_FALSE(survivor.IsActive()) << "the other tween completed normally";
}

TEST_F(TweenTest, ATargetDestroyedByACallbackOfAnotherTweenStopsItsTweensAtOnce)
{
    int moves = 0;
    // Completes in the second step, before the tween below gets its turn in that step. Its one
    // move is from the first step; a target check made only once per frame would let a second one
    // through.
    DOScale(m_T, 2, 0.1f).OnComplete([this] { Object::DestroyImmediate(m_Object); });
    Tweens::To<float>(m_Object, [] { return 0.0f; }, [&](float) { ++moves; }, 1, 1);
    Steps(1);
    EXPECT_EQ(moves, 1);
    Steps(5);
    EXPECT_EQ(moves, 1);
}

TEST_F(TweenTest, GameTimeTweensStandStillAtTimeScaleZeroWhileRealTimeTweensMove)
{
    Transform* real = Object::Create("real")->GetTransform();
    DOLocalMoveX(m_T, 10, 0.2f).SetEase(Ease::Linear);
    DOLocalMoveX(real, 10, 0.2f).SetEase(Ease::Linear).SetUpdate(true);
    m_Engine.SetTimeScale(0);
    Steps(2);
    EXPECT_EQ(X(), 0);
    EXPECT_FLOAT_EQ(real->LocalPosition().x, 5);
    // At half scale two steps add 2 * 0.025 s of game time, a quarter of 0.2 s, so 2.5. The
    // real-time tween gets its full 0.1 s and finishes.
    m_Engine.SetTimeScale(0.5f);
    Steps(2);
    EXPECT_FLOAT_EQ(X(), 2.5f);
    EXPECT_EQ(real->LocalPosition().x, 10);
}

TEST_F(TweenTest, PausedTweensWaitAndRestartGoesBackToTheStart)
{
    // Without auto-kill the handle stays usable after completion, which Restart, Goto and Rewind
    // below rely on.
    Tween t = DOLocalMoveX(m_T, 10, 0.2f).SetEase(Ease::Linear).SetAutoKill(false).OnStart(Note("start"));
    Steps(2);
    t.Pause();
    Steps(3);
    EXPECT_FLOAT_EQ(X(), 5);
    EXPECT_FALSE(t.IsPlaying());
    // The three paused steps did not count: two steps before and two from here make up the 0.2 s.
    t.Play();
    Steps(2);
    EXPECT_EQ(X(), 10);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_TRUE(t.IsActive()) << "auto-kill is off";
    t.Restart();
    EXPECT_EQ(X(), 0);
    Steps(1);
    EXPECT_FLOAT_EQ(X(), 2.5f);
    EXPECT_EQ(m_Log, std::vector<std::string>{"start"}) << "OnStart only the first time";
    // Restart, Goto and Rewind move the value at once, without a step: 0.15 s of 0.2 s is 7.5.
    t.Goto(0.15f);
    EXPECT_FLOAT_EQ(X(), 7.5f);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.15f);
    Steps(2);
    EXPECT_FLOAT_EQ(X(), 7.5f) << "Goto pauses";
    t.Rewind();
    EXPECT_EQ(X(), 0);
}

TEST_F(TweenTest, CallbacksMayKillAndMakeTweensIncludingTheirOwn)
{
    Transform* a = Object::Create("a")->GetTransform();
    Transform* b = Object::Create("b")->GetTransform();
    int updates = 0, kills = 0;
    // Declared before the tween is made because the callback captures it by reference and reads it
    // only when the first update runs.
    Tween self;
    self = DOLocalMoveX(m_T, 10, 1)
               .OnUpdate([&] {
                   ++updates;
                   self.Kill();
               })
               .OnKill([&] { ++kills; });
    Tween victim = DOLocalMoveX(b, 10, 1).OnKill([&] { ++kills; });
    DOScale(m_T, 2, 0.05f).OnComplete([a] {
        Tweens::KillAll(); // itself included, from inside its own callback
        DOLocalMoveX(a, 10, 0.1f).SetEase(Ease::Linear);
    });
    Steps(1);
    EXPECT_EQ(updates, 1);
    // One each for self and victim: a tween that killed itself in its update must not get a second
    // OnKill from KillAll.
    EXPECT_EQ(kills, 2);
    EXPECT_FALSE(victim.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 1u) << "the tween made by the callback";
    EXPECT_EQ(a->LocalPosition().x, 0);
    // The new tween did not count the frame that made it, so its 0.1 s needs these two steps.
    Steps(2);
    EXPECT_EQ(a->LocalPosition().x, 10);
    EXPECT_EQ(updates, 1);
}

TEST_F(TweenTest, ACallbackHoldingItsOwnHandleDoesNotKeepTheTweenAlive)
{
    // A weak pointer watches the core without keeping it alive. The handle captured in the tween's
    // own callback could otherwise close an ownership cycle that outlasts the tween.
    std::weak_ptr<TweenCore> watch;
    {
        Tween t = DOLocalMoveX(m_T, 10, 0.1f);
        t.OnComplete([t] { EXPECT_TRUE(t.IsComplete()); });
        watch = t.Core();
    }
    Steps(3);
    EXPECT_TRUE(watch.expired());
}

TEST_F(TweenTest, WorldShortcutsMoveInWorldSpaceUnderAParent)
{
    Object* parent = Object::Create("parent");
    parent->GetTransform()->SetLocalPosition({100, 0, 0});
    parent->GetTransform()->SetLocalEulerAngles({0, 0, 30});
    Object* child = Object::Create("child", parent);
    Transform* t = child->GetTransform();
    // The targets are world values: under a parent turned by 30 degrees, a world angle of 90 is a
    // local one of 60. Written as local values, both would be shifted and turned by the parent.
    DOMove(t, {100, 50, 0}, 0.1f);
    DORotate(t, {0, 0, 90}, 0.1f);
    Steps(2);
    EXPECT_NEAR(t->Position().x, 100, 1e-3f);
    EXPECT_NEAR(t->Position().y, 50, 1e-3f);
    EXPECT_NEAR(t->LocalEulerAngles().z, 60, 1e-4f);
    EXPECT_NEAR(t->WorldEulerAngles().z, 90, 1e-4f);
}

TEST_F(TweenTest, ShortcutsOnANullTransformGiveAnEmptyHandle)
{
    LogCapture capture;
    // Setters can be chained on the empty handle, so callers need no check in the middle of a
    // chain.
    Tween t = DOLocalMove(nullptr, {1, 1, 0}, 1).SetLoops(2).OnComplete([] {});
    EXPECT_FALSE(t);
    EXPECT_FALSE(t.IsActive());
    t.Kill(true);
    EXPECT_TRUE(capture.Contains("null transform"));
}

TEST_F(TweenTest, TimingIsFixedOnceATweenHasStarted)
{
    LogCapture capture;
    Tween t = DOLocalMoveX(m_T, 10, 0.2f);
    Steps(1);
    // Three loops would raise the total to 0.6 s; a started tween keeps its 0.2 s and logs the
    // refused change.
    t.SetLoops(3).SetDelay(1);
    EXPECT_FLOAT_EQ(t.Duration(), 0.2f);
    EXPECT_TRUE(capture.Contains("has started"));
}

} // namespace
