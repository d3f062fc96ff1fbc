/*
 * Computes a punch as a sine wave under a linearly shrinking envelope, added to the captured
 * start.
 */
#include "engine/tween/PunchTween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

PunchTween::PunchTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter, int64_t duration,
                       Vector3 punch, int vibrato, float elasticity)
    : MotionTween(std::move(getter), std::move(setter), duration), m_Punch(punch),
      m_Vibrato(static_cast<float>(std::max(1, vibrato))), m_Elasticity(std::clamp(elasticity, 0.0f, 1.0f))
{
    m_Ease = Ease::Linear;
}

Vector3 PunchTween::ValueAt(float eased, float /*raw*/, int /*loop*/) const
{
    if (eased <= 0 || eased >= 1)
        return m_Start;
    // With vibrato 4 the first peak is at eased 0.125, reaching 0.875 of the punch; negative half
    // waves are then scaled by the elasticity.
    float wave = std::sin(std::numbers::pi_v<float> * m_Vibrato * eased);
    if (wave < 0)
        wave *= m_Elasticity;
    return m_Start + m_Punch * ((1 - eased) * wave);
}

} // namespace engine
