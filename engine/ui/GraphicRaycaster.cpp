/*
 * Looks up the render list entry of the canvas on the same object and hit-tests the point against
 * it; without an entry, or while inactive or disabled, the result is empty.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderList.h"

namespace engine {

std::vector<RaycastResult> GraphicRaycaster::Raycast(Vector2 screenPoint)
{
    std::vector<RaycastResult> hits;
    auto entry = CanvasRenderList::CollectCanvas(GetComponent<Canvas>());
    if (entry && IsActiveAndEnabled())
        CanvasRenderList::Raycast(*entry, screenPoint, hits);
    return hits;
}

} // namespace engine
