#pragma once

#include "engine/core/Math.h"
#include "engine/core/Matrix.h"

#include <optional>

namespace engine {

class Object;
class RectTransform;

// Conversions between screen points and rect transforms. Screen points are pixels with the origin at the
// bottom-left and y up; world space of screen-space canvases is the same, so cameras are accepted and ignored.
class RectTransformUtility {
public:
    // The point in the rect's local units (around its pivot) under a screen point; false when the rect is seen
    // edge-on.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Object* camera,
                                                   Vector2& localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                             const Object* camera = nullptr);
    static Vector2 WorldToScreenPoint(const Object* camera, Vector3 world);
    // The local point of a world point on the z = 0 plane of a matrix, or nothing when the plane is edge-on.
    static std::optional<Vector2> WorldToLocal(const Matrix& localToWorld, Vector2 world);
};

} // namespace engine
