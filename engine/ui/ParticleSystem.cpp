/*
 * Simulates particles in local space, driven by the states Stopped, Playing and Paused. Update
 * passes the frame's time to Simulate, which lets Step age, move and emit particles and then
 * reports a finished run. Stopping only ends emission: CheckStopped enters Stopped once the last
 * particle is gone and sets m_StopPending, and Simulate later runs the listeners and the stop
 * action, so they do not run inside Stop or Clear. Random values come from m_RandomState alone, in
 * a fixed order per particle.
 */
#include "engine/ui/ParticleSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kDegrees = 3.14159265358979f / 180.0f;
// A cycle shorter than this would spin the emission loop for nothing.
constexpr float kShortestCycle = 1e-3f;
// Cycles one step may run through after a stall.
constexpr int kMostCyclesPerStep = 64;
} // namespace

void ParticleSystem::SetDuration(float seconds) { m_Duration = std::max(kShortestCycle, seconds); }

void ParticleSystem::SetBursts(std::vector<ParticleBurst> bursts)
{
    m_Bursts = std::move(bursts);
    // Emission indexes both vectors together, so there must be one flag for each burst.
    m_BurstFired.assign(m_Bursts.size(), false);
}

void ParticleSystem::AddBurst(float time, int count)
{
    m_Bursts.push_back({time, count});
    m_BurstFired.push_back(false);
}

void ParticleSystem::SetShape(float directionDegrees, float arcDegrees, float radius)
{
    // The arc is centred on the direction: 90 with an arc of 60 emits between 60 and 120 degrees.
    m_ShapeDirection = directionDegrees;
    m_ShapeArc = std::clamp(arcDegrees, 0.0f, 360.0f);
    m_ShapeRadius = std::max(0.0f, radius);
}

void ParticleSystem::AddStoppedListener(std::function<void()> listener)
{
    if (listener)
        m_StoppedListeners.push_back(std::move(listener));
}

uint64_t ParticleSystem::CurrentFrame()
{
    const Engine* engine = Engine::Current();
    // Outside a frame this gives 0, so Update does not hold back a run started there once the
    // frame count is above 0.
    return engine && engine->InFrame() ? engine->FrameCount() : 0;
}

