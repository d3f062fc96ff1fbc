#pragma once

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace engine {

class SequenceCore;
class TweenManager;

// How a tween with several loops plays them: from the start each time, forwards and backwards in turn, or each
// loop continuing from where the previous one ended (sequences treat Incremental as Restart).
enum class LoopType { Restart, Yoyo, Incremental };

using TweenCallback = std::function<void()>;
using EaseCurve = std::function<float(float)>;

// The timeline behind every tween and sequence: delay, duration, loops, ease, target, callbacks and the playhead.
// Shared through shared pointers by the tween manager (while it plays on its own), by its sequence (once
// appended) and by the Tween and Sequence handles that game code keeps; game code uses the handles.
//
// Times are whole microseconds, like the engine's clocks, so a tween stepped at a fixed rate ends on an exact
// frame. The playhead runs over the whole timeline, delay and loops included; -1 is "not yet at the start".
// A tween with a target checks the target's liveness before it touches anything and, once the target is gone,
// stops without calling anything: getters and setters may hold raw pointers to the target.
class TweenCore {
public:
    static constexpr int64_t Never = std::numeric_limits<int64_t>::max();

    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // Settings. Timing (delay, loops) is fixed once the tween has started or joined a sequence.
    void SetDelay(int64_t micros);
    void SetLoops(int loops, LoopType type);
    void SetEase(Ease ease);
    void SetEaseCurve(EaseCurve curve);
    void SetUnscaledTime(bool unscaled) { m_Unscaled = unscaled; }
    void SetTarget(const Trackable* target);
    void SetId(std::string id) { m_Id = std::move(id); }
    void SetRelative(bool relative) { m_Relative = relative; }
    void SetSnapping(bool snapping) { m_Snapping = snapping; }
    void SetAutoKill(bool autoKill) { m_AutoKill = autoKill; }
    void SetOnStart(TweenCallback f) { m_OnStart = std::move(f); }
    void SetOnUpdate(TweenCallback f) { m_OnUpdate = std::move(f); }
    void SetOnStepComplete(TweenCallback f) { m_OnStepComplete = std::move(f); }
    void SetOnComplete(TweenCallback f) { m_OnComplete = std::move(f); }
    void SetOnKill(TweenCallback f) { m_OnKill = std::move(f); }
    // Turns a value tween around: it jumps to its given value now and tweens back to the current one.
    virtual bool MakeFrom(bool relative);

    // Control of a tween that plays on its own; a tween inside a sequence refuses (its sequence drives it).
    void Kill(bool complete);
    void Complete();
    void Pause();
    void Play();
    void Restart();
    void Rewind();
    void Goto(int64_t micros, bool andPlay);

    bool IsKilled() const { return m_Killed; }
    bool IsPlaying() const { return !m_Killed && m_Playing && !m_Complete; }
    bool IsComplete() const { return m_Complete; }
    bool IsNested() const { return m_Parent != nullptr; }
    bool HasStarted() const { return m_Started || m_Time >= 0; }
    bool UsesUnscaledTime() const { return m_Unscaled; }
    const Trackable* Target() const { return m_Target; }
    const std::string& Id() const { return m_Id; }
    bool TargetGone() const { return m_TargetLife && !m_TargetLife->alive; }

    int64_t Delay() const { return m_Delay; }
    int64_t LoopDuration() const { return m_Duration; }
    // Loops that will play; 0 for infinite.
    int EffectiveLoops() const { return m_Duration == 0 ? 1 : (m_Loops < 0 ? 0 : m_Loops); }
    // Delay plus every loop; Never for infinite loops.
    int64_t Span() const;
    // Playhead past the delay, over every loop or inside the running loop.
    int64_t Elapsed(bool includeLoops) const;
    int CompletedLoops() const;

protected:
    TweenCore() = default;

    // The first time the playhead reaches the start: capture start values.
    virtual void Startup() {}
    // Moves the content of loop `loop` from `from` to `to`, in microseconds inside the loop after yoyo mirroring;
    // -1 is before the start, duration + 1 past the end. Plain tweens just apply their value at `to`.
    virtual void PlayPass(int64_t from, int64_t to, int loop, bool fire) = 0;
    // Puts the content back to its start, without callbacks.
    virtual void RewindContent() {}
    // The nearest event of one loop's content strictly beyond `local` in direction `dir` (+1 or -1), or ±Never.
    virtual int64_t InnerEvent(int64_t local, int dir) const;
    // Whether a loop leaves nothing behind once played (true for plain tweens), so whole loops can be skipped.
    virtual bool Stateless() const { return true; }
    virtual void KillChildren(bool /*fireOnKill*/) {}
    virtual void ReleaseContent() {}

    // Fraction of the loop's change for the fraction `f` of its time, through the tween's ease.
    float EaseFraction(float f) const;
    // Local time of a loop as a fraction of the duration.
    float Fraction(int64_t local) const;
    bool Snapping() const { return m_Snapping; }
    bool Relative() const { return m_Relative; }
    LoopType LoopKind() const { return m_LoopType; }
    // Kills without any callback (the target is gone).
    void Silence();

    int64_t m_Duration = 0;
    Ease m_Ease = Ease::Unset;

private:
    friend class SequenceCore;
    friend class TweenManager;
    friend class Tweens;

    // Moves the playhead to `target`, playing everything in between in order. False when the tween was killed,
    // moved or lost its target on the way (the caller stops too).
    bool MoveTo(int64_t target, bool fire);
    bool Move(int64_t target, bool fire);
    bool WalkForward(int64_t p0, int64_t p1, bool fire, uint32_t generation);
    bool WalkBackward(int64_t p0, int64_t p1, bool fire, uint32_t generation);
    bool Mirrored(int64_t loop) const;
    int64_t Mirror(int64_t local, int64_t loop) const;
    // The nearest event of the whole timeline (start, end of delay, loop ends, inner events) beyond `t`.
    int64_t NextEvent(int64_t t, int dir) const;
    bool StillMine(uint32_t generation) const { return !m_Killed && m_Generation == generation; }
    bool Notify(TweenCallback& callback, uint32_t generation);
    void CompleteNow();
    void RewindSilently();
    void Terminate(bool fireOnKill);
    // One frame of a tween that plays on its own.
    void Advance(int64_t deltaMicros);
    // Frees callbacks, getters and children of a killed tween (breaks cycles through captured handles).
    void Release();
    bool RefuseNested(const char* what) const;
    bool RefuseTiming(const char* what) const;

    int64_t m_Delay = 0;
    int m_Loops = 1;
    LoopType m_LoopType = LoopType::Restart;
    EaseCurve m_EaseCurve;
    Ease m_DefaultEase = Ease::OutQuad;
    bool m_Unscaled = false;
    bool m_AutoKill = true;
    bool m_Relative = false;
    bool m_Snapping = false;

    const Trackable* m_Target = nullptr;
    std::shared_ptr<LifeToken> m_TargetLife;
    std::string m_Id;

    TweenCallback m_OnStart;
    TweenCallback m_OnUpdate;
    TweenCallback m_OnStepComplete;
    TweenCallback m_OnComplete;
    TweenCallback m_OnKill;

    // Complete or Kill(true) asked for from a callback while the tween moves: done once the move has finished.
    enum class Pending : uint8_t { None, Complete, Kill };

    int64_t m_Time = -1;
    int64_t m_Pass = -1; // the loop whose content the playhead is in
    uint32_t m_Generation = 0;
    uint64_t m_BornFrame = 0;
    int m_MoveDepth = 0;
    Pending m_Pending = Pending::None;
    bool m_Started = false;
    bool m_Playing = true;
    bool m_Complete = false;
    bool m_Killed = false;
    SequenceCore* m_Parent = nullptr;
};

// Seconds to the whole microseconds of the tween timeline; negative and invalid values give 0.
int64_t TweenMicros(float seconds);

} // namespace engine
