/*
 * Steps an engine frame by frame and checks a countdown component: when it completes, what
 * progress it reports, and how pausing, looping, time changes and handler replacement affect it.
 * SetTimer only stores the length, handlers and loop count; the countdown begins with Play and
 * then follows game time. The fixture's handlers count completions and collect progress values,
 * which the tests compare after a known number of frames. Several tests call back into the timer
 * from its own handlers, which it has to survive.
 */
#include "game/core/Timer.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/core/ExtensionMethod.h"
#include "tests/support/Frames.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using game::Timer;

// 1/64 s is exact in binary, so 8 s are exactly 512 frames and the countdown ends on a known frame.
constexpr float kStep = 1.0f / 64;
constexpr int kFramesPerSecond = 64;

class TimerTest : public ::testing::Test {
protected:
    engine::Engine m_Engine;
    engine::Object* m_Object = engine::Object::Create("combo");
    // The component belongs to m_Object. A timer set with needDestroy removes itself, and this
    // pointer must not be used after that; ask m_Object for the component instead.
    Timer* m_Timer = game::ExtensionMethod::CreateTimer(m_Object);
    int m_Completed = 0;
    std::vector<float> m_Progress;

    // Hooks the timer up to the fixture's counters without starting it. The handlers capture this,
    // so they are only good for as long as the fixture lives.
    void Set(float time, int loop, bool needDestroy = false)
    {
        m_Timer->SetTimer(
            time, [this] { ++m_Completed; }, [this](float p) { m_Progress.push_back(p); }, loop, needDestroy);
    }
    void Frames(int n) { testsupport::StepFrames(m_Engine, n, kStep); }
};

TEST_F(TimerTest, OneRunOfEightSecondsCompletesOnceAfterEightSeconds)
{
    Set(8, 1);
    EXPECT_FALSE(m_Timer->IsPlay());
    m_Timer->Play();
    EXPECT_TRUE(m_Timer->IsPlay());
    // 511 of the 512 frames, which leaves exactly 1/64 s on the countdown.
    Frames(8 * kFramesPerSecond - 1);
    EXPECT_EQ(m_Completed, 0);
    EXPECT_TRUE(m_Timer->IsPlay());
    Frames(1);
    EXPECT_EQ(m_Completed, 1);
    EXPECT_FALSE(m_Timer->IsPlay());
    EXPECT_EQ(m_Timer->RemainTime(), 0);
    EXPECT_FLOAT_EQ(m_Timer->UsedTime(), 8);

    ASSERT_EQ(m_Progress.size(), 512u) << "one report per counted frame";
    // Progress is the share still left: 511/512, about 0.998, after the first frame, falling to 0
    // on the completing frame, which reports as well.
    EXPECT_LT(m_Progress.front(), 1.0f);
    EXPECT_GT(m_Progress.front(), 0.99f);
    EXPECT_LE(m_Progress.back(), 0.0f);
    for (size_t i = 1; i < m_Progress.size(); ++i)
        ASSERT_LT(m_Progress[i], m_Progress[i - 1]);

    Frames(100);
    EXPECT_EQ(m_Completed, 1);
    EXPECT_NE(m_Object->GetComponent<Timer>(), nullptr) << "kept after its end";
}

TEST_F(TimerTest, LoopCountGivesTheNumberOfRuns)
{
    struct Case {
        int loop;
        int runs;
    };
    // The loop value is the total number of runs, not of repeats, and 0 counts as a single run.
    const Case cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loop);
        m_Completed = 0;
        Set(1, c.loop);
        m_Timer->Play();
        // Two seconds more than the runs need, so that a surplus run would show up in the count.
        Frames(kFramesPerSecond * (c.runs + 2));
        EXPECT_EQ(m_Completed, c.runs);
        EXPECT_FALSE(m_Timer->IsPlay());
    }
}

TEST_F(TimerTest, EndlessLoopRunsUntilStopped)
{
    Set(1, -1);
    m_Timer->Play();
    Frames(kFramesPerSecond * 5);
    EXPECT_EQ(m_Completed, 5);
    EXPECT_TRUE(m_Timer->IsPlay());
    m_Timer->Stop();
    const float remain = m_Timer->RemainTime();
    Frames(kFramesPerSecond * 3);
    EXPECT_EQ(m_Completed, 5);
    EXPECT_FALSE(m_Timer->IsPlay());
    EXPECT_EQ(m_Timer->RemainTime(), remain) << "Stop keeps what was left";
}

TEST_F(TimerTest, ZeroLengthEndlessTimerCompletesOncePerFrameInsteadOfRecursing)
{
    // With no length, each run ends the moment it begins, so an endless loop would never leave
    // Play. It is held to one completion per frame: one in Play and ten in the frames make 11.
    Set(0, -1);
    m_Timer->Play();
    EXPECT_EQ(m_Completed, 1) << "completes inside Play, then waits";
    Frames(10);
    EXPECT_EQ(m_Completed, 11);
    EXPECT_TRUE(m_Timer->IsPlay());
}

