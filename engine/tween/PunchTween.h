#pragma once

#include "engine/tween/MotionTween.h"

namespace engine {

// A punch: the value springs towards start + punch and oscillates back to the start, the swings shrinking
// linearly to nothing. `vibrato` is the number of half swings; `elasticity` (0 to 1) scales the swings that go
// past the start to the other side. Linear ease unless set otherwise.
class PunchTween : public MotionTween {
public:
    PunchTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter, int64_t duration,
               Vector3 punch, int vibrato, float elasticity);

protected:
    Vector3 ValueAt(float eased, float raw, int loop) const override;

private:
    Vector3 m_Punch;
    float m_Vibrato;
    float m_Elasticity;
};

} // namespace engine
