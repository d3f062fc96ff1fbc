/*
 * Drives the delayed-call service through a stepped engine and checks on which frame each callback
 * arrives. The fixture owns an engine, takes the manager singleton once that engine exists, and
 * moves time in whole frames, so a due moment can be named as a frame count. One-shot waits run on
 * game time or on ends of frame, while repeating timers run on real time and are told apart by
 * their callback. The closing tests cover the one-shot delay that is tied to a host component and
 * ends with it.
 */
#include "game/core/TimeManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/core/ExtensionMethod.h"
#include "tests/support/Frames.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using game::TimeManager;

// A power of two is exact in binary, so summed steps carry no rounding error and 0.5 s is exactly
// 32 frames.
constexpr float kStep = 1.0f / 64;
constexpr int kFramesPerSecond = 64;

class TimeManagerTest : public ::testing::Test {
protected:
    engine::Engine m_Engine;
    // Stays below m_Engine: members are initialised in declaration order, so the engine already
    // exists when Instance() runs.
    TimeManager* m_Manager = TimeManager::Instance();

    void Frames(int n) { testsupport::StepFrames(m_Engine, n, kStep); }

public:
    // Real seconds since start-up at each call of a callback.
    std::vector<double> m_Calls;
    // Public because a TEST_F body belongs to a derived class, where &TimeManagerTest::Tick would
    // not compile for a protected member.
    void Tick() { m_Calls.push_back(m_Engine.RealtimeSinceStartup()); }
};

TEST_F(TimeManagerTest, LivesOnItsOwnPersistentObject)
{
    EXPECT_EQ(m_Manager->GetObject()->Name(), "TimeManager");
    EXPECT_TRUE(m_Manager->GetObject()->IsPersistent());
}

TEST_F(TimeManagerTest, WaitForActionCountsGameTime)
{
    int calls = 0;
    m_Manager->WaitForAction(0.5f, [&] { ++calls; });
    // 31 frames make 31/64 s, about 0.484 s, so the wait is one frame short of due.
    Frames(kFramesPerSecond / 2 - 1);
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    Frames(kFramesPerSecond);
    EXPECT_EQ(calls, 1);

    m_Manager->WaitForAction(0.5f, [&] { ++calls; });
    m_Engine.SetTimeScale(0);
    // Five real seconds add no game time, so the whole half second is still to be served after the
    // scale returns to 1.
    Frames(5 * kFramesPerSecond);
    EXPECT_EQ(calls, 1) << "game time stands still";
    m_Engine.SetTimeScale(1);
    Frames(kFramesPerSecond / 2);
    EXPECT_EQ(calls, 2);
}

TEST_F(TimeManagerTest, AZeroWaitStillWaitsForTheNextFrame)
{
    int calls = 0;
    m_Manager->WaitForAction(0, [&] { ++calls; });
    // A negative wait counts as zero: neither call runs inside WaitForAction, and both run on the
    // next frame.
    m_Manager->WaitForAction(-1, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 2);
}

TEST_F(TimeManagerTest, FrameWaitsCountEndsOfFrame)
{
    int calls = 0;
    // A count of zero calls back before returning, so nothing is left to stop and the handle comes
    // back invalid.
    engine::RoutineHandle now = m_Manager->WaitForFrameAction(0, [&] { ++calls; });
    EXPECT_EQ(calls, 1) << "inside the call";
    EXPECT_FALSE(now.IsValid());
    m_Manager->WaitForFrameAction(3, [&] { ++calls; });
    Frames(2);
    EXPECT_EQ(calls, 1);
    Frames(1);
    EXPECT_EQ(calls, 2);
}

TEST_F(TimeManagerTest, StopCoroutineDropsTheCallAndClearsTheHandle)
{
    int calls = 0;
    engine::RoutineHandle handle = m_Manager->WaitForAction(0.1f, [&] { ++calls; });
    EXPECT_TRUE(handle.IsValid());
    m_Manager->StopCoroutine(handle);
    EXPECT_FALSE(handle.IsValid());
    // The first stop has already cleared the handle, so stopping twice must be harmless.
    m_Manager->StopCoroutine(handle);
    Frames(kFramesPerSecond);
    EXPECT_EQ(calls, 0);
}

TEST_F(TimeManagerTest, RepeatingTimersRunOnRealTimeAndEndAfterTheirCount)
{
    m_Engine.SetTimeScale(0);
    const game::Delegate<void()> tick(this, &TimeManagerTest::Tick);
    m_Manager->StartTimer(1, tick, 3);
    // The callback already has a timer, so this call changes nothing. Had it replaced the first,
    // calls would come every 0.25 s instead of at 1, 2 and 3 s.
    m_Manager->StartTimer(0.25f, tick, 10);
    EXPECT_EQ(m_Manager->Items().size(), 1u) << "one timer per callback";
    Frames(kFramesPerSecond * 5);
    EXPECT_EQ(m_Calls, (std::vector<double>{1, 2, 3}));
    EXPECT_TRUE(m_Manager->Items().empty());
}

