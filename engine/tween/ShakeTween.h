#pragma once

#include "engine/tween/MotionTween.h"

#include <vector>

namespace engine {

// A shake around the start value: the value runs in straight legs through random points and back to the start.
//
// The number of legs is vibrato × duration in seconds (at least 2). Leg j ends at an offset whose component on each
// axis is at most the strength on that axis (scaled down linearly towards the end with fadeOut); the last leg
// returns to the start exactly. Directions: on a single axis the offset swings back and forth, each swing turned
// from the pure reversal by up to `randomness` degrees (so its length is the strength times the cosine of that
// turn); on two axes the direction rotates half a turn per leg, plus up to `randomness` degrees, from a random first
// direction; with three axes x and y do the latter and z the former. The points are drawn from the shared random
// generator when the shake is made, so a fixed seed gives a fixed shake. Linear ease unless set otherwise.
class ShakeTween : public MotionTween {
public:
    ShakeTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter, int64_t duration,
               Vector3 strength, int vibrato, float randomness, bool fadeOut);

    // The offsets the legs run through, the start (zero) and the end (zero) included.
    const std::vector<Vector3>& Points() const { return m_Points; }

protected:
    Vector3 ValueAt(float eased, float raw, int loop) const override;

private:
    std::vector<Vector3> m_Points;
};

} // namespace engine
