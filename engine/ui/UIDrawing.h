#pragma once

#include "engine/render/DrawList.h"

namespace engine {

// Turns every active canvas of the running engine into draw batches: canvases in sort order, graphics of a canvas
// in hierarchy order, each with its colour, alpha (canvas groups), fill, rotation, scale, mesh effects and clipping.
class UIDrawing {
public:
    static void Build(DrawList& out, int screenWidth, int screenHeight);
};

} // namespace engine
