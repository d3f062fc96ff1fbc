/*
 * Works out a mask's clip rect as the axis-aligned world box around its padded corners, and
 * notifies the UI component cache when a mask is enabled, disabled or destroyed.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/Matrix.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIComponentCache.h"

#include <algorithm>

namespace engine {

RectMask2D::~RectMask2D() { UIComponentCache::Changed(); }
void RectMask2D::OnEnable() { UIComponentCache::Changed(); }
void RectMask2D::OnDisable() { UIComponentCache::Changed(); }

Rect RectMask2D::WorldClipRect(const Matrix& localToWorld) const
{
    const RectTransform* rect = RectTransform::Of(GetObject());
    if (!rect)
        return {};
    const Rect r = rect->GetRect();
    const float x0 = r.XMin() + m_Padding.left, x1 = r.XMax() - m_Padding.right;
    const float y0 = r.YMin() + m_Padding.bottom, y1 = r.YMax() - m_Padding.top;
    const Vector3 corners[4] = {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}};
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    // All four corners are needed because a rotated rect can have its extremes at any of them. The
    // first corner seeds the bounds; starting from the zeros would stretch the box to the world
    // origin.
    for (int i = 0; i < 4; ++i) {
        const Vector3 w = localToWorld.MultiplyPoint(corners[i]);
        minX = i == 0 ? w.x : std::min(minX, w.x);
        maxX = i == 0 ? w.x : std::max(maxX, w.x);
        minY = i == 0 ? w.y : std::min(minY, w.y);
        maxY = i == 0 ? w.y : std::max(maxY, w.y);
    }
    return {minX, minY, std::max(0.0f, maxX - minX), std::max(0.0f, maxY - minY)};
}

} // namespace engine
