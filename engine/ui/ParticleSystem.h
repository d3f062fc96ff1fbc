#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

// One live spark, in the system's local units (reference units on a UI object).
struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float startSize = 1;
    Color startColor;
};

// What drawing needs of one live particle: its centre in world units, the edge of its square and its colour, with
// the over-lifetime changes applied.
struct ParticleQuad {
    Vector3 position;
    float size = 0;
    Color color;
};

// `count` particles at once, `time` seconds into each cycle.
struct ParticleBurst {
    float time = 0;
    int count = 0;
};

// A value drawn uniformly between two ends (equal ends: a constant).
struct MinMax {
    float min = 0;
    float max = 0;
    constexpr MinMax() = default;
    constexpr MinMax(float value) : min(value), max(value) {}
    constexpr MinMax(float low, float high) : min(low), max(high) {}
    constexpr bool operator==(const MinMax&) const = default;
};

// What a system does once it has stopped and its last particle has died.
enum class ParticleStopAction { None, Disable, Destroy, Callback };

// Implemented by a component that wants to hear when a particle system on its object stops; called when the
// system's stop action is Callback.
class ParticleSystemStoppedHandler {
public:
    virtual ~ParticleSystemStoppedHandler() = default;
    virtual void OnParticleSystemStopped() = 0;
};

// A particle effect (the match sparkle, the fireworks): emits sparks from its object's position in bursts and at a
// rate over each cycle of `Duration` seconds, moves them by their speed and the gravity, and lets them die at the
// end of their lifetime. Simulated in its Update on game time (or real time when asked); a system played during a
// frame starts moving in the next frame. Particles live in the object's local space, so moving the object moves
// them; WorldParticles() gives the UI draw step their placement on screen.
//
// States: stopped → Play → playing (emitting) → Stop, or the end of a cycle that does not loop → playing without
// emitting while particles are left → stopped. The stopped listeners and the stop action run once, in the
// simulation step in which the system is found stopped with no particles left; Restart (stop, clear, play) before
// that step runs none. Play, Stop, Clear, Pause and Restart act on the child systems too unless told otherwise.
// Draws come from the system's own seeded generator, so effects never shift the game's shared random sequence.
// Disabling the system stops and clears it silently; enabling it plays it when `PlayOnAwake` is set.
class ParticleSystem : public Component {
public:
    ParticleSystem() = default;

    float Duration() const { return m_Duration; }
    void SetDuration(float seconds);
    bool Loop() const { return m_Loop; }
    void SetLoop(bool loop) { m_Loop = loop; }
    // Seconds between Play and the first emission.
    float StartDelay() const { return m_StartDelay; }
    void SetStartDelay(float seconds) { m_StartDelay = seconds < 0 ? 0 : seconds; }
    bool PlayOnAwake() const { return m_PlayOnAwake; }
    void SetPlayOnAwake(bool play) { m_PlayOnAwake = play; }
    bool UseUnscaledTime() const { return m_UseUnscaledTime; }
    void SetUseUnscaledTime(bool unscaled) { m_UseUnscaledTime = unscaled; }
    int MaxParticles() const { return m_MaxParticles; }
    void SetMaxParticles(int count) { m_MaxParticles = count < 0 ? 0 : count; }

    // Per particle, drawn at birth: lifetime in seconds, speed in units per second, size in units.
    MinMax StartLifetime() const { return m_StartLifetime; }
    void SetStartLifetime(MinMax seconds) { m_StartLifetime = seconds; }
    MinMax StartSpeed() const { return m_StartSpeed; }
    void SetStartSpeed(MinMax speed) { m_StartSpeed = speed; }
    MinMax StartSize() const { return m_StartSize; }
    void SetStartSize(MinMax size) { m_StartSize = size; }
    // A colour, or a colour drawn between two.
    void SetStartColor(Color color) { m_StartColorA = m_StartColorB = color; }
    void SetStartColor(Color a, Color b) { m_StartColorA = a; m_StartColorB = b; }
    Color StartColor() const { return m_StartColorA; }
    // Multipliers from birth to death: colour (alpha fades) and size.
    void SetColorOverLifetime(Color atBirth, Color atDeath) { m_ColorBirth = atBirth; m_ColorDeath = atDeath; }
    void SetSizeOverLifetime(float atBirth, float atDeath) { m_SizeBirth = atBirth; m_SizeDeath = atDeath; }
    // Acceleration in units per second squared (y up: a fall is negative y).
    Vector2 Gravity() const { return m_Gravity; }
    void SetGravity(Vector2 gravity) { m_Gravity = gravity; }

