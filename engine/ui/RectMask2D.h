#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <optional>

namespace engine {

class RectTransform;

// Clips the drawing and the raycasts of every graphic on its object and under it to its rect (the screen-aligned
// box around the rect's corners). Nested masks intersect. A nested canvas with override sorting is not clipped by
// masks above it.
class RectMask2D : public Component {
public:
    // Insets of the clip rect from the rect's edges, in local units.
    Vector4Border Padding() const { return m_Padding; }
    void SetPadding(Vector4Border padding) { m_Padding = padding; }

    // The clip rect in world space (screen pixels, origin bottom-left, y up) for the given local-to-world matrix
    // of its object.
    Rect WorldClipRect(const Matrix& localToWorld) const;

    ~RectMask2D() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector4Border m_Padding;
};

} // namespace engine
