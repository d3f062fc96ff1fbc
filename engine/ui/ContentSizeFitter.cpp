/*
 * Resizes an object's rect to its measured content, one axis at a time. While enabled it is
 * registered with LayoutRebuilder; the layout calls for each axis end in Fit.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/Object.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Unregisters here too, so the rebuilder is not left with a pointer to a destroyed fitter.
ContentSizeFitter::~ContentSizeFitter() { LayoutRebuilder::Unregister(this); }

void ContentSizeFitter::OnEnable() { LayoutRebuilder::Register(this); }
void ContentSizeFitter::OnDisable() { LayoutRebuilder::Unregister(this); }

void ContentSizeFitter::Fit(int axis)
{
    const FitMode mode = axis == 0 ? m_HorizontalFit : m_VerticalFit;
    RectTransform* rect = RectTransform::Of(GetObject());
    // An unconstrained axis keeps the size it has.
    if (mode == FitMode::Unconstrained || !rect)
        return;
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(GetObject(), axis)
                                                : LayoutUtility::GetPreferredSize(GetObject(), axis);
    rect->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

} // namespace engine
