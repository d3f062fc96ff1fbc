#pragma once

// Pointer input as a player gives it, in reference units of the 1080 x 1920 screen (origin bottom left).
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerInput.h"

namespace testsupport {

// The reference point of a position given from the screen's centre (an anchored position under a full-screen canvas).
inline engine::Vector2 FromCentre(engine::Vector2 offset)
{
    return {540 + offset.x, 960 + offset.y};
}

// Presses and releases the pointer at `reference`, then steps one frame of `dt` seconds so the click lands.
inline void Tap(engine::Engine& engine, engine::Vector2 reference, float dt)
{
    engine::PointerInput::PressAtReference(reference);
    engine::PointerInput::ReleaseAtReference(reference);
    engine.Step(dt);
}

} // namespace testsupport
