/*
 * Maps screen points into a rect's local plane through its world matrix, taking world x and y as
 * screen pixels, so the camera arguments do not affect the result.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine {

std::optional<Vector2> RectTransformUtility::WorldToLocal(const Matrix& m, Vector2 world)
{
    // The plane seen straight along z: invert its 2x2 part.
    const float a = m.m[0][0], b = m.m[0][1], c = m.m[1][0], d = m.m[1][1];
    const float det = a * d - b * c;
    // A plane turned edge-on or scaled almost to nothing has no usable inverse; a uniform scale of
    // 0.0005, with determinant 0.00000025, already ends here.
    if (std::fabs(det) < 1e-6f)
        return std::nullopt;
    // The translation comes off before the 2x2 inverse is applied. With scale 2 and offset 100,
    // world x 140 gives 40 * 2 / 4 = 20.
    const float x = world.x - m.m[0][3], y = world.y - m.m[1][3];
    return Vector2{(d * x - b * y) / det, (a * y - c * x) / det};
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              const Object* /*camera*/, Vector2& localPoint)
{
    if (!rect)
        return false;
    const std::optional<Vector2> local = WorldToLocal(rect->LocalToWorld(), screenPoint);
    if (!local)
        return false;
    // Written on success only; after a false return the caller's value is unchanged.
    localPoint = *local;
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                                        const Object* camera)
{
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local))
        return false;
    const Rect r = rect->GetRect();
    // All four edges count as inside, so a point on the border shared by two rects is in both.
    return local.x >= r.XMin() && local.x <= r.XMax() && local.y >= r.YMin() && local.y <= r.YMax();
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Object* /*camera*/, Vector3 world) { return world.XY(); }

} // namespace engine
