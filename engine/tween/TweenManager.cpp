/*
 * Steps standalone tweens once per frame and searches the same list for kills and queries. Add
 * appends each new tween stamped with the current frame, and OnPhase moves those born in earlier
 * frames by the time since its previous run. Killed and nested tweens stay listed until a later
 * tidy-up, so the kill and query loops must skip them.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/Ref.h"
#include "engine/tween/TweenCore.h"

#include <algorithm>

namespace engine {

TweenManager::TweenManager() : m_Engine(Engine::Current())
{
    // Without these starting marks the first delta would count from zero: a manager made at
    // 2,000,000 and first run at 2,050,000 must advance its tweens by 50,000.
    if (m_Engine) {
        m_LastGameMicros = m_Engine->GameMicros();
        m_LastRealMicros = m_Engine->RealMicros();
    }
}

TweenManager::~TweenManager()
{
    // Drops callbacks that may capture handles to their own tween; such a cycle would outlive the
    // vector.
    for (auto& tween : m_Tweens)
        tween->Release();
}

void TweenManager::Add(std::shared_ptr<TweenCore> tween)
{
    // A tween made in frame 7 fails the born-frame test in OnPhase during frame 7 and first moves
    // in frame 8.
    tween->m_BornFrame = m_Engine ? m_Engine->FrameCount() : 0;
    tween->m_DefaultEase = m_DefaultEase;
    m_Tweens.push_back(std::move(tween));
}

void TweenManager::OnPhase(FramePhase phase)
{
    if (phase != FramePhase::Tweens || !m_Engine)
        return;
    const int64_t game = m_Engine->GameMicros();
    const int64_t real = m_Engine->RealMicros();
    const int64_t gameDelta = game - m_LastGameMicros;
    const int64_t realDelta = real - m_LastRealMicros;
    // Both marks move on even when there are no tweens, so idle time never reaches a later tween.
    m_LastGameMicros = game;
    m_LastRealMicros = real;
    const uint64_t frame = m_Engine->FrameCount();

    // By index: callbacks may add tweens (they wait for the next frame) while this runs.
    bool untidy = false;
    for (size_t i = 0; i < m_Tweens.size(); ++i) {
        // A callback's Add may reallocate the vector, but that moves only the shared pointers; the
        // tween stays put, and erasing waits until the loop ends.
        TweenCore* tween = m_Tweens[i].get();
        if (tween->IsKilled() || tween->IsNested()) {
            untidy = true;
            continue;
        }
        if (tween->m_BornFrame >= frame)
            continue;
        tween->Advance(tween->UsesUnscaledTime() ? realDelta : gameDelta);
        untidy = untidy || tween->IsKilled();
    }
    if (!untidy)
        return;
    // Nothing runs here, so killed tweens can let go of what their callbacks captured.
    std::erase_if(m_Tweens, [](const std::shared_ptr<TweenCore>& tween) {
        if (tween->IsKilled()) {
            tween->Release();
            return true;
        }
        // A nested tween leaves the list without Release, because its sequence still plays it.
        return tween->IsNested();
    });
}

template <typename Match> int TweenManager::KillWhere(Match match, bool complete)
{
    int killed = 0;
    for (size_t i = 0; i < m_Tweens.size(); ++i) {
        // Held while its callbacks run; they may add tweens and so move the storage.
        std::shared_ptr<TweenCore> tween = m_Tweens[i];
        if (tween->IsKilled() || tween->IsNested() || !match(*tween))
            continue;
        // This leaves the entry in the vector, so indices stay valid; a later OnPhase erases it.
        tween->Kill(complete);
        ++killed;
    }
    return killed;
}

int TweenManager::Kill(const Trackable* target, bool complete)
{
    // Tweens without a target store null, so a null argument would otherwise match all of them.
    if (!target)
        return 0;
    return KillWhere([target](const TweenCore& t) { return t.Target() == target; }, complete);
}

int TweenManager::Kill(const std::unordered_set<const Trackable*>& targets, bool complete)
{
    if (targets.empty())
        return 0;
    return KillWhere([&targets](const TweenCore& t) { return targets.count(t.Target()) != 0; }, complete);
}

int TweenManager::KillById(std::string_view id, bool complete)
{
    return KillWhere([id](const TweenCore& t) { return t.Id() == id; }, complete);
}

int TweenManager::KillAll(bool complete)
{
    return KillWhere([](const TweenCore&) { return true; }, complete);
}

bool TweenManager::IsTweening(const Trackable* target) const
{
    if (!target)
        return false;
    // A tween whose target has gone may not have been stopped yet, and a new object could reuse
    // the old address, so liveness is tested before the pointers are compared.
    for (const auto& tween : m_Tweens)
        if (!tween->IsKilled() && !tween->IsNested() && !tween->IsComplete() && !tween->TargetGone() &&
            tween->Target() == target)
            return true;
    return false;
}

size_t TweenManager::ActiveCount() const
{
    size_t n = 0;
    for (const auto& tween : m_Tweens)
        if (!tween->IsKilled() && !tween->IsNested() && !tween->TargetGone())
            ++n;
    return n;
}

} // namespace engine
