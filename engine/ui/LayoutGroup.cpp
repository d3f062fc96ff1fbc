/*
 * Holds what the concrete layout groups share: collecting the children to place, storing the
 * totals for each axis, and turning a position into an inset from the parent's left or top edge.
 * The horizontal input step must run first in a pass, because it alone fills the child list that
 * both axes then use.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/Object.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIComponentCache.h"

namespace engine {

LayoutGroup::~LayoutGroup()
{
    // The registry holds raw pointers, so a group has to leave it before it is gone.
    LayoutRebuilder::Unregister(this);
    UIComponentCache::Changed();
}

void LayoutGroup::OnEnable()
{
    LayoutRebuilder::Register(this);
    UIComponentCache::Changed();
}

void LayoutGroup::OnDisable()
{
    LayoutRebuilder::Unregister(this);
    UIComponentCache::Changed();
}

RectTransform* LayoutGroup::OwnRect() const { return RectTransform::Of(GetObject()); }

void LayoutGroup::CalculateLayoutInputHorizontal()
{
    m_RectChildren.clear();
    Object* object = GetObject();
    for (size_t i = 0; i < object->ChildCount(); ++i) {
        Object* child = object->Child(i);
        RectTransform* rect = RectTransform::Of(child);
        if (rect && child->ActiveInHierarchy() && !LayoutUtility::IgnoresLayout(child))
            m_RectChildren.push_back(rect);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis)
{
    m_TotalMin[axis] = min;
    m_TotalPreferred[axis] = preferred;
    m_TotalFlexible[axis] = flexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const
{
    const int anchor = static_cast<int>(m_ChildAlignment);
    // Anchors count in rows of three, so the remainder is the column and the quotient the row:
    // value 5 gives 1 horizontally and 0.5 vertically.
    return axis == 0 ? static_cast<float>(anchor % 3) * 0.5f : static_cast<float>(anchor / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const
{
    const RectTransform* rect = OwnRect();
    const float available = rect ? (axis == 0 ? rect->Size().x : rect->Size().y) : 0.0f;
    const float padding = static_cast<float>(axis == 0 ? m_Padding.Horizontal() : m_Padding.Vertical());
    // With 100 available, 10 of padding on each side and 60 required, the surplus is 20, and
    // centred content starts at 10 + 10 = 20. Content that is too large makes the surplus negative
    // and, unless start-aligned, begins before the padding.
    const float surplus = available - (requiredSpaceWithoutPadding + padding);
    return static_cast<float>(axis == 0 ? m_Padding.left : m_Padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float position) const
{
    const Vector2 size = child->Size();
    SetChildAlongAxis(child, axis, position, axis == 0 ? size.x : size.y);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float position, float size) const
{
    child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, position,
                                         size);
}

} // namespace engine
