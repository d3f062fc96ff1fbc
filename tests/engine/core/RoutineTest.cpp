/*
 * Checks how coroutines started on a component are suspended, resumed and ended by the engine's
 * frames. Tests start a routine, step the engine a known number of frames, and count or list what
 * ran in between. A routine runs to its first wait inside StartRoutine; after that only Step moves
 * it on. Its life is tied to its component, so stopping, deactivating or destroying the host ends
 * it. Delayed calls follow the same rules and are covered here too.
 */
#include "engine/core/AsyncOperation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "tests/support/Frames.h"

#include <gtest/gtest.h>

#include <limits>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace engine;

// Adds nothing of its own; routines and delayed calls need a component to belong to.
class Host : public Component {};

class RoutineTest : public ::testing::Test {
protected:
    // Must be declared before the host: members are initialised in order, and creating an object
    // needs a live engine.
    Engine m_Engine;
    Host* m_Host = Object::Create("host")->AddComponent<Host>();
    std::vector<std::string> m_Log;

    void Steps(int n, float dt = 0.02f) { testsupport::StepFrames(m_Engine, n, dt); }
};

TEST_F(RoutineTest, FirstStepRunsInsideStart)
{
    // The lambda is kept in a variable because its captures live in it, not in the coroutine. The
    // routine reads them again after it resumes, so the lambda must outlive the routine's last
    // step.
    auto body = [this]() -> Routine {
        m_Log.push_back("first");
        co_await NextFrame{};
        m_Log.push_back("second");
    };
    RoutineHandle h = m_Host->StartRoutine(body());
    EXPECT_EQ(m_Log, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(h.IsRunning());
    m_Engine.Step(0.02f);
    EXPECT_EQ(m_Log, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, GameSecondsStandStillAtTimeScaleZeroButRealSecondsRun)
{
    int game = 0, real = 0;
    auto gameWait = [&]() -> Routine {
        co_await WaitForSeconds{0.5f};
        ++game;
    };
    auto realWait = [&]() -> Routine {
        co_await WaitForSecondsRealtime{0.5f};
        ++real;
    };
    m_Host->StartRoutine(gameWait());
    m_Host->StartRoutine(realWait());
    m_Engine.SetTimeScale(0);
    // 50 steps of 0.02 s are one real second, past the 0.5 s wait, while game time does not move
    // at all.
    Steps(50);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 1);
    m_Engine.SetTimeScale(1);
    // 24 steps make 0.48 s of game time, just short of the wait, so the next step has to end it.
    Steps(24);
    EXPECT_EQ(game, 0);
    Steps(1);
    EXPECT_EQ(game, 1) << "0.5 s of game time is exactly 25 steps of 0.02 s";
}

TEST_F(RoutineTest, ZeroSecondWaitStillWaitsForTheNextFrame)
{
    int done = 0;
    auto body = [&]() -> Routine {
        // Even a wait of zero suspends, so the code after it does not run inside StartRoutine.
        co_await WaitForSeconds{0};
        ++done;
    };
    m_Host->StartRoutine(body());
    EXPECT_EQ(done, 0);
    m_Engine.Step(0.02f);
    EXPECT_EQ(done, 1);
}

// Waits too long for the microsecond clock must not wrap round and end at once.
TEST_F(RoutineTest, HugeWaitsAndDelaysNeverEndEarly)
{
    int done = 0, called = 0;
    // 1e13 seconds are 1e19 microseconds, above the largest 64-bit signed value of about 9.2e18.
    // Infinity has no integer value at all.
    for (const float seconds : {1e13f, 1e30f, std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity()}) {
        auto body = [&, seconds]() -> Routine {
            co_await WaitForSeconds{seconds};
            ++done;
        };
        m_Host->StartRoutine(body());
        m_Host->Invoke("huge", seconds, [&] { ++called; });
    }
    Steps(10);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(called, 0);
}

TEST_F(RoutineTest, EndOfFrameResumesOncePerFrame)
{
    int ticks = 0;
    auto body = [&]() -> Routine {
        // The routine never ends by itself; it stops with its host. Its first wait is reached
        // inside StartRoutine, so three frames give exactly three ticks.
        while (true) {
            co_await WaitForEndOfFrame{};
            ++ticks;
        }
    };
    m_Host->StartRoutine(body());
    Steps(3);
    EXPECT_EQ(ticks, 3);
}

TEST_F(RoutineTest, ConditionAndAsyncOperationWaits)
{
    bool flag = false;
    auto op = std::make_shared<AsyncOperation>();
    std::vector<std::string> order;
    auto body = [&]() -> Routine {
        co_await WaitUntil{[&] { return flag; }};
        order.push_back("flag");
        co_await op;
        order.push_back("op");
    };
    m_Host->StartRoutine(body());
    Steps(3);
    EXPECT_TRUE(order.empty());
    // The flag changes between frames, and the condition is noticed by the next Step. The routine
    // then waits on the operation within that same step.
    flag = true;
    Steps(1);
    EXPECT_EQ(order, (std::vector<std::string>{"flag"}));
    // Completing the operation does not resume the waiting routine by itself; that happens in the
    // next Step.
    op->Complete();
    Steps(1);
    EXPECT_EQ(order, (std::vector<std::string>{"flag", "op"}));
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheCallerGoesOn)
{
    auto inner = [this]() -> Routine {
        m_Log.push_back("inner start");
        co_await NextFrame{};
        m_Log.push_back("inner end");
    };
    auto outer = [&]() -> Routine {
        m_Log.push_back("outer start");
        // The inner routine starts at once, within the caller's own step. When it ends, the caller
        // goes on in the same frame, without losing one.
        co_await inner();
        m_Log.push_back("outer end");
    };
    m_Host->StartRoutine(outer());
    EXPECT_EQ(m_Log, (std::vector<std::string>{"outer start", "inner start"}));
    m_Engine.Step(0.02f);
    EXPECT_EQ(m_Log, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
}

TEST_F(RoutineTest, StoppedRoutinesNeverResume)
{
    int resumed = 0;
    auto body = [&]() -> Routine {
        co_await NextFrame{};
        ++resumed;
    };
    RoutineHandle a = m_Host->StartRoutine(body());
    m_Host->StartRoutine(body());
    // Two routines share the counter and only this one is stopped, so a count of 1 shows that the
    // other still ran.
    m_Host->StopRoutine(a);
    EXPECT_FALSE(a.IsValid());
    m_Engine.Step(0.02f);
    EXPECT_EQ(resumed, 1);

    m_Host->StartRoutine(body());
    m_Host->StartRoutine(body());
    m_Host->StopAllRoutines();
    m_Engine.Step(0.02f);
    EXPECT_EQ(resumed, 1);
}

TEST_F(RoutineTest, RoutineMayStopAndRestartItsOwnComponentsRoutines)
{
    // The way a countdown replays itself: stop everything on the component, start afresh, from inside.
    int runs = 0;
    // A std::function is needed because the body calls itself, and a lambda held by auto cannot
    // name itself in its own initialiser.
    std::function<Routine()> body = [&]() -> Routine {
        ++runs;
        co_await NextFrame{};
        if (runs < 3) {
            // This also stops the routine that is executing the call, yet the code after it must
            // still run and start the new one. Runs go from 1 at the start to 2 in the first frame
            // and 3 in the second; the third frame ends the chain.
            m_Host->StopAllRoutines();
            m_Host->StartRoutine(body());
        }
    };
    m_Host->StartRoutine(body());
    Steps(5);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(m_Engine.Scheduler().RunningCount(), 0u);
}

TEST_F(RoutineTest, RoutinesEndWithTheirComponentAndOnDeactivation)
{
    int resumed = 0;
    auto body = [&]() -> Routine {
        while (true) {
            co_await NextFrame{};
            ++resumed;
        }
    };
    Object* o = Object::Create("o");
    auto* host = o->AddComponent<Host>();
    host->StartRoutine(body());
    m_Engine.Step(0.02f);
    EXPECT_EQ(resumed, 1);
    // Deactivation ends the routine for good. Activating the object again does not revive it, or
    // the count below would reach 3.
    o->SetActive(false);
    m_Engine.Step(0.02f);
    EXPECT_EQ(resumed, 1);

    o->SetActive(true);
    LogCapture capture;
    host->StartRoutine(body());
    // The destroy waits for the end of the frame, so the new routine is resumed once more in the
    // first step.
    Object::Destroy(o);
    m_Engine.Step(0.02f);
    m_Engine.Step(0.02f);
    EXPECT_EQ(resumed, 2) << "resumed once in the frame of the destroy, then never";

    o = Object::Create("inactive");
    o->SetActive(false);
    // A component on an inactive object cannot run routines: the call gives back an invalid handle
    // and logs a line.
    RoutineHandle refused = o->AddComponent<Host>()->StartRoutine(body());
    EXPECT_FALSE(refused.IsValid());
    EXPECT_TRUE(capture.Contains("inactive"));
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineWithALogLine)
{
    LogCapture capture;
    auto body = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    };
    m_Host->StartRoutine(body());
    m_Engine.Step(0.02f);
    EXPECT_TRUE(capture.Contains("boom"));
    EXPECT_EQ(m_Engine.Scheduler().RunningCount(), 0u);
}

TEST_F(RoutineTest, NamedDelayedCalls)
{
    std::vector<std::string> calls;
    // At 0.02 s a frame, 0.1 s falls due in the fifth frame and 0.04 s in the second.
    m_Host->Invoke("late", 0.1f, [&] { calls.push_back("late"); });
    m_Host->Invoke("early", 0.04f, [&] { calls.push_back("early"); });
    m_Host->Invoke("cancelled", 0.04f, [&] { calls.push_back("cancelled"); });
    EXPECT_TRUE(m_Host->IsInvoking("late"));
    m_Host->CancelInvoke("cancelled");
    EXPECT_FALSE(m_Host->IsInvoking("cancelled"));
    Steps(1);
    EXPECT_TRUE(calls.empty());
    Steps(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"early"}));
    m_Engine.SetTimeScale(0);
    Steps(10);
    EXPECT_EQ(calls.size(), 1u) << "delayed calls count game time";
    m_Engine.SetTimeScale(1);
    // Two frames ran before the pause and the ten paused ones do not count, so three more make the
    // five that "late" needs.
    Steps(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "late"}));
    EXPECT_FALSE(m_Host->IsInvoking());

    m_Host->Invoke("gone", 0.1f, [&] { calls.push_back("gone"); });
    // The host is gone after the next step, so m_Host must not be used from there on.
    Object::Destroy(m_Host->GetObject());
    Steps(10);
    EXPECT_EQ(calls.size(), 2u) << "a delayed call dies with its component";
}

} // namespace
