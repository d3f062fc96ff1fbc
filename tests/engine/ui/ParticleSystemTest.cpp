/*
 * Drives a particle system frame by frame and checks its life cycle: playing, emitting, stopping,
 * pausing, restarting, and the notices sent at the end. The fixture prepares a one-second,
 * non-looping system with a burst of five and no steady rate, and each test adjusts it before
 * calling Play. Time moves only through Steps, which numbers the frames, so a stop notice can be
 * pinned to the frame in which it arrived. With steps of 0.25 a particle is born at age zero in
 * the frame that emits it and starts ageing in the next one.
 */
#include "engine/ui/ParticleSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "tests/support/Frames.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace engine;

// Counts the stopped notices its object's particle system sends it.
class StopCounter : public Component, public ParticleSystemStoppedHandler {
public:
    int count = 0;
    void OnParticleSystemStopped() override { ++count; }
};

using Caller = testsupport::FrameCaller;

class ParticleSystemTest : public ::testing::Test {
protected:
    ParticleSystemTest()
    {
        m_Object = Object::Create("effect");
        m_System = m_Object->AddComponent<ParticleSystem>();
        m_System->Stop(true); // played on awake; each test sets it up first
        m_System->SetLoop(false);
        m_System->SetDuration(1);
        m_System->SetRateOverTime(0);
        m_System->AddBurst(0, 5);
        m_System->SetStartLifetime(0.5f);
        m_System->SetStartSpeed(100);
        m_System->AddStoppedListener([this] { m_StoppedAt.push_back(m_Steps); });
        // Calls the engine directly instead of Steps, so m_Steps stays at 0. Without this frame
        // and the clear after it, the notice caused by Stop(true) above would show up in the first
        // test step.
        m_Engine.Step(0.25f); // components start; the stop notice of the set-up goes out here
        m_StoppedAt.clear();
    }

    void Steps(int n, float dt = 0.25f)
    {
        for (int i = 0; i < n; ++i) {
            // Counts before stepping, so a listener that runs inside the frame records that
            // frame's own number, starting from 1.
            ++m_Steps;
            m_Engine.Step(dt);
        }
    }

    Engine m_Engine;
    Object* m_Object = nullptr;
    ParticleSystem* m_System = nullptr;
    int m_Steps = 0;
    std::vector<int> m_StoppedAt; // step numbers at which the stopped listener ran
};

