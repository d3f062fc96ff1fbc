#pragma once

#include "engine/core/Math.h"
#include "engine/tween/TweenCore.h"

#include <functional>

namespace engine {

// Base of the tweens that move a Vector3 along a computed path from where it starts: shakes, punches and jumps.
// Working on a getter and a setter, so any Vector3-like property (a position, an anchored position, a rotation, a
// scale) can shake or jump. The getter runs once, at the start.
class MotionTween : public TweenCore {
public:
    MotionTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter, int64_t duration);

protected:
    // The value at eased fraction `eased` of the loop, `raw` being the uneased fraction of its time.
    virtual Vector3 ValueAt(float eased, float raw, int loop) const = 0;
    // Called once the start value is known.
    virtual void OnCaptured() {}

    void Startup() override;
    void PlayPass(int64_t from, int64_t to, int loop, bool fire) override;
    void RewindContent() override;
    void ReleaseContent() override;

    Vector3 m_Start;

private:
    void Apply(Vector3 value);

    std::function<Vector3()> m_Getter;
    std::function<void(Vector3)> m_Setter;
    bool m_Captured = false;
};

} // namespace engine
