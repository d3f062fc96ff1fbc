#pragma once

#include "engine/tween/TweenCore.h"

#include <memory>
#include <string>

namespace engine {

class Transform;

// The controls shared by Tween and Sequence handles, each setter returning the handle for chaining:
//   DOLocalMove(t, {0, 0, 0}, 1.0f).SetEase(Ease::InOutBack).OnComplete([this] { DoShow(); });
// A handle is a shared reference: copies control the same tween, and a handle may outlive its tween (an empty,
// killed or finished tween ignores every call and reads as inactive). Setters take effect whether the tween plays
// or not, except timing (delay, loops), which is fixed once it has started or joined a sequence. Controls (Kill,
// Complete, Pause...) are refused, with a warning, for a tween inside a sequence: the sequence drives it.
template <class Self>
class TweenControls {
public:
    // A named ease, or Ease::Unset for the default ease.
    Self& SetEase(Ease ease);
    // A curve of its own, mapping the fraction of time (0 to 1) to the fraction of change.
    Self& SetEase(EaseCurve curve);
    // Seconds before the first loop starts.
    Self& SetDelay(float seconds);
    // -1 loops forever. Loops of a tween inside a sequence are part of its length there.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Real (unscaled) time when true; game time, scaled by the time scale, by default.
    Self& SetUpdate(bool unscaledTime);
    // The object the tween works on: kills by target find it, and the tween stops silently once it is destroyed.
    Self& SetTarget(const Trackable* target);
    // Tweens of a transform use its scene object as their target.
    Self& SetTarget(const Transform* transform);
    Self& SetId(std::string id);
    // The end value is an offset from the start value.
    Self& SetRelative(bool relative = true);
    // Values are rounded to whole units.
    Self& SetSnapping(bool snapping = true);
    // On by default: a finished tween is killed. Off keeps it, complete, for Restart or Goto.
    Self& SetAutoKill(bool autoKill);
    // When the tween first reaches its start, after the delay.
    Self& OnStart(TweenCallback callback);
    // After every step that moved the tween.
    Self& OnUpdate(TweenCallback callback);
    // At the end of every loop, the last one included.
    Self& OnStepComplete(TweenCallback callback);
    Self& OnComplete(TweenCallback callback);
    // When killed, whether by Kill, by completing with auto-kill, or by a kill of its sequence; not when its target
    // is destroyed.
    Self& OnKill(TweenCallback callback);

    // With complete, the tween first jumps to its end (firing OnComplete and, for a sequence, every callback it had
    // not reached yet, in order). An infinite tween completes the loop it is in. Asked from inside one of the
    // tween's own callbacks, completing waits until the running step has finished, so nothing fires twice.
    void Kill(bool complete = false);
    void Complete();
    void Pause();
    void Play();
    // From the very start again, delay included, playing.
    void Restart();
    // Back to the start, paused.
    void Rewind();
    // To `seconds` past the delay (loops included) without firing callbacks; paused unless `andPlay`. A tween sent
    // to its end this way is complete but stays until killed or restarted.
    void Goto(float seconds, bool andPlay = false);

    bool IsActive() const { return m_Core && !m_Core->IsKilled(); }
    bool IsPlaying() const { return m_Core && m_Core->IsPlaying(); }
    bool IsComplete() const { return m_Core && m_Core->IsComplete(); }
    // Seconds of one loop, or of all of them (infinity for infinite loops); the delay is not included.
    float Duration(bool includeLoops = true) const;
    // Seconds played past the delay.
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const { return m_Core ? m_Core->CompletedLoops() : 0; }
    explicit operator bool() const { return m_Core != nullptr; }
    const std::shared_ptr<TweenCore>& Core() const { return m_Core; }

protected:
    TweenControls() = default;
    explicit TweenControls(std::shared_ptr<TweenCore> core) : m_Core(std::move(core)) {}

    Self& Me() { return static_cast<Self&>(*this); }

    std::shared_ptr<TweenCore> m_Core;
};

// A handle to a tween (or to a sequence, seen as a plain tween). Made by Tweens::To, the shortcuts such as
// DOLocalMove, or from a Sequence.
class Tween : public TweenControls<Tween> {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : TweenControls(std::move(core)) {}

    // Value tweens only: jumps to the given end value now and tweens from there back to the current value (with
    // relative, from the current value plus the given one).
    Tween& From(bool relative = false);
};

extern template class TweenControls<Tween>;

} // namespace engine
