#pragma once

#include "engine/core/Matrix.h"
#include "engine/ui/PointerEventData.h"

#include <optional>
#include <vector>

namespace engine {

class Canvas;
class Graphic;
class GraphicRaycaster;

// A graphic as its canvas draws it: its world matrix, the clip rect of the masks above it (world space), the alpha
// and the raycast switch of the canvas groups above it, and its drawing index in the canvas.
struct CanvasRenderItem {
    Graphic* graphic = nullptr;
    Matrix localToWorld;
    std::optional<Rect> clip;
    float alpha = 1;
    bool blocksRaycasts = true;
    int depth = 0;
};

// A canvas that draws as its own entry, with its graphics in drawing order.
struct CanvasRenderEntry {
    Canvas* canvas = nullptr;
    GraphicRaycaster* raycaster = nullptr; // nothing: no pointer input
    int group = 0;                         // 0 camera and world canvases, 1 overlay canvases
    int sortingLayer = 0;
    int sortingOrder = 0;
    std::vector<CanvasRenderItem> items;
};

// Walks the enabled canvases the way they draw: entries back to front, graphics of each entry in hierarchy order.
// Shared by the drawing and the raycasts; walked anew at each use, so it always sees the current hierarchy.
class CanvasRenderList {
public:
    static std::vector<CanvasRenderEntry> Collect();
    // Only the entry of one canvas (itself a sorting root), or nothing.
    static std::optional<CanvasRenderEntry> CollectCanvas(Canvas* canvas);
    // Hits of an entry at a screen point (pixels, y up), topmost first.
    static void Raycast(const CanvasRenderEntry& entry, Vector2 screenPoint, std::vector<RaycastResult>& out);
};

} // namespace engine
