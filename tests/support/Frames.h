#pragma once

// Driving an engine by hand: frames at a fixed time step, and an action run from inside a frame.
#include "engine/core/Component.h"
#include "engine/core/Engine.h"

#include <functional>
#include <utility>

namespace testsupport {

// Steps `frames` frames of `dt` seconds each.
inline void StepFrames(engine::Engine& engine, int frames, float dt)
{
    for (int i = 0; i < frames; ++i)
        engine.Step(dt);
}

// Runs a callback once from its Update, so a test can act from inside a frame.
class FrameCaller : public engine::Component {
public:
    std::function<void()> action;

protected:
    void Update() override
    {
        if (action)
            std::exchange(action, nullptr)();
    }
};

} // namespace testsupport
