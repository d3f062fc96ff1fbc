#pragma once

#include "engine/core/Engine.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace engine {

class Trackable;
class TweenCore;

// The engine service that plays tweens: in the frame's Tweens phase (after updates and routines, before late
// updates) it advances every tween that plays on its own, by the frame's game time or, for tweens set to it, real
// time. Created on first use with the engine and destroyed with it; game code reaches it through Tweens.
//
// Timing: a tween counts time from the moment it is made. One made between frames (a test, a loading step)
// advances by the whole next frame; one made during a frame (in an update, a routine or a tween callback) waits
// for the next frame, since that frame's time had passed before it existed. So a 0.25 s tween made before
// stepping at 0.05 s ends, calling OnComplete, in the 5th step.
// Tweens may be made, killed or completed from any callback, including their own: kills take effect at once and
// the storage is tidied after the phase. No allocation happens in a frame in which no tween is made or ends.
class TweenManager : public EngineSubsystem {
public:
    TweenManager();
    ~TweenManager() override;

    void OnPhase(FramePhase phase) override;

    // Takes a new tween on (it plays on its own until it joins a sequence).
    void Add(std::shared_ptr<TweenCore> tween);

    // Each returns how many tweens it killed. Only tweens playing on their own are considered (a tween inside a
    // sequence belongs to the sequence); with complete, each first jumps to its end.
    int Kill(const Trackable* target, bool complete);
    // One pass over the tweens for many targets (a whole tree of objects), instead of one pass per target.
    int Kill(const std::unordered_set<const Trackable*>& targets, bool complete);
    int KillById(std::string_view id, bool complete);
    int KillAll(bool complete);
    // Whether a tween on that target is alive and not finished (paused counts).
    bool IsTweening(const Trackable* target) const;
    // Tweens alive that play on their own (paused and finished-but-kept ones included).
    size_t ActiveCount() const;

    Ease DefaultEase() const { return m_DefaultEase; }
    // The ease given to tweens made from now on that set none; OutQuad at first.
    void SetDefaultEase(Ease ease) { m_DefaultEase = ease == Ease::Unset ? Ease::OutQuad : ease; }

private:
    template <typename Match> int KillWhere(Match match, bool complete);

    Engine* m_Engine;
    std::vector<std::shared_ptr<TweenCore>> m_Tweens; // creation order; killed and nested ones until tidied
    int64_t m_LastGameMicros = 0;
    int64_t m_LastRealMicros = 0;
    Ease m_DefaultEase = Ease::OutQuad;
};

} // namespace engine
