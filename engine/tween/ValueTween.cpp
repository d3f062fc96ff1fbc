/*
 * Moves a float, vector or colour between two captured ends and writes it through the setter.
 * Startup captures the ends when the playhead first reaches the start, unless MakeFrom has already
 * done so. PlayPass then computes each value afresh from the ends, the eased time and the loop
 * number, so nothing accumulates between frames.
 */
#include "engine/tween/ValueTween.h"

#include "engine/core/Guard.h"
#include "engine/core/Log.h"

#include <cmath>
#include <exception>

namespace engine {

namespace {

// Arithmetic the tween needs, for each value type.
float Add(float a, float b) { return a + b; }
Vector2 Add(Vector2 a, Vector2 b) { return a + b; }
Vector3 Add(Vector3 a, Vector3 b) { return a + b; }
Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

float Sub(float a, float b) { return a - b; }
Vector2 Sub(Vector2 a, Vector2 b) { return a - b; }
Vector3 Sub(Vector3 a, Vector3 b) { return a - b; }
Color Sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }

float Scale(float a, float s) { return a * s; }
Vector2 Scale(Vector2 a, float s) { return a * s; }
Vector3 Scale(Vector3 a, float s) { return a * s; }
Color Scale(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
float Round(float a) { return std::round(a); }
Vector2 Round(Vector2 a) { return {std::round(a.x), std::round(a.y)}; }
Vector3 Round(Vector3 a) { return {std::round(a.x), std::round(a.y), std::round(a.z)}; }
Color Round(Color a) { return a; } // colours do not snap

// Unclamped, so Back and Elastic overshoot; the ends are exact.
template <typename T> T Blend(T a, T b, float e)
{
    // In floating point a + (b - a) can miss b slightly, so the ends are returned as they are.
    // Between and beyond them the formula applies: from 2 to 10 at 1.1 gives 10.8.
    if (e == 0)
        return a;
    if (e == 1)
        return b;
    return Add(a, Scale(Sub(b, a), e));
}

} // namespace

template <TweenValue T>
ValueTween<T>::ValueTween(std::function<T()> getter, std::function<void(T)> setter, T endValue, int64_t duration)
    : m_Getter(std::move(getter)), m_Setter(std::move(setter)), m_EndValue(endValue)
{
    m_Duration = duration;
}

template <TweenValue T> void ValueTween<T>::Startup()
{
    // After MakeFrom with current value 10 and given value 2, the property already holds 2;
    // capturing again would make both ends 2 and nothing would move.
    if (m_Captured)
        return;
    const T current = Read();
    m_Start = current;
    m_End = Relative() ? Add(current, m_EndValue) : m_EndValue;
    m_Captured = true;
}

template <TweenValue T> bool ValueTween<T>::MakeFrom(bool relative)
{
    if (HasStarted() || IsKilled() || TargetGone())
        return false;
    const T current = Read();
    m_End = current;
    // With current value 10 and given value 3, a relative tween starts at 13 and returns to 10;
    // otherwise it starts at 3.
    m_Start = relative ? Add(current, m_EndValue) : m_EndValue;
    m_Captured = true;
    Apply(m_Start);
    return true;
}

template <TweenValue T> void ValueTween<T>::PlayPass(int64_t /*from*/, int64_t to, int loop, bool /*fire*/)
{
    // Must precede any setter call, since the setter may hold a raw pointer to the target.
    if (TargetGone()) {
        Silence();
        return;
    }
    const float e = EaseFraction(Fraction(to));
    if (LoopKind() == LoopType::Incremental && loop > 0) {
        const T change = Sub(m_End, m_Start);
        // Each loop starts where the last ended: from 0 to 10, loop 2 at half the change gives 20
        // + 5 = 25.
        const T base = Add(m_Start, Scale(change, static_cast<float>(loop)));
        Apply(Add(base, Scale(change, e)));
        return;
    }
    Apply(Blend(m_Start, m_End, e));
}

template <TweenValue T> T ValueTween<T>::Read()
{
    if (!m_Getter)
        return T{};
    T value{};
    // If the getter throws before assigning, the value stays T{} and the tween goes on, unlike a
    // failing setter, which stops it.
    Guard::Call("Tween getter", [&] { value = m_Getter(); });
    return value;
}

template <TweenValue T> void ValueTween<T>::RewindContent()
{
    // Before capture m_Start holds no value read from the target, so writing it would overwrite
    // the property.
    if (m_Captured && !TargetGone())
        Apply(m_Start);
}

template <TweenValue T> void ValueTween<T>::ReleaseContent()
{
    m_Getter = nullptr;
    m_Setter = nullptr;
}

template <TweenValue T> void ValueTween<T>::Apply(T value)
{
    if (!m_Setter)
        return;
    // Only the written value is rounded; the stored ends keep their fractions, so snapping errors
    // do not build up.
    if (!Guard::Call("Tween setter (the tween stops)", [&] { m_Setter(Snapping() ? Round(value) : value); }))
        Silence();
}

// The member bodies are in this source file, so each value type needs its instantiation here, plus
// its own arithmetic overloads above.
template class ValueTween<float>;
template class ValueTween<Vector2>;
template class ValueTween<Vector3>;
template class ValueTween<Color>;

} // namespace engine
