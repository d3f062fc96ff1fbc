/*
 * Picks random offsets once, in the constructor, and plays a shake by interpolating between them
 * around the captured start. Later loops and backward play therefore repeat the same path.
 */
#include "engine/tween/ShakeTween.h"

#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float DegToRad = std::numbers::pi_v<float> / 180.0f;
}

ShakeTween::ShakeTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter, int64_t duration,
                       Vector3 strength, int vibrato, float randomness, bool fadeOut)
    : MotionTween(std::move(getter), std::move(setter), duration)
{
    m_Ease = Ease::Linear;
    const double seconds = static_cast<double>(duration) / 1e6;
    // Vibrato counts legs per second: 10 over half a second gives 5. At least 2 legs leave one
    // inner point and keep the fade's divisor above zero.
    const int legs = std::max(2, static_cast<int>(std::lround(std::max(0, vibrato) * seconds)));
    randomness = std::clamp(randomness, 0.0f, 180.0f);

    int axes[3];
    int active = 0;
    const float s[3] = {strength.x, strength.y, strength.z};
    for (int a = 0; a < 3; ++a)
        if (s[a] != 0)
            axes[active++] = a;

    // The first and last points stay zero, so the path leaves from the start value and returns to
    // it.
    m_Points.assign(static_cast<size_t>(legs) + 1, Vector3{});
    const float base = active >= 2 ? Random::Range(0.0f, 360.0f) : 0.0f;
    for (int j = 1; j < legs; ++j) {
        // With 5 legs the four inner points get 1, 0.75, 0.5 and 0.25 of the strength.
        const float fade = fadeOut ? 1.0f - static_cast<float>(j - 1) / static_cast<float>(legs - 1) : 1.0f;
        // Half a turn per point throws the value to the opposite side each time, before randomness
        // bends the angle.
        const float turn = static_cast<float>(j - 1) * 180.0f;
        const float angle = (base + turn + Random::Range(-randomness, randomness)) * DegToRad;
        float u[3] = {0, 0, 0};
        if (active == 1) {
            u[axes[0]] = std::cos(angle);
        } else if (active == 2) {
            u[axes[0]] = std::cos(angle);
            u[axes[1]] = std::sin(angle);
        } else if (active == 3) {
            u[0] = std::cos(angle);
            u[1] = std::sin(angle);
            u[2] = std::cos((turn + Random::Range(-randomness, randomness)) * DegToRad);
        }
        m_Points[static_cast<size_t>(j)] = {s[0] * u[0] * fade, s[1] * u[1] * fade, s[2] * u[2] * fade};
    }
}

Vector3 ShakeTween::ValueAt(float eased, float /*raw*/, int /*loop*/) const
{
    if (eased <= 0 || eased >= 1)
        return m_Start;
    const int legs = static_cast<int>(m_Points.size()) - 1;
    const float x = eased * static_cast<float>(legs);
    // The cap keeps i + 1 inside the list if rounding brings x up to `legs`. With 5 legs, eased
    // 0.5 gives x = 2.5, halfway between points 2 and 3.
    const int i = std::min(legs - 1, static_cast<int>(x));
    const float f = x - static_cast<float>(i);
    const Vector3 a = m_Points[static_cast<size_t>(i)];
    const Vector3 b = m_Points[static_cast<size_t>(i) + 1];
    return m_Start + a + (b - a) * f;
}

} // namespace engine
