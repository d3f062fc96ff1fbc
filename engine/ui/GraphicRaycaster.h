#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEventData.h"

#include <vector>

namespace engine {

// Makes the canvas on its object receive pointer input: the event system raycasts the graphics of every canvas
// that has an enabled raycaster (a nested canvas with override sorting needs its own). A graphic is hit when it is
// a raycast target, active and enabled, not in a canvas group that lets raycasts through, inside every rect mask
// above it, and the point lies in it.
class GraphicRaycaster : public Component {
public:
    // Hits of this raycaster's canvas at a screen point (pixels, y up), topmost first.
    std::vector<RaycastResult> Raycast(Vector2 screenPoint);
};

} // namespace engine
