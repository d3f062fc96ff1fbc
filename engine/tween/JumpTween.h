#pragma once

#include "engine/tween/MotionTween.h"

namespace engine {

// Jumps from the start value to the end value: the value travels there along the tween's ease while it rises and
// falls in `jumps` parabolic hops of height `power` on y, the hops timed on the uneased clock. Ends exactly on the
// end value. Relative makes the end an offset from the start; Incremental loops keep jumping onwards.
class JumpTween : public MotionTween {
public:
    JumpTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter, int64_t duration,
              Vector3 endValue, float power, int jumps);

protected:
    Vector3 ValueAt(float eased, float raw, int loop) const override;
    void OnCaptured() override;

private:
    Vector3 m_EndValue;
    Vector3 m_End;
    float m_Power;
    int m_Jumps;
};

} // namespace engine