TEST_F(TimerTest, ZeroLengthCountedRunsAllCompleteInsidePlay)
{
    struct Case {
        int loop;
        int runs;
    };
    // A counted loop ends by itself, so its zero-length runs need not be spread over frames: a
    // loop of 3 completes three times before Play returns.
    const Case cases[] = {{0, 1}, {1, 1}, {3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loop);
        m_Completed = 0;
        Set(0, c.loop);
        m_Timer->Play();
        EXPECT_EQ(m_Completed, c.runs);
        EXPECT_FALSE(m_Timer->IsPlay());
        Frames(5);
        EXPECT_EQ(m_Completed, c.runs);
    }
}

// A handler may set its timer anew; the handler that is running must survive being replaced.
TEST_F(TimerTest, HandlersMayReplaceThemselvesWithSetTimer)
{
    std::vector<std::string> seen;
    // Captures too large for std::function's inline buffer, so a freed handler would be read from freed memory.
    const std::string completeTag(64, 'c');
    const std::string progressTag(64, 'p');
    // Lasts two frames, so the first one reports progress while the countdown is still running.
    // The handler then swaps in a timer of one frame without calling Play, and its completion
    // still arrives within the four frames below.
    m_Timer->SetTimer(
        1.0f / 32, {},
        [this, &seen, progressTag](float) {
            if (!seen.empty())
                return;
            m_Timer->SetTimer(1.0f / 64, [&seen] { seen.push_back("second"); }, {}, 1);
            // Reading the captured tag after SetTimer is the point of the test: it lives inside
            // the handler that was just replaced, so the timer must keep that handler alive until
            // it returns.
            seen.push_back(progressTag);
        },
        1);
    m_Timer->Play();
    Frames(4);
    EXPECT_EQ(seen, (std::vector<std::string>{progressTag, "second"}));

    seen.clear();
    m_Timer->SetTimer(
        1.0f / 64,
        [this, &seen, completeTag] {
            m_Timer->SetTimer(1, {});
            // The same check for a completion handler, whose captured tag is read after its
            // replacement.
            seen.push_back(completeTag);
        },
        {}, 1);
    m_Timer->Play();
    Frames(2);
    EXPECT_EQ(seen, std::vector<std::string>{completeTag});
}

TEST_F(TimerTest, PauseStopsTheCountdownAndItsProgress)
{
    Set(8, 1);
    m_Timer->Play();
    Frames(4 * kFramesPerSecond);
    m_Timer->Pause();
    const size_t reports = m_Progress.size();
    // A running timer reports on each counted frame, so an unchanged number of reports shows that
    // none of these frames was counted.
    Frames(3 * kFramesPerSecond);
    EXPECT_EQ(m_Progress.size(), reports);
    EXPECT_FLOAT_EQ(m_Timer->UsedTime(), 4);
    EXPECT_TRUE(m_Timer->IsPause());
    m_Timer->Resume();
    Frames(4 * kFramesPerSecond - 1);
    EXPECT_EQ(m_Completed, 0);
    Frames(1);
    // 4 s counted, 3 s paused and 4 s counted again.
    EXPECT_EQ(m_Completed, 1) << "11 s after the start";
    EXPECT_FLOAT_EQ(m_Timer->UsedTime(), 8);
}

TEST_F(TimerTest, GameTimeStandingStillHoldsTheCountdown)
{
    Set(1, 1);
    m_Timer->Play();
    m_Engine.SetTimeScale(0);
    Frames(5 * kFramesPerSecond);
    EXPECT_EQ(m_Completed, 0);
    // An exact comparison is right here, since steps of zero length take nothing off.
    EXPECT_EQ(m_Timer->RemainTime(), 1);
    m_Engine.SetTimeScale(1);
    Frames(kFramesPerSecond);
    EXPECT_EQ(m_Completed, 1);
}

TEST_F(TimerTest, AddTimeStaysWithinZeroAndMaxTime)
{
    Set(8, 1);
    m_Timer->Play();
    Frames(kFramesPerSecond);
    // 7 s are left, and adding 100 is cut back to the maximum of 8.
    m_Timer->AddTime(100);
    EXPECT_EQ(m_Timer->RemainTime(), 8);
    m_Timer->AddTime(-100);
    EXPECT_EQ(m_Timer->RemainTime(), 0);
    // Bringing the time to zero by hand does not complete the run; the next frame does that.
    EXPECT_EQ(m_Completed, 0);
    Frames(1);
    EXPECT_EQ(m_Completed, 1);
}

