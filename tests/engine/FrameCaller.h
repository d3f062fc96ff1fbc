#pragma once

#include "engine/core/Component.h"

#include <functional>
#include <utility>

namespace enginetest {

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

} // namespace enginetest
