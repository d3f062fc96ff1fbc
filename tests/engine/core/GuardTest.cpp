/*
 * Makes game code throw from many places the engine calls into, and checks that the frame loop
 * survives and the log tells where and what was thrown. A table pairs each place with a function
 * that plants the throwing code; one test runs the whole table twice, once per kind of exception,
 * against a fresh engine. A healthy component beside the faulty code counts its updates, which
 * shows whether a frame was cut short. Two further tests check that one failing callback does not
 * keep its neighbours from being called.
 */
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace {

using engine::Component;
using engine::Engine;
using engine::Object;

enum class Throws { Standard, Other };

// What the game code throws in one case: a standard exception, or something that is not one.
[[noreturn]] void Throw(Throws kind)
{
    if (kind == Throws::Standard)
        throw std::runtime_error("boom");
    // An int does not derive from std::exception, so a handler for that class alone would let it
    // through. It has no message either, so the log can only name its type.
    throw 7;
}

// The healthy bystander: if an exception cut a frame short before its turn, its count would fall
// behind the number of steps.
class Counter : public Component {
public:
    int updates = 0;

protected:
    void Update() override { ++updates; }
};

// Throws from the lifecycle callback it is told to.
class Faulty : public Component {
public:
    Faulty(std::string where, Throws kind) : m_Where(std::move(where)), m_Kind(kind) {}

protected:
    void Awake() override { MaybeThrow("Awake"); }
    void Start() override { MaybeThrow("Start"); }
    void Update() override { MaybeThrow("Update"); }
    void LateUpdate() override { MaybeThrow("LateUpdate"); }
    void OnDisable() override { MaybeThrow("OnDisable"); }
    void OnDestroy() override { MaybeThrow("OnDestroy"); }
    void OnApplicationPause(bool) override { MaybeThrow("OnApplicationPause"); }

private:
    // Each callback passes its own name, so only the one chosen at construction throws and the
    // rest return normally.
    void MaybeThrow(const char* where)
    {
        if (m_Where == where)
            Throw(m_Kind);
    }
    std::string m_Where;
    Throws m_Kind;
};

class FaultyService : public engine::EngineSubsystem {
public:
    void OnPhase(engine::FramePhase phase) override
    {
        // Throwing in one phase only leaves the other phases of the same frame to show that they
        // still run.
        if (phase == engine::FramePhase::Tweens)
            Throw(kind);
    }
    Throws kind = Throws::Standard;
};

engine::Routine FailAfterAFrame(Throws kind)
{
    // A routine runs up to its first wait inside StartRoutine. Waiting a frame first moves the
    // throw into Engine::Step, where the scheduler resumes it.
    co_await engine::NextFrame{};
    Throw(kind);
}

struct GuardCase {
    const char* name;
    // Sets up game code that throws within the next frames; `host` is a live component to hang it on.
    std::function<void(Component& host, Throws kind)> arrange;
    const char* logged; // a fragment of the error line: where it threw
};

// Not every case waits for a frame: AddComponent calls Awake at once on an active object, so the
// "Awake" case already throws while it is being arranged. The last column is matched against the
// log and need not equal the case name.
const GuardCase kCases[] = {
    {"Awake", [](Component&, Throws k) { Object::Create("faulty")->AddComponent<Faulty>("Awake", k); }, "Awake"},
    {"Start", [](Component&, Throws k) { Object::Create("faulty")->AddComponent<Faulty>("Start", k); }, "Start"},
    {"Update", [](Component&, Throws k) { Object::Create("faulty")->AddComponent<Faulty>("Update", k); }, "Update"},
    {"LateUpdate", [](Component&, Throws k) { Object::Create("faulty")->AddComponent<Faulty>("LateUpdate", k); },
     "LateUpdate"},
    {"OnDestroy",
     [](Component&, Throws k) { Object::Destroy(Object::Create("faulty")->AddComponent<Faulty>("OnDestroy", k)); },
     "OnDestroy"},
    {"OnDisable",
     [](Component&, Throws k) { Object::Destroy(Object::Create("faulty")->AddComponent<Faulty>("OnDisable", k)); },
     "OnDisable"},
    {"posted action", [](Component&, Throws k) { engine::MainThread::Post([k] { Throw(k); }); }, "Posted action"},
    {"delayed call", [](Component& host, Throws k) { host.Invoke("later", 0, [k] { Throw(k); }); }, "later"},
    {"routine", [](Component& host, Throws k) { host.StartRoutine(FailAfterAFrame(k)); }, "Routine"},
    {"routine wait condition",
     [](Component& host, Throws k) {
         // The kind goes in as a parameter because a coroutine copies its parameters into its own
         // frame. A capture would live in the lambda, here a temporary that is gone when the
         // statement ends, before later frames test the condition.
         host.StartRoutine([](Throws kind) -> engine::Routine {
             co_await engine::WaitUntil{[kind]() -> bool { Throw(kind); }};
         }(k));
     },
     "Routine wait"},
    {"tween update",
     [](Component&, Throws k) {
         engine::Tweens::To<float>([] { return 0.0f; }, [](float) {}, 1, 1).OnUpdate([k] { Throw(k); });
     },
     "Tween"},
    {"tween setter",
     [](Component&, Throws k) { engine::Tweens::To<float>([] { return 0.0f; }, [k](float) { Throw(k); }, 1, 1); },
     "Tween setter"},
    {"tween getter",
     [](Component&, Throws k) { engine::Tweens::To<float>([k]() -> float { Throw(k); }, [](float) {}, 1, 1); },
     "Tween getter"},
    {"tween ease curve",
     [](Component&, Throws k) {
         engine::Tweens::To<float>([] { return 0.0f; }, [](float) {}, 1, 1).SetEase([k](float) -> float { Throw(k); });
     },
     "ease"},
    {"sequence callback",
     [](Component&, Throws k) { engine::Tweens::NewSequence().AppendCallback([k] { Throw(k); }); },
     "Sequence callback"},
    {"tween kill callback",
     [](Component&, Throws k) {
         // Kill() is called while arranging, before the first step, so the exception must be
         // contained outside a frame as well.
         engine::Tweens::To<float>([] { return 0.0f; }, [](float) {}, 1, 1).OnKill([k] { Throw(k); }).Kill();
     },
     "Tween"},
    {"engine service", [](Component&, Throws k) { Engine::Get<FaultyService>().kind = k; }, "Engine service"},
    {"load completion",
     [](Component&, Throws k) {
         // The text does not exist, but a failed load still completes and calls its callbacks.
         engine::Resources::LoadTextAsync("no/such/text")->OnCompleted([k](engine::AsyncOperation&) { Throw(k); });
     },
     "Load"},
};

// Game code that throws, wherever the engine calls it, is logged with where it was, and the frames go on.
TEST(Guard, GameCodeThatThrowsIsLoggedAndTheFramesGoOn)
{
    for (Throws kind : {Throws::Standard, Throws::Other}) {
        for (const auto& c : kCases) {
            SCOPED_TRACE(std::string(c.name) + (kind == Throws::Standard ? " (standard)" : " (other)"));
            // A new engine and a new capture for each case keep objects and log lines of one case
            // from satisfying the checks of the next.
            Engine engine;
            engine::LogCapture log;
            Counter* counter = Object::Create("counter")->AddComponent<Counter>();
            c.arrange(*counter, kind);
            // Four frames leave room for throws that come late, such as a routine that first waits
            // a frame, and for whole frames after them.
            for (int i = 0; i < 4; ++i)
                EXPECT_NO_THROW(engine.Step(0.02f));
            // The engine must also leave its in-frame state when a callback inside the frame
            // threw.
            EXPECT_FALSE(engine.InFrame());
            EXPECT_EQ(counter->updates, 4) << "a frame was lost";
            EXPECT_TRUE(log.Contains(c.logged)) << "no line says where it threw";
            // For the thrown 7 the line must carry the type name, "int", as there is no message to
            // print.
            EXPECT_TRUE(log.Contains(kind == Throws::Standard ? "boom" : "int")) << "no line says what was thrown";
        }
    }
}

TEST(Guard, PauseCallbackThatThrowsStillReachesTheOthers)
{
    Engine engine;
    engine::LogCapture log;
    // Created before the listener because callbacks go out in creation order; the throw therefore
    // comes first and could block the listener's call.
    Object::Create("faulty")->AddComponent<Faulty>("OnApplicationPause", Throws::Other);
    struct Listener : Component {
        int pauses = 0;
        void OnApplicationPause(bool) override { ++pauses; }
    };
    auto* listener = Object::Create("listener")->AddComponent<Listener>();
    EXPECT_NO_THROW(engine.SetApplicationPaused(true));
    EXPECT_EQ(listener->pauses, 1);
    EXPECT_TRUE(log.Contains("OnApplicationPause"));
}

// One failing completion callback does not keep the others of the same load from running.
TEST(Guard, EveryCompletionCallbackRunsWhenOneThrows)
{
    Engine engine;
    engine::LogCapture log;
    int ran = 0;
    auto request = engine::Resources::LoadTextAsync("no/such/text");
    // Registered ahead of the counting callback, so that the failure comes before the one that
    // must still run.
    request->OnCompleted([](engine::AsyncOperation&) { throw std::runtime_error("first"); });
    request->OnCompleted([&](engine::AsyncOperation&) { ++ran; });
    for (int i = 0; i < 3; ++i)
        engine.Step(0.02f);
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(ran, 1);
}

} // namespace