TEST_F(ParticleSystemTest, TheStoppedNoticeComesOnceAfterTheCycleEndsAndTheLastSparkDies)
{
    struct Case {
        const char* name;
        float lifetime;
        float duration;
        // The later of two events sets this: the cycle ends in step duration / 0.25, and the burst
        // from step 1 dies in step 1 + lifetime / 0.25. For a lifetime of 2 and a duration of 1
        // these are steps 4 and 9, so the notice comes in step 9.
        int noticeStep;
    };
    const Case cases[] = {
        {"sparks die first: the end of the cycle decides", 0.5f, 1, 4},
        {"sparks outlive the cycle", 2, 1, 9},
        {"short cycle, short sparks", 0.25f, 0.25f, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_StoppedAt.clear();
        m_Steps = 0;
        m_System->SetStartLifetime(c.lifetime);
        m_System->SetDuration(c.duration);
        m_System->Play();

        // Stops one frame short to show that the notice is not early. The three steps that follow
        // cover the notice frame and two more, in which a second notice would be caught.
        Steps(c.noticeStep - 1);
        EXPECT_TRUE(m_System->IsPlaying());
        EXPECT_TRUE(m_StoppedAt.empty());
        Steps(3);
        EXPECT_TRUE(m_System->IsStopped());
        EXPECT_EQ(m_StoppedAt, std::vector<int>{c.noticeStep});
    }
}

TEST_F(ParticleSystemTest, BurstsAndRateEmitOverTheCycle)
{
    m_System->SetStartLifetime(10);
    m_System->SetRateOverTime(10);
    m_System->AddBurst(0.5f, 3);
    m_System->Play();
    Steps(1);
    // A quarter second at 10 per second is 2.5 particles, of which two are out. The half is
    // carried over: after two steps the rate has given five in total, not four.
    EXPECT_EQ(m_System->ParticleCount(), 5u + 2u) << "the first burst and a quarter second of rate";
    Steps(1);
    EXPECT_EQ(m_System->ParticleCount(), 5u + 3u + 5u);
    Steps(2);
    EXPECT_EQ(m_System->ParticleCount(), 5u + 3u + 10u);
    // Four steps reach the one-second duration, so emission ends, while the lifetime of 10 keeps
    // the particles alive and countable.
    EXPECT_FALSE(m_System->IsEmitting());
    Steps(4);
    EXPECT_EQ(m_System->ParticleCount(), 5u + 3u + 10u) << "a cycle that does not loop emits once";
}

TEST_F(ParticleSystemTest, ALoopingSystemBurstsEveryCycleAndNeverStopsByItself)
{
    m_System->SetLoop(true);
    m_System->Play();
    int bursts = 0;
    size_t last = 0;
    for (int i = 0; i < 12; ++i) {
        Steps(1);
        // A rise in the count marks a burst. This works because the 0.5 lifetime empties the
        // system between bursts: the burst of step 1 is gone in step 3, and the next comes in step
        // 4, when time reaches one second.
        bursts += m_System->ParticleCount() > last;
        last = m_System->ParticleCount();
    }
    EXPECT_EQ(bursts, 4) << "at 0, 1, 2 and 3 seconds";
    EXPECT_TRUE(m_System->IsEmitting());
    EXPECT_TRUE(m_StoppedAt.empty());
}

TEST_F(ParticleSystemTest, StopLetsSparksLiveOutAndStopWithClearEndsAtOnce)
{
    m_System->SetLoop(true);
    m_System->Play();
    Steps(1);
    // A plain Stop ends emission only. The system goes on playing until the burst born in step 1
    // dies in step 3, and that is when the notice is sent.
    m_System->Stop();
    EXPECT_TRUE(m_System->IsPlaying());
    EXPECT_FALSE(m_System->IsEmitting());
    EXPECT_EQ(m_System->ParticleCount(), 5u);
    Steps(1);
    EXPECT_TRUE(m_StoppedAt.empty());
    Steps(1);
    EXPECT_TRUE(m_System->IsStopped());
    EXPECT_EQ(m_StoppedAt, std::vector<int>{3});

    m_System->Play();
    Steps(1);
    // Stop(true) changes the state at once, but its notice waits for the next frame. The call
    // follows step 4, so the listener records 5, and the extra step shows that it is not repeated.
    m_System->Stop(true);
    EXPECT_TRUE(m_System->IsStopped());
    EXPECT_EQ(m_System->ParticleCount(), 0u);
    EXPECT_EQ(m_StoppedAt, std::vector<int>{3}) << "the notice goes out in the next step";
    Steps(2);
    EXPECT_EQ(m_StoppedAt, (std::vector<int>{3, 5}));
}

TEST_F(ParticleSystemTest, RestartClearsAndStartsOverWithoutAStoppedNotice)
{
    m_System->SetStartLifetime(10);
    m_System->Play();
    Steps(2);
    // Speed zero marks the new run: its particles stay at the origin, while those of the old run
    // had already moved 100 * 0.25 = 25 units.
    m_System->SetStartSpeed(0);
    m_System->Restart();
    EXPECT_TRUE(m_System->IsPlaying());
    EXPECT_EQ(m_System->ParticleCount(), 0u);
    EXPECT_FLOAT_EQ(m_System->Time(), 0);
    Steps(1);
    EXPECT_EQ(m_System->ParticleCount(), 5u);
    for (const Particle& p : m_System->Particles())
        EXPECT_EQ(p.position, Vector3(0, 0, 0)) << "fresh sparks of the new run";
    // Restart clears particles as Stop(true) does, yet it must not be reported as a stop.
    EXPECT_TRUE(m_StoppedAt.empty());
}

TEST_F(ParticleSystemTest, ClearWhileEmittingKeepsPlaying)
{
    m_System->SetLoop(true);
    m_System->Play();
    Steps(1);
    m_System->Clear();
    EXPECT_EQ(m_System->ParticleCount(), 0u);
    EXPECT_TRUE(m_System->IsEmitting());
    // Clear drops the particles but leaves the clock running. The next burst comes when the cycle
    // wraps in step 4, and its particles are still alive in step 5.
    Steps(4);
    EXPECT_EQ(m_System->ParticleCount(), 5u);
    EXPECT_TRUE(m_StoppedAt.empty());
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameSparksAndTheSharedGeneratorIsUntouched)
{
    auto sparks = [this](uint64_t seed) {
        m_System->SetStartSpeed({50, 150});
        m_System->SetStartSize({2, 8});
        m_System->SetStartColor(Color(1, 0, 0), Color(0, 0, 1));
        m_System->SetRandomSeed(seed);
        m_System->Restart();
        Steps(1);
        return m_System->Particles();
    };
    // Notes the shared generator's first draw for this seed, then seeds it again. The same value
    // can come out after the three runs only if none of them drew from it.
    Random::Seed(7);
    const uint32_t expectedDraw = Random::NextUInt();
    Random::Seed(7);

    const auto a = sparks(1);
    const auto b = sparks(1);
    const auto c = sparks(2);

    EXPECT_EQ(Random::NextUInt(), expectedDraw);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].velocity, b[i].velocity);
        EXPECT_EQ(a[i].startSize, b[i].startSize);
        EXPECT_EQ(a[i].startColor, b[i].startColor);
        EXPECT_GE(a[i].startSize, 2);
        EXPECT_LE(a[i].startSize, 8);
        const float speed = a[i].velocity.Length();
        // The speed is measured back from a velocity vector, so rounding may carry it slightly
        // past the limits. The size is compared without such slack.
        EXPECT_GE(speed, 50 - 1e-3f);
        EXPECT_LE(speed, 150 + 1e-3f);
    }
    EXPECT_NE(a[0].velocity, c[0].velocity);
}

