#pragma once

#include "engine/assets/Sprite.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

// One vertex in screen pixels (origin at the top-left corner, y down) with its texture coordinate (0..1 over the
// whole texture) and colour (alpha included).
struct DrawVertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    Color color;
};

// Triangles that share one texture (nothing: plain white) and one clip rectangle (screen pixels, top-left origin).
struct DrawBatch {
    std::shared_ptr<const Texture> texture;
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;
    std::optional<Rect> clip;
};

// What one frame shows, back to front. Built by the UI toolkit, drawn by the presenter (window or offscreen).
struct DrawList {
    Color clearColor = Color::Black();
    int width = 0;  // screen pixels
    int height = 0;
    std::vector<DrawBatch> batches;

    void Clear()
    {
        batches.clear();
    }
};

} // namespace engine