TEST_F(TimerTest, SettingsClampAsDocumented)
{
    Set(-5, 1);
    EXPECT_EQ(m_Timer->MaxTime(), 0);
    EXPECT_EQ(m_Timer->RemainTime(), 0);
    m_Timer->AddMaxTime(3);
    EXPECT_EQ(m_Timer->MaxTime(), 3);
    // 3 - 10 would be -7, which is held at 0.
    m_Timer->AddMaxTime(-10);
    EXPECT_EQ(m_Timer->MaxTime(), 0);
    m_Timer->ResetTime(2, 7);
    EXPECT_EQ(m_Timer->MaxTime(), 2);
    EXPECT_EQ(m_Timer->RemainTime(), 7) << "ResetTime does not clamp";
}

TEST_F(TimerTest, ANonFiniteDurationIsRefusedWithALogLine)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::function<void(Timer&)> call;
    };
    const Case cases[] = {
        {"SetTimer NaN", [](Timer& t) { t.SetTimer(kNaN, {}, {}, -1); }},
        {"SetTimer infinite", [](Timer& t) { t.SetTimer(kInf, {}, {}, -1); }},
        {"AddMaxTime NaN", [](Timer& t) { t.AddMaxTime(kNaN); }},
        {"AddMaxTime beyond the float range", [](Timer& t) { t.AddMaxTime(std::numeric_limits<float>::max()); }},
        {"AddTime NaN", [](Timer& t) { t.AddTime(kNaN); }},
        {"ResetTime NaN", [](Timer& t) { t.ResetTime(kNaN, 1); }},
        {"ResetTime remaining -infinity", [](Timer& t) { t.ResetTime(2, -kInf); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Completed = 0;
        m_Timer->Stop();
        // The largest float is needed for the AddMaxTime case: both operands are finite, but max +
        // max overflows to infinity.
        Set(std::numeric_limits<float>::max(), -1); // endless
        // Sets the remaining time apart from the maximum, so that a refused call which still
        // altered either value is noticed.
        m_Timer->ResetTime(std::numeric_limits<float>::max(), 0.5f);
        // Made after the set-up calls, so a captured line can only come from the call under test.
        engine::LogCapture log;
        c.call(*m_Timer);
        EXPECT_TRUE(log.Contains("not a finite number of seconds")) << "a log line";
        ASSERT_EQ(m_Timer->MaxTime(), std::numeric_limits<float>::max()) << "unchanged";
        ASSERT_EQ(m_Timer->RemainTime(), 0.5f);
        ASSERT_EQ(m_Timer->Loop(), -1);
    }
    // An endless timer whose length is not a number never spins inside Play.
    Set(0.5f, -1);
    // Refused, so the length stays 0.5 s and one second of frames completes two runs.
    m_Timer->ResetTime(kNaN, kNaN);
    ASSERT_EQ(m_Timer->MaxTime(), 0.5f);
    m_Timer->Play();
    Frames(kFramesPerSecond);
    EXPECT_EQ(m_Completed, 2);
}

TEST_F(TimerTest, PlayRestartsFromMaxTimeWithoutCompletingTheRunningOne)
{
    Set(2, 1);
    m_Timer->Play();
    Frames(kFramesPerSecond);
    m_Timer->Pause();
    // Drops the pause and the second already counted. The abandoned run never completes, so the
    // two seconds below bring exactly one completion.
    m_Timer->Play();
    EXPECT_FALSE(m_Timer->IsPause());
    EXPECT_EQ(m_Timer->RemainTime(), 2);
    EXPECT_EQ(m_Timer->UsedTime(), 0);
    Frames(2 * kFramesPerSecond);
    EXPECT_EQ(m_Completed, 1);
}

TEST_F(TimerTest, ACompletionHandlerMayPlayAgain)
{
    int runs = 0;
    m_Timer->SetTimer(1, [&] {
        // Play is called while the timer is still finishing its run, and that finish must not stop
        // the new one. Runs end at 1, 2 and 3 s; the third does not play again.
        if (++runs < 3)
            m_Timer->Play();
    });
    m_Timer->Play();
    Frames(5 * kFramesPerSecond);
    EXPECT_EQ(runs, 3);
    EXPECT_FALSE(m_Timer->IsPlay());
}

TEST_F(TimerTest, RemovesItselfAfterItsLastRunWhenAsked)
{
    Set(1, 2, true);
    m_Timer->Play();
    // The first of two runs ends here, and the component has to outlast it; only the last run
    // removes it.
    Frames(kFramesPerSecond);
    EXPECT_NE(m_Object->GetComponent<Timer>(), nullptr);
    Frames(kFramesPerSecond);
    EXPECT_EQ(m_Completed, 2);
    EXPECT_EQ(m_Object->GetComponent<Timer>(), nullptr);
}

} // namespace
