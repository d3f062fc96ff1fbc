/*
 * Adds parabolic hops on y, timed by the raw fraction, to a straight path timed by the eased one.
 */
#include "engine/tween/JumpTween.h"

#include <algorithm>
#include <cmath>

namespace engine {

JumpTween::JumpTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter, int64_t duration,
                     Vector3 endValue, float power, int jumps)
    : MotionTween(std::move(getter), std::move(setter), duration), m_EndValue(endValue), m_End(endValue),
      m_Power(power), m_Jumps(std::max(1, jumps))
{
}

// Waits for the captured start, which a relative end is added to.
void JumpTween::OnCaptured() { m_End = Relative() ? m_Start + m_EndValue : m_EndValue; }

Vector3 JumpTween::ValueAt(float eased, float raw, int loop) const
{
    Vector3 a = m_Start;
    Vector3 b = m_End;
    // Each loop shifts both ends by the whole change: from 0 to 10, loop 2 runs from 20 to 30.
    if (LoopKind() == LoopType::Incremental && loop > 0) {
        const Vector3 change = m_End - m_Start;
        a = m_Start + change * static_cast<float>(loop);
        b = a + change;
    }
    Vector3 p = eased <= 0 ? a : (eased >= 1 ? b : a + (b - a) * eased);
    if (raw > 0 && raw < 1) {
        // With 2 jumps, raw 0.25 gives hop 0.5, and 4 * 0.5 * 0.5 is 1: full height.
        float hop = raw * static_cast<float>(m_Jumps);
        hop -= std::floor(hop);
        p.y += m_Power * 4 * hop * (1 - hop);
    }
    return p;
}

} // namespace engine
