#pragma once

#include "engine/core/Math.h"

namespace engine {

// Raw pointer input from the window (or a test), in screen pixels with the origin at the top-left corner and y
// down. Events are queued and delivered to the UI in the input step of the next frame, in order.
class PointerInput {
public:
    static void Press(Vector2 screenPixel);
    static void Move(Vector2 screenPixel);
    static void Release(Vector2 screenPixel);
    // For tests: the same in reference units of a canvas scaled to the screen (origin bottom-left, y up, the
    // reference screen 1080 x 1920 scaled as the canvas scaler matches it).
    static void PressAtReference(Vector2 reference);
    static void MoveAtReference(Vector2 reference);
    static void ReleaseAtReference(Vector2 reference);
};

} // namespace engine