TEST_F(ParticleSystemTest, SparksFlyAlongTheShapeAndFallWithGravity)
{
    m_System->SetStartLifetime(10);
    m_System->SetShape(0, 0, 10); // straight along +x, from 10 units out
    m_System->SetGravity({0, -200});
    m_System->Play();
    Steps(1);
    ASSERT_EQ(m_System->ParticleCount(), 5u);
    EXPECT_EQ(m_System->Particles()[0].position, Vector3(10, 0, 0));
    // The first step only emits, so two more give half a second of flight: 10 + 100 * 0.5 = 60
    // along x. Gravity has no x part, so that value is firm, while for y only the direction of the
    // fall is checked.
    Steps(2);
    const Particle& p = m_System->Particles()[0];
    EXPECT_FLOAT_EQ(p.position.x, 10 + 100 * 0.5f);
    EXPECT_LT(p.position.y, 0);
    EXPECT_LT(p.velocity.y, 0);
}

TEST_F(ParticleSystemTest, WorldParticlesFollowTheObjectAndFadeOverTheirLife)
{
    m_System->SetStartLifetime(1);
    m_System->SetStartSpeed(0);
    m_System->SetStartSize(4);
    // Shape angle 90 puts the particles 10 units above the object. Together with the object's
    // offset that is (5, 10) in the panel; scaled by 2 and moved by (100, 200) it becomes (110,
    // 220).
    m_System->SetShape(90, 0, 10);
    m_System->SetStartColor(Color(1, 0.5f, 0, 1));
    m_System->SetColorOverLifetime(Color(1, 1, 1, 1), Color(1, 1, 1, 0));
    m_System->SetSizeOverLifetime(1, 0);
    Object* parent = Object::Create("panel");
    parent->GetTransform()->SetLocalPosition({100, 200, 0});
    parent->GetTransform()->SetLocalScale({2, 2, 1});
    m_Object->SetParent(parent, false);
    m_Object->GetTransform()->SetLocalPosition({5, 0, 0});

    m_System->Play();
    Steps(1); // born
    Steps(2); // half their life
    const auto quads = m_System->WorldParticles();
    ASSERT_EQ(quads.size(), 5u);
    EXPECT_NEAR(quads[0].position.x, 110, 1e-4);
    EXPECT_NEAR(quads[0].position.y, 220, 1e-4);
    // Start size 4, halved at half the lifetime, then doubled by the panel's scale. The colour
    // over lifetime multiplies the start colour, so green stays at 0.5 while alpha falls to 0.5.
    EXPECT_FLOAT_EQ(quads[0].size, 4 * 0.5f * 2);
    EXPECT_FLOAT_EQ(quads[0].color.a, 0.5f);
    EXPECT_FLOAT_EQ(quads[0].color.g, 0.5f);
}

