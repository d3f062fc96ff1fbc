/*
 * Reads the start value once through the getter, then turns each pass into a fraction, asks the
 * subclass for the value there and hands it to the setter.
 */
#include "engine/tween/MotionTween.h"

#include "engine/core/Guard.h"
#include "engine/core/Log.h"

#include <cmath>
#include <exception>

namespace engine {

MotionTween::MotionTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter, int64_t duration)
    : m_Getter(std::move(getter)), m_Setter(std::move(setter))
{
    m_Duration = duration;
}

void MotionTween::Startup()
{
    // Later calls keep the first start value, which rewinding also restores.
    if (m_Captured)
        return;
    m_Captured = true;
    if (m_Getter) {
        Guard::Call("Tween getter", [&] { m_Start = m_Getter(); });
    }
    OnCaptured();
}

void MotionTween::PlayPass(int64_t /*from*/, int64_t to, int loop, bool /*fire*/)
{
    if (TargetGone()) {
        Silence();
        return;
    }
    const float raw = Fraction(to);
    Apply(ValueAt(EaseFraction(raw), raw, loop));
}

void MotionTween::RewindContent()
{
    if (m_Captured && !TargetGone())
        Apply(m_Start);
}

// Dropping the functions frees whatever they captured; Apply then does nothing.
void MotionTween::ReleaseContent()
{
    m_Getter = nullptr;
    m_Setter = nullptr;
}

void MotionTween::Apply(Vector3 v)
{
    if (!m_Setter)
        return;
    if (Snapping())
        v = {std::round(v.x), std::round(v.y), std::round(v.z)};
    // A setter call that fails silences the tween, so the failure is not repeated every frame.
    if (!Guard::Call("Tween setter (the tween stops)", [&] { m_Setter(v); }))
        Silence();
}

} // namespace engine