    // Emission: particles per second while emitting, and bursts at given times of each cycle.
    float RateOverTime() const { return m_RateOverTime; }
    void SetRateOverTime(float rate) { m_RateOverTime = rate < 0 ? 0 : rate; }
    const std::vector<ParticleBurst>& Bursts() const { return m_Bursts; }
    void SetBursts(std::vector<ParticleBurst> bursts);
    void AddBurst(float time, int count);

    // Where sparks start and fly: an arc of `arcDegrees` centred on `directionDegrees` (0 = +x, 90 = up), starting
    // `radius` units out from the centre. By default all round from the centre.
    void SetShape(float directionDegrees, float arcDegrees, float radius = 0);

    ParticleStopAction StopAction() const { return m_StopAction; }
    void SetStopAction(ParticleStopAction action) { m_StopAction = action; }
    // Runs whatever the stop action, after the system stopped and its last particle died.
    void AddStoppedListener(std::function<void()> listener);
    void RemoveAllStoppedListeners() { m_StoppedListeners.clear(); }

    // The generator's seed; the sequence of sparks after it is fixed.
    void SetRandomSeed(uint64_t seed) { m_RandomState = seed; }

    // From stopped: starts a new run (after the start delay). Paused: carries on. Playing without emitting: starts
    // emitting again from the beginning of a cycle. Emitting: nothing.
    void Play(bool withChildren = true);
    void Pause(bool withChildren = true);
    // Stops emitting; the particles alive live on unless `clear`.
    void Stop(bool clear = false, bool withChildren = true);
    // Removes every live particle.
    void Clear(bool withChildren = true);
    void Restart(bool withChildren = true);
    // Advances this system alone by `seconds` now, as a frame would.
    void Simulate(float seconds);
    // Emits `count` particles at once, whatever the state.
    void Emit(int count);

    // Played and not yet stopped: emitting, or waiting for its last particles to die.
    bool IsPlaying() const { return m_State == State::Playing; }
    bool IsEmitting() const { return m_State == State::Playing && m_Emitting; }
    bool IsPaused() const { return m_State == State::Paused; }
    bool IsStopped() const { return m_State == State::Stopped; }
    // Emitting or with particles left.
    bool IsAlive() const { return IsEmitting() || !m_Particles.empty(); }
    // Seconds into the current cycle.
    float Time() const { return static_cast<float>(m_Time); }

    size_t ParticleCount() const { return m_Particles.size(); }
    const std::vector<Particle>& Particles() const { return m_Particles; }
    // Every live particle as drawing needs it, in world units of the object's transform.
    std::vector<ParticleQuad> WorldParticles() const;
    Color ColorOf(const Particle& particle) const;
    float SizeOf(const Particle& particle) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    enum class State { Stopped, Playing, Paused };

    std::vector<ParticleSystem*> Targets(bool withChildren);
    void PlaySelf();
    void StopSelf(bool clear);
    void ClearSelf();
    void Step(double seconds);
    void Emission(double seconds);
    void EmitOne();
    void CheckStopped();
    void RunStopAction();
    float Draw(MinMax range);
    float DrawValue();
    static uint64_t CurrentFrame();

    float m_Duration = 5;
    bool m_Loop = true;
    float m_StartDelay = 0;
    bool m_PlayOnAwake = true;
    bool m_UseUnscaledTime = false;
    int m_MaxParticles = 1000;
    MinMax m_StartLifetime{5};
    MinMax m_StartSpeed{5};
    MinMax m_StartSize{1};
    Color m_StartColorA;
    Color m_StartColorB;
    Color m_ColorBirth;
    Color m_ColorDeath;
    float m_SizeBirth = 1;
    float m_SizeDeath = 1;
    Vector2 m_Gravity;
    float m_RateOverTime = 10;
    std::vector<ParticleBurst> m_Bursts;
    std::vector<bool> m_BurstFired;
    float m_ShapeDirection = 90;
    float m_ShapeArc = 360;
    float m_ShapeRadius = 0;
    ParticleStopAction m_StopAction = ParticleStopAction::None;
    std::vector<std::function<void()>> m_StoppedListeners;

    State m_State = State::Stopped;
    bool m_Emitting = false;
    double m_Time = 0;
    double m_DelayLeft = 0;
    double m_RateCarry = 0;
    uint64_t m_PlayFrame = 0; // frame in which the run started; it does not move in that frame
    bool m_StopPending = false;
    uint64_t m_RandomState = 0x5EED5EED;
    std::vector<Particle> m_Particles;
};

} // namespace engine