TEST_F(TimeManagerTest, IgnoresTimersWithoutTimeOrCallback)
{
    m_Manager->StartTimer(0, game::Delegate<void()>(this, &TimeManagerTest::Tick));
    m_Manager->StartTimer(-1, game::Delegate<void()>(this, &TimeManagerTest::Tick));
    m_Manager->StartTimer(1, game::Delegate<void()>());
    EXPECT_TRUE(m_Manager->Items().empty());
}

TEST_F(TimeManagerTest, AnIntervalShorterThanAFrameCallsOncePerFrame)
{
    int calls = 0;
    // A 0.001 s interval falls due about 15 times within one 1/64 s frame. Missed turns are
    // dropped rather than caught up, so 10 frames give 10 calls.
    m_Manager->StartTimer(0.001f, game::Delegate<void()>([&] { ++calls; }));
    Frames(10);
    EXPECT_EQ(calls, 10);
}

TEST_F(TimeManagerTest, ClearTakesEffectAtTheEndOfTheNextStep)
{
    const game::Delegate<void()> tick(this, &TimeManagerTest::Tick);
    m_Manager->StartTimer(1, tick);
    Frames(kFramesPerSecond - 1);
    // The timer is due on frame 64 and this is after frame 63. Clear leaves the entry listed, so
    // that step still calls it once and only then removes it.
    m_Manager->Clear(tick);
    EXPECT_EQ(m_Manager->Items().size(), 1u);
    Frames(1);
    EXPECT_EQ(m_Calls.size(), 1u) << "due in that step, so called once more";
    EXPECT_TRUE(m_Manager->Items().empty());
    Frames(kFramesPerSecond * 2);
    EXPECT_EQ(m_Calls.size(), 1u);
}

TEST_F(TimeManagerTest, CallbacksMayStartAndClearTimers)
{
    int inner = 0;
    const game::Delegate<void()> innerTick([&] { ++inner; });
    // Starts a timer from inside a timer callback. The outer one ends at 0.5 s after its single
    // run, and the inner one, started at that moment, is due at 1 s.
    m_Manager->StartTimer(0.5f, game::Delegate<void()>([&] { m_Manager->StartTimer(0.5f, innerTick); }), 1);
    Frames(kFramesPerSecond / 2);
    EXPECT_EQ(m_Manager->Items().size(), 1u) << "the outer one ended, the inner one runs";
    Frames(kFramesPerSecond / 2);
    EXPECT_EQ(inner, 1);

    // innerTick was started without a count and is still listed, so ClearAll has to drop both it
    // and the timer whose callback is running.
    m_Manager->StartTimer(0.5f, game::Delegate<void()>([&] { m_Manager->ClearAll(); }));
    Frames(kFramesPerSecond);
    EXPECT_TRUE(m_Manager->Items().empty());
}

TEST_F(TimeManagerTest, ANonFiniteWaitOrIntervalIsRefusedWithALogLine)
{
    for (const float time : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(time);
        int calls = 0;
        engine::LogCapture log;
        EXPECT_FALSE(m_Manager->WaitForAction(time, [&] { ++calls; }).IsValid());
        m_Manager->StartTimer(time, game::Delegate<void()>([&] { ++calls; }));
        EXPECT_TRUE(m_Manager->Items().empty());
        Frames(kFramesPerSecond);
        EXPECT_EQ(calls, 0);
        // One line from WaitForAction and one from StartTimer; the capture is made anew in each
        // pass, so the count does not add up.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
        EXPECT_TRUE(log.Contains("not a finite number of seconds"));
    }
}

// Has no behaviour of its own; it only gives a delay something to be attached to.
struct Host : engine::Component {};

TEST(DelayToInvoke, CallsAfterGameTimeUnlessTheHostIsGone)
{
    engine::Engine engine;
    auto* kept = engine::Object::Create("kept")->AddComponent<Host>();
    auto* doomed = engine::Object::Create("doomed")->AddComponent<Host>();
    int keptCalls = 0, doomedCalls = 0;
    game::ExtensionMethod::DelayToInvoke(kept, [&] { ++keptCalls; }, 0.5f);
    game::ExtensionMethod::DelayToInvoke(doomed, [&] { ++doomedCalls; }, 0.5f);
    game::ExtensionMethod::DelayToInvoke(kept, nullptr, 0.1f);
    // Destroyed before the first step, so the pending delay has to go with its host.
    engine::Object::Destroy(doomed->GetObject());
    // 33 frames are about 0.516 s, one frame past the 0.5 s delay.
    for (int i = 0; i < 33; ++i)
        engine.Step(kStep);
    EXPECT_EQ(keptCalls, 1);
    EXPECT_EQ(doomedCalls, 0);
}

TEST(DelayToInvoke, ANonFiniteDelayIsRefusedWithALogLine)
{
    engine::Engine engine;
    auto* host = engine::Object::Create("host")->AddComponent<Host>();
    int calls = 0;
    engine::LogCapture log;
    EXPECT_FALSE(game::ExtensionMethod::DelayToInvoke(host, [&] { ++calls; }, std::numeric_limits<float>::quiet_NaN())
                     .IsValid());
    EXPECT_FALSE(game::ExtensionMethod::DelayToInvoke(host, [&] { ++calls; }, -std::numeric_limits<float>::infinity())
                     .IsValid());
    for (int i = 0; i < 10; ++i)
        engine.Step(kStep);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains("not a finite number of seconds"));
}

} // namespace
