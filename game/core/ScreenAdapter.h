#pragma once

#include "engine/core/Component.h"

namespace engine {
class CanvasScaler;
}

namespace game {

// Fits the canvas scaler on its object to the screen's shape on its first frame: screens narrower than the
// scaler's reference match its width, the others its height.
class ScreenAdapter : public engine::Component {
public:
    // Sets the scaler's width-or-height match: 0 when the screen's width over height is less than the reference's,
    // else 1. Nothing for no scaler.
    static void AutoSetAdapt(engine::CanvasScaler* scaler);

protected:
    void Start() override;
};

} // namespace game
