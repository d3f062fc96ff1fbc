/*
 * Builds sequences of tweens, callbacks and intervals, steps the engine and compares values and a
 * log of fired callbacks with a timeline worked out by hand. The fixture supplies the transform,
 * the log and Note, which makes a callback that writes its text to that log. Steps called without
 * a step length advances 0.05 s at a time, so Steps(2) stands at 0.1 s. A sequence is filled
 * before it starts, and the tests cover looping, jumping, killing and destroyed targets as well as
 * the order of callbacks.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine;

class SequenceTest : public tweentest::TweenFixture {
protected:
    // A linear tween of `value` from 0 to 1.
    static Tween Ramp(float& value, float seconds)
    {
        // Sets the start value here, so tests may declare their floats without initialising them.
        value = 0;
        // Both lambdas hold a reference to the caller's variable, so it has to outlive the tween.
        return Tweens::To<float>([&value] { return value; }, [&value](float v) { value = v; }, 1, seconds)
            .SetEase(Ease::Linear);
    }
};

TEST_F(SequenceTest, AppendJoinInsertAndIntervalsLayOutTheTimeline)
{
    float a, b, c, d;
    Sequence s = Tweens::NewSequence();
    s.Append(Ramp(a, 0.2f))       // 0 - 0.2
        .Join(Ramp(b, 0.1f))      // 0 - 0.1
        .Append(Ramp(c, 0.2f))    // 0.2 - 0.4
        .Insert(0.1f, Ramp(d, 0.3f)) // 0.1 - 0.4
        .AppendInterval(0.1f);    // to 0.5
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);

    // At 0.1 s a is half way, b has just ended, and d starts at this very moment and so still
    // reads 0.
    Steps(2);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(d, 0);
    // At 0.3 s c has run 0.1 of its 0.2 s, and d has run 0.2 of its 0.3 s.
    Steps(4);
    EXPECT_EQ(a, 1);
    EXPECT_FLOAT_EQ(c, 0.5f);
    EXPECT_FLOAT_EQ(d, 2.0f / 3);
    Steps(2);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(d, 1);
    EXPECT_TRUE(s.IsPlaying()) << "the interval is still running";
    Steps(2);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, PrependPutsElementsFirstAndMovesTheRestLater)
{
    float a, b;
    Sequence s = Tweens::NewSequence();
    // Each prepend shifts what is already there. First a moves to 0.1 - 0.3 behind b, then the
    // interval moves b to 0.1 - 0.2 and a to 0.2 - 0.4.
    s.Append(Ramp(a, 0.2f)).Prepend(Ramp(b, 0.1f)).PrependInterval(0.1f);
    EXPECT_FLOAT_EQ(s.Duration(), 0.4f);
    Steps(2);
    EXPECT_EQ(b, 0);
    Steps(2);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(a, 0);
    Steps(2);
    EXPECT_FLOAT_EQ(a, 0.5f);
}

TEST_F(SequenceTest, ChildrenStartFromWhereTheTweenBeforeThemEnded)
{
    // A damped shake built from moves: +30, -7.5, +1.875, -0.46875 around x = 5, then back.
    m_T->SetLocalPosition({5, 0, 0});
    Sequence s = Tweens::NewSequence();
    // Each move names only its end, and its start is where the move before it left x. The lengths
    // add up to 0.075 + 3 * 0.15 + 0.075 = 0.6 s.
    s.Append(DOLocalMoveX(m_T, 35, 0.075f))
        .Append(DOLocalMoveX(m_T, -2.5f, 0.15f))
        .Append(DOLocalMoveX(m_T, 6.875f, 0.15f))
        .Append(DOLocalMoveX(m_T, 4.53125f, 0.15f))
        .Append(DOLocalMoveX(m_T, 5, 0.075f))
        .OnComplete(Note("done"));
    EXPECT_FLOAT_EQ(s.Duration(), 0.6f);
    Steps(3, 0.025f);
    EXPECT_EQ(X(), 35);
    Steps(6, 0.025f);
    EXPECT_EQ(X(), -2.5f);
    // 23 steps of 0.025 s reach 0.575 s, one step short of the end, so completion must not have
    // been reported yet.
    Steps(14, 0.025f);
    EXPECT_TRUE(m_Log.empty());
    Steps(1, 0.025f);
    EXPECT_EQ(X(), 5);
    EXPECT_EQ(m_Log, std::vector<std::string>{"done"});
}

// Starts, ends and callbacks of one sequence, by time:
//   0.1 "cb 0.1"; 0.2 "a done", "cb 0.2", "b start"; 0.35 "cb 0.35"; 0.4 "c done"; 0.5 "b done"; then "sequence".
Sequence MakeCallbackSequence(Transform* t, std::vector<std::string>& log)
{
    // The text is copied into each callback but the log is held by reference, so the log must
    // outlive the sequence.
    auto note = [&log](std::string what) { return [&log, what] { log.push_back(what); }; };
    Sequence s = Tweens::NewSequence();
    // The order of the calls here differs from the order in time. The inserted elements keep their
    // own times and don't move the appended ones, so the sequence lasts 0.2 + 0.3 = 0.5 s.
    s.Append(DOLocalMoveX(t, 1, 0.2f).OnComplete(note("a done")))
        .AppendCallback(note("cb 0.2"))
        .Append(DOLocalMoveY(t, 1, 0.3f).OnStart(note("b start")).OnComplete(note("b done")))
        .InsertCallback(0.1f, note("cb 0.1"))
        .InsertCallback(0.35f, note("cb 0.35"))
        .Insert(0, DOScale(t, 2, 0.4f).OnComplete(note("c done")))
        .OnComplete(note("sequence"))
        .SetUpdate(true);
    return s;
}

TEST_F(SequenceTest, CallbacksAndCompletionsComeInTimeOrderWhateverTheFrameSteps)
{
    const std::vector<std::string> expected = {"cb 0.1", "a done", "cb 0.2",  "b start",
                                               "cb 0.35", "c done", "b done", "sequence"};
    // The steps range from ones that land between the events to one of 2 s that passes the whole
    // sequence in a single frame. The log has to be the same for each.
    const float kSteps[] = {0.05f, 0.15f, 0.3f, 2.0f};
    for (float dt : kSteps) {
        SCOPED_TRACE(dt);
        m_Log.clear();
        // The tweens start from the transform's current values, so a round must not begin where
        // the last one ended.
        m_T->SetLocalPosition({});
        m_T->SetLocalScale({1, 1, 1});
        Sequence s = MakeCallbackSequence(m_T, m_Log);
        // The division gives the steps that fit into the 0.5 s and two more carry it past the end:
        // 0.15 s gives 3 + 2 = 5 steps, or 0.75 s. For 2 s the division gives 0, leaving two
        // steps.
        Steps(static_cast<int>(0.5f / dt) + 2, dt);
        EXPECT_EQ(m_Log, expected);
        EXPECT_EQ(X(), 1);
        EXPECT_EQ(m_T->LocalPosition().y, 1);
        EXPECT_EQ(m_T->LocalScale().x, 2);
    }
}

TEST_F(SequenceTest, NestedSequencesKeepTheTimeOrderWithTheirParent)
{
    Sequence inner = Tweens::NewSequence();
    inner.AppendInterval(0.2f).AppendCallback(Note("inner 0.2")).AppendInterval(0.1f).AppendCallback(
        Note("inner end"));
    Sequence outer = Tweens::NewSequence();
    outer.AppendInterval(0.1f)
        .Append(inner) // 0.1 - 0.4: its callbacks at 0.3 and 0.4
        .InsertCallback(0.25f, Note("outer 0.25"))
        .InsertCallback(0.35f, Note("outer 0.35"))
        .SetUpdate(true)
        .OnComplete(Note("outer end"));
    // One step covers the whole 0.4 s, so the order must come from the times of the callbacks and
    // not from frames. Those of the inner sequence have to be merged with the outer ones, not
    // played as one block.
    m_Engine.Step(1);
    EXPECT_EQ(m_Log, (std::vector<std::string>{"outer 0.25", "inner 0.2", "outer 0.35", "inner end", "outer end"}));
}

TEST_F(SequenceTest, RestartLoopsRewindTheChildrenAndFireCallbacksEachLoop)
{
    int calls = 0, steps = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(DOLocalMoveX(m_T, 10, 0.2f).SetEase(Ease::Linear))
        .InsertCallback(0, [&] { ++calls; })
        .SetLoops(3, LoopType::Restart)
        .OnStepComplete([&] { ++steps; });
    Steps(5); // 0.25 s: second loop, a quarter in
    // The second loop is 0.05 s into its 0.2 s, so x is a quarter of 10. The callback at time 0
    // has fired at the start of both loops, while only one loop has finished.
    EXPECT_FLOAT_EQ(X(), 2.5f);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(steps, 1);
    // Twelve steps are 0.6 s, exactly three loops. The end of the last loop must not count as the
    // start of a fourth, so the calls stop at 3.
    Steps(7);
    EXPECT_EQ(X(), 10);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, YoyoLoopsPlayTheChildrenBackwardsAndPassTheCallbacksAgain)
{
    std::vector<float> seen;
    Sequence s = Tweens::NewSequence();
    s.Append(DOLocalMoveX(m_T, 10, 0.2f).SetEase(Ease::Linear))
        .InsertCallback(0.1f, [&] { seen.push_back(X()); })
        .SetLoops(2, LoopType::Yoyo);
    Steps(5);
    // At 0.25 s the backward loop has run 0.05 s, a quarter of the way from 10 down to 0.
    EXPECT_FLOAT_EQ(X(), 7.5f);
    Steps(3);
    EXPECT_EQ(X(), 0) << "back at the start after the backward loop";
    // The callback sits at 0.1 s, which is passed at 0.1 s going forward and at 0.3 s going back.
    // The child is at 5 both times.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FLOAT_EQ(seen[0], 5) << "the callback sees the children at its own time";
    EXPECT_FLOAT_EQ(seen[1], 5);
}

TEST_F(SequenceTest, InfiniteSequenceLoopsKeepGoing)
{
    int calls = 0;
    Sequence s = Tweens::NewSequence();
    s.AppendInterval(0.1f).AppendCallback([&] { ++calls; }).SetLoops(-1);
    Steps(40);
    // 40 steps are 2 s, which is 20 loops of 0.1 s with one callback at the end of each.
    EXPECT_EQ(calls, 20);
    EXPECT_TRUE(s.IsPlaying());
    s.Kill();
    Steps(4);
    EXPECT_EQ(calls, 20);
}

TEST_F(SequenceTest, KillingCompletesTheRestInOrderOnlyWhenAsked)
{
    // x is where the first move stands after the kill. At 0.15 of 0.2 s the default OutQuad gives
    // 1 - 0.25 * 0.25 = 0.9375. A completing kill takes it to its end, 1.
    struct Case { const char* name; bool complete; std::vector<std::string> log; float x; };
    const Case kCases[] = {
        {"kill", false, {"cb 0.1", "kill"}, 0.9375f},
        {"kill completing", true, {"cb 0.1", "a done", "cb 0.2", "b start", "cb 0.35", "c done", "b done",
                                   "sequence", "kill"}, 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        m_Log.clear();
        m_T->SetLocalPosition({});
        m_T->SetLocalScale({1, 1, 1});
        Sequence s = MakeCallbackSequence(m_T, m_Log);
        s.OnKill(Note("kill"));
        Steps(2, 0.075f); // 0.15 s
        s.Kill(c.complete);
        EXPECT_EQ(m_Log, c.log);
        EXPECT_NEAR(X(), c.x, 1e-5f);
        EXPECT_FALSE(s.IsActive());
        // Time goes on past the old end of the sequence to show that a killed one fires nothing
        // more.
        Steps(10);
        EXPECT_EQ(m_Log, c.log);
    }
}

TEST_F(SequenceTest, CompletingFromInsideItsOwnCallbacksFiresEachCallbackOnce)
{
    // Either way the rest plays in order once the step that asked has finished, then the sequence is killed.
    const std::vector<std::string> expected = {"cb 0.1", "a done", "cb 0.2", "b start", "cb 0.35",
                                               "c done", "b done", "sequence", "kill"};
    struct Case { const char* name; bool kill; };
    const Case kCases[] = {{"complete", false}, {"kill completing", true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        m_Log.clear();
        m_T->SetLocalPosition({});
        m_T->SetLocalScale({1, 1, 1});
        Sequence s = MakeCallbackSequence(m_T, m_Log);
        s.OnKill(Note("kill"));
        // Last of the elements at 0.2, asking for the end more than once.
        s.InsertCallback(0.2f, [&s, kill = c.kill] {
            for (int i = 0; i < 3; ++i) {
                if (kill)
                    s.Kill(true);
                else
                    s.Complete();
            }
        });
        // Four steps only reach 0.2 s. What the log holds after "b start" therefore comes from the
        // request and not from time passing.
        Steps(4);
        EXPECT_EQ(m_Log, expected);
        EXPECT_FALSE(s.IsActive());
        EXPECT_EQ(m_T->LocalScale().x, 2);
    }
}

TEST_F(SequenceTest, ALoopingChildTakesItsWholeLengthInTheSequence)
{
    Sequence s = Tweens::NewSequence();
    // Two loops of 0.1 s fill 0.1 - 0.3, so the callback at 0.25 falls into the backward loop. The
    // scale is 1.5 at 0.2 s, 1.25 at 0.25 s and back at 1 at 0.3 s.
    s.Insert(0.1f, DOScaleY(m_T, 1.5f, 0.1f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo))
        .InsertCallback(0.25f, Note("after"));
    EXPECT_FLOAT_EQ(s.Duration(), 0.3f);
    Steps(4);
    EXPECT_EQ(m_T->LocalScale().y, 1.5f);
    Steps(1);
    EXPECT_FLOAT_EQ(m_T->LocalScale().y, 1.25f);
    Steps(1);
    EXPECT_EQ(m_T->LocalScale().y, 1);
    EXPECT_EQ(m_Log, std::vector<std::string>{"after"});
}

TEST_F(SequenceTest, GotoMovesEveryChildSilentlyEitherWay)
{
    float a, b;
    Sequence s = Tweens::NewSequence();
    // Without auto-kill the sequence stays after reaching its end, so IsComplete can still be
    // asked below.
    s.Append(Ramp(a, 0.2f)).Append(Ramp(b, 0.2f)).AppendCallback(Note("end")).SetAutoKill(false);
    s.Goto(0.3f);
    EXPECT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 0.5f);
    s.Goto(0.1f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(b, 0) << "back before its start: at its start value";
    // 0.4 s is the end, where the callback sits. A jump places the children but doesn't fire what
    // it reaches or passes, so the log stays empty.
    s.Goto(0.4f, true);
    EXPECT_EQ(b, 1);
    EXPECT_TRUE(m_Log.empty());
    EXPECT_TRUE(s.IsComplete());
}

TEST_F(SequenceTest, AChildWhoseTargetIsDestroyedDropsOutAndTheRestPlaysOn)
{
    Object* doomed = Object::Create("doomed");
    float a;
    Sequence s = Tweens::NewSequence();
    s.Append(DOLocalMoveX(doomed->GetTransform(), 10, 0.2f).OnComplete(Note("doomed done")))
        .Join(Ramp(a, 0.2f))
        .AppendCallback(Note("after"))
        .OnComplete(Note("sequence"));
    Steps(1);
    // The first child is 0.05 s into its 0.2 s. Its completion must never be logged, while the
    // ramp beside it and the later callback carry on.
    Object::Destroy(doomed);
    Steps(4);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(m_Log, (std::vector<std::string>{"after", "sequence"}));
}

TEST_F(SequenceTest, ASequenceWhoseTargetIsDestroyedStopsSilently)
{
    Sequence s = Tweens::NewSequence();
    // Here the sequence itself is tied to the object through SetTarget, not just one child as in
    // the test above. Destroying the object ends the whole sequence, and even OnKill stays silent.
    s.Append(DOScale(m_T, 2, 0.2f).OnComplete(Note("child")))
        .AppendCallback(Note("callback"))
        .OnComplete(Note("sequence"))
        .OnKill(Note("kill"))
        .SetTarget(m_Object);
    Steps(1);
    Object::Destroy(m_Object);
    Steps(10);
    EXPECT_TRUE(m_Log.empty());
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, SequencesRefuseWhatTheyCannotTake)
{
    LogCapture capture;
    Tween child = DOLocalMoveX(m_T, 10, 0.2f);
    Sequence s = Tweens::NewSequence();
    // Only the first Append is taken. The same child again and an empty Tween draw one warning
    // each and add no time.
    s.Append(child).Append(child).Append(Tween());
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2u);
    EXPECT_FLOAT_EQ(s.Duration(), 0.2f);

    child.Kill();
    EXPECT_TRUE(capture.Contains("inside a sequence")) << "a child is driven by its sequence";
    EXPECT_TRUE(child.IsActive());

    // One step starts the sequence, and from then on its timeline can't be extended.
    Steps(1);
    s.Append(DOLocalMoveY(m_T, 10, 0.2f));
    EXPECT_TRUE(capture.Contains("before it starts"));
    EXPECT_FLOAT_EQ(s.Duration(), 0.2f);

    Sequence outer = Tweens::NewSequence();
    Sequence inner = Tweens::NewSequence();
    // The inner sequence now belongs to the outer one. Accepting the reverse as well would make
    // each contain the other, so the second call is refused.
    outer.Append(inner);
    inner.Append(outer);
    EXPECT_TRUE(capture.Contains("before it starts or joins another"));
}

TEST_F(SequenceTest, APausedSequenceCanBeFilledAndPlayedLater)
{
    Sequence s = Tweens::NewSequence();
    // An empty sequence would complete on its first frame. Pausing keeps it waiting and not yet
    // started, so Append is still accepted after three steps.
    s.Pause();
    Steps(3);
    s.Append(DOLocalMoveX(m_T, 10, 0.1f).SetEase(Ease::Linear)).OnComplete(Note("done"));
    s.Play();
    Steps(1);
    EXPECT_FLOAT_EQ(X(), 5);
    Steps(1);
    EXPECT_EQ(m_Log, std::vector<std::string>{"done"});
}

TEST_F(SequenceTest, AnEmptySequenceCompletesOnItsFirstFrame)
{
    Sequence s = Tweens::NewSequence();
    // A callback takes no time, so the length is zero. The callback still comes before the
    // completion.
    s.AppendCallback(Note("callback")).OnComplete(Note("done"));
    Steps(1);
    EXPECT_EQ(m_Log, (std::vector<std::string>{"callback", "done"}));
    EXPECT_FALSE(s.IsActive());
}

} // namespace
