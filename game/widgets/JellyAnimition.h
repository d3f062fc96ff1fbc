#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace game {

// A slow jelly-like wobble of its object's scale while it is enabled: a scale shake of 6 s, strength 0.15, looping
// back and forth for ever. Disabling stops it and puts the scale back to 1.
class JellyAnimition : public engine::Component {
public:
    void OnAnimition(bool play);

protected:
    void OnEnable() override { OnAnimition(true); }
    void OnDisable() override { OnAnimition(false); }
};

} // namespace game