std::vector<ParticleSystem*> ParticleSystem::Targets(bool withChildren)
{
    if (!withChildren)
        return {this};
    return GetObject()->GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play(bool withChildren)
{
    for (ParticleSystem* system : Targets(withChildren))
        system->PlaySelf();
}

void ParticleSystem::Pause(bool withChildren)
{
    for (ParticleSystem* system : Targets(withChildren))
        if (system->m_State == State::Playing)
            system->m_State = State::Paused;
}

void ParticleSystem::Stop(bool clear, bool withChildren)
{
    for (ParticleSystem* system : Targets(withChildren))
        system->StopSelf(clear);
}

void ParticleSystem::Clear(bool withChildren)
{
    for (ParticleSystem* system : Targets(withChildren))
        system->ClearSelf();
}

void ParticleSystem::Restart(bool withChildren)
{
    for (ParticleSystem* system : Targets(withChildren)) {
        system->StopSelf(true);
        system->PlaySelf();
    }
}

void ParticleSystem::PlaySelf()
{
    // Resuming keeps the cycle time, the rate carry and the fired bursts, unlike a new start
    // below.
    if (m_State == State::Paused) {
        m_State = State::Playing;
        return;
    }
    if (m_State == State::Playing && m_Emitting)
        return;
    // A system that is playing out its last particles also gets here. It starts a new cycle and
    // keeps those particles, but only a start from Stopped sets the delay and the frame mark.
    const bool fresh = m_State == State::Stopped;
    m_State = State::Playing;
    m_Emitting = true;
    // Drops a stop that has not been reported yet, so Restart does not set off the stop action.
    m_StopPending = false;
    m_Time = 0;
    m_RateCarry = 0;
    m_BurstFired.assign(m_Bursts.size(), false);
    if (fresh) {
        m_DelayLeft = m_StartDelay;
        m_PlayFrame = CurrentFrame();
    }
}

void ParticleSystem::StopSelf(bool clear)
{
    if (m_State == State::Stopped) {
        if (clear)
            m_Particles.clear();
        return;
    }
    // A paused system that is stopped lets its particles die out.
    m_State = State::Playing;
    m_Emitting = false;
    if (clear)
        m_Particles.clear();
    // Without particles the system stops here at once; otherwise it stays Playing until a later
    // step removes the last one.
    CheckStopped();
}

void ParticleSystem::ClearSelf()
{
    m_Particles.clear();
    // A paused system stays paused when cleared, even if nothing is left to play.
    if (m_State == State::Playing)
        CheckStopped();
}

void ParticleSystem::CheckStopped()
{
    if (m_State != State::Playing || m_Emitting || !m_Particles.empty())
        return;
    m_State = State::Stopped;
    m_Time = 0;
    m_StopPending = true;
}

void ParticleSystem::Simulate(float seconds)
{
    if (seconds > 0 && m_State == State::Playing)
        Step(seconds);
    // Checked even when no time passes, because Stop or Clear may have ended the run between
    // updates. The flag is cleared first, as a listener may start the system and stop it again.
    if (m_StopPending) {
        m_StopPending = false;
        RunStopAction();
    }
}

void ParticleSystem::Update()
{
    const Engine* engine = Engine::Current();
    if (!engine)
        return;
    const float seconds = m_UseUnscaledTime ? engine->UnscaledDeltaTime() : engine->DeltaTime();
    // A run started during this frame waits for the next one.
    Simulate(m_PlayFrame == engine->FrameCount() ? 0.0f : seconds);
}

void ParticleSystem::Step(double seconds)
{
    const float dt = static_cast<float>(seconds);
    // Removal and movement come before emission, so new particles start at age 0 and are first
    // moved by the next step.
    std::erase_if(m_Particles, [dt](Particle& p) {
        p.age += dt;
        return p.age >= p.lifetime;
    });
    for (Particle& p : m_Particles) {
        // Velocity is updated before position, so gravity already affects the movement of this
        // step.
        p.velocity += Vector3(m_Gravity) * dt;
        p.position += p.velocity * dt;
    }
    if (m_Emitting)
        Emission(seconds);
    CheckStopped();
}

void ParticleSystem::Emission(double seconds)
{
    if (m_DelayLeft > 0) {
        m_DelayLeft -= seconds;
        if (m_DelayLeft > 0)
            return;
        // Time beyond the delay counts towards emission: with 0.1 left, a step of 0.25 emits for
        // 0.15.
        seconds = -m_DelayLeft;
        m_DelayLeft = 0;
    }
    const double duration = std::max(kShortestCycle, m_Duration);
    double from = m_Time;
    double to = m_Time + seconds;
    // Each pass covers the part of the step that falls in one cycle. With a duration of 1, a time
    // of 0.9 and a step of 0.3, the first pass covers 0.9 to 1 and the second 0 to 0.2.
    for (int cycle = 0; cycle < kMostCyclesPerStep; ++cycle) {
        const double end = std::min(to, duration);
        for (size_t i = 0; i < m_Bursts.size(); ++i) {
            // The flag keeps a burst to one firing per cycle. As the end is capped at the
            // duration, a burst timed later than that does not fire.
            if (!m_BurstFired[i] && m_Bursts[i].time <= end) {
                m_BurstFired[i] = true;
                for (int n = 0; n < m_Bursts[i].count; ++n)
                    EmitOne();
            }
        }
        // Fractions carry over to later steps: at a rate of 10, a step of 0.25 adds 2.5, emits 2
        // and keeps 0.5, so the next such step emits 3.
        m_RateCarry += m_RateOverTime * (end - from);
        const int due = static_cast<int>(std::floor(m_RateCarry));
        m_RateCarry -= due;
        for (int n = 0; n < due; ++n)
            EmitOne();
        if (to < duration) {
            m_Time = to;
            return;
        }
        if (!m_Loop) {
            m_Time = duration;
            m_Emitting = false;
            return;
        }
        from = 0;
        to -= duration;
        m_BurstFired.assign(m_Bursts.size(), false);
    }
    // Reached only when a looping system uses up its cycles for this step. The time left is folded
    // into one cycle without rate emission: 5.5 left with a duration of 1 gives 0.5.
    m_Time = std::fmod(to, duration);
}

void ParticleSystem::Emit(int count)
{
    // Particles emitted by hand live out their lifetime on a system that is not playing, as after a Stop.
    if (m_State == State::Stopped && count > 0) {
        m_State = State::Playing;
        m_Emitting = false;
    }
    for (int n = 0; n < count; ++n)
        EmitOne();
}

void ParticleSystem::EmitOne()
{
    // Every particle takes the same number of draws, so a seed fixes the whole sequence.
    const float angle = (m_ShapeDirection + (DrawValue() - 0.5f) * m_ShapeArc) * kDegrees;
    const float speed = Draw(m_StartSpeed);
    const float lifetime = Draw(m_StartLifetime);
    const float size = Draw(m_StartSize);
    const Color color = Color::Lerp(m_StartColorA, m_StartColorB, DrawValue());
    // The limit is tested after the draws, so a refused particle advances the random state just as
    // an accepted one does.
    if (static_cast<int>(m_Particles.size()) >= m_MaxParticles)
        return;
    const Vector3 direction(std::cos(angle), std::sin(angle), 0);
    Particle p;
    p.position = direction * m_ShapeRadius;
    p.velocity = direction * speed;
    p.lifetime = lifetime;
    p.startSize = size;
    p.startColor = color;
    m_Particles.push_back(p);
}

float ParticleSystem::DrawValue()
{
    // splitmix64: small, fast and good enough for sparks.
    uint64_t z = (m_RandomState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // Keeps the top 24 bits, which a float holds exactly; dividing by the largest such value gives
    // 0 to 1 with both ends included.
    return static_cast<float>(z >> 40) / static_cast<float>((1u << 24) - 1);
}

float ParticleSystem::Draw(MinMax range)
{
    const float t = DrawValue();
    return range.min + (range.max - range.min) * t;
}

void ParticleSystem::RunStopAction()
{
    // A listener may destroy this system, so the reference is tested after each call before
    // members are touched again. Looping over a copy lets listeners add others meanwhile.
    Ref<ParticleSystem> self(this);
    const auto listeners = m_StoppedListeners;
    for (const auto& listener : listeners) {
        listener();
        if (!self)
            return;
    }
    switch (m_StopAction) {
    case ParticleStopAction::None:
        break;
    case ParticleStopAction::Callback: {
        // Collected before any handler runs, so that handlers may add or remove components without
        // upsetting the loop.
        std::vector<Ref<Component>> components;
        for (const auto& c : GetObject()->Components())
            components.emplace_back(c.get());
        for (auto& ref : components)
            if (auto* handler = dynamic_cast<ParticleSystemStoppedHandler*>(ref.Get()))
                handler->OnParticleSystemStopped();
        break;
    }
    case ParticleStopAction::Disable:
        GetObject()->SetActive(false);
        break;
    case ParticleStopAction::Destroy:
        Object::Destroy(GetObject());
        break;
    }
}

std::vector<ParticleQuad> ParticleSystem::WorldParticles() const
{
    std::vector<ParticleQuad> quads;
    quads.reserve(m_Particles.size());
    const Transform* transform = GetTransform();
    const Matrix toWorld = transform->LocalToWorld();
    const Vector3 scale = transform->LossyScale();
    // Particles are square, so an uneven scale is averaged: (2, 4) multiplies the size by 3.
    const float sizeScale = (std::fabs(scale.x) + std::fabs(scale.y)) / 2;
    for (const Particle& p : m_Particles)
        quads.push_back({toWorld.MultiplyPoint(p.position), SizeOf(p) * sizeScale, ColorOf(p)});
    return quads;
}

Color ParticleSystem::ColorOf(const Particle& p) const
{
    // A lifetime of 0 or less counts as fully aged, which avoids dividing by zero.
    const float t = p.lifetime > 0 ? Clamp01(p.age / p.lifetime) : 1.0f;
    const Color over = Color::Lerp(m_ColorBirth, m_ColorDeath, t);
    return {p.startColor.r * over.r, p.startColor.g * over.g, p.startColor.b * over.b, p.startColor.a * over.a};
}

float ParticleSystem::SizeOf(const Particle& p) const
{
    const float t = p.lifetime > 0 ? Clamp01(p.age / p.lifetime) : 1.0f;
    return p.startSize * Lerp(m_SizeBirth, m_SizeDeath, t);
}

void ParticleSystem::OnEnable()
{
    // OnDisable leaves the system Stopped, so enabling it again begins a fresh run with its start
    // delay.
    if (m_PlayOnAwake)
        PlaySelf();
}

void ParticleSystem::OnDisable()
{
    // Ends the run silently: the pending flag is cleared and CheckStopped is not called, so
    // neither listeners nor the stop action run.
    m_State = State::Stopped;
    m_Emitting = false;
    m_StopPending = false;
    m_Time = 0;
    m_Particles.clear();
}

} // namespace engine