TEST_F(ParticleSystemTest, StopActionsRunWhenTheSystemHasStopped)
{
    struct Case {
        const char* name;
        ParticleStopAction action;
        int notices;
        bool active;
        bool destroyed;
    };
    const Case cases[] = {
        {"none", ParticleStopAction::None, 0, true, false},
        {"callback", ParticleStopAction::Callback, 1, true, false},
        {"disable", ParticleStopAction::Disable, 0, false, false},
        {"destroy", ParticleStopAction::Destroy, 0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Object* object = Object::Create("burst");
        auto* system = object->AddComponent<ParticleSystem>();
        auto* counter = object->AddComponent<StopCounter>();
        system->SetLoop(false);
        system->SetDuration(0.25f);
        system->SetStartLifetime(0.25f);
        system->SetStopAction(c.action);
        Ref<Object> ref(object);
        // Cycle and particles last 0.25 each, so the system has stopped by the second step; four
        // leave room for the stop action to take effect.
        Steps(4);
        // Has to be an ASSERT: if the object were gone unexpectedly, the lines below would read
        // through dangling pointers.
        ASSERT_EQ(static_cast<bool>(ref), !c.destroyed);
        if (!c.destroyed) {
            EXPECT_EQ(counter->count, c.notices);
            EXPECT_EQ(object->ActiveSelf(), c.active);
            Object::Destroy(object);
        }
    }
}

TEST_F(ParticleSystemTest, ChildSystemsFollowTheirParent)
{
    Object* child = Object::Create("spark", m_Object);
    auto* inner = child->AddComponent<ParticleSystem>();
    // The child began playing when it was added, so it is stopped and cleared before its burst is
    // set up. From here on only calls on the parent start it.
    inner->Stop(true);
    inner->SetRateOverTime(0);
    inner->AddBurst(0, 2);
    inner->SetStartLifetime(10);
    m_System->SetStartLifetime(10);

    m_System->Play();
    EXPECT_TRUE(inner->IsPlaying());
    Steps(1);
    EXPECT_EQ(inner->ParticleCount(), 2u);
    // The second argument keeps the stop from reaching children, so the inner particles survive.
    // Restart does reach them: it clears both systems and sets both playing again.
    m_System->Stop(true, false);
    EXPECT_EQ(inner->ParticleCount(), 2u);
    m_System->Restart();
    EXPECT_EQ(inner->ParticleCount(), 0u);
    EXPECT_TRUE(inner->IsPlaying());
}

TEST_F(ParticleSystemTest, HidingClearsSilentlyAndShowingPlaysOnAwake)
{
    m_System->SetStartLifetime(10);
    m_System->Play();
    Steps(1);
    m_Object->SetActive(false);
    EXPECT_TRUE(m_System->IsStopped());
    EXPECT_EQ(m_System->ParticleCount(), 0u);
    // A stop notice would go out in the frame after the stop, so one more step is needed to show
    // that hiding sends none.
    Steps(1);
    EXPECT_TRUE(m_StoppedAt.empty());

    m_Object->SetActive(true);
    // Showing the object again starts the system because play on awake is still set. With the flag
    // turned off, the same hide and show leaves it stopped.
    EXPECT_TRUE(m_System->IsPlaying());
    m_System->SetPlayOnAwake(false);
    m_Object->SetActive(false);
    m_Object->SetActive(true);
    EXPECT_TRUE(m_System->IsStopped());
}

TEST_F(ParticleSystemTest, GameTimeDrivesItUnlessItUsesRealTime)
{
    m_System->SetLoop(true);
    m_System->SetStartLifetime(10);
    m_System->Play();
    m_Engine.SetTimeScale(0);
    Steps(4);
    EXPECT_FLOAT_EQ(m_System->Time(), 0);
    // Four frames at time scale 0 left the clock at 0. On unscaled time the same frames count in
    // full, so one step gives 0.25.
    m_System->SetUseUnscaledTime(true);
    Steps(1);
    EXPECT_FLOAT_EQ(m_System->Time(), 0.25f);

    m_System->Pause();
    Steps(2);
    EXPECT_TRUE(m_System->IsPaused());
    EXPECT_FLOAT_EQ(m_System->Time(), 0.25f);
    // Play after Pause resumes instead of starting over: the clock goes on from 0.25 to 0.5.
    m_System->Play();
    Steps(1);
    EXPECT_FLOAT_EQ(m_System->Time(), 0.5f);
}

TEST_F(ParticleSystemTest, ARunStartedDuringAFrameMovesFromTheNextFrame)
{
    // The caller updates before the system, so the system's own update sees the fresh run in the same frame.
    Object* object = Object::Create("late");
    // The order of these two AddComponent calls matters, since it lets the caller update ahead of
    // the system.
    auto* caller = object->AddComponent<Caller>();
    auto* system = object->AddComponent<ParticleSystem>();
    system->Stop(true);
    system->SetRateOverTime(0);
    system->AddBurst(0, 5);
    system->SetStartLifetime(10);
    Steps(1);
    caller->action = [system] { system->Play(); };
    Steps(1);
    EXPECT_TRUE(system->IsPlaying());
    EXPECT_EQ(system->ParticleCount(), 0u);
    EXPECT_FLOAT_EQ(system->Time(), 0);
    Steps(1);
    EXPECT_EQ(system->ParticleCount(), 5u);
}

TEST_F(ParticleSystemTest, MaxParticlesCapsTheLiveCount)
{
    m_System->SetStartLifetime(10);
    m_System->SetMaxParticles(3);
    m_System->Play();
    Steps(1);
    // The burst of five is cut to the three free places. Emit then finds none free and adds
    // nothing, and the live particles are not replaced.
    EXPECT_EQ(m_System->ParticleCount(), 3u);
    m_System->Emit(4);
    EXPECT_EQ(m_System->ParticleCount(), 3u);
}

} // namespace
