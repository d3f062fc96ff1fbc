/*
 * Forwards calls on tween handles to the shared TweenCore, turning seconds into microseconds on
 * the way in and back on the way out. A handle without a core skips the call, and its duration and
 * elapsed time read as zero. The rules about when a setting or control is allowed live in the
 * core, so nothing here refuses a call. Controls that can run callbacks first copy the shared
 * pointer, which keeps the core alive until they return.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"

#include <limits>

namespace engine {

template <class Self> Self& TweenControls<Self>::SetEase(Ease ease)
{
    if (m_Core)
        m_Core->SetEase(ease);
    return Me();
}

template <class Self> Self& TweenControls<Self>::SetEase(EaseCurve curve)
{
    if (m_Core)
        m_Core->SetEaseCurve(std::move(curve));
    return Me();
}

template <class Self> Self& TweenControls<Self>::SetDelay(float seconds)
{
    // The core counts in whole microseconds, so 0.5 seconds arrives as 500000; it also turns a
    // negative delay into none.
    if (m_Core)
        m_Core->SetDelay(TweenMicros(seconds));
    return Me();
}

template <class Self> Self& TweenControls<Self>::SetLoops(int loops, LoopType type)
{
    if (m_Core)
        m_Core->SetLoops(loops, type);
    return Me();
}

template <class Self> Self& TweenControls<Self>::SetUpdate(bool unscaledTime)
{
    if (m_Core)
        m_Core->SetUnscaledTime(unscaledTime);
    return Me();
}

template <class Self> Self& TweenControls<Self>::SetTarget(const Trackable* target)
{
    if (m_Core)
        m_Core->SetTarget(target);
    return Me();
}

template <class Self> Self& TweenControls<Self>::SetTarget(const Transform* transform)
{
    // A null transform clears the target instead of being ignored, leaving a tween that no
    // object's destruction stops.
    if (m_Core)
        m_Core->SetTarget(transform ? transform->GetObject() : nullptr);
    return Me();
}

template <class Self> Self& TweenControls<Self>::SetId(std::string id)
{
    if (m_Core)
        m_Core->SetId(std::move(id));
    return Me();
}

template <class Self> Self& TweenControls<Self>::SetRelative(bool relative)
{
    if (m_Core)
        m_Core->SetRelative(relative);
    return Me();
}

template <class Self> Self& TweenControls<Self>::SetSnapping(bool snapping)
{
    if (m_Core)
        m_Core->SetSnapping(snapping);
    return Me();
}

template <class Self> Self& TweenControls<Self>::SetAutoKill(bool autoKill)
{
    if (m_Core)
        m_Core->SetAutoKill(autoKill);
    return Me();
}

template <class Self> Self& TweenControls<Self>::OnStart(TweenCallback callback)
{
    if (m_Core)
        m_Core->SetOnStart(std::move(callback));
    return Me();
}

template <class Self> Self& TweenControls<Self>::OnUpdate(TweenCallback callback)
{
    if (m_Core)
        m_Core->SetOnUpdate(std::move(callback));
    return Me();
}

template <class Self> Self& TweenControls<Self>::OnStepComplete(TweenCallback callback)
{
    if (m_Core)
        m_Core->SetOnStepComplete(std::move(callback));
    return Me();
}

template <class Self> Self& TweenControls<Self>::OnComplete(TweenCallback callback)
{
    if (m_Core)
        m_Core->SetOnComplete(std::move(callback));
    return Me();
}

template <class Self> Self& TweenControls<Self>::OnKill(TweenCallback callback)
{
    if (m_Core)
        m_Core->SetOnKill(std::move(callback));
    return Me();
}

template <class Self> void TweenControls<Self>::Kill(bool complete)
{
    // The core stays alive through this call even if a callback drops the last other handle.
    if (auto keep = m_Core)
        keep->Kill(complete);
}

template <class Self> void TweenControls<Self>::Complete()
{
    // Completing runs user callbacks, and one of them may drop or reassign the handle this was
    // called on; the local copy keeps the core alive until the call returns.
    if (auto keep = m_Core)
        keep->Complete();
}

template <class Self> void TweenControls<Self>::Pause()
{
    // Pause and Play just set a flag in the core and run no callback, so they need no extra
    // reference.
    if (m_Core)
        m_Core->Pause();
}

template <class Self> void TweenControls<Self>::Play()
{
    if (m_Core)
        m_Core->Play();
}

template <class Self> void TweenControls<Self>::Restart()
{
    if (auto keep = m_Core)
        keep->Restart();
}

template <class Self> void TweenControls<Self>::Rewind()
{
    if (auto keep = m_Core)
        keep->Rewind();
}

template <class Self> void TweenControls<Self>::Goto(float seconds, bool andPlay)
{
    // The core clamps the time to the tween's length, so a negative value lands at the end of the
    // delay and a too large one at the end of the last loop.
    if (auto keep = m_Core)
        keep->Goto(TweenMicros(seconds), andPlay);
}

template <class Self> float TweenControls<Self>::Duration(bool includeLoops) const
{
    if (!m_Core)
        return 0;
    // An effective loop count of 0 stands for endless loops, so it must be caught before the
    // multiplication below, which would report zero length. Asked for one loop, an endless tween
    // still gives a finite answer.
    const int loops = m_Core->EffectiveLoops();
    if (includeLoops && loops == 0)
        return std::numeric_limits<float>::infinity();
    // Multiplied in 64 bits and divided as double, so precision is lost only in the last
    // conversion: three loops of 1500000 give 4.5 seconds.
    const int64_t micros = m_Core->LoopDuration() * (includeLoops ? loops : 1);
    return static_cast<float>(static_cast<double>(micros) / 1e6);
}

template <class Self> float TweenControls<Self>::Elapsed(bool includeLoops) const
{
    return m_Core ? static_cast<float>(static_cast<double>(m_Core->Elapsed(includeLoops)) / 1e6) : 0.0f;
}

Tween& Tween::From(bool relative)
{
    // The result of MakeFrom is dropped, so a chain carries on even when the core refuses; its
    // logged warning is the sign of that.
    if (m_Core)
        m_Core->MakeFrom(relative);
    return *this;
}

// The member definitions above are visible only in this source file, so a further handle type
// needs its own instantiation here or it will not link.
template class TweenControls<Tween>;
template class TweenControls<Sequence>;

} // namespace engine
